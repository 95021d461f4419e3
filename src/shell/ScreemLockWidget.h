#pragma once
// The window that covers the terminal once the idle lock has fired. It
// unlocks only with the password typed at login, checked locally. From the
// third wrong password in a row, further attempts are refused for
// 2^(n-2) seconds (n wrong in a row), at most 30 seconds, so the password
// cannot be guessed at machine speed. A close request (Alt+F4, the window
// manager) is refused: only the password ends the lock, or the program's
// own exits, which destroy the window with the main window.
#include <QPointer>
#include <QWidget>
#include <functional>

class GlobalFilter;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class ScreemLockWidget : public QWidget
{
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;  // milliseconds, steady
    static constexpr int kMaxBackOffSeconds = 30;

    // filter: the idle filter released on a correct password; it also holds
    // its lock as long as this window lives (none: only the window closes).
    // clock: the steady clock of the back-off.
    explicit ScreemLockWidget(QWidget* parent = nullptr, GlobalFilter* filter = nullptr, Clock clock = {});
    ~ScreemLockWidget() override;

    // Seconds refused after the n-th wrong password in a row (0 below 3).
    static int backOffSeconds(int wrongInRow);

    int wrongInRow() const { return m_wrongInRow; }
    bool isRefusing() const;
    QPushButton* loginButton() const { return m_pushButtonLogin; }
    QLineEdit* passwordEdit() const { return m_lineEditPassword; }
    QLineEdit* accountEdit() const { return m_lineEditAccount; }

protected slots:
    void onLoginSlot();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void notice(const QString& title, const QString& text);
    qint64 now() const;

    QLabel* m_labelTittle = nullptr;
    QLabel* m_labelAccount = nullptr;
    QLabel* m_labelPassword = nullptr;
    QLineEdit* m_lineEditAccount = nullptr;
    QLineEdit* m_lineEditPassword = nullptr;
    QPushButton* m_pushButtonLogin = nullptr;
    QString m_account;
    QString m_password;

    QPointer<GlobalFilter> m_filter;
    bool m_unlocked = false;  // the right password was typed: the close goes through
    Clock m_clock;
    int m_wrongInRow = 0;
    qint64 m_refuseUntilMs = 0;
    QTimer* m_backOffTimer = nullptr;
};
