// The web-page dialog: its form, fonts, maximise button and title-strip
// drag; pages from an HTTP peer on 127.0.0.1, whose cookie (set by the page
// after its sign-in) is gone for the next dialog once the first is closed;
// addresses other than web pages load nothing and are logged. The web
// engine starts once for the whole suite.
#include "LogCapture.h"
#include "NewInfoDialog.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "HttpPeer.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>

using testsupport::waitUntil;

namespace {

// The script sets the cookie before it calls fetch(), so the /probe request already carries it.
// That request is how the test sees, from the server's side, that the page had its cookie.
const char kSignInPage[] = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Customer centre</title></head>
<body style="font-family: sans-serif; background: #f4f4f4">
<h2>Customer centre</h2><p id="state">Signing in...</p>
<script>
document.cookie = "ccs_session=tok-4711; path=/";
fetch("/probe").then(function () { document.getElementById("state").textContent = "Signed in."; });
</script>
</body></html>)";

// Sets no cookie and runs no script, so a session cookie sent with a request for this page can
// only be left over from an earlier one.
const char kPlainPage[] = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Agreement</title></head>
<body style="font-family: sans-serif"><h2>Service agreement</h2><p>Plain text of the agreement.</p></body></html>)";

// The peer is shared by all tests of the suite, and so is its record of requests: a test that
// counts requests to a path relies on no other test having loaded it.
class NewInfoDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        peer = new sandbox::HttpPeer;
        ASSERT_TRUE(peer->start());
        // Turns a page into a handler that answers every request with it. The lambda keeps only
        // the pointer, which stays valid because the pages are static arrays.
        auto html = [](const char* body) {
            return [body](const sandbox::HttpRequest&) {
                sandbox::HttpAnswer a;
                a.body = body;
                a.contentType = "text/html; charset=utf-8";
                return a;
            };
        };
        peer->setHandler("/signin", html(kSignInPage));
        peer->setHandler("/agreement", html(kPlainPage));
        peer->setHandler("/after", html(kPlainPage));
        peer->setHandler("/probe", [](const sandbox::HttpRequest&) {
            sandbox::HttpAnswer a;
            a.body = "ok";
            a.contentType = "text/plain";
            return a;
        });
    }
    static void TearDownTestSuite()
    {
        peer->stop();
        delete peer;
        peer = nullptr;
    }

    // Loads a page and waits for the end of the load; false on time-out or
    // a failed load.
    static bool loadAndWait(NewInfoDialog* dialog, const QString& path, const QString& title)
    {
        bool finished = false;
        bool ok = false;
        // Ends the connection when this function returns. The lambda writes to finished and ok on
        // this stack frame, and a later load of the same view would otherwise write to them after
        // they are gone.
        QObject context;
        // Connected before the load starts, so that its end cannot be missed.
        QObject::connect(dialog->webView(), &QWebEngineView::loadFinished, &context, [&](bool result) {
            finished = true;
            ok = result;
        });
        // A refused address starts no load, so waiting would only run into the time-out.
        if (!dialog->loadPage(peer->baseUrl() + path, title))
            return false;
        // ok is read after the wait, when the lambda has set it; on a time-out the && stops before
        // it.
        return waitUntil([&] { return finished; }, 30000) && ok;
    }

    // Review grabs of a loaded page: the view paints a little after the
    // load ends, so wait (bounded) for a picture that is not one colour.
    static void grabPage(NewInfoDialog* dialog, const QString& name)
    {
        // Without a folder for the pictures there is nothing to save, so the repaint waits are
        // skipped too.
        if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
            return;
        for (int theme : testui::reviewThemes()) {
            testui::ThemeFixture fixture(theme);
            dialog->show();
            // The result is not used: if the view is still one colour after the wait, the picture
            // is taken as it is.
            waitUntil(
                [&] {
                    const QImage image = dialog->webView()->grab().toImage();
                    // pixel() needs a valid position, which a null image lacks. The loops below
                    // then do not run, and the poll goes on.
                    const QRgb first = image.isNull() ? 0 : image.pixel(0, 0);
                    // Every seventh pixel each way is compared with the top left one, about one in
                    // 49, which keeps each poll cheap.
                    for (int y = 0; y < image.height(); y += 7)
                        for (int x = 0; x < image.width(); x += 7)
                            if (image.pixel(x, y) != first)
                                return true;
                    return false;
                },
                3000);
            testui::grabForReview(dialog, "uikit", name, theme);
        }
    }

    static sandbox::HttpPeer* peer;
};

sandbox::HttpPeer* NewInfoDialogTest::peer = nullptr;

TEST_F(NewInfoDialogTest, FormFontsMaximiseAndTitleStripDrag)
{
    // Created with new because the dialog deletes itself on close, as WA_DeleteOnClose below
    // confirms; on the stack it would be destroyed twice. The guard shows when it is gone.
    auto* dialog = new NewInfoDialog;
    QPointer<NewInfoDialog> guard(dialog);
    EXPECT_EQ("InfoWidget", dialog->objectName());
    EXPECT_EQ(QSize(500, 480), dialog->size());
    EXPECT_EQ(0x841, int(dialog->windowFlags()));
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_StyledBackground));
    EXPECT_EQ("Dialog", dialog->windowTitle());
    for (const char* name : {"InfoTitleWidget", "widget_2", "widget_3"})
        EXPECT_TRUE(dialog->findChild<QWidget*>(name)) << name;
    auto* title = dialog->findChild<QLabel*>("InfoLabel");
    auto* ok = dialog->findChild<QPushButton*>("InfoDialogOKBtn");
    auto* maximise = dialog->findChild<QPushButton*>("pushButtonMaximized");
    ASSERT_TRUE(title && ok && maximise && dialog->findChild<QPushButton*>("btnClose"));
    EXPECT_EQ("OK", ok->text());
    EXPECT_EQ(QSize(80, 25), ok->size());
    EXPECT_EQ(Qt::PointingHandCursor, dialog->findChild<QPushButton*>("btnClose")->cursor().shape());
    EXPECT_TRUE(dialog->webView() && dialog->webView()->parentWidget() == dialog->findChild<QWidget*>("widget_2"));

    // Pairs of font index and expected point size. 0 to 3 give 10, 12, 14 and 16; an index outside
    // that range, such as 7 or -1, gives 12, the same as index 1.
    const QList<QPair<int, int>> sizes = {{0, 10}, {1, 12}, {2, 14}, {3, 16}, {7, 12}, {-1, 12}};
    for (const auto& [index, points] : sizes) {
        dialog->setFontSize(index);
        EXPECT_EQ("PingFang SC", title->font().family()) << index;
        EXPECT_EQ(points, title->font().pointSize()) << index;
        EXPECT_EQ(QFont::Bold, title->font().weight()) << index;
        EXPECT_EQ(points, ok->font().pointSize()) << index;
        EXPECT_EQ(QFont::Normal, ok->font().weight()) << index;
    }

    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // The property is compared as text and must follow the button through a full turn: "false",
    // "true" after the first click, "false" after the second.
    EXPECT_EQ("false", maximise->property("SelectedWidget").toString());
    maximise->click();
    EXPECT_EQ("true", maximise->property("SelectedWidget").toString());
    maximise->click();
    EXPECT_EQ("false", maximise->property("SelectedWidget").toString());
    EXPECT_FALSE(dialog->isMaximized());

    // A press strictly inside the strip drags; its outermost pixel does not.
    struct Case
    {
        QPoint press;
        bool drags;
    };
    const QWidget* strip = dialog->findChild<QWidget*>("InfoTitleWidget");
    // Positions are relative to the strip: one well inside, its top left corner, its bottom row of
    // pixels, and a point far below it. Only the first may move the dialog.
    const Case cases[] = {{QPoint(100, 15), true}, {QPoint(0, 0), false}, {QPoint(100, strip->height() - 1), false},
                          {QPoint(100, 200), false}};
    for (const Case& c : cases) {
        // Every case starts from the same place, since a drag leaves the dialog moved.
        dialog->move(50, 60);
        const QPoint start = dialog->pos();
        const QPoint global = strip->mapToGlobal(c.press);
        // The events go straight to the dialog, so the strip position is converted to the dialog's
        // own coordinates by way of the screen.
        const QPoint local = dialog->mapFromGlobal(global);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog, &press);
        // A move has no button of its own: the left button appears only in the set of buttons held
        // down.
        QMouseEvent move(QEvent::MouseMove, local + QPoint(30, 20), global + QPoint(30, 20), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, local + QPoint(30, 20), global + QPoint(30, 20),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dialog, &release);
        // A drag moves the dialog by as much as the mouse: from (50, 60) to (80, 80). Otherwise it
        // must stay where it was.
        EXPECT_EQ(c.drags ? start + QPoint(30, 20) : start, dialog->pos()) << c.press.x() << "," << c.press.y();
    }

    ok->click();
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }));
}

TEST_F(NewInfoDialogTest, PageCookiesGoWithTheDialogAndOnlyWebAddressesLoad)
{
    // The dialog's cookies are watched through the default profile, so the waits below succeed
    // only while its page uses that profile.
    QWebEngineCookieStore* cookies = QWebEngineProfile::defaultProfile()->cookieStore();
    QObject context;
    QStringList added;
    QStringList removed;
    QObject::connect(cookies, &QWebEngineCookieStore::cookieAdded, &context,
                     [&added](const QNetworkCookie& c) { added << QString::fromUtf8(c.name()); });
    QObject::connect(cookies, &QWebEngineCookieStore::cookieRemoved, &context,
                     [&removed](const QNetworkCookie& c) { removed << QString::fromUtf8(c.name()); });

    // The sign-in page sets its session cookie and sends it back.
    auto* first = new NewInfoDialog;
    QPointer<NewInfoDialog> firstGuard(first);
    first->setFontSize(1);
    ASSERT_TRUE(loadAndWait(first, "/signin", "Customer centre"));
    first->show();  // callers run it modally; a never-shown window does not close
    EXPECT_EQ("Customer centre", first->findChild<QLabel*>("InfoLabel")->text());
    // The request comes from the page's script and may reach the peer after the load has ended, so
    // it is waited for.
    ASSERT_TRUE(peer->waitForRequests(1, "/probe", 15000));
    EXPECT_TRUE(peer->requestsTo("/probe").front().header("Cookie").contains("ccs_session=tok-4711"));
    // The store reports cookies asynchronously. Seeing the cookie arrive first gives its later
    // removal a meaning.
    ASSERT_TRUE(waitUntil([&] { return added.contains("ccs_session"); }, 10000));
    grabPage(first, "web_dialog");

    // Closing deletes the dialog, and its cookies with it.
    first->findChild<QPushButton*>("InfoDialogOKBtn")->click();
    ASSERT_TRUE(waitUntil([&] { return firstGuard.isNull(); }));
    // The removal has to be complete before the second dialog loads a page; otherwise its request
    // could still carry the old cookie.
    ASSERT_TRUE(waitUntil([&] { return removed.contains("ccs_session"); }, 10000));

    auto* second = new NewInfoDialog;
    QPointer<NewInfoDialog> secondGuard(second);
    ASSERT_TRUE(loadAndWait(second, "/agreement", "Service agreement"));
    second->show();
    // Exactly one request, so front() on the next line exists and is the one made by the second
    // dialog.
    ASSERT_EQ(1u, peer->requestsTo("/agreement").size());
    EXPECT_FALSE(peer->requestsTo("/agreement").front().header("Cookie").contains("ccs_session"));

    // Not web pages: nothing loads, the title still shows, each is logged.
    QStringList urls;
    // Connected after /agreement has loaded, so the list holds only what comes later. Just the
    // path is kept, which leaves out the peer's host and port.
    QObject::connect(second->webView(), &QWebEngineView::urlChanged, &context,
                     [&urls](const QUrl& url) { urls << url.path(); });
    LogCapture log;
    // A local file, a script, an empty address, another protocol, and the peer's own address
    // without a scheme.
    const QStringList refused = {"file:///etc/passwd", "javascript:document.cookie='x=1'", "",
                                 "ftp://127.0.0.1/agreement", "127.0.0.1/agreement"};
    for (const QString& address : refused) {
        // A refusal shows in the return value; the title is set all the same, which the next check
        // relies on.
        EXPECT_FALSE(second->loadPage(address, "Refused")) << address.toStdString();
        EXPECT_EQ("Refused", second->findChild<QLabel*>("InfoLabel")->text());
    }
    for (const QString& address : refused)
        EXPECT_TRUE(log.text("ui").contains("[NewInfoDialog] page address refused: " + address))
            << address.toStdString();
    // The next web page is the only navigation seen after them.
    ASSERT_TRUE(loadAndWait(second, "/after", "Agreement"));
    // Navigation is asynchronous, so an empty list right after the refusals would prove little.
    // With /after loaded as an end mark, a refused address that had navigated would stand before
    // it in the list.
    EXPECT_EQ(QStringList({"/after"}), urls);
    EXPECT_EQ("/after", second->webView()->url().path());

    // Closed by close() here, not by the OK button as before; this must delete the dialog as well.
    second->close();
    EXPECT_TRUE(waitUntil([&] { return secondGuard.isNull(); }));
}

} // namespace
