#pragma once
// Pieces every order-input test uses: the process state an input test may
// change, the Hong Kong rules clock, a HSI future with its tick ladder in the
// process stores, and an answerer of the input's message boxes.
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "CommonMessageBox.h"
#include "ExchangeRules.h"
#include "MarketRecords.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SpreadTableManage.h"

namespace orderinputtest {

// What every page test may change of the process: the rules clock, the
// login and rights, the security and tick-ladder stores.
inline void resetPageState()
{
    setRulesClock({});
    CSessionInfo::instance()->reset();
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
}

// The rules clock stands at this Hong Kong wall time.
inline void setHongKongTime(const QDate& date, const QTime& time)
{
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-8 * 3600);
    setRulesClock([utc] { return utc; });
}

// A HKFE future with a tick of 1 up to 100000, stored where the page and
// the pair road look it up.
inline market_quote::SecurityInfo hkfeFuture(const QString& symbol, const QString& series)
{
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.series = series;
    info.exchange = QStringLiteral("HKFE");
    info.prod_type = 2;
    info.lot_size = 1;
    info.leg_count = 1;
    info.contract_multiplier = 50;
    info.spread_code = QStringLiteral("HK1");
    info.maturity_date = QDate(2030, 12, 30);
    info.is_product_master_init = true;
    info.is_quote_init = true;
    return info;
}

inline void storeSecurity(const market_quote::SecurityInfo& info, bool withSpreadTable = true)
{
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    if (withSpreadTable) {
        CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("HK1"), QStringLiteral("100000,1")}});
        CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
    }
}

inline CSpreadTable tickOfOne()
{
    CSpreadTable table;
    table.parse(QStringLiteral("100000,1"), 1e-9, -1);
    return table;
}

// Answers every CommonMessageBox the page opens, while it is open: records
// its text, runs `during` (once per box) and accepts or rejects it.
class BoxAnswerer : public QObject
{
public:
    std::function<bool(const QString&)> accept = [](const QString&) { return true; };
    std::function<void(CommonMessageBox*)> during;
    QStringList texts;

    BoxAnswerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

private:
    void poll()
    {
        const auto widgets = QApplication::topLevelWidgets();
        for (QWidget* w : widgets) {
            auto* box = qobject_cast<CommonMessageBox*>(w);
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            auto* label = box->findChild<QLabel*>(QStringLiteral("contentLabel"));
            const QString text = label ? label->text() : QString();
            texts.append(text);
            if (during)
                during(box);
            box->done(accept(text) ? QDialog::Accepted : QDialog::Rejected);
        }
    }

    QTimer m_timer;
};

} // namespace orderinputtest
