#pragma once
// The two frameless update dialogs: CLoginSoftwareUpdateView opens by itself
// when the upgrade worker offers a package at start-up (before login);
// CSoftwareUpdateView is opened from the main menu and asks for a check.
// Both run the download and start the verified installer. Every way out
// other than an install (Cancel, the close button, Escape, a close of the
// window) is one decline: it asks first while an offer or a download is
// open, tells the worker, and ends the program for a mandatory package.
#include <QDateTime>
#include <QDialog>
#include <QJsonObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class CApplicationUpgrade;
class CCheckBox;
class CDialogRunner;
class CLoginDataManager;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class QWidget;

namespace KyMsgNotification {
class IUiMsgNotification;
}

class SoftwareUpdateViewBase : public QDialog
{
    Q_OBJECT
public:
    // What the views talk to; empty members mean the process-wide ones.
    struct Links
    {
        CApplicationUpgrade* worker = nullptr;
        KyMsgNotification::IUiMsgNotification* notify = nullptr;
        CLoginDataManager* store = nullptr;
        std::shared_ptr<CDialogRunner> runner;
        // Starts the installer; the default launches only a verified package.
        std::function<bool(const QString& path)> launcher;
    };

    ~SoftwareUpdateViewBase() override;

    int state() const { return m_state; }
    bool isMandatory() const { return m_mandatory; }

public slots:
    // Escape and every other reject() decline the offer (see above).
    void reject() override;
    void OnErrorInfo(const QString& errMsg);
    void OnApplicationUpdateFinished(const QString& applicationPath);
    void OnApplicationUpdateProgress(qint64 bytesReceived, qint64 bytesTotal);

protected:
    SoftwareUpdateViewBase(bool startUpView, const Links& links, QWidget* parent);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // Texts of the offer: status line and notes; sets the mandatory flag.
    void showOffer(const QJsonObject& offer);
    QString notesFor(const QJsonObject& offer) const;
    // Ends the program when a mandatory package is declined or installed:
    // rejects the login dialog (start-up view) or closes the main window.
    virtual void endProgram() = 0;
    // Called after a declined offer closed the view (the start-up view
    // stores the skipped version).
    virtual void afterDecline() {}
    int runSelf();

    Links m_links;
    bool m_startUpView;
    QLabel* m_titlelabel = nullptr;
    QLabel* m_statuslabel = nullptr;
    QTextEdit* m_textEdit = nullptr;
    QProgressBar* m_progressBar = nullptr;
    CCheckBox* m_checkBox = nullptr;
    QPushButton* m_continueButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_minisizeButton = nullptr;
    QWidget* m_titleWidget = nullptr;
    QWidget* m_mainWidget = nullptr;
    QWidget* m_overlay = nullptr;

    int m_state = 0;
    bool m_mandatory = false;
    QString m_installerPath;
    bool m_dragging = false;
    QPoint m_dragOffset;

private slots:
    void onContinueButtonClicked();
    void onCancelButtonClicked();

private:
    void buildForm();
    // The decline path; ask=false when the program itself closes the view
    // (at exit nobody is there to answer).
    void decline(bool ask);
    // Hides the view without declining (after an install or a decline).
    void finish();

    bool m_asking = false;  // the exit question is open: further declines wait for it
};

class CLoginSoftwareUpdateView : public SoftwareUpdateViewBase
{
    Q_OBJECT
public:
    explicit CLoginSoftwareUpdateView(QWidget* parent = nullptr);
    CLoginSoftwareUpdateView(QWidget* parent, const Links& links);

    void initLoginUpdateInfo(const QJsonObject& offer);
    QString offeredVersion() const { return m_version; }

    // Removes the regular files of the folder modified more than 7 days
    // before now; follows no link. Returns the number removed.
    static int deleteExpiredUpdateFile(const QString& packageDir, const QDateTime& now);

protected:
    void endProgram() override;
    void afterDecline() override;

private:
    QString m_version;
};

class CSoftwareUpdateView : public SoftwareUpdateViewBase
{
    Q_OBJECT
public:
    explicit CSoftwareUpdateView(QWidget* parent = nullptr);
    CSoftwareUpdateView(QWidget* parent, const Links& links);

    void initUpdateInfo(bool isUpdate, const QJsonObject& offer);

protected:
    void endProgram() override;
};
