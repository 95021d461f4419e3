#pragma once
// The query bar of the history-order mini view: account, date range,
// direction, order number and symbol (with the fuzzy symbol search).
#include <QDate>
#include <QList>
#include <QWidget>

#include "CsvCell.h"
#include "GridOrderRecords.h"
#include "QuoteDisplayRecords.h"

class AccountLineView;
class CCommonComboBox;
class CCommonDateEdit;
class QLabel;
class QPushButton;
class SymbolCommLineEdit;
class SymbolSearchView;

class CHistoryQueryCondit : public QWidget
{
    Q_OBJECT
public:
    // today: the day the defaults count from (the current date when invalid).
    explicit CHistoryQueryCondit(QWidget* parent = nullptr, QDate today = QDate());
    ~CHistoryQueryCondit() override;

    QList<OrderFiltering> getFilterConditions() const;
    void getDateRangeText(QString& begin, QString& end) const;
    QString getAccount() const;
    void setAccountList(const QStringList& accounts);
    bool setAccount(const QString& account);
    bool isAccountLocked() const;
    void setAccountLockStatus(bool locked);
    void setFilterConditions(const QList<OrderFiltering>& filters);
    void retranslate();

    CCommonDateEdit* beginDateEdit() const { return m_dateEditBegin; }
    CCommonDateEdit* endDateEdit() const { return m_dateEditEnd; }
    CCommonComboBox* directionCombo() const { return m_ComboxDirectionc; }
    SymbolCommLineEdit* symbolEdit() const { return m_symbolEdit; }
    SymbolCommLineEdit* orderNoEdit() const { return m_orderNoEdit; }
    QPushButton* queryButton() const { return m_queryButton; }
    // Hidden by the bar; a host that exports shows it.
    QPushButton* exportButton() const { return m_btnsave; }
    SymbolSearchView* searchView() const { return m_searchView; }
    // How the export asks for a file name; a save dialog when unset.
    void setSaveFileNameFunction(csvexport::SaveFileNameFunction function) { m_saveFileName = std::move(function); }

signals:
    void orderFilteringSignal(QList<OrderFiltering> filterList);
    void saveOrderSignal(QString path);
    // The account line's selection changed (by the user or by a list).
    void accountChangedSignal(QString account);

public slots:
    void onQueryBtnClicked();
    void on_saveBtn_clicked();
    void onTextEdit(const QString& text);
    void onFocusInSlot();
    void onFocusOutSlot();
    void fuzzySearchResultSlot(QList<market_quote::FuzzySearchResults> result);
    bool setSymbol(QString symbol);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitLabelWidths();
    void hideSearchView();

    csvexport::SaveFileNameFunction m_saveFileName;
    AccountLineView* m_widgetAccount = nullptr;
    QLabel* m_labelBeginDate = nullptr;
    CCommonDateEdit* m_dateEditBegin = nullptr;
    QLabel* m_labelEndDate = nullptr;
    CCommonDateEdit* m_dateEditEnd = nullptr;
    QLabel* m_directionLabel = nullptr;
    CCommonComboBox* m_ComboxDirectionc = nullptr;
    QLabel* m_orderIdLabel = nullptr;
    SymbolCommLineEdit* m_orderNoEdit = nullptr;
    QLabel* m_symbolLabel = nullptr;
    SymbolCommLineEdit* m_symbolEdit = nullptr;
    QPushButton* m_queryButton = nullptr;
    QPushButton* m_btnsave = nullptr;
    SymbolSearchView* m_searchView = nullptr;
    QMetaObject::Connection m_resultConnection;
    QDate m_today;
};
