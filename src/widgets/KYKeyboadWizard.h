#pragma once
// The symbol search pop-up of the main window: opened by a typed letter or
// digit, it shows at most six matches of the fuzzy search as the user types;
// Enter, a click or the typed text chooses a symbol. Closing only hides it,
// so its owner reuses one wizard.
#include <QList>
#include <QWidget>

#include "QuoteDisplayRecords.h"

class CCommonTableItemModel;
class CCommonTableView;
class QLabel;
class QLineEdit;
class QPushButton;
class UiMarketDataManage;

class KYKeyboadWizard : public QWidget
{
    Q_OBJECT
public:
    explicit KYKeyboadWizard(QWidget* parent = nullptr);
    ~KYKeyboadWizard() override;

    // The manager searches go to; the process-wide one when unset.
    void setMarketDataManage(UiMarketDataManage* manager);
    void setSearchText(const QString& text);
    // Where the wizard's top-left goes so that its bottom-right corner sits
    // 50 pixels in from the owner's bottom-right corner (global coordinates).
    static QPoint placement(const QWidget* owner, const QSize& wizardSize);
    // The character a key opens the wizard with (letters as capitals); empty
    // for every key that does not open it.
    static QString keyText(int key);

    QLineEdit* symbolEdit() const { return m_symbolEdit; }
    CCommonTableView* tableView() const { return m_table; }
    CCommonTableItemModel* resultModel() const { return m_model; }
    int selectedRow() const { return m_selectedRow; }

signals:
    void symbolChangeSignal(const QString& symbol);

public slots:
    void onTextEdit(const QString& text);
    void onTableClicked(const QModelIndex& index);
    void onMouseEnter(const QModelIndex& index);
    void updateData(const QList<market_quote::FuzzySearchResults>& results);
    void onCloseClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UiMarketDataManage* manager() const;
    void selectRow(int row);
    void emitSymbol(const QString& symbol);
    void clearRows();

    QLabel* m_label = nullptr;
    QLineEdit* m_symbolEdit = nullptr;
    CCommonTableView* m_table = nullptr;
    CCommonTableItemModel* m_model = nullptr;
    int m_selectedRow = -1;
    UiMarketDataManage* m_manager = nullptr;
};
