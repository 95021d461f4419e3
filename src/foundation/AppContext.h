#pragma once
// The application context: where code finds the login dialog, the main
// window and the lock file while they exist. The start sequence creates it,
// stores it in g_appContext and never frees it.

#include <functional>

class QDialog;
class QLockFile;
class QTranslator;
class QWidget;

class CAppContext
{
public:
    CAppContext();
    CAppContext(const CAppContext&) = delete;
    CAppContext& operator=(const CAppContext&) = delete;

    // Registers the records that cross threads as Qt metatypes (this
    // library's records, then every hook added below), names the GUI thread
    // "Main Thread", sets the window icon, the application version
    // (BaseConfig::getVersion) and the Qt translator of the system locale,
    // and removes what an upgrade left beside the program (<program>.upd,
    // <program>.bkp). Run on the GUI thread before any worker starts.
    void initValues();

    // Sets m_attributes to 1. The high-DPI attributes it used to set are
    // always on in Qt 6; the OpenGL sharing attribute is set by the process
    // entry before the application object exists.
    void setAttributes();

    // Higher libraries add the registration of their cross-thread records at
    // start (before initValues); the foundation cannot name their types.
    static void addMetaTypeRegistration(std::function<void()> registration);

    int m_attributes = 0;
    QDialog* m_loginDialog = nullptr;  // the login dialog while it exists
    QWidget* m_mainWindow = nullptr;   // the main window while it exists
    QLockFile* m_lockFile = nullptr;   // the lock on "application.lock"

private:
};

// Set once by the start sequence, never freed; null before.
extern CAppContext* g_appContext;
