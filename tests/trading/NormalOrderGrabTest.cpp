// The normal order page shows its texts whole in the three languages, dark
// and white, as a limit order and as an Advanced OCO after trade data and a
// quote; review grabs of both (only with TERMINAL_SCREENSHOT_DIR set).
#include <QLineEdit>
#include <gtest/gtest.h>

#include "NormalOrderTestSupport.h"
#include "ProcessStateReset.h"
#include "SessionInfo.h"
#include "TestUi.h"

using namespace normaltest;

namespace {

const bool registered = resetProcessStateAroundEachTest(resetPageState);

TEST(NormalOrderGrab, LimitAndOcoPages)
{
    STLoginInfo login;
    login.result = true;
    login.clientId = QStringLiteral("C1001");
    login.entitlement = QStringLiteral("TRADE.HKFE,CORPRO.PREMIUM");
    CSessionInfo::instance()->setLoginInfo(login);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix =
            language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        PageRig rig;
        rig.host.position = 2;
        rig.page.show();
        testui::grabForReview(&rig.page, "trading", "normal_limit" + suffix, theme);
        testui::expectTextFits(&rig.page, QStringLiteral("normal_limit"));
        rig.choose(CNormalOrderWidget::OCO);
        rig.page.updateQuotation(PageRig::quote(20000, 19999, 20001));
        testui::grabForReview(&rig.page, "trading", "normal_advanced_oco" + suffix, theme);
        testui::expectTextFits(&rig.page, QStringLiteral("normal_advanced_oco"));
    });
}

} // namespace
