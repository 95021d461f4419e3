#pragma once
// The sandbox program's command line, and the usage it prints for --help
// and for an option it does not know (the README's description of the
// sandbox follows this text).
#include <QString>
#include <QStringList>

namespace sandbox {

struct ServerOptions
{
    bool help = false;           // print the usage and exit 0
    bool printRequests = false;  // --print-requests
    int portOffset = 0;          // --port-offset N
};

// The port plan's span: an offset must keep every port of it a port.
constexpr int kPortPlanFirst = 17001;
constexpr int kPortPlanLast = 17081;

// Reads the arguments after the program's name. False, with the reason in
// `error`, for an unknown option, a missing or bad value or a stray word.
bool parseServerOptions(const QStringList& arguments, ServerOptions& options, QString* error);

// The options and the standard-input commands, one per line or more.
QString serverUsage();

} // namespace sandbox
