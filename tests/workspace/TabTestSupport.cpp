#include "TabTestSupport.h"

#include "BaseConfig.h"
#include "ProcessStateReset.h"
#include "SessionInfo.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QEvent>

namespace tabtest {

void loginWithTradeRight(bool tradeRight)
{
    STLoginInfo login;
    login.entitlement = tradeRight ? QStringLiteral("TRADE.HKFE,CORPRO.PREMIUM") : QStringLiteral("TRADE.HKFE");
    CSessionInfo::instance()->setLoginInfo(login);
}

void processPendingEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace tabtest

namespace {

// Every test starts and ends without a login, with the shipped program
// folder (the built-in layouts of "conf").
const bool registered = resetProcessStateAroundEachTest([] {
    CSessionInfo::instance()->reset();
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
});

} // namespace
