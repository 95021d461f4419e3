// The web pages of the shipped server configuration (policies, agreement,
// guides, purchase page) against the running sandbox: each address answers
// with a page of the sandbox's own, and the main menu and the login page
// open the same page for the same link.
#include "ProgramRig.h"

#include "BaseConfig.h"
#include "MainLoginWidget.h"
#include "MainMenu.h"
#include "NewInfoDialog.h"
#include "SandboxProgram.h"
#include "TestSupport.h"
#include "WexoClientMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

using namespace programtest;

namespace {

// An address of the shipped configuration on the sandbox of this suite.
QString onSuiteSandbox(const QString& shipped)
{
    QUrl url(shipped);
    url.setPort(url.port() + sandbox().offset());
    return url.toString();
}

struct Page
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

Page fetch(const QString& address)
{
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(address))));
    Page page;
    if (!testsupport::waitUntil([&] { return reply->isFinished(); }, 10000))
        return page;
    page.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    page.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    page.body = reply->readAll();
    return page;
}

// What a page dialog showed: its address, title and text once loaded.
struct Shown
{
    QString url;
    QString title;
    QString text;
    bool done = false;
};

// Runs `open` (which runs the page dialog modally) and reads the dialog it
// shows once its page has loaded, then closes it.
Shown showPage(const std::function<void()>& open)
{
    Shown shown;
    QPointer<NewInfoDialog> dialog;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (dialog)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<NewInfoDialog*>(w); d && d->isVisible())
                dialog = d;
        if (!dialog)
            return;
        QObject::connect(dialog->webView(), &QWebEngineView::loadFinished, dialog, [&](bool ok) {
            shown.url = dialog->webView()->url().toString();
            shown.title = dialog->findChild<QLabel*>(QStringLiteral("InfoLabel"))->text();
            if (!ok) {
                shown.done = true;
                dialog->close();
                return;
            }
            dialog->webView()->page()->toPlainText([&, d = dialog](const QString& text) {
                shown.text = text;
                shown.done = true;
                if (d)
                    d->close();
            });
        });
    });
    poll.start(20);
    QTimer::singleShot(0, open);
    testsupport::waitUntil([&] { return shown.done; }, 30000);
    poll.stop();
    if (dialog)
        dialog->close();
    return shown;
}

// Every address the shipped configuration names for a web page answers
// with an HTML page of the sandbox's, in the address's language; the
// program's own configuration names the same addresses.
TEST(WebPages, EveryPageOfTheShippedConfigurationIsServed)
{
    QString why;
    const QHash<QString, QString> shipped = testsupport::shippedServerConfig(&why);
    ASSERT_FALSE(shipped.isEmpty()) << why.toStdString();
    QStringList keys;
    for (auto it = shipped.cbegin(); it != shipped.cend(); ++it)
        if (testsupport::isWebPageKey(it.key()))
            keys << it.key();
    EXPECT_EQ(keys.size(), 9) << keys.join(' ').toStdString();
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const Page page = fetch(onSuiteSandbox(shipped.value(key)));
        EXPECT_EQ(page.status, 200) << page.body.toStdString();
        EXPECT_TRUE(page.contentType.startsWith("text/html")) << page.contentType.toStdString();
        EXPECT_TRUE(page.body.contains("<h1>")) << page.body.toStdString();
        EXPECT_TRUE(page.body.contains("sandbox")) << "says it is the sandbox's";
        // The traditional pages in traditional Chinese, the others in simplified.
        const bool traditional = key.endsWith(QLatin1String("_tc")) || key.endsWith(QLatin1String("Tradi_url"));
        EXPECT_TRUE(page.body.contains(traditional ? "lang=\"zh-Hant\"" : "lang=\"zh-Hans\""));
    }
    BaseConfig* config = BaseConfig::instance();
    const struct
    {
        const char* key;
        QString programs;
    } named[] = {
        {"buy_service", config->getBuyServiceUrl()},
        {"PrivacyPolicy/simp_url", config->getPrivacyPolicyUrl()},
        {"PrivacyPolicy/Tradi_url", config->getPrivacyPolicyUrlTc()},
        {"ServiceAgreement/simp_url", config->getServiceAgreementUrl()},
        {"ServiceAgreement/Tradi_url", config->getServiceAgreementUrlTc()},
    };
    for (const auto& n : named)
        EXPECT_EQ(n.programs, onSuiteSandbox(shipped.value(QLatin1String(n.key)))) << n.key;
}

// The privacy policy and the service agreement from the main menu show the
// sandbox's page in the program's page dialog; the login page's links name
// the same address.
TEST(WebPages, TheMenuAndTheLoginPageShowTheSamePages)
{
    ASSERT_NE(mainWindow(), nullptr);
    auto* menu = mainWindow()->findChild<MainMenu*>();
    ASSERT_NE(menu, nullptr);
    CMainLoginWidget login;
    QString loginUrl;
    CMainLoginWidget::setPageOpener([&](const QString& url, const QString&) { loginUrl = url; });
    for (const bool privacy : {true, false}) {
        SCOPED_TRACE(privacy ? "privacy policy" : "service agreement");
        QAction* action = menu->findChild<QAction*>(privacy ? QStringLiteral("privacyAction")
                                                            : QStringLiteral("agreementAction"));
        ASSERT_NE(action, nullptr);
        const Shown shown = showPage([action] { action->trigger(); });
        ASSERT_TRUE(shown.done) << "no page dialog, or it never loaded";
        EXPECT_FALSE(shown.text.contains(QLatin1String("Not found"))) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains(QLatin1String("sandbox"))) << shown.text.toStdString();
        EXPECT_FALSE(shown.title.isEmpty());
        loginUrl.clear();
        if (privacy)
            login.onPrivacyPolicyButtonClicked();
        else
            login.onServiceAgreementButtonClicked();
        EXPECT_EQ(loginUrl, shown.url) << "the login page names another page";
        EXPECT_EQ(QUrl(shown.url).port(), 17080 + sandbox().offset());
    }
    CMainLoginWidget::setPageOpener({});
}

} // namespace
