#pragma once
// The password part of the settings window's commit: the check of the three
// texts, the change request through the login manager and the handling of
// its result.
//
// Contract with the window (which owns one step and is the login observer):
// - On OK and Apply it calls check() with the Security page's
//   passwordFields() before any other commit step, and goes on only when the
//   answer is NothingToDo. Refused (an error box was shown), Sent (the
//   request went to the login manager, or the manager refused it for want
//   of a route and said so) and Pending (see below) all keep every staged
//   edit and the window open.
//   check() registers the given observer with the login manager on a
//   request (a second registration is ignored by the manager); the window
//   removes itself in its destructor.
// - While a sent change waits for its answer (at most the answer time-out),
//   check() sends nothing more and answers Pending: a second OK or Apply
//   cannot change the password twice.
// - Its onLoginProcessResult hands the result to handleResult(). Succeeded:
//   the step has shown "Password modified successfully." and stored the
//   saved login without a password; the window then closes and emits its
//   loginAgainSignal. WrongOldPassword: the step has shown its message and
//   the window stays open. Ignored: nothing happened.
#include <QElapsedTimer>
#include <QString>
#include <memory>

class CDialogRunner;
class CLoginDataManager;
class CUILoginManage;
class ILoginProcessObserver;
class QWidget;
class UiMsgNotifyManage;
struct PasswordFields;
struct STErrResponse;

class PasswordChangeStep
{
public:
    enum class Outcome { NothingToDo, Refused, Sent, Pending };
    enum class Result { Ignored, Succeeded, WrongOldPassword };
    static constexpr int kAnswerTimeoutMs = 15000;

    // Null members take the process-wide ones; a null runner runs boxes modally.
    struct Links
    {
        CUILoginManage* login = nullptr;
        CLoginDataManager* store = nullptr;
        UiMsgNotifyManage* notify = nullptr;
        std::shared_ptr<CDialogRunner> runner;  // the error boxes
        // How long a sent change blocks the next one without an answer; the
        // customer centre answers a silent peer after its own 15 s.
        int answerTimeoutMs = kAnswerTimeoutMs;
    };

    // window: parent of the boxes.
    explicit PasswordChangeStep(QWidget* window);
    PasswordChangeStep(QWidget* window, Links links);

    Outcome check(const PasswordFields& fields, ILoginProcessObserver* observer);
    Result handleResult(int type, const STErrResponse& result);

    // The first failed rule's message (source text, untranslated) for a
    // requested change; empty when the new password may be sent.
    static QString firstError(const QString& oldPwd, const QString& newPwd, const QString& confirm);

    // A sent change has had neither its answer nor its time-out yet.
    bool isPending() const;

private:
    CUILoginManage* login() const;
    CLoginDataManager* store() const;
    UiMsgNotifyManage* notify() const;

    QWidget* m_window = nullptr;
    Links m_links;
    // Runs from a sent change until its answer; invalid when none waits.
    QElapsedTimer m_pendingSince;
};
