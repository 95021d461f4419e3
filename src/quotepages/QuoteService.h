#pragma once
// The "Quote" page of the main window: a bar of page buttons, one page at a
// time (watch lists, futures, stocks, options) and the right-hand quote
// column, which the user can fold away. Every symbol the pages choose is
// shown in the column; the last one per page and region is remembered. The
// pages' view parameters are saved and restored as one object ("Quot").
#include <QMap>
#include <QVariant>
#include <QWidget>

#include "QuoteViewId.h"

class CCommonToolTip;
class CFuturQuote;
class CcustomizeQuote;
class COptionQuote;
class CSockQuote;
class Ccustomtradelist;
class CUIPositionDataManage;
class QGridLayout;
class QPushButton;
class QSplitter;
class QVBoxLayout;
class UiMarketDataManage;
class UiMsgNotifyManage;

class CQuoteService : public QWidget
{
    Q_OBJECT
public:
    // The bridges are the process-wide ones unless given (tests).
    explicit CQuoteService(QWidget* parent = nullptr, UiMarketDataManage* market = nullptr,
                           CUIPositionDataManage* positions = nullptr, UiMsgNotifyManage* notifier = nullptr);
    ~CQuoteService() override;

    // Collects the pages' view parameters and stores them.
    void saveViewParam();
    // The same store, then close().
    void saveViewParamAndClose();
    void restoreViewParam();

    // The parts, for the main window's tests and ours.
    CFuturQuote* futuresPage() const { return m_futurQuote; }
    CcustomizeQuote* watchListPage() const { return m_customizeQuote; }
    COptionQuote* optionPage() const { return m_optionQuote; }
    CSockQuote* stockPage() const { return m_sockQuote; }
    QWidget* currentPage() const { return m_currentPage; }
    int currentPageIndex() const { return m_currentIndex; }
    Ccustomtradelist* rightPanel() const { return m_rightPanel; }
    CCommonToolTip* markerTip() const { return m_markerTip; }
    QPushButton* pageButton(int index) const;
    QPushButton* foldButton() const { return m_rightBtn; }
    QWidget* rightQuoteWidget() const { return m_rightQuoteWidget; }
    bool isRightFolded() const { return m_rightFolded; }
    QString rememberedSymbol(ky_quote::QuoteViewId id) const { return m_symbols.value(id); }

signals:
    void displayTradeLaoutSignal(QVariant var);

public slots:
    void onBtnFuturClicked();
    void onBtnCustomizeClicked();
    void onBtnOptionClicked();
    void onBtnStockClicked();
    void displayTradeLaout(QVariant var);
    void slotOptionDefaultSymbol(QString symbol);
    void slotdisplayQuoteOffer(QVariant var, ky_quote::QuoteViewId viewID);
    // The first symbol a futures region's list shows.
    void slotListedSymbol(QString symbol, ky_quote::QuoteViewId viewID);
    void updateViewParamSlot(int type);
    void onRightQuoteWidgeHideSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void initView();
    void fitPageButtons();
    void switchTo(int index, const char* logText);
    QWidget* pageOf(int index) const;
    void showSymbol(const QString& symbol);

    // form
    QVBoxLayout* m_verticalLayout6 = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_widget3 = nullptr;
    QWidget* m_pageBar = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QPushButton* m_btnCustomize = nullptr;
    QPushButton* m_btnFutur = nullptr;
    QPushButton* m_btnOption = nullptr;
    QPushButton* m_btnStock = nullptr;
    QWidget* m_widget2 = nullptr;
    QVBoxLayout* m_pageHost = nullptr;
    QWidget* m_rightWidget = nullptr;
    QPushButton* m_rightBtn = nullptr;
    QWidget* m_rightQuoteWidget = nullptr;
    QWidget* m_quoteOfferWidget = nullptr;

    CFuturQuote* m_futurQuote = nullptr;
    CcustomizeQuote* m_customizeQuote = nullptr;
    COptionQuote* m_optionQuote = nullptr;
    CSockQuote* m_sockQuote = nullptr;
    QWidget* m_currentPage = nullptr;
    int m_currentIndex = 1;
    CCommonToolTip* m_markerTip = nullptr;
    QVBoxLayout* m_rightLayout = nullptr;
    Ccustomtradelist* m_rightPanel = nullptr;
    bool m_rightFolded = false;
    bool m_foldTipSet = false; // no tool tip before the first fold
    QMap<int, QString> m_symbols;
};
