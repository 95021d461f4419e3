#pragma once
// The futures page: a bar of region buttons, the collapsible region filter
// strip and two quote lists, the main contracts of the region and the
// related contracts of the series last clicked. It tells the data side what
// to list and keeps both lists' timers and contents in step with changes.
#include <QJsonObject>
#include <QMap>
#include <QVariant>
#include <QWidget>

#include "QuoteDisplayRecords.h"
#include "QuoteViewId.h"

class CQuoteCondit;
class CQuoteDisplayView;
class QLabel;
class QPushButton;
class QVBoxLayout;
class UiMarketDataManage;

class CFuturQuote : public QWidget
{
    Q_OBJECT
public:
    explicit CFuturQuote(QWidget* parent = nullptr, UiMarketDataManage* manager = nullptr);
    ~CFuturQuote() override;

    void getViewParam(QJsonObject& json) const;
    void setViewParam(const QJsonObject& json);

    int currentRegion() const { return m_region; }
    QString currentSeries() const { return m_series; }
    bool isFilterExpanded() const { return m_expanded; }
    ky_quote::QuoteViewId currentViewId() const;
    CQuoteDisplayView* mainList() const { return m_mainList; }
    CQuoteDisplayView* relatedList() const { return m_relatedList; }
    CQuoteCondit* filterStack() const { return m_condit; }
    QPushButton* regionButton(int region) const { return m_regionButtons.value(region); }
    QPushButton* collapseButton() const { return m_btnCollapseFilter; }
    QPushButton* markerButton() const { return m_btntips; }

signals:
    void displayTradeLaoutSignal(QVariant var);
    void displayQuoteSignal(QVariant var, ky_quote::QuoteViewId viewID);
    // The first symbol of the region's main list, once a region's list
    // shows one: the quote column's symbol until the trader picks another.
    void listedSymbolSignal(QString symbol, ky_quote::QuoteViewId viewID);

public slots:
    void onBtnHKFutureClicked();
    void onBtnUSDFutureClicked();
    void onBtnSGFuturesClicked();
    void onBtnCNFuturesClicked();
    void onBtnUKFuturesClicked();
    void onBtnCollapseFilterClicked();
    void displayTradeLaout_clicked(QString symbol);
    void seriesChange(QString series);
    void updataRegionIdSlot(ProducMaster::ERegionId id);
    void ConditDataSlot(quotModel::FilterStruct filterOptions);
    void updataQuoteListSlot();
    void updataContractQuoteListSlot();
    void on_displayQuoteoffer(QString symbol);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void regionClicked(int region, const QString& logText);
    void selectRegion(int region);
    void updateFilterMarker();
    void updateRegionButtons(int region);
    void updateCollapseButtonWidth();
    void subscribe();
    QString collapseText() const;

    // form
    QWidget* m_bar = nullptr;
    QPushButton* m_btnHKFuture = nullptr;
    QPushButton* m_btnUSDFuture = nullptr;
    QPushButton* m_btnSGFutures = nullptr;
    QPushButton* m_btnUKFutures = nullptr;
    QPushButton* m_btnCNFutures = nullptr;
    QPushButton* m_btntips = nullptr;
    QPushButton* m_btnCollapseFilter = nullptr;
    QVBoxLayout* m_ConditverticalLayout = nullptr;
    QLabel* m_futuresMain = nullptr;
    QVBoxLayout* m_FuturesverticalLayout = nullptr;
    QLabel* m_RelatedContracot = nullptr;
    QVBoxLayout* m_RelatedverticalLayout = nullptr;

    CQuoteDisplayView* m_mainList = nullptr;
    CQuoteDisplayView* m_relatedList = nullptr;
    CQuoteCondit* m_condit = nullptr;
    QString m_series;
    QMap<int, QPushButton*> m_regionButtons;
    QMap<int, QString> m_regionCodes;
    int m_region = -1; // none until the filter strip first reports one
    bool m_expanded = false;
    // The region whose list's first symbol went out (listedSymbolSignal).
    int m_listedRegion = -1;
    void reportListedSymbol();
    UiMarketDataManage* m_manager = nullptr;
};
