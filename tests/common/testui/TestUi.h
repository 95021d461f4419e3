#pragma once
// Helpers of the widget tests: answering modal dialogs, a theme fixture,
// review grabs and the text-fit check.
#include <QEvent>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class CommonMessageBox;
class QAbstractItemView;
class QWidget;
class QDialog;
class QImage;

namespace testui {

// Counts the events of one type a widget receives (QEvent::StyleChange for a
// new sheet or polish, QEvent::Paint for a repaint) while it lives.
class EventCounter : public QObject
{
public:
    EventCounter(QObject* watched, QEvent::Type type)
        : m_type(type)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

// A left double click as the platform delivers it to a widget: press,
// release, press, double click, release (QTest::mouseDClick sends the
// double-click event alone). pos: the widget's centre when null.
void doubleClick(QWidget* widget, QPoint pos = QPoint());

// The ways one press of a send button reaches it more than once: a double
// click, two clicks within the double-click time and a held Enter
// (auto-repeated presses). `first` is the first press, `rest` what
// follows it; a test runs `rest` after `first` returned, or from inside the
// question `first` opened.
struct RepeatedPress
{
    const char* name;
    std::function<void(QWidget*)> first;
    std::function<void(QWidget*)> rest;
};
QList<RepeatedPress> repeatedPresses();

// A click on the widget made now on the events' clock, as the X server
// stamps a user's: QTest stamps its events on a clock of its own that moves
// only with them, while a question judges a click by its time against its
// appearance on the events' clock (a QTest click long after the one before
// it reads as made before a box that has just appeared).
void clickNow(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);

// The application's double-click time for the scope's life.
class DoubleClickIntervalScope
{
public:
    explicit DoubleClickIntervalScope(int ms);
    ~DoubleClickIntervalScope();
    DoubleClickIntervalScope(const DoubleClickIntervalScope&) = delete;
    DoubleClickIntervalScope& operator=(const DoubleClickIntervalScope&) = delete;

private:
    int m_saved;
};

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
    // Runs once the dialog is open, before the answer: a test provokes what
    // may happen while a question waits (a page re-sort, a late answer).
    void setOnOpen(std::function<void(QWidget*)> onOpen) { m_onOpen = std::move(onOpen); }

private:
    void poll();

    QString m_buttonName;
    QTimer m_timer;
    int m_remainingMs;
    bool m_answered = false;
    bool m_timedOut = false;
    bool m_hadContentLabel = false;
    bool m_tick = false;
    std::function<void(QWidget*)> m_onOpen;
    QString m_contentText;
    QString m_dialogName;
};

// Answers every message box (CommonMessageBox) that shows, modal or not,
// while it is open: records its text, runs `during` (once per box) and
// accepts or rejects it as `accept` says.
class BoxAnswerer : public QObject
{
public:
    std::function<bool(const QString&)> accept = [](const QString&) { return true; };
    std::function<void(CommonMessageBox*)> during;
    QStringList texts;

    BoxAnswerer();

private:
    void poll();
    QTimer m_timer;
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
// grabForReview for every shown message box (CommonMessageBox), e.g. while
// a dialog runner holds one open. A grab runs the event loop, which deletes
// boxes closed before: the walk keeps guarded pointers and skips those gone.
void grabOpenBoxes(const QString& suite, const QString& name, int theme);
// The same for a picture composed by the test (several windows at once).
void saveReviewImage(const QImage& image, const QString& suite, const QString& name, int theme);
// The widget's picture with the shown windows floating over it (tool
// windows of their own) painted where they stand.
QImage grabWithFloating(QWidget* widget, const QList<QWidget*>& floating);

// The display language (UiData: 0 simplified, 1 traditional Chinese, 2
// English) and its default locale for a scope; both as found at the end
// (tests run in English).
class LanguageScope
{
public:
    explicit LanguageScope(int language);
    ~LanguageScope();
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
    static QString languageName(int language);

private:
    // The language the scope found, put back when it ends (-1: none, the
    // source texts), and the default locale with it.
    int m_previous = -1;
    QLocale m_previousLocale;
};

// The languages the text-fit check covers: English, zh_CN, zh_TW.
QList<int> fitLanguages();

// The user's font sizes the fit tests cover, in pixels: 12 and 14.
QList<int> fitFontSizes();

// The user's font size for a scope, as the program sets it: the
// application font at `pixels` and the font setting (view parameter 5)
// that names that size; both as found at the end.
class FontSizeScope
{
public:
    explicit FontSizeScope(int pixels);
    ~FontSizeScope();
    FontSizeScope(const FontSizeScope&) = delete;
    FontSizeScope& operator=(const FontSizeScope&) = delete;

private:
    QFont m_previousFont;
    int m_previousSetting;
};

// Texts of the shown widget `root` and its children that a user does not
// see whole: a label, button, tab or line edit (its text or placeholder)
// whose text is wider or taller than the area its style paints it in, text
// elided with "\u2026", or text cut by the edge of a parent. One line per
// fault naming the widget, the text and the sizes. Widgets hidden or inside a
// scroll area's viewport beyond its edge (scrolled away) are not faults.
// Call it once the widget is shown at the size under test. `knownCuts` names
// widgets (object names) whose text cannot fit a size the design fixes; they
// are skipped.
QStringList textFitFaults(QWidget* root, const QStringList& knownCuts = {});

// The same for the cells of an item view that lie inside its viewport: a
// cell's text (without word wrap: its longest line) with the style's
// margins must fit the cell. `column` >= 0 checks that column only.
QStringList itemTextFitFaults(QAbstractItemView* view, int column = -1);

// Fails the running test with textFitFaults(root), `where` naming the view.
void expectTextFits(QWidget* root, const QString& where, const QStringList& knownCuts = {});
// Fails the running test with the given faults.
void expectTextFits(const QStringList& faults, const QString& where);

// Runs `check` for every review theme and fit language, each under its
// theme and language scope; the view is meant to be built inside `check`
// so that its texts come from the language at construction.
void forEachThemeAndLanguage(const std::function<void(int theme, int language)>& check);

} // namespace testui
