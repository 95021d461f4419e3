#pragma once
// A main window over its own settings store, notification manager (boxes
// answered from a script), idle filter and connection and login managers:
// no back-end sessions. The session record and the process-wide hooks the
// window touches are put back when the rig goes.
#include "FakeDialogRunner.h"
#include "GlobalFilter.h"
#include "LogCapture.h"
#include "LoginDataManager.h"
#include "SessionInfo.h"
#include "UIConnectServerManage.h"
#include "UILoginManage.h"
#include "UiMsgNotifyManage.h"
#include "WexoClientMainWindow.h"

#include <memory>

struct MainWindowRig
{
    MainWindowRig()
    {
        runner = std::make_shared<testui::FakeDialogRunner>();
        UiMsgNotifyManage::Sources sources;
        sources.store = &store;
        notify = std::make_unique<UiMsgNotifyManage>(sources);
        notify->setDialogRunner(runner);
        links.login = &login;
        links.connect = &connectManage;
        links.filter = &filter;
        links.store = &store;
        links.notify = notify.get();
        WexoClientMainWindow::resetExpiredPromptFlag();
    }
    ~MainWindowRig()
    {
        window.reset();
        CSessionInfo::instance()->reset();
        WexoClientMainWindow::resetExpiredPromptFlag();
    }
    WexoClientMainWindow* make()
    {
        window = std::make_unique<WexoClientMainWindow>(links);
        return window.get();
    }

    LogCapture log;
    CLoginDataManager store;
    CUIConnectServerManage connectManage;
    CUILoginManage login;
    GlobalFilter filter;
    std::shared_ptr<testui::FakeDialogRunner> runner;
    std::unique_ptr<UiMsgNotifyManage> notify;
    WexoClientMainWindow::Links links;
    std::unique_ptr<WexoClientMainWindow> window;
};
