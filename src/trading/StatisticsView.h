#pragma once
// The symbol header of the right-hand quote column: code and name, the
// delayed-quote tag, the contract-details and watch-list buttons, the price
// line with its fraction and arrow, and the daily table of the record's
// security type. It holds no subscription: the column pushes symbols and
// quotations into it.
#include <QPointer>
#include <memory>

#include "BaseConfig.h"
#include "ContractinDiglog.h"
#include "OrderMenus.h"
#include "QuotViewBase.h"
#include "TradeColumnHooks.h"
#include "WatchRecords.h"

class CBBCDailyQuotView;
class CDailyTableBase;
class CDailyTableWidget;
class CDialogRunner;
class CFutureDailyTableWidget;
class CIndexDailyTableWidget;
class CInlineWarrantDailyQuotView;
class CSessionManagement;
class CWarrantDailyQuotView;
class QLabel;
class QPushButton;
class QVBoxLayout;

class CStatisticsView : public CStatisticsViewBase
{
    Q_OBJECT
public:
    // sessions: whose quote-source changes re-check the delayed tag (the
    // process's session manager when null).
    explicit CStatisticsView(QWidget* parent = nullptr, CSessionManagement* sessions = nullptr);
    ~CStatisticsView() override;

    void setSymbol(const QString& symbol) override;
    // Shows the record and keeps its quote part.
    void updateQuotation(const QuotationDisplayData& record) override;
    void clearData() override;
    void setDetailBtnVisible(bool visible) override;
    void closeContractDialog() override;

    // How the removal question runs (modal exec by default).
    void setDialogRunner(std::shared_ptr<CDialogRunner> runner);

    QLabel* nameLabel() const { return m_EnglishNamelabel; }
    QLabel* priceLabel() const { return m_nowPriceLabel; }
    QLabel* fractionLabel() const { return m_Fractionlabel; }
    QLabel* arrowLabel() const { return m_arrowLabel; }
    QLabel* changeLabel() const { return m_changeLabel; }
    QLabel* changeRateLabel() const { return m_changeRateLabel; }
    QPushButton* delayButton() const { return m_btnDelay; }
    QPushButton* detailButton() const { return m_btnDetail; }
    QPushButton* customizeButton() const { return m_btnCustomize; }
    CDailyTableBase* dailyTable() const { return m_curDailyTable; }
    CContractinDiglog* contractDialog() const { return m_contractDialog; }
    GroupsListMenuWidget* groupsMenu() const { return m_groupsMenu; }
    const QuotationDisplayData& quoteData() const { return m_quoteData; }
    int polishCount() const { return m_style.polishCount(); }

    // The column's creator; the process entry calls this at start.
    static void registerCreator();

public slots:
    void addCustomizeSymbol();
    void on_themeChanged(BaseConfig::ThemesType themesType);
    void onQuoteColorChange();
    void onBtnDetailClicked();
    void quoteChangeSlot();
    void onUpdateWatchSymbolSlot(const WatchSymbolInfo& info, bool isAdd);
    void AddGroupsActionSLOT(QList<int> ids);
    void DeleteOptionalActionSLOT(QList<int> ids);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUi();
    void switchDailyTable(int securityType);
    // The header's height: the daily table's, plus what a title wrapped
    // onto more lines than one needs.
    void fitHeight();
    WatchSymbolInfo watchInfo(const QString& shortName) const;
    void openGroupsMenu(bool addMode);
    void setSelected(bool selected);

    QLabel* m_EnglishNamelabel = nullptr;
    QPushButton* m_btnDelay = nullptr;
    QPushButton* m_btnDetail = nullptr;
    QPushButton* m_btnCustomize = nullptr;
    QPushButton* m_btnFastTradeing = nullptr;
    QLabel* m_nowPriceLabel = nullptr;
    QLabel* m_Fractionlabel = nullptr;
    QLabel* m_arrowLabel = nullptr;
    QLabel* m_changeLabel = nullptr;
    QLabel* m_changeRateLabel = nullptr;
    QWidget* m_dailyWidget = nullptr;
    QVBoxLayout* m_dailyLayout = nullptr;
    QWidget* m_titleRow = nullptr;
    int m_tableHeight = 170;

    // The dialog and the pop-up delete themselves when they close: guarded.
    QPointer<CContractinDiglog> m_contractDialog;
    QuotationDisplayData m_quoteData;
    CDailyTableBase* m_curDailyTable = nullptr;
    CFutureDailyTableWidget* m_futureDailyTable = nullptr;
    CDailyTableWidget* m_stockDailyTable = nullptr;
    CIndexDailyTableWidget* m_indexDailyTable = nullptr;
    CWarrantDailyQuotView* m_warrantDailyTable = nullptr;
    CInlineWarrantDailyQuotView* m_inlineWarrantDailyTable = nullptr;
    CBBCDailyQuotView* m_cbbcDailyTable = nullptr;
    QPointer<GroupsListMenuWidget> m_groupsMenu;

    PriceLineStyle m_style;
    std::shared_ptr<CDialogRunner> m_runner;
};
