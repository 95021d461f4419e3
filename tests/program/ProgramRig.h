#pragma once
// The program end to end: the real start sequence (the program's own
// registrations, the login dialog typed into as a user does, the real main
// window off screen) against a sandbox_server process started by the suite
// with "--print-requests". The suite's entry starts both once; every test
// drives the running program and reads what the gateway received from the
// sandbox's request lines and what it booked from its "book" command.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "XInput.h"

class CSubTradeWidget;
class QPushButton;
class MiniCustomView;
class QWidget;
class WexoClientMainWindow;

namespace programtest {

// One request line of the sandbox:
//   request <type> account=<a> symbol=<s> side=<n> price=<p> qty=<q> order=<no>
struct GatewayRequest
{
    QString type;  // add, change, cancel, bulk-cancel, activate, deactivate, quote
    QString account;
    QString symbol;
    int side = -1;
    double price = 0;
    double quantity = 0;
    QString order;  // "-" for a refused add
    QString line;
};

struct BookOrder
{
    QString order;
    QString account;
    QString symbol;
    int side = -1;
    double price = 0;
    double quantity = 0;
    double filled = 0;
    QString status;
};

struct BookPosition
{
    QString account;
    QString symbol;
    double net = 0;
    double avg = 0;
    double pnl = 0;
};

struct Book
{
    bool complete = false;  // "book end" was read
    QList<BookOrder> orders;
    QList<BookPosition> positions;
    // The net of the account's position in the symbol (0 without a row).
    double net(const QString& account, const QString& symbol) const;
    const BookOrder* order(const QString& number) const;
};

// sandbox_server as a separate process on a port offset of its own.
class Sandbox : public QObject
{
public:
    bool start(QByteArray* error);
    void stop();
    int offset() const { return m_offset; }
    // A line on the sandbox's standard input.
    void command(const QByteArray& line);
    // Writes the line and returns what the sandbox printed until `until`.
    QByteArray ask(const QByteArray& line, const QByteArray& until);
    // The market's rule on (autofill on) over a clean book of the account:
    // the stops, OCOs and brackets earlier scenarios left working (they wait
    // under the suite's at-once rule) are cancelled first, or the market
    // fires them inside the scenario. False when either is not answered.
    bool marketRuleOn(const QString& account);
    // Every request line so far, oldest first.
    QList<GatewayRequest> requests() const;
    Book book();
    QByteArray output() const { return m_output; }

private:
    void read();
    QProcess m_process;
    QByteArray m_output;
    int m_offset = 0;
};

// Answers the program's questions while a test runs: order confirmations
// (accepted, or rejected when `accept` says so) and message boxes (OK).
// The login dialog, the order views' own dialogs (cancel, change) and any
// other window are left to the test.
class Answers : public QObject
{
public:
    struct Seen
    {
        QString kind;  // the dialog's class
        QString text;
    };
    Answers();
    QList<Seen> seen;
    std::function<bool(const Seen&)> accept = [](const Seen&) { return true; };
    // Runs once per question before its answer (a press while it is open),
    // from a loop of its own: a question it opens is answered meanwhile.
    std::function<void(QWidget*)> during;
    void reset();
    int confirmations() const;

private:
    void poll();
    void answer(QWidget* question, const Seen& seen);
    QTimer m_timer;
    // The questions seen, and those whose `during` has run.
    QList<QPointer<QWidget>> m_seen;
    QList<QPointer<QWidget>> m_ready;
    QMap<QWidget*, Seen> m_info;
};

// Set by the suite's entry.
Sandbox& sandbox();
Answers& answers();
WexoClientMainWindow* mainWindow();
QString programAccount();

// A month contract of the series that has not expired: the nearest one,
// or the `nth` after it.
QString futureContract(const QString& series, int nth = 0);
// Every order, cancel and change question on or off, as the settings'
// check boxes set them.
void setConfirmations(bool on);
// The Trade page, its palette's button of the kind pressed; the new view.
MiniCustomView* openView(int viewType);
void closeView(MiniCustomView* view);
// The symbol chosen with the keyboard wizard on the current page.
void chooseSymbol(const QString& symbol);
// The order panel of the quote page's right-hand column.
CSubTradeWidget* columnPanel();
// The quote page shown with the column on the symbol, its trade data in.
bool showColumn(const QString& symbol);
// The symbol's last price as the column's trade data has it (0: none).
double lastPrice(const QString& symbol);

// The hot keys on, with the given table (key code to function), for the
// scope's life; the settings before are put back after.
class HotKeysScope
{
public:
    explicit HotKeysScope(const QMap<int, int>& keys);
    ~HotKeysScope();
    HotKeysScope(const HotKeysScope&) = delete;
    HotKeysScope& operator=(const HotKeysScope&) = delete;

private:
    int m_on = 0;
    QMap<int, int> m_keys;
};

// The button of a question that answers it yes (OK, its default).
QPushButton* okButtonOf(QWidget* question);

// Presses as a user makes them on a send button.
enum class Press { Click, DoubleClick, TwoQuickClicks, HeldEnter };
QString pressName(Press press);
// At `at` (the centre when null) of the widget.
void press(QWidget* button, Press how, QPoint at = QPoint());

// The request lines from `from` on, once `expected` of them arrived and no
// more came in a while after (a second request of one press comes within
// milliseconds of the first).
QList<GatewayRequest> requestsAfter(int from, int expected);
// The requests and the questions asked, for a failure's message.
std::string describe(const QList<GatewayRequest>& requests);

// A number as a view shows it ("24,157.5"); -1e300 when the text is none.
double shownNumber(QString text);
// The price a send button shows as its last word ("Hit Sell 24,157"); -1
// when it shows none.
double buttonPrice(const QPushButton* button);
// A position in the contract that the column's panel shows as the sandbox
// books it: two lots bought through Hit Buy when flat; the confirmations
// are `confirm` afterwards.
bool ensureColumnPosition(const QString& contract, bool confirm);

// A scenario that restarts the program runs the suite's binary as a child
// program: kChildEnv names the child's job, kChildAppDirEnv its program
// directory (written for the suite's sandbox); the parent gives it a home
// of its own. The child logs in, runs the job once its main window shows
// (its result is the child's exit code) and closes the main window.
constexpr const char* kChildEnv = "TERMINAL_PROGRAM_CHILD";
constexpr const char* kChildAppDirEnv = "TERMINAL_PROGRAM_CHILD_APPDIR";
int runChildJob(const QString& job);

// The X11 scenarios' start: the xcb platform, the running main window,
// the X server's real pointer and keyboard (XTest), no question left from
// before, and an HSI month contract to trade. A subclass's SetUp calls this
// one first and stops when it skipped or failed.
class XServerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    xinput::Device device;
    QString contract;
};

} // namespace programtest
