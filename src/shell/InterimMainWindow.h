#pragma once
// The main window until the full frame exists: an empty window titled with
// the edition. Its close ends the event loop with 0; a lost session ends it
// with 6 so that the start sequence starts the program again.
#include <QMainWindow>

#include "UILoginManage.h"

class CInterimMainWindow : public QMainWindow, public IQuitAppObserver
{
    Q_OBJECT
public:
    // Exit code of a change of account or a lost session.
    static constexpr int kExitSwitchAccount = 6;

    // Registers as the login bridge's quit observer (the registry's bridge
    // when null) and takes its relogin signal.
    explicit CInterimMainWindow(CUILoginManage* login = nullptr, QWidget* parent = nullptr);
    ~CInterimMainWindow() override;

    // Called by name by the start sequence.
    Q_INVOKABLE void maximizeToScreen();

    // The session ended: leave with 6.
    void onQuitApp() override;

public slots:
    // Closes the window and leaves the event loop with 6.
    void on_changeAccount();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CUILoginManage* m_login = nullptr;
    // The code the loop ends with once the window closes.
    int m_exitCode = 0;
};
