#pragma once
// The right-hand quote column shows the symbol header and the embedded
// order panel of the trading workspace, a higher library. The column only
// knows these bases and the creators that the process entry registers at
// start-up (a static library cannot register itself reliably). An unset
// creator gives no part: the column then logs an ERROR line, keeps an
// empty header and shows the contract table at the bottom.
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "QuoteDisplayRecords.h"

class QJsonObject;
namespace UIShowStruct {
struct STAccountPositionInfo;
struct STPositionInfo;
} // namespace UIShowStruct

// The symbol header: symbol, name, price line and the daily table.
class CStatisticsViewBase : public QWidget
{
    Q_OBJECT
public:
    explicit CStatisticsViewBase(QWidget* parent = nullptr);
    ~CStatisticsViewBase() override;

    virtual void setSymbol(const QString& symbol) = 0;
    virtual void updateQuotation(const QuotationDisplayData& record) = 0;
    virtual void clearData() = 0;
    virtual void setDetailBtnVisible(bool visible) = 0;
    virtual void closeContractDialog() = 0;
};

// The embedded order-entry panel.
class CSubTradeWidgetBase : public QWidget
{
    Q_OBJECT
public:
    explicit CSubTradeWidgetBase(QWidget* parent = nullptr);
    ~CSubTradeWidgetBase() override;

    // False when the panel's symbol input refuses the symbol.
    virtual bool setSymbol(const QString& symbol) = 0;
    virtual void setSymbolLineShown(bool shown) = 0;
    virtual QString getCurSymbol() const = 0;
    virtual QString getCurAccount() const = 0;
    // The panel's parameters, its account among them.
    virtual void getViewParam(QJsonObject& params) const = 0;
    virtual void setViewParam(const QJsonObject& params) = 0;
    virtual void updateQuotation(const QuotationDisplayData& record) = 0;
    virtual void onUpdatePositionList(const UIShowStruct::STAccountPositionInfo& info) = 0;
    virtual void onUpdatePosition(const UIShowStruct::STPositionInfo& position) = 0;
    virtual void onNotify(const QVariant& notice) = 0;
    virtual void onHotkeyTrigger(uint id) = 0;

    // The trading information of the panel's symbol: set once it arrived,
    // cleared by a symbol change. Only the security type and the board lot
    // are read from outside.
    virtual bool hasMarketInfo() const = 0;
    virtual int marketSecurityType() const = 0;
    virtual double marketBoardLot() const = 0;

signals:
    void symbolChangeSignal(const QString& symbol);
    void accountChangeSignal(const QString& account);
    // A price was stepped with the mouse wheel.
    void signWheelChangePrice();
};

using StatisticsViewCreator = std::function<CStatisticsViewBase*(QWidget* parent)>;
using SubTradeWidgetCreator = std::function<CSubTradeWidgetBase*(QWidget* parent)>;

// Register the creators (an empty function unregisters).
void setStatisticsViewCreator(StatisticsViewCreator creator);
StatisticsViewCreator statisticsViewCreator();
void setSubTradeWidgetCreator(SubTradeWidgetCreator creator);
SubTradeWidgetCreator subTradeWidgetCreator();
