// The About box's texts by edition and the guide address's scheme rule,
// caught with a desktop URL handler.
#include "AboutView.h"
#include "LoginRecords.h"
#include "SessionInfo.h"
#include "TestUi.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

namespace {

struct SessionRestore
{
    ~SessionRestore() { CSessionInfo::instance()->reset(); }
    void premium(bool on)
    {
        CSessionInfo::instance()->reset();
        STLoginInfo login;
        login.result = true;
        login.entitlement = on ? "CORPRO.PREMIUM" : "OE.ONECLICK";
        CSessionInfo::instance()->setLoginInfo(login);
    }
};

TEST(CAboutViewTest, TextsByEdition)
{
    SessionRestore session;
    for (bool premium : {false, true}) {
        SCOPED_TRACE(premium);
        session.premium(premium);
        CAboutView about;
        EXPECT_EQ(about.findChild<QPushButton*>("docUrlButton")->text(),
                  premium ? QStringLiteral("《CorvuPro Document》") : QStringLiteral("《CorvuLite Document》"));
        EXPECT_EQ(about.findChild<QLabel*>("versionLabel")->text(),
                  "Version: " + QCoreApplication::applicationVersion());
        EXPECT_EQ(about.findChild<QPushButton*>("closeButton")->text(), "close");
        EXPECT_EQ(about.width(), 360);
        for (int theme : testui::reviewThemes()) {
            testui::ThemeFixture fixture(theme);
            testui::grabForReview(&about, "uikit", premium ? "about_pro" : "about_lite", theme);
        }
    }
}

TEST(CAboutViewTest, OnlyWebAddressesReachTheBrowser)
{
    UrlCatcher catcher;
    for (const char* scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    struct Case
    {
        const char* address;
        bool opened;
    };
    const QList<Case> cases = {
        {"https://docs.example.test/pro/guide.html", true},
        {"http://docs.example.test/lite", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"docs.example.test/no-scheme", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        catcher.opened.clear();
        EXPECT_EQ(CAboutView::openGuideAddress(c.address), c.opened);
        EXPECT_EQ(catcher.opened.size(), c.opened ? 1 : 0);
    }
    for (const char* scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace

#include "AboutViewTest.moc"
