/*
 * Turns the command line into a ServerOptions and holds the help text. Parsing only records and
 * checks: it prints nothing and starts nothing, so main can act on the result before any service
 * exists. For a bad option main prints the reason and then the usage on standard error and exits
 * 2; for help it prints the usage alone and exits 0.
 */
#include "ServerOptions.h"

namespace sandbox {

// Options are written as they are read, so after a failure those before the bad one are already
// set, and main uses none of them in that case. When an option is repeated, the last value stands.
bool parseServerOptions(const QStringList& arguments, ServerOptions& options, QString* error)
{
    // Returns false so that a caller can report and leave in one statement; a null error pointer
    // drops the reason.
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Reading goes on after this, so "--help --bogus" still fails with the unknown option.
            options.help = true;
        } else if (a == QLatin1String("--print-requests")) {
            options.printRequests = true;
        } else if (a == QLatin1String("--port-offset")) {
            // Checked before the index moves on: with the option as the last word there is no next
            // argument to read.
            if (i + 1 >= arguments.size())
                return fail(QStringLiteral("--port-offset needs a number"));
            bool ok = false;
            // The increment takes the value out of the loop's way, so it is not read again as an
            // option, and the message below names the value, not the option. "--port-offset
            // --help" therefore fails as a bad offset. Negative offsets are allowed: with the plan
            // at 17001 to 17081 the range is -17000 (ports 1 to 81) to 48454 (up to 65535).
            const int offset = arguments.at(++i).toInt(&ok);
            // Every port, the delayed set's included, must stay a port.
            if (!ok || kPortPlanFirst + offset < 1 || kPortPlanLast + offset > 65535)
                return fail(QStringLiteral("bad port offset %1").arg(arguments.at(i)));
            options.portOffset = offset;
        } else {
            // A stray word without dashes ends here too, as no positional arguments are taken.
            return fail(QStringLiteral("unknown option %1").arg(a));
        }
    }
    return true;
}

// The ports, the span and the commands are plain text here, not built from kPortPlanFirst,
// kPortPlanLast or main's constants, so a change to any of those needs an edit here as well. The
// ports shown are those at offset 0, whatever offset was given.
QString serverUsage()
{
    return QStringLiteral(
        "Usage: sandbox_server [--port-offset N] [--print-requests]\n"
        "Runs the broker's services as stand-ins on 127.0.0.1 until SIGINT or SIGTERM: load balancer 17001,\n"
        "customer centre 17002 (HTTP 17080), gateway 17005, product master 17010, quote feed 17006, k-lines\n"
        "17007, 17008 and 17003, ticks 17004 and 17009 (a delayed set 40 above), upgrade 17011, SFTP 17012,\n"
        "notices 17081. Account demo / demo123 (SANDBOX_ACCOUNT, SANDBOX_PASSWORD). Prints \"sandbox: ready\"\n"
        "once every service listens.\n"
        "\n"
        "Options:\n"
        "  --port-offset N       moves every port by N (the plan spans 17001..17081)\n"
        "  --print-requests      prints one line per order request the gateway takes:\n"
        "                        request <type> account=<a> symbol=<s> side=<n> price=<p> qty=<q> order=<no>\n"
        "  -h, --help            prints this text and exits\n"
        "\n"
        "Commands on standard input (each answers a \"sandbox: ...\" line):\n"
        "  autofill on|off|at-once    on (the start): a limit order fills at once when marketable, else when\n"
        "                             the market reaches its price; a bracket's take-profit or stop, a stop\n"
        "                             or an OCO when the market's price fires it; off: orders stay working;\n"
        "                             at-once: every plain order fills at once at its own price\n"
        "  fill <order no> [qty]      fills all or part of a working order, with the pushes to its client\n"
        "  refuse-add <code> <text>   the next add is refused\n"
        "  refuse-attached <code> <text>\n"
        "                             the next bracket's attached order is refused once its entry is booked\n"
        "  cancel-working <account>   cancels every working order of the account, with the pushes to its client\n"
        "  book                       the working orders and the positions, one line each, then \"book end\"\n"
        "  day-orders <account> <symbol> <count>\n"
        "                             a day's trading of that many orders for the account (filled market\n"
        "                             orders, every eighth a buy limit left working)\n"
        "  push-session-invalid [status]\n"
        "                             a session push (status 0 unless given) for the newest live session\n"
        "  fail-heartbeat             the next session verification fails\n"
        "  drop ccs                   closes the customer centre's newest connection\n"
        "  drop gateway               closes the gateway's newest connection\n"
        "  password-reply <code>|normal\n"
        "                             password changes answered with that error code, or normally\n"
        "  drop feed [seconds]        closes the quote feed's connections, refusing new ones that long\n"
        "  push-quote-change <0|1>    pushes the market-data set of that mode unasked\n"
        "  upgrade-offer <0-3>        the upgrade service offers a signed package of that kind\n"
        "  restart-ticks <symbol>     two live ticks out of order, then the symbol's ticks from 1\n"
        "  zero-level <symbol> <0-10> a bid level at price 0 (0 takes it away)\n"
        "  hostile-notices            notices with markup and hostile links\n"
        "  watch-lists <id>           what the account's stored configuration holds\n");
}

} // namespace sandbox
