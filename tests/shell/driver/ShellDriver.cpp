// Test-only driver of the whole start against sandbox_server. Run with a
// scenario name it is the parent: it starts sandbox_server on a free port
// offset, writes an enciphered server configuration for it into a temporary
// program directory, and runs itself as the child in an isolated home. The
// child runs the real start sequence (init, startUi) with a robot that types
// into the login dialog, answers message boxes and ends the main window;
// the parent feeds the sandbox its standard-input commands on the child's
// cues and checks exit codes, logs and what the sandbox saw.
#include "AppContext.h"
#include "BaseConfig.h"
#include "BasicSetView.h"
#include "CheckBox.h"
#include "CrashHandler.h"
#include "LogThread.h"
#include "LoginDialog.h"
#include "MainLoginWidget.h"
#include "MainMenu.h"
#include "SandboxProgram.h"
#include "SessionManagement.h"
#include "SettingWidget.h"
#include "SingleApplication.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "ThreadStateRegistry.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UILoginManage.h"
#include "UiStartManage.h"
#include "UiData.h"
#include "LocalDataManage.h"
#include "Sqlite3LocalDataClient.h"
#include "Ccustomtradelist.h"
#include "CustomizeQuote.h"
#include "FuturQuote.h"
#include "LoginDataManager.h"
#include "CommonTableView.h"
#include "NavigateBar.h"
#include "OptionQuote.h"
#include "ProgramParts.h"
#include "CommonComboBox.h"
#include "QuotOptionView.h"
#include "QuoteBaseModel.h"
#include "QuoteDisplayModle.h"
#include "QuoteDisplayView.h"
#include "QuotePagesCommon.h"
#include "QuoteService.h"
#include "TradeColumnHooks.h"
#include "SockQuote.h"
#include "WatchListViews.h"
#include "WexoClientMainWindow.h"
#include "CustomTabPage.h"
#include "CustomTabPopup.h"
#include "CustomTabWidget.h"
#include "MiniCustomView.h"
#include "MiniViewManage.h"

#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QLockFile>
#include <QPair>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <QThreadPool>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <csignal>
#include <sys/types.h>
#include <functional>

namespace {

constexpr const char* kChildEnv = "TERMINAL_DRIVER_CHILD";
constexpr const char* kAppDirEnv = "TERMINAL_DRIVER_APP_DIR";
constexpr int kChildTimeoutMs = 90000;

void say(const QString& text)
{
    std::fprintf(stdout, "driver: %s\n", qPrintable(text));
    std::fflush(stdout);
}

int fail(const QString& text)
{
    std::fprintf(stderr, "driver: FAILED: %s\n", qPrintable(text));
    std::fflush(stderr);
    return 99;
}

// ---------------------------------------------------------------- child ----

// Steps run one after another on a timer in whatever loop runs (the login
// dialog's, the main window's); a step returns true when it is done.
class Robot : public QObject
{
public:
    using Step = std::function<bool()>;
    explicit Robot(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, &Robot::tick);
        m_timer.start(50);
    }
    bool finished() const { return m_next >= m_steps.size(); }

private:
    void tick()
    {
        if (m_busy || finished())
            return;
        m_busy = true;  // a step may open a nested loop
        if (m_steps.at(m_next)())
            ++m_next;
        m_busy = false;
    }
    QList<Step> m_steps;
    int m_next = 0;
    bool m_busy = false;
    QTimer m_timer;
};

CLoginDialog* loginDialog()
{
    auto* dialog = g_appContext ? qobject_cast<CLoginDialog*>(g_appContext->m_loginDialog) : nullptr;
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

QWidget* mainWindow()
{
    return g_appContext && g_appContext->m_mainWindow && g_appContext->m_mainWindow->isVisible()
               ? g_appContext->m_mainWindow
               : nullptr;
}

Robot::Step typeLogin(const QString& id, const QString& password)
{
    return [=] {
        CLoginDialog* dialog = loginDialog();
        if (!dialog || dialog->currentPageIndex() != 0)
            return false;
        // A login pressed before the terminal has reached a login service is
        // refused with "please log in again", rightly; on a busy machine the
        // dialog can be up first. Wait, as a user would, for a route: the
        // service connected and its receiving thread running (the refusal's
        // box would open inside this step, where no later step answers it).
        if (!CUIDataManage::instance()->getUILoginManage()->canLogin())
            return false;
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("cmbUserName"));
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), id);
        dialog->findChild<QLineEdit*>(QStringLiteral("edtPwd"))->setText(password);
        for (CCheckBox* box : dialog->findChildren<CCheckBox*>(QStringLiteral("chkBox")))
            if (box->text().isEmpty())
                box->setChecked(true);
        say(QStringLiteral("typed %1").arg(id));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnLogin")), Qt::LeftButton);
        return true;
    };
}

Robot::Step onPage(int page)
{
    return [=] {
        CLoginDialog* dialog = loginDialog();
        if (!dialog || dialog->currentPageIndex() != page)
            return false;
        say(QStringLiteral("page %1").arg(page));
        return true;
    };
}

// A message box over everything: its text is printed, then OK.
// The message box open over everything, if any, and its text.
QWidget* openMessageBox(QString* text)
{
    QWidget* box = QApplication::activeModalWidget();
    if (!box || box->objectName() != QLatin1String("CommonMessageBox") || !box->isVisible())
        return nullptr;
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->objectName().contains(QLatin1String("content"), Qt::CaseInsensitive))
            *text = label->text();
    return box;
}

Robot::Step answerBox(const QString& expected = QString())
{
    // A box takes no click within the double-click time of its appearance
    // (the second click of the press that opened it): answer it as a user
    // does, once it has been up that long.
    auto seen = std::make_shared<QPair<QPointer<QWidget>, QElapsedTimer>>();
    return [=] {
        QString text;
        QWidget* box = openMessageBox(&text);
        if (!box)
            return false;
        if (seen->first != box) {
            seen->first = box;
            seen->second.start();
        }
        if (seen->second.elapsed() <= QApplication::doubleClickInterval())
            return false;
        say(QStringLiteral("box \"%1\"").arg(text));
        if (!expected.isEmpty() && !text.contains(expected))
            say(QStringLiteral("unexpected box text"));
        auto* ok = box->findChild<QPushButton*>(QStringLiteral("OKBtn"));
        if (ok)
            testui::clickNow(ok);
        else
            box->close();
        return true;
    };
}

// Answers every box that opens until one showing the session's end is
// answered: the expired watch-list question (a second after the main window
// shows) may open before the push's box on a busy machine, and answering it
// alone would leave the session's box up for ever.
Robot::Step answerSessionEndBox()
{
    const Robot::Step answer = answerBox();
    return [=] {
        QString text;
        if (!openMessageBox(&text) || !answer())
            return false;
        return text.contains(QString::fromUtf8("会话超时")) || text.contains(QLatin1String("Session timed out"));
    };
}

Robot::Step grabDialog(const QString& name)
{
    return [=] {
        CLoginDialog* dialog = loginDialog();
        if (!dialog)
            return false;
        testui::grabForReview(dialog, QStringLiteral("shell"), name, 0);
        return true;
    };
}

Robot::Step waitMainWindow(const QString& cue)
{
    // A box that opens instead of the main window is named once, so a
    // scenario that times out says what it was waiting behind.
    auto named = std::make_shared<QString>();
    return [=] {
        if (!mainWindow()) {
            QString text;
            if (openMessageBox(&text) && text != *named) {
                *named = text;
                say(QStringLiteral("still no main window; a message box is open: \"%1\"").arg(text));
            }
            return false;
        }
        testui::grabForReview(mainWindow(), QStringLiteral("shell"), QStringLiteral("driver_main_window"), 0);
        say(cue);
        return true;
    };
}

Robot::Step run(std::function<void()> action)
{
    return [=] {
        action();
        return true;
    };
}

Robot::Step typeIn(const char* objectName, int index, const QString& text)
{
    return [=] {
        CLoginDialog* dialog = loginDialog();
        if (!dialog)
            return false;
        const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>(QLatin1String(objectName));
        if (edits.size() <= index || !edits.at(index)->isVisible())
            return false;
        edits.at(index)->setText(text);
        return true;
    };
}

Robot::Step click(const char* objectName)
{
    return [=] {
        CLoginDialog* dialog = loginDialog();
        if (!dialog)
            return false;
        for (QPushButton* b : dialog->findChildren<QPushButton*>(QLatin1String(objectName)))
            if (b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        return false;
    };
}

// The lock path the start sequence will use (its steps 1 and 2 ahead of it).
QString expectedLockPath(const QString& appDir)
{
    BaseConfig::instance()->setApplicationDir(appDir);
    const QString suffix = BaseConfig::instance()->getApplicationSuffix();
    const QString previous = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(suffix);
    const QString data = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation).value(0);
    QCoreApplication::setApplicationName(previous);
    QDir().mkpath(data);
    return data + QStringLiteral("/application.lock");
}

// ------------------------------------------------------- the quote page ----

CQuoteService* quotePage()
{
    auto* w = qobject_cast<WexoClientMainWindow*>(mainWindow());
    return w ? w->quotePage() : nullptr;
}

// True when a row shows quoted figures: at least three numeric cells (a
// row not quoted yet has at most its number and a numeric symbol).
bool liveRow(const QAbstractItemModel* model, int row)
{
    if (!model || row < 0 || row >= model->rowCount())
        return false;
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d[\\d,]*(\\.\\d+)?%?$"));
    int numbers = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        numbers += number.match(model->index(row, c).data().toString().trimmed()).hasMatch() ? 1 : 0;
    return numbers >= 3;
}

// Waits until the right-hand column shows the symbol.
Robot::Step waitColumn(std::function<QString()> symbol, const QString& cue)
{
    return [=] {
        const QString wanted = symbol();
        if (!quotePage() || wanted.isEmpty() || quotePage()->rightPanel()->symbol() != wanted)
            return false;
        say(cue + QStringLiteral(" ") + wanted);
        return true;
    };
}

int g_uploadAnswers = 0;

QList<Robot::Step> quotePageSteps()
{
    static QString clicked;
    QList<Robot::Step> steps;
    steps << run([] {
        static_cast<WexoClientMainWindow*>(mainWindow())->navigateBar()->m_btnQuot->click();
    });
    // Futures: the Hong Kong main list fills; a click reaches the column.
    steps << [] {
        CQuoteService* page = quotePage();
        if (!page || !liveRow(page->futuresPage()->mainList()->model(), 0))
            return false;
        CQuoteDisplayView* list = page->futuresPage()->mainList();
        clicked = list->model()->index(0, 1).data().toString();
        say(QStringLiteral("futures rows %1").arg(list->model()->rowCount()));
        emit list->table()->clicked(list->model()->index(0, 1));
        return true;
    } << waitColumn([] { return clicked; }, QStringLiteral("column follows futures")) << run([] {
        // The column as the program builds it: the symbol header on top and
        // the order panel below, made by the creators the entry registers.
        Ccustomtradelist* column = quotePage()->rightPanel();
        say(QStringLiteral("column parts header=%1 order-panel=%2")
                .arg(column->statisticsView() != nullptr)
                .arg(column->subTradeWidget() != nullptr && column->subTradeWidget()->isVisibleTo(column)));
    });
    // Watch lists: the default group's rows are live; the first show
    // reports its first symbol.
    steps << run([] { quotePage()->pageButton(0)->click(); }) << [] {
        CWatchListQuoteView* view = quotePage()->watchListPage()->quoteView();
        if (!view || !liveRow(view->model(), 0))
            return false;
        say(QStringLiteral("watch list rows %1").arg(view->model()->rowCount()));
        return true;
    } << waitColumn([] { return QStringLiteral("HSImain"); }, QStringLiteral("column follows watch lists"))
          << run([] {
                 CWatchListQuoteView* view = quotePage()->watchListPage()->quoteView();
                 emit view->table()->clicked(view->model()->index(1, 1));
             })
          << waitColumn([] { return QStringLiteral("MHImain"); }, QStringLiteral("column follows a click"));
    // Options: the chain of the first series fills, every strike listed.
    steps << run([] { quotePage()->pageButton(3)->click(); }) << [] {
        auto* view = qobject_cast<QuotOptionView*>(quotePage()->optionPage()->optionView());
        if (!view || quotePage()->optionPage()->symbol().isEmpty())
            return false;
        view->strikesBox()->setCurrentIndex(3);
        return true;
    } << [] {
        auto* view = qobject_cast<QuotOptionView*>(quotePage()->optionPage()->optionView());
        QTableView* table = view ? view->callTable() : nullptr;
        if (!table || !liveRow(table->model(), table->model()->rowCount() / 2))
            return false;
        say(QStringLiteral("option rows %1 of %2").arg(table->model()->rowCount()).arg(quotePage()->optionPage()->symbol()));
        testui::grabForReview(mainWindow(), QStringLiteral("shell"), QStringLiteral("driver_option_page"), 0);
        return true;
    } << waitColumn([] { return quotePage()->optionPage()->symbol(); }, QStringLiteral("column follows options"));
    // Stocks, behind the hidden button: the Hong Kong list of the cached
    // stocks fills with the feed's quotes; a click reaches the column.
    steps << run([] { quotePage()->onBtnStockClicked(); }) << [] {
        CSecuritiesQuoteView* view = quotePage()->stockPage()->shownView();
        if (!view || !view->isVisible() || !liveRow(view->model(), 0))
            return false;
        clicked = view->model()->index(0, 1).data().toString();
        say(QStringLiteral("stock rows %1").arg(view->model()->rowCount()));
        emit view->table()->clicked(view->model()->index(0, 1));
        return true;
    } << waitColumn([] { return clicked; }, QStringLiteral("column follows stocks"));
    // Watch-list edits: a new group and a symbol into "Metals", each saved
    // and uploaded.
    steps << run([] {
        QObject::connect(CLoginDataManager::instance(), &CLoginDataManager::outUpdateCustomerConfRsqSignal,
                         CLoginDataManager::instance(), [] { ++g_uploadAnswers; });
        quotePage()->pageButton(0)->click();
        quotePage()->watchListPage()->AddGroupName(QStringLiteral("Grains"));
        quotepages::addSymbolToWatchList(QStringLiteral("HSImain"), {2});
    }) << [] {
        if (g_uploadAnswers < 2)
            return false;
        say(QStringLiteral("uploads answered"));
        testui::grabForReview(mainWindow(), QStringLiteral("shell"), QStringLiteral("driver_quote_page"), 0);
        return true;
    };
    return steps;
}

// The product-master cache as an earlier run left it: the sandbox's Hong
// Kong stocks, which the stock page lists (the services send no stock list).
bool seedStockCache(const QString& appDir)
{
    BaseConfig* config = BaseConfig::instance();
    config->setApplicationDir(appDir);
    const QString suffix = config->getApplicationSuffix();
    if (!suffix.isEmpty())
        QCoreApplication::setApplicationName(suffix);
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation);
    if (locations.isEmpty())
        return false;
    const QString dir = locations.first() + QStringLiteral("/sqlite_v6");
    QDir().mkpath(dir);
    SeriesBaseInfoMap series;
    for (const char* symbol : {"00001", "00005", "00011", "00388", "00700"}) {
        auto r = std::make_shared<ProducMaster::SeriesBaseInfo>();
        r->localSymbol = r->globalSymbol = QString::fromLatin1(symbol);
        r->regionID = QStringLiteral("HK");
        r->exchangeID = QStringLiteral("SEHK");
        r->productType = QStringLiteral("1");
        r->engName = r->CHI_Name = r->GB_Name = QString::fromLatin1(symbol);
        series.insert(r->localSymbol, r);
    }
    CSqlite3LocalDataClient client(dir);
    LocalDataManage opener(&client, 600000);  // opens the file and makes its tables
    const bool written = opener.isDatabaseReady() && client.writeSeriesBaseInfo(series);
    QThreadPool::globalInstance()->waitForDone();
    return written;
}

// One line for the workspace: each tab and floating window with its views
// (kind, place, size, link group), in order.
QString describeWorkspace(CCustomTabWidget* workspace)
{
    const auto views = [](int templateId) {
        QStringList list;
        for (MiniCustomView* v : CMiniViewManage::instance()->getTemplateViews(uint(templateId)))
            list << QStringLiteral("%1@%2,%3 %4x%5 g%6")
                        .arg(v->getViewType())
                        .arg(v->x())
                        .arg(v->y())
                        .arg(v->width())
                        .arg(v->height())
                        .arg(v->getGroupId());
        return list.join(QLatin1Char(' '));
    };
    QStringList parts;
    for (int i = 0; i < workspace->count(); ++i)
        if (auto* page = qobject_cast<CCustomTabPage*>(workspace->widget(i)))
            parts << QStringLiteral("tab %1 [%2]")
                         .arg(workspace->customTabBar()->tabData(i).toString(), views(page->getTemplateId()));
    for (CCustomTabPopup* popup : workspace->floatingWindows()) {
        const QRect g = popup->geometry();
        parts << QStringLiteral("float %1 %2,%3 %4x%5 [%6]")
                     .arg(popup->getContentWidget()->windowTitle())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(views(popup->templateId()));
    }
    return parts.join(QStringLiteral("; "));
}

CCustomTabWidget* shownWorkspace()
{
    auto* window = qobject_cast<WexoClientMainWindow*>(mainWindow());
    return window ? window->workspace() : nullptr;
}

// Logged in as demo, the expired watch-list question answered (it comes a
// second after the main window shows, and on a slow machine would land on
// top of a later box), the settings window opened from the main menu:
// `edit` acts on the window once it shows.
QList<Robot::Step> editSettings(const std::function<void(SettingWidget*)>& edit)
{
    QList<Robot::Step> steps;
    steps << typeLogin(QStringLiteral("demo"), QStringLiteral("demo123")) << waitMainWindow(QStringLiteral("main window"))
          << answerBox(QString::fromUtf8("过期"))
          << run([] { mainWindow()->findChild<MainMenu*>()->onSystemSteting(); }) << [edit] {
                 for (QWidget* w : QApplication::topLevelWidgets())
                     if (auto* window = qobject_cast<SettingWidget*>(w); window && window->isVisible()) {
                         edit(window);
                         return true;
                     }
                 return false;
             };
    return steps;
}

int runChild(int argc, char** argv, const QString& scenario)
{
    // As the program's entry does; the web engine's own sandbox is off as
    // the run command turns it off for root (the chart views start it).
    setProcessCrashHandlers();
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CSingleApplication app(argc, argv);
    installQuitOnTerminationSignals();
    const QString appDir = qEnvironmentVariable(kAppDirEnv);
    // What the program's entry registers, all of it.
    programparts::registerProgramParts();
    CUiStartManage* start = CUiStartManage::instance();
    CUiStartManage::Seams seams;
    seams.programDir = appDir;
    seams.threadWaitMs = qEnvironmentVariableIntValue("TERMINAL_DRIVER_THREAD_WAIT_MS") > 0
                             ? qEnvironmentVariableIntValue("TERMINAL_DRIVER_THREAD_WAIT_MS")
                             : CUiStartManage::kThreadWaitMs;
    int launches = 0;
    seams.restartLauncher = [&](const QString& program) {
        ++launches;
        // At the launcher the lock is free and the key released.
        QLockFile lock(BaseConfig::instance()->getLockFilePath());
        const bool lockFree = lock.tryLock(0);
        if (lockFree)
            lock.unlock();
        QLocalSocket socket;
        socket.connectToServer(app.key());
        const bool keyFree = !socket.waitForConnected(500);
        say(QStringLiteral("launcher lock-free=%1 key-free=%2").arg(lockFree).arg(keyFree));
        if (scenario == QLatin1String("restart")) {
            qint64 pid = 0;
            const bool started = QProcess::startDetached(
                testsupport::binaryPath(QStringLiteral("bin/terminal")), {}, QString(), &pid);
            say(QStringLiteral("restarted %1 pid %2").arg(started).arg(pid));
        }
        Q_UNUSED(program);
        return true;
    };

    QList<Robot::Step> steps;
    const auto closeMain = run([] {
        if (QWidget* w = mainWindow())
            w->close();
    });
    if (scenario == QLatin1String("plain")) {
        steps << grabDialog(QStringLiteral("driver_dialog")) << typeLogin(QStringLiteral("demo"), QStringLiteral("demo123"))
              << waitMainWindow(QStringLiteral("main window")) << closeMain;
    } else if (scenario == QLatin1String("cancel")) {
        steps << onPage(0) << click("btnQuit");
    } else if (scenario == QLatin1String("upgrade")) {
        // The mandatory offer opens before the login; declining it ends the program.
        steps << [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String("softwareUpdateView") || !w->isVisible())
                    continue;
                auto* status = w->findChild<QLabel*>(QStringLiteral("m_statuslabel"));
                auto* cancel = w->findChild<QPushButton*>(QStringLiteral("upgradeCancelButton"));
                if (!status || !cancel)
                    return false;
                say(QStringLiteral("update view \"%1\"").arg(status->text()));
                testui::grabForReview(w, QStringLiteral("shell"), QStringLiteral("driver_startup_update"), 0);
                // Queued: the exit question runs its own loop.
                QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
                return true;
            }
            return false;
        } << answerBox();
    } else if (scenario == QLatin1String("twofa")) {
        // A wrong code first: its box, then the right one.
        steps << typeLogin(QStringLiteral("demo-2fa"), QStringLiteral("demo123")) << onPage(2)
              << typeIn("CheckTokenWidget_edit", 0, QStringLiteral("000000")) << click("CheckTokenWidget_OKButton")
              << answerBox() << onPage(2)
              << typeIn("CheckTokenWidget_edit", 0, QStringLiteral("123456")) << click("CheckTokenWidget_OKButton")
              << waitMainWindow(QStringLiteral("main window")) << closeMain;
    } else if (scenario == QLatin1String("expiring")) {
        steps << typeLogin(QStringLiteral("demo-expiring"), QStringLiteral("demo123")) << answerBox() << onPage(3)
              << typeIn("ModifyPasswordWidget_edit", 1, QStringLiteral("Newpass123"))
              << typeIn("ModifyPasswordWidget_edit", 2, QStringLiteral("Newpass123"))
              << click("ModifyPasswordWidge_OKButton") << answerBox() << onPage(0)
              << typeLogin(QStringLiteral("demo-expiring"), QStringLiteral("Newpass123"))
              << waitMainWindow(QStringLiteral("main window")) << closeMain;
    } else if (scenario == QLatin1String("push0") || scenario == QLatin1String("push2")) {
        steps << typeLogin(QStringLiteral("demo"), QStringLiteral("demo123"))
              << waitMainWindow(QStringLiteral("main window, push now"));
        if (scenario == QLatin1String("push0"))
            steps << answerSessionEndBox();
    } else if (scenario == QLatin1String("tip")) {
        steps << [] {
            CLoginDialog* dialog = loginDialog();
            if (!dialog)
                return false;
            auto* tip = dialog->findChild<QTextEdit*>(QStringLiteral("tipTextEdit"));
            say(QStringLiteral("tip \"%1\"").arg(tip ? tip->toPlainText() : QString()));
            testui::grabForReview(dialog, QStringLiteral("shell"), QStringLiteral("login_page0_tip"), 0);
            return true;
        } << click("btnQuit");
    } else if (scenario == QLatin1String("heartbeat")) {
        steps << typeLogin(QStringLiteral("demo-short"), QStringLiteral("demo123"))
              << waitMainWindow(QStringLiteral("main window, fail heartbeat now")) << answerSessionEndBox();
    } else if (scenario == QLatin1String("second")) {
        steps << onPage(0) << run([] { say(QStringLiteral("dialog up, start another")); })
              << [] { return qEnvironmentVariableIsSet("TERMINAL_DRIVER_NEVER"); };
    } else if (scenario == QLatin1String("restart")) {
        steps << typeLogin(QStringLiteral("demo"), QStringLiteral("demo123"))
              << waitMainWindow(QStringLiteral("main window")) << run([] {
                     QMetaObject::invokeMethod(mainWindow(), "on_changeAccount", Qt::QueuedConnection);
                 });
    } else if (scenario == QLatin1String("settings")) {
        // The settings window from the main menu: a counted setting and
        // another font size, committed with OK; the font question accepted
        // restarts the program.
        steps << editSettings([](SettingWidget* window) {
            BasicSetView* basic = window->basicSetView();
            basic->on_fontBtSetClicked();
            auto* font = basic->findChild<QComboBox*>(QStringLiteral("comboBox"));
            font->setCurrentIndex((font->currentIndex() + 1) % 4);
            basic->on_loginBtSetClicked();
            basic->findChild<QCheckBox*>(QStringLiteral("m_chkBoxPositionSet"))->click();
            testui::grabForReview(window, QStringLiteral("shell"), QStringLiteral("driver_settings"), 0);
            say(QStringLiteral("settings staged"));
            // Queued: the font question runs its own loop.
            QMetaObject::invokeMethod(basic->findChild<QPushButton*>(QStringLiteral("btOk")), "click",
                                      Qt::QueuedConnection);
        });
        steps << answerBox();
    } else if (scenario == QLatin1String("switch")) {
        // English chosen in the settings window, then "ClientID Switch"
        // from the main menu: its question answered, the program restarts.
        steps << editSettings([](SettingWidget* window) {
            BasicSetView* basic = window->basicSetView();
            basic->on_languageBtSetClicked();
            basic->findChild<QRadioButton*>(QStringLiteral("btEnglish"))->click();
            basic->findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        });
        steps << [] { return UiData::instance()->languageType() == 2; }
              << run([] {
                     say(QStringLiteral("english chosen"));
                     // Queued: the question runs its own loop.
                     QMetaObject::invokeMethod(mainWindow()->findChild<MainMenu*>(), "onChangeAccount",
                                               Qt::QueuedConnection);
                 })
              << answerBox();
    } else if (scenario == QLatin1String("after-switch")) {
        // The start after the switch: the client id emptied, the texts in
        // the language chosen before it.
        steps << onPage(0) << [] { return BaseConfig::instance()->getSwitchAccountFlag() == 0; } << [] {
            CLoginDialog* dialog = loginDialog();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("cmbUserName"));
            say(QStringLiteral("after the switch id \"%1\" button \"%2\" language %3")
                    .arg(combo->currentText(), dialog->findChild<QPushButton*>(QStringLiteral("btnLogin"))->text())
                    .arg(UiData::instance()->languageType()));
            testui::grabForReview(dialog, QStringLiteral("shell"), QStringLiteral("login_after_switch"), 0);
            return true;
        } << click("btnQuit");
    } else if (scenario == QLatin1String("quotepage")) {
        steps << typeLogin(QStringLiteral("demo"), QStringLiteral("demo123"))
              << waitMainWindow(QStringLiteral("main window")) << quotePageSteps() << closeMain;
    } else if (scenario == QLatin1String("workspace")) {
        // Two more tabs of clocks in link groups, one popped out into a
        // floating window; the close writes the backup.
        steps << typeLogin(QStringLiteral("demo"), QStringLiteral("demo123"))
              << waitMainWindow(QStringLiteral("main window")) << run([] {
                     CCustomTabWidget* ws = shownWorkspace();
                     const auto clock = [](int top, int left, int group) {
                         return QJsonObject{{"ViewType", 14}, {"groupId", group},
                                            {"geometry", QJsonArray{top, top + 99, left, left + 199}}};
                     };
                     ws->addTemplateTab(QString());
                     ws->loadTemplateViews(QJsonObject{{"templateName", "Clocks"},
                                                       {"templateView", QJsonArray{clock(10, 10, 1), clock(10, 260, 2),
                                                                                   clock(160, 10, 1)}}},
                                           false);
                     ws->addTemplateTab(QString());
                     ws->loadTemplateViews(QJsonObject{{"templateName", "Floating"},
                                                       {"templateView", QJsonArray{clock(20, 30, 3)}}},
                                           false);
                     ws->popOutTab(ws->currentPage(), QRect(120, 90, 420, 300));
                     say(QStringLiteral("layout ") + describeWorkspace(ws));
                 })
              << closeMain;
    } else if (scenario == QLatin1String("workspace-next") || scenario == QLatin1String("workspace-hostile")) {
        // The user "-hostile" has a stored backup of 100 clocks with hostile
        // geometry and a floating window far off the screen.
        const QString user = scenario == QLatin1String("workspace-next") ? QStringLiteral("demo")
                                                                          : QStringLiteral("demo-hostile");
        steps << typeLogin(user, QStringLiteral("demo123"))
              << waitMainWindow(QStringLiteral("main window"))
              << run([] { say(QStringLiteral("layout ") + describeWorkspace(shownWorkspace())); }) << closeMain;
    } else if (scenario == QLatin1String("dropccs")) {
        // The customer centre's link fails: the login goes to the gateway.
        // The cue waits for the link: the dialog can be up before it is.
        steps << onPage(0)
              << [] { return CUIDataManage::instance()->getUIConnectServerManage()->m_ccsConnected; }
              << run([] { say(QStringLiteral("dialog up, drop the customer centre now")); })
              << [] {
                     CUIConnectServerManage* c = CUIDataManage::instance()->getUIConnectServerManage();
                     return c->m_gatewayRoute != 0 && c->m_duvConnected;
                 }
              << run([] { say(QStringLiteral("route: gateway")); })
              << typeLogin(QStringLiteral("demo"), QStringLiteral("demo123"))
              << waitMainWindow(QStringLiteral("main window")) << closeMain;
    } else if (scenario == QLatin1String("threads")) {
        // One worker seems never to start: the wait ends with an error.
        seams.threadWaitMs = 300;
        seams.beforeThreadWait = [] {
            CThreadStateRegistry* registry = CThreadStateRegistry::instance();
            QElapsedTimer t;
            t.start();
            while (!registry->isAllStarted() && t.elapsed() < 10000)
                QThread::msleep(5);
            registry->setState(ThreadSlot::MarketDataCenter, -1);
        };
    } else if (scenario == QLatin1String("lock")) {
        // Another process holds the lock file (no running copy to raise).
        auto* holder = new QProcess(&app);
        holder->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--hold-lock"), expectedLockPath(appDir)});
        if (!holder->waitForReadyRead(10000))
            return fail(QStringLiteral("lock holder did not start"));
    } else {
        return fail(QStringLiteral("unknown scenario ") + scenario);
    }
    start->setSeams(seams);
    Robot robot(steps);
    // Start-to-dialog time and memory, for the record.
    QElapsedTimer sinceStart;
    sinceStart.start();
    QTimer dialogProbe;
    QObject::connect(&dialogProbe, &QTimer::timeout, [&] {
        if (!loginDialog())
            return;
        dialogProbe.stop();
        QFile status(QStringLiteral("/proc/self/status"));
        QByteArray rss;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    rss = line.mid(6).simplified();
        say(QStringLiteral("dialog shown %1 ms after start, RSS %2").arg(sinceStart.elapsed())
                .arg(QString::fromLatin1(rss)));
    });
    dialogProbe.start(5);

    QElapsedTimer clock;
    clock.start();
    QObject timing;
    QTimer::singleShot(0, &timing, [&] {});
    if (scenario == QLatin1String("quotepage") && !seedStockCache(appDir))
        return fail(QStringLiteral("stock cache not written"));
    int code = start->init();
    say(QStringLiteral("init %1 after %2 ms").arg(code).arg(clock.elapsed()));
    if (code == 0) {
        code = start->startUi();
    } else if (app.isRunning()) {
        app.sendMessage(QString::fromLatin1(CSingleApplication::kRunningMessage));
        code = 0;
    } else {
        code = start->startFailed() ? 1 : 0;
    }
    say(QStringLiteral("exit %1 launches %2").arg(code).arg(launches));
    CLogThread::instance()->stopLogThread();
    return code;
}

// --------------------------------------------------------------- parent ----

struct Run
{
    int code = -1;
    QByteArray output;
};

class Parent
{
public:
    bool setUp(QByteArray* error)
    {
        if (!m_dir.isValid())
            return false;
        m_appDir = m_dir.filePath(QStringLiteral("program"));
        m_sandbox.setProcessChannelMode(QProcess::MergedChannels);
        if (!testsupport::startSandboxServer(m_sandbox, m_offset, error))
            return false;
        if (!testsupport::writeSandboxProgramDir(m_appDir, m_offset, error))
            return false;
        m_home = m_dir.filePath(QStringLiteral("home"));
        testsupport::makeIsolatedHome(m_home);
        return true;
    }

    ~Parent()
    {
        for (QProcess* p : m_children) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
        if (m_sandbox.state() != QProcess::NotRunning) {
            m_sandbox.terminate();
            if (!m_sandbox.waitForFinished(5000))
                m_sandbox.kill();
        }
    }

    QProcessEnvironment environment(const QString& scenario) const
    {
        QProcessEnvironment env = testsupport::isolatedEnvironment(m_home);
        env.insert(QString::fromLatin1(kChildEnv), scenario);
        env.insert(QString::fromLatin1(kAppDirEnv), m_appDir);
        return env;
    }

    QProcess* start(const QString& scenario)
    {
        auto* child = new QProcess;
        m_children << child;
        child->setProcessEnvironment(environment(scenario));
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(), {});
        return child;
    }

    // Runs until the child ends; `cues` answer lines of its output with
    // lines for the sandbox's standard input.
    Run finish(QProcess* child, const QList<QPair<QByteArray, QByteArray>>& cues = {},
               const std::function<void(const QByteArray&)>& onOutput = {})
    {
        Run run;
        int nextCue = 0;
        const bool ended = testsupport::waitUntil([&] {
            run.output += child->readAll();
            m_sandboxOutput += m_sandbox.readAll();
            while (nextCue < cues.size() && run.output.contains(cues.at(nextCue).first)) {
                m_sandbox.write(cues.at(nextCue).second + '\n');
                ++nextCue;
            }
            if (onOutput)
                onOutput(run.output);
            return child->state() == QProcess::NotRunning;
        }, kChildTimeoutMs);
        run.output += child->readAll();
        if (!ended) {
            child->kill();
            child->waitForFinished(5000);
            run.output += "\n<killed: no end within the time limit>";
            return run;
        }
        run.code = child->exitStatus() == QProcess::NormalExit ? child->exitCode() : -2;
        return run;
    }

    // Asks the sandbox and returns what it printed in answer.
    QByteArray askSandbox(const QByteArray& line, const QByteArray& until)
    {
        const int from = m_sandboxOutput.size();
        m_sandbox.write(line + '\n');
        testsupport::waitUntil([&] {
            m_sandboxOutput += m_sandbox.readAll();
            return m_sandboxOutput.indexOf(until, from) >= 0;
        }, 5000);
        return m_sandboxOutput.mid(from);
    }

    // Every log line the children wrote below the isolated home.
    QString logs() const
    {
        QString all;
        QDirIterator it(m_home, {QStringLiteral("*.log"), QStringLiteral("*.txt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(f.readAll());
        }
        return all;
    }

    QByteArray sandboxOutput() const { return m_sandboxOutput; }

    // The saved users' settings files, for a failure report.
    QByteArray userSettings() const
    {
        QByteArray all;
        QDirIterator it(m_home, {QStringLiteral("UserInfo.cfg")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                all += f.fileName().toUtf8() + ":\n" + f.readAll();
        }
        return all;
    }

private:
    QTemporaryDir m_dir;
    QString m_appDir;
    QString m_home;
    QProcess m_sandbox;
    QByteArray m_sandboxOutput;
    int m_offset = 0;
    QList<QProcess*> m_children;
};

struct Checks
{
    QStringList failures;
    void expect(bool ok, const QString& what)
    {
        if (!ok)
            failures << what;
    }
};

// Each line of `expected` appears in `text`, in this order.
bool inOrder(const QString& text, const QStringList& expected)
{
    int at = 0;
    for (const QString& line : expected) {
        at = text.indexOf(line, at);
        if (at < 0)
            return false;
        at += line.size();
    }
    return true;
}

// The ERROR lines of `logs` that none of `provoked` (texts a scenario brings
// about on purpose) is found in.
QStringList unexpectedErrors(const QString& logs, const QStringList& provoked)
{
    static const QRegularExpression errorLine(QStringLiteral("^\\d{8} \\S+ \\d+ ERROR .*$"),
                                              QRegularExpression::MultilineOption);
    QStringList errors;
    for (auto it = errorLine.globalMatch(logs); it.hasNext();) {
        const QString line = it.next().captured(0);
        if (std::none_of(provoked.cbegin(), provoked.cend(), [&](const QString& p) { return line.contains(p); }))
            errors << line;
    }
    return errors;
}

// What a scenario brings about on purpose and is right to log as an error.
// Any other ERROR line is a fault an operator would chase: a clean start,
// login and exit log none.
QStringList provokedErrors(const QString& scenario)
{
    static const QHash<QString, QStringList> provoked = {
        {QStringLiteral("threads"), {QStringLiteral("[CUiStartManage] Threads not started after")}},
        {QStringLiteral("lock"), {QStringLiteral("[CUiStartManage] Failed to lock file")}},
        {QStringLiteral("push0"), {QStringLiteral("[CUILoginManage] Session Invalid")}},
        {QStringLiteral("push2"), {QStringLiteral("[CUILoginManage] Session Invalid")}},
        {QStringLiteral("heartbeat"), {QStringLiteral("Session expired")}},
        // The wrong verification code typed first.
        {QStringLiteral("twofa"),
         {QStringLiteral("return_code:10003"), QStringLiteral("opt abnormal:errcode:10003")}},
        {QStringLiteral("dropccs"), {QStringLiteral("[CCustomerReceiveSession] server close")}},
        // The program started anew reads the build's own server
        // configuration, where no server answers.
        {QStringLiteral("restart"),
         {QStringLiteral("[CLoadBalanceSession] Connect LoadBalance server"),
          QStringLiteral("[CCustomerCenterSession] Connect CCS server"), QStringLiteral("[CApplicationUpgrade]")}},
    };
    // Any scenario's close may rightly log this one: a start on the k-line
    // database an earlier start filled re-fetches the months the k-line
    // service marked changed, and a close before that is through (a loaded
    // machine) logs the months left, which the next start fetches again.
    QStringList lines = provoked.value(scenario);
    lines << QStringLiteral("[CKlineFileDownloadServer] No updated version number");
    return lines;
}

int runParent(const QString& scenario)
{
    Parent parent;
    QByteArray error;
    if (!parent.setUp(&error))
        return fail(QStringLiteral("set-up: ") + QString::fromUtf8(error));
    Checks c;
    Run run;
    QString report;
    if (scenario == QLatin1String("plain") || scenario == QLatin1String("twofa")
        || scenario == QLatin1String("expiring")) {
        run = parent.finish(parent.start(scenario));
        c.expect(run.code == 0, QStringLiteral("exit 0"));
        c.expect(run.output.contains("driver: main window"), QStringLiteral("main window reached"));
        c.expect(run.output.contains("launches 0"), QStringLiteral("exit 0 launches nothing"));
        // The user's language is simplified Chinese: the wrong code is told so.
        if (scenario == QLatin1String("twofa"))
            c.expect(run.output.contains(QString::fromUtf8("driver: box \"验证码错误\"").toUtf8()),
                     QStringLiteral("the wrong code told in Chinese"));
        // The logout reached the gateway: no live session is left to push to
        // (the expiring user's first session, before the change, stays).
        if (scenario != QLatin1String("expiring")) {
            const QByteArray answer = parent.askSandbox("push-session-invalid", "sandbox: ");
            c.expect(answer.contains("no live session"),
                     QStringLiteral("session logged out: ") + QString::fromUtf8(answer));
        }
        const QString logs = parent.logs();
        c.expect(inOrder(logs, {"[CUiStartManage] init Lock File.", "[CUiStartManage] start Session.",
                                "[CUiStartManage] start Data Center.", "[CUiStartManage] start UI Data.",
                                "[CUiStartManage] init CLoginDialog.", "[CUiStartManage] start Trader terminal.",
                                "[CUiStartManage] shut Down Session.", "[CUiStartManage] shut Down Data Center.",
                                "[CUiStartManage] shut Down UI Data.",
                                "[CUiStartManage] Application exit close: result(0)"}),
                 QStringLiteral("log order"));
        c.expect(!logs.contains("No logout signal sent") && !logs.contains("No session to log out"),
                 QStringLiteral("logout sent"));
    } else if (scenario == QLatin1String("switch")) {
        run = parent.finish(parent.start(scenario));
        c.expect(run.code == 6, QStringLiteral("exit 6"));
        c.expect(run.output.contains("driver: english chosen"), QStringLiteral("English chosen"));
        c.expect(run.output.contains("driver: box \"Do you want to switch clientID?\""),
                 QStringLiteral("the switch question in English"));
        const Run next = parent.finish(parent.start(QStringLiteral("after-switch")));
        run.output += "\n--- after the switch ---\n" + next.output;
        c.expect(next.code == 0, QStringLiteral("the next start exits 0"));
        c.expect(next.output.contains("driver: after the switch id \"\" button \"Log in\" language 2"),
                 QStringLiteral("the dialog after the switch in English"));
    } else if (scenario == QLatin1String("quotepage")) {
        run = parent.finish(parent.start(scenario));
        c.expect(run.code == 0, QStringLiteral("exit 0"));
        for (const char* cue : {"driver: futures rows", "driver: column follows futures", "driver: watch list rows",
                                "driver: column follows watch lists HSImain", "driver: column follows a click MHImain",
                                "driver: option rows",
                                "driver: column follows options", "driver: stock rows", "driver: column follows stocks 00001",
                                "driver: uploads answered", "driver: column parts header=1 order-panel=1"})
            c.expect(run.output.contains(cue), QString::fromLatin1(cue));
        // The upload is stored under the id the program sends.
        QByteArray lists = parent.askSandbox("watch-lists demo", "sandbox: watch lists of demo");
        if (!lists.contains("Grains"))
            lists = parent.askSandbox("watch-lists DEMO", "sandbox: watch lists of DEMO");
        c.expect(lists.contains("Grains[]") && lists.contains("Metals[HSImain]") && lists.contains("Energy["),
                 QStringLiteral("edits uploaded: ") + QString::fromUtf8(lists));
        // The other watch-list users as the sandbox starts them.
        const QByteArray nine = parent.askSandbox("watch-lists demo-groups9", "sandbox: watch lists of demo-groups9");
        c.expect(nine.contains("ALL[HSImain] Group1[]") && nine.contains("Group8[]") && !nine.contains("Group9"),
                 QStringLiteral("nine groups: ") + QString::fromUtf8(nine));
        const QByteArray noQuot = parent.askSandbox("watch-lists demo-noquot", "sandbox: watch lists of demo-noquot");
        c.expect(noQuot.contains("Energy[HSImain,") && noQuot.contains("Metals[]"),
                 QStringLiteral("user without Quot: ") + QString::fromUtf8(noQuot));
    } else if (scenario == QLatin1String("workspace")) {
        // The backup written at exit gives the next start the same tabs,
        // places, link groups and floating window.
        run = parent.finish(parent.start(scenario));
        const auto layoutOf = [](const QByteArray& output) {
            const int at = output.indexOf("driver: layout ");
            return at < 0 ? QByteArray() : output.mid(at + 15).split('\n').value(0);
        };
        const QByteArray before = layoutOf(run.output);
        const Run next = parent.finish(parent.start(QStringLiteral("workspace-next")));
        run.output += "\n--- next start ---\n" + next.output;
        const QByteArray after = layoutOf(next.output);
        c.expect(run.code == 0 && next.code == 0, QStringLiteral("both exit 0"));
        c.expect(before.contains("tab Clocks [14@10,10") && before.contains("float Floating 120,90 420x300 [14@30,20"),
                 QStringLiteral("layout built: ") + QString::fromUtf8(before));
        c.expect(!before.isEmpty() && before == after, QStringLiteral("the same layout after the restart: ") +
                                                           QString::fromUtf8(after));
        const Run hostile = parent.finish(parent.start(QStringLiteral("workspace-hostile")));
        run.output += "\n--- hostile user ---\n" + hostile.output;
        const QByteArray layout = layoutOf(hostile.output);
        const QList<QByteArray> parts = layout.split(';');
        c.expect(hostile.code == 0 && parts.size() == 2, QStringLiteral("hostile user: one tab and one window"));
        // At most 64 views are kept of a stored tab, and of those only the
        // ones that fit the page it opens on are placed (the rest named).
        for (const QByteArray& part : parts)
            c.expect(part.count("14@") >= 1 && part.count("14@") <= 64 && !part.contains("@-") && !part.contains(",-"),
                     QStringLiteral("up to 64 clocks at places >= 0: ") + QString::fromUtf8(part.left(80)));
        c.expect(layout.contains("float Hostile 0,0 "), QStringLiteral("the window on the screen: ") +
                                                           QString::fromUtf8(parts.value(1).left(60)));
    } else if (scenario == QLatin1String("dropccs")) {
        run = parent.finish(parent.start(scenario), {{"drop the customer centre now", "drop ccs"}});
        c.expect(run.code == 0, QStringLiteral("exit 0"));
        c.expect(run.output.contains("driver: route: gateway"), QStringLiteral("route switched to the gateway"));
        c.expect(run.output.contains("driver: main window"), QStringLiteral("main window reached"));
    } else if (scenario == QLatin1String("upgrade")) {
        parent.askSandbox("upgrade-offer 3", "sandbox: upgrade offer 3");
        run = parent.finish(parent.start(scenario));
        c.expect(run.code == 0, QStringLiteral("exit 0"));
        c.expect(run.output.contains("driver: update view") && run.output.contains("9.9.9"),
                 QStringLiteral("the offer shown before the login"));
        c.expect(run.output.contains("driver: box"), QStringLiteral("the exit question answered"));
        const QString logs = parent.logs();
        c.expect(logs.contains("[CLoginSoftwareUpdateView] upgrade=3"), QStringLiteral("mandatory offer logged"));
        c.expect(logs.contains("[CUiStartManage] Close the login window."), QStringLiteral("login dialog closed"));
        c.expect(!logs.contains("start Trader terminal"), QStringLiteral("no main window"));
    } else if (scenario == QLatin1String("cancel")) {
        run = parent.finish(parent.start(scenario));
        c.expect(run.code == 0, QStringLiteral("exit 0"));
        const QString logs = parent.logs();
        c.expect(logs.contains("[CUiStartManage] Close the login window."), QStringLiteral("close logged"));
        c.expect(!logs.contains("start Trader terminal"), QStringLiteral("no main window"));
        c.expect(logs.contains("[CUiStartManage] shut Down Session."), QStringLiteral("sessions shut down"));
        c.expect(logs.contains("[CUiStartManage] No session to log out"), QStringLiteral("nothing to log out"));
    } else if (scenario == QLatin1String("push0") || scenario == QLatin1String("push2")
               || scenario == QLatin1String("heartbeat")) {
        const QByteArray cue = scenario == QLatin1String("heartbeat") ? QByteArray("fail-heartbeat")
                               : scenario == QLatin1String("push0")   ? QByteArray("push-session-invalid 0")
                                                                      : QByteArray("push-session-invalid 2");
        // The child's own cue line, whole: its output holds Qt's and the
        // web engine's messages too, and a "now" among them ("unknown", more
        // such messages on a busy machine) sent the push before the session
        // it ends existed.
        const QByteArray when = scenario == QLatin1String("heartbeat") ? QByteArray("driver: main window, fail heartbeat now\n")
                                                                      : QByteArray("driver: main window, push now\n");
        run = parent.finish(parent.start(scenario), {{when, cue}});
        c.expect(run.code == 6, QStringLiteral("exit 6"));
        // Logged in elsewhere ends without a box; the others show one.
        c.expect(run.output.contains("driver: box") == (scenario != QLatin1String("push2")),
                 QStringLiteral("a box was answered"));
        c.expect(run.output.contains("launcher lock-free=1 key-free=1"), QStringLiteral("lock and key free at the launcher"));
        c.expect(run.output.contains("launches 1"), QStringLiteral("one restart"));
        if (scenario == QLatin1String("push2")) {
            // The next start tells the user the account was used elsewhere.
            run.output += "\n--- user settings ---\n" + parent.userSettings();
            const Run next = parent.finish(parent.start(QStringLiteral("tip")));
            run.output += "\n--- next start ---\n" + next.output;
            c.expect(next.code == 0, QStringLiteral("next start exit 0"));
            c.expect(next.output.contains("driver: tip \"Your account is logged in other devices!\"") ||
                         (next.output.contains("driver: tip \"") && !next.output.contains("driver: tip \"\"")),
                     QStringLiteral("tip shown at the next start"));
        }
    } else if (scenario == QLatin1String("settings")) {
        run = parent.finish(parent.start(scenario));
        c.expect(run.code == 6, QStringLiteral("exit 6"));
        c.expect(run.output.contains("driver: settings staged"), QStringLiteral("settings window opened"));
        // The user's language is simplified Chinese.
        c.expect(run.output.contains("driver: box \"提示："), QStringLiteral("font question answered"));
        c.expect(run.output.contains("launches 1"), QStringLiteral("one restart"));
        const QString logs = parent.logs();
        // The commit's upload leaves before the restart closes the main window.
        c.expect(inOrder(logs, {"[SettingWidget] Init SettingWidget", "[CLoginDataManager] Save client config",
                                "[UiData] Font changed, restarting"}),
                 QStringLiteral("commit before the restart"));
        c.expect(logs.contains("[CCustomerCenterSession] Update Customer Config success"),
                 QStringLiteral("the customer centre stored the configuration"));
    } else if (scenario == QLatin1String("second")) {
        QProcess* first = parent.start(scenario);
        Run second;
        bool started = false;
        run = parent.finish(first, {}, [&](const QByteArray& out) {
            if (started || !out.contains("dialog up, start another"))
                return;
            started = true;
            second = parent.finish(parent.start(QStringLiteral("cancel")));
            // The first copy raised its dialog; end it now.
            first->terminate();
        });
        run.output += "\n--- second start ---\n" + second.output;
        c.expect(run.code == 0, QStringLiteral("first copy ends with 0 on SIGTERM, not %1").arg(run.code));
        c.expect(second.code == 0, QStringLiteral("second start exit 0"));
        c.expect(second.output.contains("driver: init -1"), QStringLiteral("second start hands over"));
        c.expect(parent.logs().contains("[SingleApplication] Message from a later start: running"),
                 QStringLiteral("first copy got \"running\""));
    } else if (scenario == QLatin1String("restart")) {
        run = parent.finish(parent.start(scenario));
        c.expect(run.code == 6, QStringLiteral("exit 6"));
        c.expect(run.output.contains("launcher lock-free=1 key-free=1"), QStringLiteral("lock and key free"));
        const QByteArray pidText = run.output.mid(run.output.indexOf("pid ") + 4).split('\n').value(0);
        const qint64 pid = pidText.toLongLong();
        // The terminal program started anew reaches its login dialog.
        const bool reached = testsupport::waitUntil([&] {
            return parent.logs().count(QStringLiteral("[CUiStartManage] init CLoginDialog.")) >= 2;
        }, 30000);
        c.expect(pid > 0 && reached, QStringLiteral("the new terminal reached its dialog"));
        if (pid > 0) {
            // SIGTERM ends it at its dialog; a copy that does not end is killed.
            ::kill(static_cast<pid_t>(pid), SIGTERM);
            const QString proc = QStringLiteral("/proc/%1/status").arg(pid);
            const auto ended = [&] {
                QFile status(proc);
                return !status.open(QIODevice::ReadOnly) || status.readAll().contains("State:\tZ");
            };
            if (!testsupport::waitUntil(ended, 10000)) {
                ::kill(static_cast<pid_t>(pid), SIGKILL);
                c.expect(false, QStringLiteral("the new terminal ends on SIGTERM"));
            }
        }
    } else if (scenario == QLatin1String("threads")) {
        run = parent.finish(parent.start(scenario));
        c.expect(run.code == 1, QStringLiteral("exit 1"));
        const QString logs = parent.logs();
        c.expect(logs.contains("Threads not started after 300 ms, slots: 13"), QStringLiteral("missing slot named"));
        c.expect(!logs.contains("init CLoginDialog"), QStringLiteral("no dialog"));
    } else if (scenario == QLatin1String("lock")) {
        run = parent.finish(parent.start(scenario));
        c.expect(run.code == 1, QStringLiteral("exit 1"));
        c.expect(parent.logs().contains("[CUiStartManage] Failed to lock file, unable to start program."),
                 QStringLiteral("lock failure logged"));
    } else {
        return fail(QStringLiteral("unknown scenario ") + scenario);
    }
    const QStringList errors = unexpectedErrors(parent.logs(), provokedErrors(scenario));
    c.expect(errors.isEmpty(), QStringLiteral("no ERROR line: ") + errors.join(QLatin1Char('\n')));
    std::fprintf(stdout, "%s\n", run.output.constData());
    if (!c.failures.isEmpty()) {
        // The shell's own lines: what the start, the dialog, the bridge, the
        // boxes and the main window did.
        static const QStringList tags = {QStringLiteral("[CUi"), QStringLiteral("[CUI"), QStringLiteral("[CLogin"),
                                         QStringLiteral("[BaseConfig]"), QStringLiteral("[CMainLogin"),
                                         QStringLiteral("[CommonMessageBox]"), QStringLiteral("[WexoClientMainWindow]")};
        QStringList shellLines;
        for (const QString& line : parent.logs().split(QLatin1Char('\n')))
            if (std::any_of(tags.cbegin(), tags.cend(), [&](const QString& t) { return line.contains(t); }))
                shellLines << line;
        std::fprintf(stdout, "--- sandbox ---\n%s\n--- shell log lines ---\n%s\n", parent.sandboxOutput().constData(),
                     qPrintable(shellLines.join(QLatin1Char('\n'))));
        return fail(c.failures.join(QStringLiteral("; ")));
    }
    say(QStringLiteral("PASSED ") + scenario);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Holds a lock file until its standard input closes.
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        QLockFile lock(QString::fromLocal8Bit(argv[2]));
        if (!lock.tryLock(0))
            return 1;
        std::fprintf(stdout, "held\n");
        std::fflush(stdout);
        std::getchar();
        return 0;
    }
    const QString child = qEnvironmentVariable(kChildEnv);
    if (!child.isEmpty())
        return runChild(argc, argv, child);
    if (argc != 2)
        return fail(QStringLiteral("usage: shell_driver <scenario>"));
    QCoreApplication app(argc, argv);
    return runParent(QString::fromLocal8Bit(argv[1]));
}
