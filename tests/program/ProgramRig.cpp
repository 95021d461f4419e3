/*
 * Drives a running trading program together with the sandbox server behind it, so that a test can
 * press a button and then compare what the gateway received and booked. An action goes through the
 * program's own widgets, its effect comes back as text on the sandbox's output, and that text is
 * parsed into request and book records. Meanwhile a short timer looks for confirmation dialogs and
 * message boxes and answers them, because an open question can hold up the very call that made the
 * press. The accumulated output, the hook run on a question and the program's stored settings are
 * shared between helpers. A test therefore notes the request count before it acts and reads the
 * requests from that count on afterwards.
 */
#include "ProgramRig.h"

#include "Ccustomtradelist.h"
#include "CommonMessageBox.h"
#include "LightOrderWidget.h"
#include "PriceLines.h"
#include "CustomTabWidget.h"
#include "CustomTool.h"
#include "LoginDataManager.h"
#include "MiniCustomView.h"
#include "MiniViewManage.h"
#include "NavigateBar.h"
#include "QuoteService.h"
#include "SecurityBaseInfoManage.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"
#include "TradeConfirmDialog.h"
#include "WexoClientMainWindow.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace programtest {

namespace {

// "key=value" words of a line.
QMap<QString, QString> fields(const QString& line)
{
    QMap<QString, QString> out;
    for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = word.indexOf(QLatin1Char('='));
        // Drops a word without "=" (-1) and one with an empty key (0): "add account=A1 side=0"
        // gives account and side. A repeated key keeps its last value, as insert() replaces.
        if (eq > 0)
            out.insert(word.left(eq), word.mid(eq + 1));
    }
    return out;
}

// Makes the "-" of a request line an empty string. requests() applies it to account and symbol but
// keeps the order number as printed, so a refused add still reads "-" there.
QString valueText(const QString& v)
{
    return v == QLatin1String("-") ? QString() : v;
}

// The words after `head` when the line (its "sandbox: " prefix aside)
// starts with it.
bool after(const QString& line, const QString& head, QString* rest)
{
    // Trimming also removes a "\r" left at the end once the output was split at "\n".
    QString text = line.trimmed();
    if (text.startsWith(QLatin1String("sandbox: ")))
        text = text.mid(9);
    // On a mismatch `rest` keeps its old value, so callers read it only after a true result.
    if (!text.startsWith(head))
        return false;
    *rest = text.mid(head.size());
    return true;
}

} // namespace

// ------------------------------------------------------------- the book ----

double Book::net(const QString& account, const QString& symbol) const
{
    // The account is compared without regard to case, the symbol exactly, and the first matching
    // row wins.
    for (const BookPosition& p : positions)
        if (p.account.compare(account, Qt::CaseInsensitive) == 0 && p.symbol == symbol)
            return p.net;
    // A missing row and a flat position both read as 0; look through `positions` to tell them
    // apart.
    return 0;
}

// The pointer leads into this Book's own list, so keep the Book in a variable while using it: a
// Book returned by book() and not stored is gone at the end of the statement.
const BookOrder* Book::order(const QString& number) const
{
    for (const BookOrder& o : orders)
        if (o.order == number)
            return &o;
    return nullptr;
}

// ---------------------------------------------------------- the sandbox ----

bool Sandbox::start(QByteArray* error)
{
    // Errors and normal output then arrive in one stream, which read() takes with a single
    // readAll(). It has to be set before the process starts.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    if (!testsupport::startSandboxServer(m_process, m_offset, error, {QStringLiteral("--print-requests")}))
        return false;
    // Whatever text the start left in `error` becomes the beginning of the collected output.
    m_output = error ? *error : QByteArray();
    connect(&m_process, &QProcess::readyRead, this, &Sandbox::read);
    // The scenarios read the fill of every order they send at the price
    // they typed, whatever the market did meanwhile: orders fill at once at
    // their own price, not as the market reaches them.
    const QByteArray answer = ask("autofill at-once", "sandbox: autofill at-once");
    // ask() also returns when its wait runs out, with whatever had arrived, so the reply itself
    // has to be checked.
    if (!answer.contains("sandbox: autofill at-once")) {
        if (error)
            *error = "the sandbox did not take autofill at-once: " + answer;
        return false;
    }
    return true;
}

void Sandbox::stop()
{
    // Makes a second stop(), or one without a start, do nothing.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    // Collects the process after a kill. When terminate() was enough, it is already not running
    // and this returns at once.
    m_process.waitForFinished(5000);
}

void Sandbox::read()
{
    // Output is appended and never cut while the sandbox runs; the start position in ask() and the
    // request counts the tests keep depend on that.
    m_output += m_process.readAll();
}

void Sandbox::command(const QByteArray& line)
{
    // The newline ends the command, and the wait below pushes it out without needing the event
    // loop.
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(1000);
}

QByteArray Sandbox::ask(const QByteArray& line, const QByteArray& until)
{
    // Takes in pending output before the position is noted. Otherwise an older "book end" still in
    // the pipe would land after `from` and pass for the answer to the new command.
    read();
    const int from = m_output.size();
    command(line);
    testsupport::waitUntil([&] {
        read();
        return m_output.indexOf(until, from) >= 0;
    }, 5000);
    // Everything printed since the command, which can include request lines that came in between
    // or text after `until`. After 5 seconds without `until` it is only what had arrived.
    return m_output.mid(from);
}

bool Sandbox::marketRuleOn(const QString& account)
{
    // The order matters: working orders are cancelled before the market rule goes on, and &&
    // leaves the rule unsent when the cancel was not confirmed.
    return ask("cancel-working " + account.toUtf8(), "working orders of").contains("sandbox: cancelled")
        && ask("autofill on", "sandbox: autofill on").contains("autofill on");
}

QList<GatewayRequest> Sandbox::requests() const
{
    // Drains the pipe first so that the count is current even when no event loop has run since the
    // last output.
    const_cast<Sandbox*>(this)->read();
    QList<GatewayRequest> out;
    // The whole output is parsed again on every call, so a request keeps its index from one call
    // to the next and mid(from) yields the later ones.
    for (const QByteArray& raw : m_output.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        QString rest;
        if (!after(line, QStringLiteral("request "), &rest))
            continue;
        const QMap<QString, QString> f = fields(rest);
        GatewayRequest r;
        r.type = rest.section(QLatin1Char(' '), 0, 0);
        r.account = valueText(f.value(QStringLiteral("account")));
        r.symbol = valueText(f.value(QStringLiteral("symbol")));
        // Without the "-1" default a missing side would parse to 0, the value the tests expect of
        // a Hit Buy.
        r.side = f.value(QStringLiteral("side"), QStringLiteral("-1")).toInt();
        r.price = f.value(QStringLiteral("price")).toDouble();
        r.quantity = f.value(QStringLiteral("qty")).toDouble();
        r.order = f.value(QStringLiteral("order"));
        r.line = line.trimmed();
        out << r;
    }
    return out;
}

Book Sandbox::book()
{
    // When the answer does not end in time, the rows that did arrive are still returned and
    // `complete` stays false.
    const QByteArray text = ask("book", "book end");
    Book book;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        QString rest;
        if (after(line, QStringLiteral("book end"), &rest)) {
            book.complete = true;
            // Lines after the end mark are not part of this answer and are left unread.
            break;
        }
        if (after(line, QStringLiteral("book order "), &rest)) {
            const QMap<QString, QString> f = fields(rest);
            BookOrder o;
            o.order = rest.section(QLatin1Char(' '), 0, 0);
            o.account = f.value(QStringLiteral("account"));
            o.symbol = f.value(QStringLiteral("symbol"));
            o.side = f.value(QStringLiteral("side")).toInt();
            o.price = f.value(QStringLiteral("price")).toDouble();
            o.quantity = f.value(QStringLiteral("qty")).toDouble();
            o.filled = f.value(QStringLiteral("filled")).toDouble();
            o.status = f.value(QStringLiteral("status"));
            book.orders << o;
        } else if (after(line, QStringLiteral("book position "), &rest)) {
            const QMap<QString, QString> f = fields(rest);
            BookPosition p;
            p.account = f.value(QStringLiteral("account"));
            p.symbol = f.value(QStringLiteral("symbol"));
            p.net = f.value(QStringLiteral("net")).toDouble();
            p.avg = f.value(QStringLiteral("avg")).toDouble();
            p.pnl = f.value(QStringLiteral("pnl")).toDouble();
            book.positions << p;
        }
    }
    return book;
}

// ---------------------------------------------------------- the answers ----

Answers::Answers()
{
    // The timer fires in whichever event loop is running, including the one a modal question
    // starts, and so reaches a question while the code that opened it is still waiting.
    connect(&m_timer, &QTimer::timeout, this, &Answers::poll);
    m_timer.start(20);
}

void Answers::reset()
{
    // Open questions are forgotten too: one still visible is recorded again as new at the next
    // poll.
    seen.clear();
    m_seen.clear();
    m_ready.clear();
    m_info.clear();
    accept = [](const Seen&) { return true; };
    during = {};
}

int Answers::confirmations() const
{
    // Message boxes are recorded in `seen` as well but do not count here.
    return int(std::count_if(seen.begin(), seen.end(), [](const Seen& s) {
        return s.kind == QLatin1String("CTradeConfirmDialog") || s.kind == QLatin1String("CComboTradeConfirmDialog");
    }));
}

void Answers::poll()
{
    // A QPointer turns null when its widget is destroyed, so finished questions drop out here.
    // m_info is keyed by the raw address; the insert below overwrites an old entry if a new dialog
    // gets the same address.
    m_seen.removeAll(nullptr);
    m_ready.removeAll(nullptr);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const bool confirmation = qobject_cast<CTradeConfirmDialog*>(w) || qobject_cast<CComboTradeConfirmDialog*>(w);
        const bool box = qobject_cast<CommonMessageBox*>(w);
        if ((!confirmation && !box) || !w->isVisible())
            continue;
        // A question takes two passes: the first records it and arranges for `during`, and a later
        // one answers it once it is in m_ready. A test's hook thus finishes before the answer is
        // given.
        if (!m_seen.contains(w)) {
            m_seen << w;
            Seen s;
            s.kind = QString::fromLatin1(w->metaObject()->className());
            // Visible labels come first, then the filled cells of the tables row by row, joined
            // with "|": labels "Buy" and "HSI" give "Buy|HSI".
            QStringList texts;
            for (QLabel* label : w->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().isEmpty())
                    texts << label->text();
            for (QTableWidget* table : w->findChildren<QTableWidget*>())
                for (int r = 0; r < table->rowCount(); ++r)
                    for (int c = 0; c < table->columnCount(); ++c)
                        if (table->item(r, c))
                            texts << table->item(r, c)->text();
            s.text = texts.join(QLatin1Char('|'));
            seen << s;
            m_info.insert(w, s);
            if (!during) {
                m_ready << w;
                continue;
            }
            // Not from this timer's slot: Qt fires no timer again while its
            // slot runs, and what `during` does may open another question.
            QPointer<QWidget> question(w);
            // A copy, because the test may replace or clear `during` before the call below runs or
            // while it is running.
            const std::function<void(QWidget*)> run = during;
            QTimer::singleShot(0, this, [this, question, run] {
                if (question)
                    run(question);
                // Marked ready only after the hook returned, which keeps poll() from answering
                // while it works. If the hook closed and destroyed the question, this adds a null
                // pointer that the next poll() removes.
                m_ready << question;
            });
            continue;
        }
        if (m_ready.contains(w)) {
            // Taken off before the answer, so a question that stays open after the click is not
            // pressed again.
            m_ready.removeAll(w);
            answer(w, m_info.value(w));
        }
    }
}

void Answers::answer(QWidget* question, const Seen& s)
{
    QPointer<QWidget> guard(question);
    QPushButton* chosen = nullptr;
    // Message boxes go through `accept` too, so a test that refuses orders can use `kind` to tell
    // them from confirmations.
    const bool yes = accept(s);
    for (QPushButton* b : question->findChildren<QPushButton*>()) {
        if (!b->isVisible())
            continue;
        const QString name = b->objectName();
        // Leaving out the first letter matches "Cancel" and "cancel", "Close" and "close",
        // wherever they stand in the name.
        const bool cancel = name.contains(QLatin1String("ancel")) || name.contains(QLatin1String("lose"));
        const bool ok = b->isDefault() || name == QLatin1String("OKBtn");
        // A cancel button that is also the default does not pass as a yes.
        if (yes ? ok && !cancel : cancel) {
            chosen = b;
            break;
        }
    }
    // Without a fitting button a dialog is accepted or rejected directly. A window that is no
    // QDialog can only be closed, whichever answer was wanted.
    if (chosen)
        chosen->click();
    else if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
        yes ? dialog->accept() : dialog->reject();
    else if (guard)
        guard->close();
}

// ------------------------------------------------------------- helpers ----

double shownNumber(QString text)
{
    text.remove(QLatin1Char(','));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : -1e300;
}

void XServerTest::SetUp()
{
    // XTest input needs an X server, so other platforms skip before the device is looked at.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the xcb platform";
    ASSERT_NE(mainWindow(), nullptr);
    ASSERT_TRUE(device.ok()) << "no XTest on the display";
    answers().reset();
    contract = futureContract(QStringLiteral("HSI"));
    ASSERT_FALSE(contract.isEmpty()) << "no HSI month contract in the product master";
}

QString futureContract(const QString& series, int nth)
{
    static const QRegularExpression month(QStringLiteral("^[A-Z]+[FGHJKMNQUVXZ]\\d$"));
    QList<QPair<QDate, QString>> contracts;
    for (const QString& symbol : SecurityBaseInfoManage::instance()->getAllSymbols()) {
        // The length allows just one month letter and one digit after the series: for "HSI",
        // "HSIZ5" passes and "HSIZ25" does not.
        if (!symbol.startsWith(series) || symbol.size() != series.size() + 2 || !month.match(symbol).hasMatch())
            continue;
        market_quote::SecurityInfo info;
        SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, info);
        // A contract maturing today still counts; a symbol without a valid date is left out.
        if (info.maturity_date.isValid() && info.maturity_date >= QDate::currentDate())
            contracts << qMakePair(info.maturity_date, symbol);
    }
    // Pairs sort by date first and by symbol on equal dates, so index 0 is the nearest contract.
    // An index past the end gives an empty string.
    std::sort(contracts.begin(), contracts.end());
    return nth < contracts.size() ? contracts.at(nth).second : QString();
}

void setConfirmations(bool on)
{
    // The settings stay as written here, with nothing putting the old ones back, so a test that
    // depends on them sets them itself.
    for (int id : {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22})
        CLoginDataManager::instance()->setViewParam(id, on ? 1 : 0);
}

MiniCustomView* openView(int viewType)
{
    WexoClientMainWindow* window = mainWindow();
    if (!window)
        return nullptr;
    window->navigateBar()->m_btnTrade->click();
    CCustomTabWidget* workspace = window->workspace();
    if (!workspace->currentPage())
        workspace->addTemplateTab(QString());
    if (!workspace->toolBox() || !workspace->toolBox()->isVisible())
        workspace->on_btnCustomTool();
    // Fetched again because the palette may not have existed before the call above.
    CustomTool* palette = workspace->toolBox();
    QToolButton* button = palette ? palette->buttonForViewType(viewType) : nullptr;
    if (!button || !button->isEnabled())
        return nullptr;
    const uint templateId = uint(workspace->currentTemplateId());
    // Noted before the click, so that the new view can be told from one of the same type that was
    // already open.
    const QList<MiniCustomView*> before = CMiniViewManage::instance()->getTemplateViews(templateId);
    button->click();
    MiniCustomView* made = nullptr;
    testsupport::waitUntil([&] {
        for (MiniCustomView* v : CMiniViewManage::instance()->getTemplateViews(templateId))
            if (!before.contains(v) && v->getViewType() == viewType)
                made = v;
        return made != nullptr;
    }, 5000);
    return made;
}

void closeView(MiniCustomView* view)
{
    // Null is accepted, so the result of a failed openView() can be passed on as it is.
    if (view)
        CMiniViewManage::instance()->closeView(view);
    QCoreApplication::processEvents();
}

void chooseSymbol(const QString& symbol)
{
    if (WexoClientMainWindow* window = mainWindow())
        window->onKYKeyboardSymbolChange(symbol);
}

CSubTradeWidget* columnPanel()
{
    CQuoteService* page = mainWindow() ? mainWindow()->quotePage() : nullptr;
    return page ? dynamic_cast<CSubTradeWidget*>(page->rightPanel()->subTradeWidget()) : nullptr;
}

bool showColumn(const QString& symbol)
{
    if (!mainWindow())
        return false;
    mainWindow()->navigateBar()->m_btnQuot->click();
    if (!columnPanel())
        return false;
    // As a click on the symbol's row in a quote list.
    mainWindow()->quotePage()->rightPanel()->setSymbol(symbol);
    // The symbol alone is not enough: the column must also have its market info before prices can
    // be read from it.
    return testsupport::waitUntil(
        [&] { return columnPanel()->getCurSymbol() == symbol && columnPanel()->hasMarketInfo(); });
}

double lastPrice(const QString& symbol)
{
    // Asking for a price also changes the display: the quote page comes up with its column on this
    // symbol.
    return showColumn(symbol) ? columnPanel()->m_tradeData.lastPrice : 0;
}

HotKeysScope::HotKeysScope(const QMap<int, int>& keys)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    // Both old values are read before the writes below, or the destructor would put back the
    // test's own table. Nested scopes must end in reverse order, as each restores what it found.
    m_on = store->getViewParam(4);
    m_keys = store->getShotcutKey();
    store->setViewParam(4, 1);
    store->setShotcutKey(keys);
}

HotKeysScope::~HotKeysScope()
{
    CLoginDataManager* store = CLoginDataManager::instance();
    store->setViewParam(4, m_on);
    store->setShotcutKey(m_keys);
}

QPushButton* okButtonOf(QWidget* question)
{
    // The same rule as a yes in Answers::answer(); keep the two alike, so that a test clicks the
    // button the automatic answer would have chosen.
    for (QPushButton* b : question->findChildren<QPushButton*>()) {
        const QString name = b->objectName();
        if (b->isVisible() && !name.contains(QLatin1String("ancel")) && !name.contains(QLatin1String("lose"))
            && (b->isDefault() || name == QLatin1String("OKBtn")))
            return b;
    }
    return nullptr;
}

// -------------------------------------------------------------- presses ----

QString pressName(Press how)
{
    switch (how) {
    case Press::Click: return QStringLiteral("click");
    case Press::DoubleClick: return QStringLiteral("double click");
    case Press::TwoQuickClicks: return QStringLiteral("two presses within the double-click time");
    case Press::HeldEnter: return QStringLiteral("held Enter");
    }
    return QString();
}

namespace {

// Event time in milliseconds, moved on by 10000 for each press(), which keeps the events of one
// press from pairing with those of the one before as a double click.
ulong g_timestamp = 1000000;

void mouse(QWidget* w, QEvent::Type type, ulong stamp, QPoint pos)
{
    // QPoint() equals (0, 0), so the top left corner cannot be asked for: it also means the
    // centre.
    if (pos.isNull())
        pos = w->rect().center();
    // Qt reports the buttons still held after the event, hence none on a release of the left one.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    if (type != QEvent::MouseButtonRelease) {
        // A press gives the focus to the first widget up the chain that
        // takes it on a click, as the application does for a real press:
        // a line being edited finishes its edit first.
        QWidget* focus = w;
        while (focus && !(focus->focusPolicy() & Qt::ClickFocus) && !focus->isWindow())
            focus = focus->parentWidget();
        if (focus && (focus->focusPolicy() & Qt::ClickFocus))
            focus->setFocus(Qt::MouseFocusReason);
    }
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    e.setTimestamp(stamp);
    // sendEvent() returns only after the widget has handled the event. A handler that opens a
    // modal question therefore keeps this call waiting until the question is answered.
    QApplication::sendEvent(w, &e);
}

void key(QWidget* w, QEvent::Type type, bool repeat, ulong stamp)
{
    QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
    e.setTimestamp(stamp);
    QApplication::sendEvent(w, &e);
}

} // namespace

void press(QWidget* button, Press how, QPoint at)
{
    // The events of the press, in order; a question opened by one of them
    // runs its own loop, so the rest arrive while it is open, as a user's
    // second press or the key's repeats do.
    QPointer<QWidget> target(button);
    // Shared because two loops may empty the list: the one at the end of this function and, while
    // that is held up inside a step, the one started by a question.
    auto steps = std::make_shared<QList<std::function<void()>>>();
    const ulong t = (g_timestamp += 10000);
    // A step does nothing once an earlier one has destroyed the button.
    const auto m = [target, at](QEvent::Type type, ulong stamp) {
        return [=] {
            if (target)
                mouse(target, type, stamp, at);
        };
    };
    const auto k = [target](QEvent::Type type, bool repeat, ulong stamp) {
        return [=] {
            if (target)
                key(target, type, repeat, stamp);
        };
    };
    switch (how) {
    case Press::Click:
        *steps << m(QEvent::MouseButtonPress, t) << m(QEvent::MouseButtonRelease, t + 60);
        break;
    case Press::DoubleClick:
        // What a window system delivers for a double click.
        *steps << m(QEvent::MouseButtonPress, t) << m(QEvent::MouseButtonRelease, t + 60)
               << m(QEvent::MouseButtonDblClick, t + 120) << m(QEvent::MouseButtonRelease, t + 180);
        break;
    case Press::TwoQuickClicks:
        *steps << m(QEvent::MouseButtonPress, t) << m(QEvent::MouseButtonRelease, t + 40)
               << m(QEvent::MouseButtonPress, t + 80) << m(QEvent::MouseButtonRelease, t + 120);
        break;
    case Press::HeldEnter:
        // Eight repeats follow the first press: a release at t+29 and a press at t+30, up to t+239
        // and t+240, then the real release at t+300.
        button->setFocus(Qt::OtherFocusReason);
        *steps << k(QEvent::KeyPress, false, t);
        // The key repeats every 30 ms while held.
        for (int i = 1; i <= 8; ++i)
            *steps << k(QEvent::KeyRelease, true, t + 30 * i - 1) << k(QEvent::KeyPress, true, t + 30 * i);
        *steps << k(QEvent::KeyRelease, false, t + 300);
        break;
    }
    const auto runAll = [steps] {
        // A step leaves the list before it runs, so a nested loop goes on with the next one. If
        // the first release of a double click opens a question, the second press and release
        // arrive during it and the outer loop then finds nothing left.
        while (!steps->isEmpty())
            steps->takeFirst()();
    };
    // A hook set by the test still runs, ahead of the remaining steps, and is put back once the
    // press is over.
    const auto previous = answers().during;
    answers().during = [runAll, previous](QWidget* question) {
        if (previous)
            previous(question);
        runAll();
    };
    runAll();
    answers().during = previous;
}

QList<GatewayRequest> requestsAfter(int from, int expected)
{
    const auto count = [] { return sandbox().requests().size(); };
    // `from` is a count taken before the press. With from = 5 and expected = 1 this stops at 6
    // requests; the second wait ends at 7 or after half a second.
    testsupport::waitUntil([&] { return count() >= from + expected; }, 10000);
    // A second request of one press follows the first within milliseconds.
    testsupport::waitUntil([&] { return count() > from + expected; }, 500);
    // May hold fewer or more than `expected`, so the caller has to check the size.
    return sandbox().requests().mid(from);
}

std::string describe(const QList<GatewayRequest>& requests)
{
    // The questions listed are those recorded since the last reset(), whichever request they
    // belong to.
    QStringList lines;
    for (const GatewayRequest& r : requests)
        lines << r.line;
    for (const Answers::Seen& q : answers().seen)
        lines << QStringLiteral("asked (%1): %2").arg(q.kind, q.text);
    return lines.join(QLatin1Char('\n')).toStdString();
}

double buttonPrice(const QPushButton* button)
{
    // "Hit Sell 24,157" gives 24157. A caption without a price, such as "Hit Buy", ends in a word
    // that is no number and gives -1, which is why callers wait for a value above 0.
    const double price = shownNumber(button->text().section(QLatin1Char(' '), -1));
    return price == -1e300 ? -1 : price;
}

bool ensureColumnPosition(const QString& contract, bool confirm)
{
    if (!showColumn(contract))
        return false;
    CSubTradeWidget* panel = columnPanel();
    const QString account = panel->getCurAccount();
    // An existing position of whatever size or direction is kept; the buy happens only when the
    // book shows none.
    if (sandbox().book().net(account, contract) == 0) {
        setConfirmations(false);
        panel->lightPageButton()->click();
        panel->lightPage()->quantityLine()->getLineEdit()->setText(QStringLiteral("2"));
        // A price on the button shows that the page has market data; without one no order is sent.
        const bool priced = testsupport::waitUntil([&] { return buttonPrice(panel->lightPage()->hitBuyButton()) > 0; });
        setConfirmations(confirm);
        if (!priced)
            return false;
        panel->lightPage()->hitBuyButton()->click();
    }
    // The book and the panel learn of a fill separately, so both must show the same net. Every
    // round of this wait asks the sandbox for its book again.
    return testsupport::waitUntil([&] {
        const double net = sandbox().book().net(account, contract);
        return net != 0 && panel->netPosition() == net;
    });
}

} // namespace programtest
