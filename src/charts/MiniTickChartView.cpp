/*
 * Shows a tick chart under a symbol title bar and keeps both on one symbol. A symbol picked in the
 * title is applied here and then announced through notifySignal; one that arrives through onNotify
 * is applied but not sent on, so linked views do not echo each other. setViewParam restores
 * symbol, link group and chart mode in that order, and the mode setter reloads the chart.
 */
#include "MiniTickChartView.h"

#include <QJsonObject>

#include "BaseConfig.h"
#include "LoginDataManager.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SymbolMsg.h"
#include "TickChartView.h"
#include "TitleBars.h"

CMiniTickChartView::CMiniTickChartView(QWidget* parent) : MiniCustomView(parent)
{
    setViewType(kViewType);
    m_titleView = new SymbolTittleView(this);
    m_titleView->resize(0, 0);
    m_titleView->setModBtnHidden(false);
    m_titleView->setContractInfoBtnHidden(true);
    setTitleWidget(m_titleView);
    connect(m_titleView, &SymbolTittleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    connect(m_titleView, &SymbolTittleView::updateSymbolSignal, this, &CMiniTickChartView::changeSymbolSlot);
    connect(m_titleView, &SymbolTittleView::updateModSignal, this, &CMiniTickChartView::onChangeMod);

    m_chart = new TickChartView(this);
    m_chart->setFocusPolicy(Qt::NoFocus);
    setContentWidget(m_chart);
    setHResizeEnabled(true);
    setVResizeEnabled(true);
}

void CMiniTickChartView::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    m_titleView->setSymbol(symbol);
    m_titleView->updateCustomizeBtn(symbol);
    // The dashes stay when the security info is not found; the chart still gets the symbol and
    // looks it up again by itself.
    m_titleView->setSymbolName(QStringLiteral("--"));
    market_quote::SecurityInfo info;
    SecurityBaseInfoManage* securities = SecurityBaseInfoManage::instance();
    if (securities && securities->getSecurityInfo(symbol, info)) {
        CLoginDataManager* login = CLoginDataManager::instance();
        const QString name = getSecurityName(info, login ? login->getViewParam(3) : 0);
        m_titleView->setSymbolName(name);
        m_titleView->setSymbolNameToolTip(name);
        m_titleView->setDelayTagVisible(isDelayedQuote(info));
    }
    if (CLoginDataManager* login = CLoginDataManager::instance())
        login->addSymbolHistory(symbol, m_userChange);
    m_chart->setSymbol(symbol);
}

void CMiniTickChartView::changeSymbolSlot(QString symbol)
{
    if (symbol == m_symbol)
        return;
    // Passed to addSymbolHistory to mark a symbol the user picked; onNotify clears it before its
    // own setSymbol.
    m_userChange = true;
    setSymbol(symbol);
    SymbolMsg msg;
    msg.symbol = symbol;
    emit notifySignal(this, QVariant::fromValue(msg));
}

void CMiniTickChartView::onNotify(const QVariant& info)
{
    if (!info.canConvert<SymbolMsg>())
        return;
    const SymbolMsg msg = info.value<SymbolMsg>();
    if (msg.symbol.isEmpty() || msg.symbol == m_symbol)
        return;
    m_userChange = false;
    setSymbol(msg.symbol);
}

void CMiniTickChartView::onChangeMod(QString)
{
    m_chart->toggleViewMod();
}

QJsonObject CMiniTickChartView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    // The default symbol is left out, so restoring such a state keeps the symbol the view already
    // has.
    if (m_symbol != BaseConfig::instance()->getDefaultSymbol())
        json.insert(QStringLiteral("symbol"), m_symbol);
    json.insert(QStringLiteral("viewMod"), m_chart->getViewMod());
    return json;
}

bool CMiniTickChartView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    if (json.contains(QStringLiteral("symbol")))
        setSymbol(json.value(QStringLiteral("symbol")).toString());
    // A missing, zero or negative group becomes group 1.
    const int stored = json.value(QStringLiteral("groupId")).toInt(0);
    const uint32_t groupId = stored > 0 ? uint32_t(stored) : 1;
    setGroupId(groupId);
    setBorderColor(groupId, 1);
    m_titleView->setGroupId(groupId);
    // A missing mode is passed as 0, which TickChartView::setViewMod turns into mode 2.
    m_chart->setViewMod(json.value(QStringLiteral("viewMod")).toInt(0));
    return true;
}
