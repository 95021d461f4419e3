#pragma once
// The standard-input commands that drive the sandbox gateway's order book by
// hand or from a test that runs the sandbox program:
//   autofill on|off|at-once    on (the start): accepted orders fill as the
//                              market's rule has it (at once when
//                              marketable, else when the market reaches
//                              them; conditional orders as the market
//                              fires them, SandboxGateway::setFillAtMarket);
//                              off: they stay working until filled;
//                              at-once: every plain order fills at once at
//                              its own price, conditional ones wait
//   fill <order no> [qty]      fills a working order, all of what is left or
//                              qty of it, with the pushes a gateway sends
//                              (trade, order 3 or 4, position, account)
//   refuse-attached <code> <text...>
//                              the next bracket's attached order is refused
//                              with that code and text once its entry is
//                              booked
//   refuse-add <code> <text...>
//                              the next add order (one only) is refused with
//                              that code and text ('N' + errResponse)
//   day-orders <account> <symbol> <n>
//                              n orders of the account on the symbol, as
//                              another session would have placed them
//                              today: filled at the market, every eighth
//                              a buy limit left working below it
//   cancel-working <account>   cancels every working order of the
//                              account, with a bulk cancel's pushes (a
//                              test's clean book before the market rule)
//   book                       prints the working orders and the positions
//                              (SandboxGateway::bookText), ending "book end"
// Each answers one "sandbox: ..." line (book: its lines). With the program's
// --print-requests every order request the gateway takes is printed as one
// line (SandboxGateway::setRequestPrinter).
#include <QByteArray>
#include <QList>
#include <QTextStream>

namespace sandbox {
class SandboxGateway;

// False for a line that is none of these commands.
bool runBookCommand(const QList<QByteArray>& words, SandboxGateway& gateway, QTextStream& out);

} // namespace sandbox
