#pragma once
// The symbol input of the order-entry panels and the pieces the title bars
// and the history bar reuse: the combo box that reports presses instead of
// opening its list, the line edit that reports focus and presses, and the
// pop-up of fuzzy-search matches.
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include "QuoteDisplayRecords.h"

class QLabel;
class QPushButton;
class CCommonTableView;
class CCommonTableItemModel;

class CComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

signals:
    void hidePopupSignal();
    void showPopupSignal();
    void clickedSignal();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class SymbolCommLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit SymbolCommLineEdit(QWidget* parent = nullptr);

signals:
    void getFocusSignal();
    void lostFocusSignal();
    void mouseClickedSignal();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class SymbolSearchView : public QWidget
{
    Q_OBJECT
public:
    explicit SymbolSearchView(QWidget* parent = nullptr);
    ~SymbolSearchView() override;

    void setSearchResults(QList<market_quote::FuzzySearchResults> results);
    void moveSelection(int direction);
    void confirmSelection();
    int getSelectedRow() const { return m_selectedRow; }
    CCommonTableView* tableView() const { return m_serchTableView; }

    // Places the pop-up below a point, kept inside the available area of the
    // screen showing `anchor` (right edges meet when it would pass them).
    void placeBelow(QWidget* anchor, QPoint topLeft, int xOffset, int rightGap);
    // Shows the pop-up (if hidden) placed as above, then the results in it.
    void showResults(QWidget* anchor, QPoint topLeft, int xOffset, int rightGap,
                     QList<market_quote::FuzzySearchResults> results);

signals:
    void symbolChangeSignal(QString symbol);

public slots:
    void onTableClicked(const QModelIndex& index);
    void onMouseEnter(const QModelIndex& index);

private:
    void selectRow(int row);

    CCommonTableView* m_serchTableView = nullptr;
    CCommonTableItemModel* m_model = nullptr;
    int m_selectedRow = -1;
};

class SymbolLineView : public QWidget
{
    Q_OBJECT
public:
    explicit SymbolLineView(QWidget* parent = nullptr);
    ~SymbolLineView() override;

    QString getSymbol() const { return m_symbol; }
    bool isSearchViewVisible() const;
    void setSymbolEnabled(bool enabled);
    void setLockBtnHidden(bool hidden);
    void setSymbolName(const QString& name);
    void setSymbolNameToolTip(const QString& tip);
    // The name wraps between its words instead of running past the line,
    // and the line grows by the lines it takes (from the line's present
    // maximum height).
    void setSymbolNameWraps();
    SymbolSearchView* searchView() const { return m_searchView; }
    CComboBox* comboBox() const { return m_comboBoxSymbol; }
    SymbolCommLineEdit* lineEdit() const { return m_lineEdit; }

signals:
    void symbolChangeSignal(QString symbol);
    void lockStatusChangedSignal(bool isLock);

public slots:
    bool setSymbol(QString symbol);
    void onBtnSymbolLockClicked();
    void onTextEdit(const QString& text);
    void onFocusInSlot();
    void onFocusOutSlot();
    void fuzzySearchResultSlot(QList<market_quote::FuzzySearchResults> result);
    void onComboBoxClicked();
    void onHideSearView();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void hideSearchView();
    void fitNameHeight();

    QLabel* m_labelSymbol = nullptr;
    CComboBox* m_comboBoxSymbol = nullptr;
    QPushButton* m_btnSymbolLock = nullptr;
    QLabel* m_labelSymbolName = nullptr;
    // Set once the name wraps: the line's height with a one-line name.
    int m_oneLineHeight = 0;
    QString m_symbol;
    SymbolCommLineEdit* m_lineEdit = nullptr;
    SymbolSearchView* m_searchView = nullptr;
    QMetaObject::Connection m_resultConnection;
};

// Rows of the recent-symbol pop-up: the user's recent symbols that the
// security store knows, named in the given language.
QList<market_quote::FuzzySearchResults> recentSymbolRows(const QStringList& history, int language);

// The symbol pattern of the symbol boxes: digits, ASCII letters, '/', '.',
// '|' and '-', 1 to 14 characters.
QRegularExpression symbolInputPattern();

