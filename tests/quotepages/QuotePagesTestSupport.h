/*
 * Builds numbered list rows and posts them as bus messages, so a test can feed a view without a
 * real data side. A row answer goes out as two messages, the row count and then the row data, each
 * on its own zero timer, so a view can briefly know its size before it has content. Tests
 * therefore have to let the event loop run, and wait for the state they need, before checking. The
 * row builders return maps keyed by table row, ready to hand to the answer methods.
 */
#pragma once
// What the quote page tests share: a scripted quote-list and securities
// model on bus channels 1 and 6 that records every request and answers on
// a later turn of the event loop, rows as the data side builds them, and
// the theme scope.
#include <QApplication>
#include <QTimer>
#include <memory>

#include "BusAnswers.h"
#include "BusRequests.h"
#include "DataModelControl.h"
#include "InnerMessage.h"
#include "QuoteModelAnswersA.h"
#include "QuoteModelAnswersB.h"
#include "RequestRecorder.h"
#include "TestUi.h"
#include "UiData.h"

namespace pagestest {

class ScriptedModel : public RequestRecorder
{
public:
    ScriptedModel() : RequestRecorder({int(QuotListChannel), int(SecuritiesChannel)}) {}
    // Answers as the data side does: later, never inside the request.
    void answerLater(int channelId, IMsgPtr m)
    {
        // The lambda holds the message by shared pointer until the timer fires. With the model as
        // context object, an answer still pending when the model is destroyed is dropped.
        QTimer::singleShot(0, this, [channelId, m] { emit channel(channelId)->outIMsgSignal(m); });
    }
    // Count and rows are independent: a count of 4 with data for row 3 alone is allowed and leaves
    // rows 0 to 2 undelivered.
    void answerRows(int list, int count, const QMap<int, QuoteDisplayData>& rows)
    {
        auto c = std::make_shared<ST_IMsg_QuotList_Update>();
        c->msgType = IMsg_QuotList_Update;
        c->intValue1 = list;
        c->intValue2 = count;
        answerLater(QuotListChannel, c);
        auto d = std::make_shared<ST_IMsg_QuotList_UpdateData>();
        d->msgType = IMsg_QuotList_UpdateData;
        d->listKind = list;
        d->rows = rows;
        answerLater(QuotListChannel, d);
    }
    void answerFilters(const QMap<int, quotModel::FilterStruct>& filters)
    {
        auto m = std::make_shared<ST_IMsg_QuotList_QueryFilter>();
        m->msgType = IMsg_QuotList_QueryFilter;
        m->filters = filters;
        answerLater(QuotListChannel, m);
    }
    void answerSecurities(int market, int count, const QMap<int, SecuritiesDisplayData>& rows)
    {
        auto c = std::make_shared<ST_IMsg_Securities_UpdateRow>();
        c->msgType = IMsg_Securities_UpdateRow;
        c->listKey = market;
        c->rowCount = count;
        answerLater(SecuritiesChannel, c);
        auto d = std::make_shared<ST_IMsg_Securities_UpdateData>();
        d->msgType = IMsg_Securities_UpdateData;
        d->listKey = market;
        d->rows = rows;
        answerLater(SecuritiesChannel, d);
    }
};

// The sequence number counts from 1, the row from 0. Prices differ by row, so row 2 shows sequence
// 3 and price 24002.
inline QuoteDisplayData futuresRow(int row, const QString& symbol)
{
    QuoteDisplayData d;
    d.seq = row + 1;
    d.symbol = symbol;
    d.name = symbol + QStringLiteral(" name");
    d.price = QString::number(24000 + row);
    d.priceColor = QColor(QStringLiteral("#18B894"));
    d.priceBackground = QColor(QStringLiteral("#E24C65"));
    return d;
}

// The end row is excluded: futuresRows(3, 4) holds just row 3, "HSI3", and equal bounds give an
// empty map.
inline QMap<int, QuoteDisplayData> futuresRows(int first, int end, const QString& prefix = QStringLiteral("HSI"))
{
    QMap<int, QuoteDisplayData> rows;
    for (int r = first; r < end; ++r)
        rows.insert(r, futuresRow(r, prefix + QString::number(r)));
    return rows;
}

inline SecuritiesDisplayData stockRow(int row, const QString& symbol)
{
    SecuritiesDisplayData d;
    d.seq = row + 1;
    d.symbol = symbol;
    d.name = symbol + QStringLiteral(" Ltd");
    d.price = QStringLiteral("10.5");
    d.bid = QStringLiteral("10.4");
    d.bidVolume = QStringLiteral("3000");
    d.priceColor = QColor(QStringLiteral("#18B894"));
    d.priceBackground = QColor(QStringLiteral("#E24C65"));
    return d;
}

// The row number is padded to four digits behind the prefix, so row 7 becomes "00007" by default.
inline QMap<int, SecuritiesDisplayData> stockRows(int first, int end, const QString& prefix = QStringLiteral("0"))
{
    QMap<int, SecuritiesDisplayData> rows;
    for (int r = first; r < end; ++r)
        rows.insert(r, stockRow(r, prefix + QString::number(r).rightJustified(4, QLatin1Char('0'))));
    return rows;
}

using ThemeScope = testui::UiThemeScope;

} // namespace pagestest
