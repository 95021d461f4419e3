#pragma once
// Helpers of the widget tests: answering modal dialogs, a theme fixture and
// review grabs.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;
class QDialog;
class QImage;

namespace testui {

// Answers the next modal dialog: once a dialog is the active modal widget,
// checks that it has a label "contentLabel" (recorded in contentText()) and
// clicks its button of the given object name (empty: presses Escape). Arm
// it before the call that runs exec(); answered() tells whether it ran.
class ModalDriver : public QObject
{
    Q_OBJECT
public:
    explicit ModalDriver(QString buttonName, int timeoutMs = 5000);
    ~ModalDriver() override;

    bool answered() const { return m_answered; }
    bool timedOut() const { return m_timedOut; }
    bool hadContentLabel() const { return m_hadContentLabel; }
    QString contentText() const { return m_contentText; }
    QString dialogObjectName() const { return m_dialogName; }
    // Ticks the "Don't show it again" check box before answering.
    void setTickCheckBox(bool tick) { m_tick = tick; }

private:
    void poll();

    QString m_buttonName;
    QTimer m_timer;
    int m_remainingMs;
    bool m_answered = false;
    bool m_timedOut = false;
    bool m_hadContentLabel = false;
    bool m_tick = false;
    QString m_contentText;
    QString m_dialogName;
};

// Applies the real style sheet of theme 0 (dark) or 3 (white) to the
// application and restores the previous sheet when destroyed.
class ThemeFixture
{
public:
    explicit ThemeFixture(int theme);
    ~ThemeFixture();
    static QString themeName(int theme);
    int theme() const { return m_theme; }

private:
    int m_theme;
    QString m_previous;
};

// The UI theme (colours) and its style sheet; the previous theme and the
// application's sheet come back at the end.
class UiThemeScope
{
public:
    explicit UiThemeScope(int theme);
    ~UiThemeScope();
    UiThemeScope(const UiThemeScope&) = delete;
    UiThemeScope& operator=(const UiThemeScope&) = delete;

private:
    int m_previousTheme;
    QString m_previousSheet;
    std::unique_ptr<ThemeFixture> m_sheet;
};

// The themes the review grabs cover.
QList<int> reviewThemes();

// No-op unless TERMINAL_SCREENSHOT_DIR is set; then shows the widget, waits
// until it is exposed and writes <dir>/<suite>/<name>__<theme>.png.
void grabForReview(QWidget* widget, const QString& suite, const QString& name, int theme);
// The same for a picture composed by the test (several windows at once).
void saveReviewImage(const QImage& image, const QString& suite, const QString& name, int theme);

} // namespace testui
