#pragma once
// The account, position and order bridges of the information views, each
// wired to a centre of its own that is not started: a test plays the
// centres' answers and reads what the views took. Installed behind the
// views while the rig lives.
#include <QSignalSpy>
#include <QStringList>
#include <QVariant>

#include "AccountDataCenter.h"
#include "BaseConfig.h"
#include "InfoBridges.h"
#include "LoginDataManager.h"
#include "OrderDataCenter.h"
#include "PositionDataCenter.h"
#include "TestSupport.h"
#include "UIAccountDataManage.h"
#include "UIOrderDataManage.h"
#include "UIPositionDataManage.h"

namespace infotest {

constexpr const char* kAccountA = "C1001-A";
constexpr const char* kAccountB = "C1001-B";

// The font setting the default column widths are given for (the middle
// one, which a login gives a user who never chose one), for the scope.
struct FontScope
{
    int previous = CLoginDataManager::instance()->getViewParam(5);
    FontScope() { CLoginDataManager::instance()->setViewParam(5, 1); }
    ~FontScope() { CLoginDataManager::instance()->setViewParam(5, previous); }
};

struct InfoViewRig
{
    CAccountDataCenter accountCentre;
    CPositionDataCenter positionCentre;
    CUIAccountDataManage accounts;
    // Not started: its in-signals reach only the test's spies; pages are
    // played through its answer signal.
    COrderDataCenter orderCentre;
    CUIPositionDataManage positions;
    CUIOrderDataManage orders;

    InfoViewRig()
    {
        // The shipped configuration (default column layouts and sizes), as
        // the process state reset of this test program leaves it.
        BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
        accounts.init(&accountCentre);
        positions.init(&positionCentre);
        orders.init(&orderCentre);
        infoviews::setInfoBridges({&accounts, &positions, &orders});
    }
    ~InfoViewRig() { infoviews::setInfoBridges({}); }

    void accountList(const QStringList& list) { emit accountCentre.outAccountListSignal(list); }
    void accountRecord(const UIShowStruct::STPushAccountInfo& record)
    {
        emit accountCentre.outUIUpdateAccountInfoSignal(record.account, QVariant::fromValue(record));
    }
    void positionList(const UIShowStruct::STAccountPositionInfo& list)
    {
        emit positionCentre.outUpdatePositionAllDataSignal(QVariant::fromValue(list));
    }
    void closedPage(const QString& key, const QMap<int, ClosePositionInfo>& page, uint rowCount)
    {
        emit orderCentre.updateClosePositionDataSignal(key, QVariant::fromValue(page), rowCount);
    }
    void positionPush(const UIShowStruct::STPositionInfo& record)
    {
        emit positionCentre.outUpdatePositionDataSignal(QVariant::fromValue(record));
    }
};

} // namespace infotest
