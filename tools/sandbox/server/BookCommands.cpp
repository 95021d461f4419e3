#include "BookCommands.h"

#include "SandboxGateway.h"

#include <algorithm>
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
            ok = ok && quantity > 0;
        }
        if (!ok) {
            out << "sandbox: usage: fill <order no> [qty above 0]\n";
            return true;
        }
        const std::string orderNo = words.at(1).toStdString();
        const std::vector<SandboxOrder> book = gateway.bookOrders();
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
    if (command == "book" && words.size() == 1) {
        out << QString::fromStdString(gateway.bookText());
        return true;
    }
    return false;
}

} // namespace sandbox
