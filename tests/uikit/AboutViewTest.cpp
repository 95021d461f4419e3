// The About box's texts by edition and the guide address's scheme rule,
// caught with a desktop URL handler.
#include "AboutView.h"
#include "BaseConfig.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UiData.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

// The Qt handler registry calls the target by slot name through the meta-object, so this needs
// Q_OBJECT, and the .moc include at the end of the file supplies its code. While registered for a
// scheme it receives the address instead of the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // The tests name this slot by the string "open", so renaming it would still compile but the
    // handlers would no longer find it.
    void open(const QUrl& url) { opened << url; }
};

namespace {

// Puts the process-wide session back to its empty state on leaving a test, also when an ASSERT
// returns early.
struct SessionRestore
{
    ~SessionRestore() { CSessionInfo::instance()->reset(); }
    // Resets first, so nothing of the previous edition's login remains, then logs in with the
    // entitlement that selects the edition. The tests call it before they build the view.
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
        // The button is looked up by its text, and stays null if none matches; the ASSERT then
        // ends the test before the pointer is used.
        QPushButton* close = nullptr;
        for (QPushButton* b : about.findChildren<QPushButton*>())
            if (b->text() == "close")
                close = b;
        ASSERT_TRUE(close);
        EXPECT_EQ(close->text(), "close");
        EXPECT_EQ(about.width(), 360);
        for (int theme : testui::reviewThemes()) {
            testui::ThemeFixture fixture(theme);
            testui::grabForReview(&about, "uikit", premium ? "about_pro" : "about_lite", theme);
            // Without its text the button is one flat colour: no title-bar
            // cross is drawn over it by the sheet.
            about.show();
            close->setText(QString());
            const QImage bare = close->grab().toImage();
            close->setText("close");
            // The set keeps one entry per distinct colour, and the 6 pixels left out at each edge
            // keep border and corners from counting. A button 12 pixels high or less would give an
            // empty set and fail as well.
            QSet<QRgb> colours;
            for (int y = 6; y < bare.height() - 6; ++y)
                for (int x = 6; x < bare.width() - 6; ++x)
                    colours.insert(bare.pixel(x, y));
            EXPECT_EQ(colours.size(), 1) << testui::ThemeFixture::themeName(theme).toStdString();
        }
    }
}

TEST(CAboutViewTest, OnlyWebAddressesReachTheBrowser)
{
    UrlCatcher catcher;
    // The refused schemes are caught too, so an address wrongly let through would be counted here
    // instead of being opened on the machine running the test.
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
        // Cleared for each case, so the count below belongs to this address alone.
        catcher.opened.clear();
        // Both the return value and the catcher are checked: a true result alone would not show
        // that the desktop was asked, nor a false one that it was not.
        EXPECT_EQ(CAboutView::openGuideAddress(c.address), c.opened);
        EXPECT_EQ(catcher.opened.size(), c.opened ? 1 : 0);
    }
    // Handlers are process-wide and would otherwise outlive this test. The loop above uses EXPECT,
    // so a failing case still gets here.
    for (const char* scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(scheme);
}

// The shipped server configuration, the user's language in the settings
// store (with its translation installed) and right 22 of the login record:
// the button's text and the address the desktop is asked to open.
TEST(CAboutViewTest, GuideAddressByRightAndLanguageThroughTheButton)
{
    SessionRestore session;
    // Declared after session, so it is destroyed first: settings, language and configuration go
    // back before the session is reset.
    struct Restore
    {
        // The language the process had: English set here would install the
        // English catalogue, whose texts later tests do not read.
        int language = UiData::instance()->languageType();
        ~Restore()
        {
            CLoginDataManager::instance()->setViewParam(3, 0);
            UiData::instance()->setLanguage(language);
            BaseConfig::instance()->setViewParamProvider(nullptr);
            BaseConfig::instance()->setApplicationDir(QString());  // no program folder, as before
            for (const char* scheme : {"http", "https"})
                QDesktopServices::unsetUrlHandler(scheme);
        }
    } restore;
    // Reads the server configuration from the source tree, so the addresses expected below are
    // tied to the shipped file.
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath("resources"));
    // As start-up wires it: the configuration reads the store's settings.
    BaseConfig::instance()->setViewParamProvider([](int id) { return CLoginDataManager::instance()->getViewParam(id); });
    UrlCatcher catcher;
    for (const char* scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");

    struct Case
    {
        bool premium;
        int language;
        const char* button;
        const char* address;
    };
    const char* base = "http://127.0.0.1:17080/";
    // Languages 1 and 2 share the _tc page, so the English button text goes with a _tc address:
    // {true, 2} expects "《CorvuPro Document》" and base followed by guide_pro_tc.html.
    const Case cases[] = {
        {false, 0, "《CorvuLite 使用手册》", "guide_lite_sc.html"},
        {false, 1, "《CorvuLite 使用手冊》", "guide_lite_tc.html"},
        {false, 2, "《CorvuLite Document》", "guide_lite_tc.html"},
        {true, 0, "《CorvuPro 使用手册》", "guide_pro_sc.html"},
        {true, 1, "《CorvuPro 使用手冊》", "guide_pro_tc.html"},
        {true, 2, "《CorvuPro Document》", "guide_pro_tc.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("premium %1 language %2").arg(c.premium).arg(c.language).toStdString());
        session.premium(c.premium);
        // The language is set in two places: setting 3 in the store, which the configuration reads
        // through the provider, and UiData, which switches the translation. Both come before the
        // view is built.
        CLoginDataManager::instance()->setViewParam(3, c.language);
        UiData::instance()->setLanguage(c.language);
        CAboutView about;
        about.show();
        auto* button = about.findChild<QPushButton*>("docUrlButton");
        EXPECT_EQ(QString::fromUtf8(c.button), button->text());
        catcher.opened.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // ASSERT rather than EXPECT, because front() on an empty list is undefined.
        ASSERT_EQ(1, catcher.opened.size());
        EXPECT_EQ(QString::fromLatin1(base) + c.address, catcher.opened.front().toString());
        EXPECT_TRUE(about.isVisible());  // the box stays open
    }
}

} // namespace

#include "AboutViewTest.moc"
