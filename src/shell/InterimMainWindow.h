#pragma once
// The main window until the full frame exists: an empty window titled with
// the edition. Its close ends the event loop with 0; a lost session ends it
// with 6 so that the start sequence starts the program again.
#include <QMainWindow>

class CInterimMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Exit code of a change of account or a lost session.
    static constexpr int kExitSwitchAccount = 6;

    explicit CInterimMainWindow(QWidget* parent = nullptr);
    ~CInterimMainWindow() override;

    // Kept by name for the full frame that replaces this window.
    void maximizeToScreen();

public slots:
    // Closes the window and leaves the event loop with 6.
    void on_changeAccount();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The code the loop ends with once the window closes.
    int m_exitCode = 0;
};
