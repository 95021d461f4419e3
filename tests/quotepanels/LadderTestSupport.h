/*
 * Builds the input for ladder tests and drives a real LevelQuoteViewC with it. The table functions
 * supply tick sizes, Ladder hands one of them and a security to its view, and quote() then feeds
 * books made by book() under the same symbol. Results are read back as text through the view's
 * model, while mouse input goes straight to a widget as hand-made events. Everything is inline
 * because the header may be included in several test sources.
 */
#pragma once
// Books, spread tables and a shown ladder for the ladder tests.
#include "LevelQuoteViewC.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <ostream>
#include <utility>
#include <vector>

// Readable failures of text comparisons.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace laddertest {

using Levels = std::vector<std::pair<double, int>>;

// Levels keep the order they are given in, since nothing is sorted here, so the caller lists the
// best price first if the test needs that.
inline market_quote::LevelQuot book(const QString& symbol, const Levels& asks, const Levels& bids,
                                    double last = 0, double previousClose = 0)
{
    market_quote::LevelQuot q;
    q.symbol = symbol;
    q.lastPrice = last;
    q.previousClose = previousClose;
    for (const auto& a : asks)
        q.askLevels.append(market_quote::LevelItem{a.first, a.second, 1});
    for (const auto& b : bids)
        q.bidLevels.append(market_quote::LevelItem{b.first, b.second, 1});
    return q;
}

// Tick 1 everywhere.
inline CSpreadTable unitTable()
{
    CSpreadTable t;
    t.parse(QStringLiteral("1000000,1"), 1, -1);
    return t;
}

// A stock ladder whose tick grows with the price.
inline CSpreadTable steppedTable()
{
    // The text alternates a price and a tick, with the prices rising; the second argument repeats
    // the first tick.
    CSpreadTable t;
    t.parse(QStringLiteral("10,0.01,20,0.02,100,0.05,200,0.1,500,0.2,1000,0.5,1000000,1"), 0.01, -1);
    return t;
}

// Treasury-style future quoted in 128ths.
inline CSpreadTable fractionTable()
{
    CSpreadTable t;
    t.parse(QStringLiteral("1000000,0.0078125"), 0.0078125, -1);
    return t;
}

// Direction and side get one value, as do the two filled quantities, so code that reads either
// field of a pair sees the same order.
inline UIShowStruct::STOrderData order(const QString& number, const QString& symbol, int direction, double price,
                                       double quantity, double filled = 0, int status = 2)
{
    UIShowStruct::STOrderData o;
    o.orderNo = number;
    o.symbol = symbol;
    o.direction = o.side = direction;
    o.price = price;
    o.quantity = quantity;
    o.filledQty = o.filledQuantity = filled;
    o.status = status;
    return o;
}

inline QStringList column(const LevelQuoteViewC& view, int c)
{
    QStringList texts;
    for (int r = 0; r < view.model()->rowCount(); ++r)
        texts.append(view.model()->index(r, c).data().toString());
    return texts;
}

inline QStringList headers(const LevelQuoteViewC& view)
{
    return {view.model()->headerData(0, Qt::Horizontal).toString(),
            view.model()->headerData(4, Qt::Horizontal).toString()};
}

inline void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos)
{
    // Qt reports the buttons still held after the event, so a release carries none although the
    // left button caused it.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the handlers have run on return and the event can live on the
    // stack.
    QApplication::sendEvent(target, &event);
}

// A double click in the platform's order: press, release, double click, release.
inline void doubleClick(QWidget* target, const QPoint& pos)
{
    sendMouse(target, QEvent::MouseButtonPress, pos);
    sendMouse(target, QEvent::MouseButtonRelease, pos);
    sendMouse(target, QEvent::MouseButtonDblClick, pos);
    sendMouse(target, QEvent::MouseButtonRelease, pos);
}

inline void click(QWidget* target, const QPoint& pos)
{
    sendMouse(target, QEvent::MouseButtonPress, pos);
    sendMouse(target, QEvent::MouseButtonRelease, pos);
}

struct Ladder
{
    LevelQuoteViewC view;
    market_quote::SecurityInfo info;

    explicit Ladder(const CSpreadTable& table, const QString& symbol = QStringLiteral("HSIZ6"),
                    bool fraction = false, bool show = true)
    {
        info.symbol = symbol;
        info.exchange = QStringLiteral("HKFE");
        info.prod_type = 2;
        if (fraction) {
            info.is_converted_score = true;
            // One tick of 0.0078125 times 1000 is 7.8125, which matches the three decimals below.
            info.price_multiplier = 7.8125;
            info.price_decimal = 3;
        }
        view.setSpreadTable(table);
        view.setSecurityInfo(info);
        // A fixed size set before showing keeps the cell positions the same from run to run.
        view.resize(413, 250);
        if (show) {
            view.show();
            QTest::qWaitForWindowExposed(&view);
        }
    }
    bool quote(const Levels& asks, const Levels& bids, double last = 0, double previousClose = 0)
    {
        return view.updateLevelQuot(book(info.symbol, asks, bids, last, previousClose));
    }
    // The point is in viewport coordinates, so send mouse events to the table's viewport, not to
    // the view.
    QPoint cellCentre(int row, int c) const
    {
        return view.tableView()->visualRect(view.model()->index(row, c)).center();
    }
};

} // namespace laddertest
