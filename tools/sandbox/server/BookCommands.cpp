/*
 * Carries out one typed command on the gateway's order book and writes the outcome to `out`. The
 * first word selects the command, and each branch checks its arguments before it touches the
 * gateway. The result tells whether the command was recognised, not whether it worked: wrong
 * arguments usually print a usage line and still return true.
 */
#include "BookCommands.h"

#include "SandboxGateway.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sandbox {

bool runBookCommand(const QList<QByteArray>& words, SandboxGateway& gateway, QTextStream& out)
{
    if (words.isEmpty())
        return false;
    const QByteArray& command = words.at(0);
    if (command == "autofill") {
        if (words.size() != 2 || (words.at(1) != "on" && words.at(1) != "off" && words.at(1) != "at-once")) {
            out << "sandbox: usage: autofill on|off|at-once\n";
            return true;
        }
        // Both switches are set each time, so the modes replace each other: "on" after "at-once"
        // turns the second one off again.
        gateway.setAutoFill(words.at(1) != "off");
        // at-once: every accepted order at its own price, whatever the market.
        gateway.setAutoFillAtOnce(words.at(1) == "at-once");
        out << "sandbox: autofill " << words.at(1) << "\n";
        return true;
    }
    if (command == "fill") {
        bool ok = words.size() == 2 || words.size() == 3;
        double quantity = -1;  // all of what is left
        if (ok && words.size() == 3) {
            quantity = words.at(2).toDouble(&ok);
            // Keeps a typed -1 from being taken as the marker for the whole remainder.
            ok = ok && quantity > 0;
        }
        if (!ok) {
            out << "sandbox: usage: fill <order no> [qty above 0]\n";
            return true;
        }
        const std::string orderNo = words.at(1).toStdString();
        const std::vector<SandboxOrder> book = gateway.bookOrders();
        // Checked beforehand because the result of fillOrder() cannot be used to tell an unknown
        // or finished order.
        const bool working = std::any_of(book.begin(), book.end(), [&](const SandboxOrder& o) {
            return o.orderNo == orderNo && SandboxGateway::isLive(o);
        });
        if (!working) {
            out << "sandbox: no working order " << words.at(1) << "\n";
            return true;
        }
        // Booked either way; false only tells that no client was there to push to.
        const bool pushed = gateway.fillOrder(orderNo, quantity);
        out << "sandbox: filled " << words.at(1) << (pushed ? "" : " (no connection to push to)") << "\n";
        return true;
    }
    if (command == "refuse-attached" || command == "refuse-add") {
        const bool attached = command == "refuse-attached";
        bool ok = words.size() >= 3;
        const int code = ok ? words.at(1).toInt(&ok) : 0;
        if (!ok) {
            out << "sandbox: usage: " << command << " <code> <text>\n";
            return true;
        }
        // The text was split into words, so it is joined again with single spaces: "refuse-add 17
        // no funds" gives code 17 and "no funds".
        QByteArray text = words.at(2);
        for (int i = 3; i < words.size(); ++i)
            text += ' ' + words.at(i);
        if (attached)
            gateway.refuseNextAttached(code, text.toStdString());
        else
            gateway.refuseNextAdd(code, text.toStdString());
        out << "sandbox: the next " << (attached ? "attached order" : "add") << " is refused with " << code << "\n";
        return true;
    }
    if (command == "day-orders") {
        bool ok = words.size() == 4;
        const int n = ok ? words.at(3).toInt(&ok) : 0;
        if (!ok || n < 1 || n > 10000) {
            out << "sandbox: usage: day-orders <account> <symbol> <count 1-10000>\n";
            return true;
        }
        // A day's trading of another session: market orders filled at the
        // market (two buys to a sell, so a position stands), every eighth a
        // buy limit well below the market, left working.
        SandboxOrder order;
        order.account = order.clientId = order.runner = words.at(1).toStdString();
        order.symbol = words.at(2).toStdString();
        order.quantity = 1;
        double market = 0;
        int working = 0;
        for (int i = 0; i < n; ++i) {
            // The same object serves for all orders; the number to fill and look up is the one
            // seedBookOrder() returns.
            order.orderNo.clear();
            order.side = i % 3 == 2 ? 1 : 0;
            // Needs a price from an earlier fill; without one the eighth order is a market order
            // too. For 24 orders, 7, 15 and 23 rest, counted from 0. Number 23 would have been a
            // sell and becomes a buy, leaving 14 buys and 7 sells filled.
            const bool rests = i % 8 == 7 && market > 0;
            order.side = rests ? 0 : order.side;
            // Rounded down to a whole number: a market of 101 gives 95.95 and so 95. Price 0 goes
            // with the market orders.
            order.price = rests ? std::floor(market * 0.95) : 0;
            const std::string no = gateway.seedBookOrder(order);
            if (rests) {
                ++working;
                continue;
            }
            gateway.fillOrder(no, -1);
            // Looks through the whole book after each fill for the price just paid, so the time
            // grows quickly with the count.
            for (const SandboxOrder& o : gateway.bookOrders())
                if (o.orderNo == no)
                    market = o.avgPrice;
        }
        out << "sandbox: " << n << " orders of " << words.at(1) << " on " << words.at(2) << ", " << working
            << " working\n";
        return true;
    }
    if (command == "cancel-working") {
        if (words.size() != 2) {
            out << "sandbox: usage: cancel-working <account>\n";
            return true;
        }
        const int n = gateway.cancelWorking(words.at(1).toStdString());
        out << "sandbox: cancelled " << n << " working orders of " << words.at(1) << "\n";
        return true;
    }
    // With further words this does not match, and the line is reported as not recognised.
    if (command == "book" && words.size() == 1) {
        out << QString::fromStdString(gateway.bookText());
        return true;
    }
    return false;
}

} // namespace sandbox
