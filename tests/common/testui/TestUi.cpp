/*
 * Drives a live Qt interface for widget tests and measures what it shows: synthetic mouse and key
 * sequences, timers that answer dialogs, screenshots, and a check that texts fit. Several small
 * scopes save a process-wide setting (style sheet, theme, language, font, double-click time) when
 * built and write it back when destroyed, so scopes over the same setting have to end in the
 * reverse order of their start. The text check lays out a root widget, passes its visible children
 * to FitCheck by type, and collects fault lines that expectTextFits turns into a test failure. The
 * dialog answerers poll from timers that fire inside the event loop of a blocking exec(), so they
 * must exist before that call.
 */
#include "TestUi.h"

#include "KeyPresses.h"

#include "CommonMessageBox.h"
#include "LoginDataManager.h"
#include "UiData.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QtMath>
#include <QWidget>

#include <gtest/gtest.h>

namespace testui {

void doubleClick(QWidget* widget, QPoint pos)
{
    // QPoint(0, 0) counts as null, so the exact top-left corner cannot be asked for: it turns into
    // the centre.
    if (pos.isNull())
        pos = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, pos);
    // Sent directly to the widget, so its handler has finished before the release below goes out.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, widget->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(widget, &dbl);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
}

namespace {

void sendKey(QWidget* target, QEvent::Type type, bool autoRepeat)
{
    // Goes straight to the target whatever has the focus, with the carriage return text that a
    // Return key press carries.
    QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
    QApplication::sendEvent(target, &event);
}

} // namespace

// Each entry splits its sequence so that `first` is complete in itself: for the mouse entries that
// is a press and a release, for held Enter only the press. `rest` relies on `first` having run on
// the same widget, but the question it opened may still be waiting.
QList<RepeatedPress> repeatedPresses()
{
    auto click = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); };
    return {
        {"double click", click,
         [](QWidget* w) {
             const QPoint pos = w->rect().center();
             QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, pos);
             QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
             QApplication::sendEvent(w, &dbl);
             QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, pos);
         }},
        {"two clicks within the double-click time", click, click},
        // The platform repeats a held key as release/press pairs marked
        // auto-repeated, then sends the real release.
        {"held Enter", [](QWidget* w) { sendKey(w, QEvent::KeyPress, false); },
         [](QWidget* w) {
             // With the press from `first` the widget gets four presses, three of them marked
             // auto-repeated, and four releases, of which only the last is real.
             for (int i = 0; i < 3; ++i) {
                 sendKey(w, QEvent::KeyRelease, true);
                 sendKey(w, QEvent::KeyPress, true);
             }
             sendKey(w, QEvent::KeyRelease, false);
         }},
    };
}

void clickNow(QWidget* widget, Qt::MouseButton button)
{
    // Moves QTest's clock forward only, since event times must not run backwards. With the last
    // stamp at 5000 and the events' clock at 9000 the click counts on from 9000; with the last
    // stamp at 9500 it stays there.
    QTest::lastMouseTimestamp =
        int(std::max<qint64>(QTest::lastMouseTimestamp, qint64(KeyPresses::instance().eventClockNow())));
    QTest::mouseClick(widget, button);
}

DoubleClickIntervalScope::DoubleClickIntervalScope(int ms) : m_saved(QApplication::doubleClickInterval())
{
    // The interval belongs to the whole application, so widgets outside the test's own view see it
    // too until the scope ends.
    QApplication::setDoubleClickInterval(ms);
}

DoubleClickIntervalScope::~DoubleClickIntervalScope()
{
    QApplication::setDoubleClickInterval(m_saved);
}

ModalDriver::ModalDriver(QString buttonName, int timeoutMs)
    : m_buttonName(std::move(buttonName))
    , m_remainingMs(timeoutMs)
{
    // The timer repeats until poll() finds a dialog or gives up. It needs a running event loop,
    // which the dialog's own exec() supplies.
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::poll()
{
    // The time left is counted in ticks, not read from a clock: 5000 ms at 10 ms a tick is 500
    // polls, and late ticks stretch the wait. A dialog found on the last tick is still answered,
    // because the limit is tested only when no modal widget is there.
    m_remainingMs -= m_timer.interval();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        if (m_remainingMs <= 0) {
            m_timedOut = true;
            m_timer.stop();
        }
        return;
    }
    // Stopped before the callback and the answer, either of which may run an event loop and would
    // otherwise enter poll() again. It also means one driver answers one dialog.
    m_timer.stop();
    m_dialogName = modal->objectName();
    if (auto* label = modal->findChild<QLabel*>(QStringLiteral("contentLabel"))) {
        m_hadContentLabel = true;
        m_contentText = label->text();
    }
    if (m_tick) {
        if (auto* box = modal->findChild<QCheckBox*>(QStringLiteral("m_checkBoxSetting")))
            box->setChecked(true);
    }
    if (m_onOpen) {
        // The callback may close or even delete the dialog. The guard turns null on deletion; the
        // comparison below catches a dialog that is closed but still alive, or one covered by
        // another modal. In these cases answered() stays false.
        QPointer<QWidget> guard(modal);
        m_onOpen(modal);
        if (!guard || QApplication::activeModalWidget() != modal)
            return; // the callback closed it
    }
    // Set before the key or click, so code that the answer triggers already sees answered() as
    // true. The branch for a missing button takes it back.
    m_answered = true;
    if (m_buttonName.isEmpty()) {
        QTest::keyClick(modal, Qt::Key_Escape);
        return;
    }
    auto* button = modal->findChild<QAbstractButton*>(m_buttonName);
    if (button && button->isVisible())
        button->click();
    else {
        // Without a visible button of that name the dialog is rejected, so exec() returns and the
        // test can fail on answered() instead of hanging.
        m_answered = false;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }
}

ThemeFixture::ThemeFixture(int theme)
    : m_theme(theme)
    , m_previous(qApp->styleSheet())
{
    // Only 3 selects the light sheet; any other number gets the dark one. The source directory
    // macro is a string literal joined to the path at compile time.
    const QString file = QStringLiteral(TERMINAL_SOURCE_DIR "/resources/themes/%1")
                             .arg(theme == 3 ? QStringLiteral("light_thm.qss")
                                             : QStringLiteral("dark_thm.qss"));
    QFile f(file);
    // If the sheet cannot be opened, the application keeps the one it had.
    if (f.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
}

ThemeFixture::~ThemeFixture()
{
    qApp->setStyleSheet(m_previous);
}

UiThemeScope::UiThemeScope(int theme)
    : m_previousTheme(UiData::instance()->getThemesType())
    , m_previousSheet(qApp->styleSheet())
{
    // The old theme and sheet were read in the initializer list, before this call and the fixture
    // below replace them.
    UiData::instance()->setThemes(theme);
    // Normalizes the number for the fixture: 3 stays 3 and every other theme uses the sheet of
    // theme 0.
    m_sheet = std::make_unique<ThemeFixture>(theme == 3 ? 3 : 0);
}

UiThemeScope::~UiThemeScope()
{
    // The fixture goes first because its destructor also writes a sheet. The sheet saved by this
    // scope is set last, so it is the one that remains whatever the steps before it left.
    m_sheet.reset();
    UiData::instance()->setThemes(m_previousTheme);
    qApp->setStyleSheet(m_previousSheet);
}

QString ThemeFixture::themeName(int theme)
{
    // Also the suffix of the picture files, so changing these words renames the review images.
    return theme == 3 ? QStringLiteral("white") : QStringLiteral("dark");
}

QList<int> reviewThemes()
{
    return {0, 3};
}

void grabForReview(QWidget* widget, const QString& suite, const QString& name, int theme)
{
    const QString dir = qEnvironmentVariable("TERMINAL_SCREENSHOT_DIR");
    if (dir.isEmpty() || !widget)
        return;
    widget->show();
    // A window not exposed within three seconds gives no picture, and the test goes on without
    // failing.
    if (!QTest::qWaitForWindowExposed(widget, 3000))
        return;
    QTest::qWait(20);  // let the style sheet's layout settle before grabbing
    const QString folder = dir + QLatin1Char('/') + suite;
    QDir().mkpath(folder);
    // For suite "orders", name "list" and theme 3 the file is orders/list__white.png under the
    // screenshot directory. Grabbing again under the same three values replaces it.
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral("__")
                        + ThemeFixture::themeName(theme) + QStringLiteral(".png"));
}

void grabOpenBoxes(const QString& suite, const QString& name, int theme)
{
    QList<QPointer<QWidget>> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CommonMessageBox*>(w))
            boxes << w;
    for (const QPointer<QWidget>& box : boxes)
        if (box && box->isVisible())
            grabForReview(box, suite, name, theme);
}

void saveReviewImage(const QImage& image, const QString& suite, const QString& name, int theme)
{
    const QString dir = qEnvironmentVariable("TERMINAL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // Same folder and file name pattern as grabForReview, so composed pictures land beside the
    // plain grabs of their suite.
    const QString folder = dir + QLatin1Char('/') + suite;
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral("__")
               + ThemeFixture::themeName(theme) + QStringLiteral(".png"));
}

QImage grabWithFloating(QWidget* widget, const QList<QWidget*>& floating)
{
    QImage image = widget->grab().toImage();
    // The picture keeps the size of the widget's grab, so parts of a floating window beyond its
    // edges are clipped. A window at global (130, 90) over a widget at (100, 50) is drawn at (30,
    // 40), and later windows in the list cover earlier ones.
    QPainter painter(&image);
    for (QWidget* w : floating)
        // A child is in the widget's grab already, and under any view over it.
        if (w && w->isVisible() && w->isWindow())
            painter.drawPixmap(widget->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
    return image;
}

LanguageScope::LanguageScope(int language)
    : m_previous(UiData::instance()->languageType()), m_previousLocale(QLocale())
{
    // The default locale was saved in the initializer list, ahead of this call, because switching
    // the language changes it as well.
    UiData::instance()->setLanguage(language);
}

LanguageScope::~LanguageScope()
{
    // What the process had: an English catalogue left installed would
    // change the source texts later tests read, a Chinese default locale
    // their dates.
    UiData::instance()->setLanguage(m_previous);
    // Comes after setLanguage so that the saved locale replaces whatever default the language
    // switch installed.
    QLocale::setDefault(m_previousLocale);
}

QString LanguageScope::languageName(int language)
{
    // Any code other than 0 and 1 reads as "en", including the -1 that stands for no language.
    switch (language) {
    case 0: return QStringLiteral("zh_CN");
    case 1: return QStringLiteral("zh_TW");
    default: return QStringLiteral("en");
    }
}

QList<int> fitLanguages()
{
    return {2, 0, 1};
}

QList<int> fitFontSizes()
{
    return {12, 14};
}

namespace {
constexpr int kFontSetting = 5;
} // namespace

FontSizeScope::FontSizeScope(int pixels)
    : m_previousFont(QApplication::font())
    , m_previousSetting(CLoginDataManager::instance()->getViewParam(kFontSetting))
{
    // Looks among settings 0 to 3 for the one whose size equals `pixels`. If none matches, setting
    // 1 is stored while the application font still gets the requested size.
    int setting = 1;
    for (int i = 0; i <= 3; ++i)
        if (UiData::getFontSize(i) == pixels)
            setting = i;
    // Starts from the current font so that only the size changes and the family and weight stay.
    QFont font = m_previousFont;
    font.setPixelSize(pixels);
    QApplication::setFont(font);
    CLoginDataManager::instance()->setViewParam(kFontSetting, setting);
}

FontSizeScope::~FontSizeScope()
{
    CLoginDataManager::instance()->setViewParam(kFontSetting, m_previousSetting);
    QApplication::setFont(m_previousFont);
}

namespace {

QString widgetPath(const QWidget* w, const QWidget* root)
{
    // Climbs from the widget and puts each parent in front, giving for example
    // "orderPage/QFrame/okButton", where the unnamed middle widget shows its class. It stops at
    // the root or at the first window, whichever comes first.
    QStringList parts;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                : p->objectName());
        if (p == root || p->isWindow())
            break;
    }
    return parts.join(QLatin1Char('/'));
}

QString sizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Whether the rectangle (in w's coordinates) lies inside every parent up to
// the window. A scroll area's viewport ends the walk: what lies beyond it is
// scrolled away, not cut.
bool insideParents(const QWidget* w, const QRect& rect)
{
    const QWidget* window = w->window();
    // Both rectangles are compared in window coordinates, so every parent is tested against the
    // same fixed rectangle. Text 40 wide starting at x 90 in a parent 100 wide at the window's
    // left edge reaches 129 and fails.
    const QRect inWindow(w->mapTo(window, rect.topLeft()), rect.size());
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        const QWidget* parent = p->parentWidget();
        if (!parent)
            break;
        // Parents between the widget and the viewport have been tested by now, so text cut inside
        // the scrolled content is still found. Only the viewport and what lies outside it are left
        // out.
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget())
            && static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent)
            return true;
        const QRect parentInWindow(parent->mapTo(window, QPoint(0, 0)), parent->size());
        if (!parentInWindow.contains(inWindow))
            return false;
    }
    return true;
}

// Where text of this size sits in `area` under the alignment.
QRect placed(QSize text, const QRect& area, Qt::Alignment alignment)
{
    // The direction is fixed to left to right, so AlignLeft means the left side whatever the
    // layout direction of the application.
    return QStyle::alignedRect(Qt::LeftToRight, alignment, text, area);
}

// Gathers the faults of one root widget. Each method for a widget kind works out the size its text
// needs and the area its style leaves for it, and most then hand both to check(), which adds at
// most one line per text.
struct FitCheck
{
    QStringList faults;
    const QWidget* root;

    void fault(const QWidget* w, const QString& text, const QString& why)
    {
        faults << QStringLiteral("%1 (%2) \"%3\": %4")
                      .arg(widgetPath(w, root), QString::fromLatin1(w->metaObject()->className()), text, why);
    }

    // The text of `size` must fit `area` and be seen whole inside the parents.
    void check(const QWidget* w, const QString& text, QSize size, const QRect& area, Qt::Alignment alignment)
    {
        // Tested first because a text already shortened with an ellipsis usually fits its area and
        // would pass the size test.
        if (text.contains(QChar(0x2026))) {
            fault(w, text, QStringLiteral("elided"));
            return;
        }
        if (size.width() > area.width() || size.height() > area.height()) {
            fault(w, text, QStringLiteral("needs %1, has %2").arg(sizeText(size), sizeText(area.size())));
            return;
        }
        // The text's own rectangle is tested, not the whole area: an area may reach past a
        // parent's edge while the text in it is still seen whole.
        const QRect at = placed(size, area, alignment);
        if (!insideParents(w, at))
            fault(w, text, QStringLiteral("cut by a parent's edge"));
    }

    void label(const QLabel* l)
    {
        const QString text = l->text();
        if (text.isEmpty())
            return;
        QRect area = l->contentsRect();
        const int margin = l->margin();
        // The label's margin applies on all four sides: contents of 100x20 with a margin of 2
        // leave 96x16.
        area.adjust(margin, margin, -margin, -margin);
        // In automatic mode the text itself decides, by the same test QLabel uses.
        const bool rich = l->textFormat() == Qt::RichText
                          || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QSize size;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            // A QTextDocument has a margin of its own by default, which would be added to the size
            // and report faults that are not there.
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            if (l->wordWrap()) {
                // Lines wrap at the area's width, so too much text shows up as height. A single
                // word wider than the area cannot wrap and raises idealWidth() above it, which is
                // reported as width.
                doc.setTextWidth(area.width());
                size = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
            } else {
                size = doc.size().toSize();
            }
            // The document's plain text names the fault readably.
            check(l, doc.toPlainText(), size, area, l->alignment());
            return;
        }
        const QFontMetrics fm(l->font());
        const int flags = l->wordWrap() ? int(Qt::TextWordWrap) : 0;
        // Blanks on the side the text runs out on are not seen when cut.
        QString shown = text;
        // Centred text matches neither branch and keeps its blanks, because it would run out on
        // both sides.
        const Qt::Alignment horizontal = l->alignment() & Qt::AlignHorizontal_Mask;
        if (horizontal & (Qt::AlignRight | Qt::AlignTrailing)) {
            // Right-aligned text overflows to the left, so its leading blanks are the ones that do
            // not matter.
            while (!shown.isEmpty() && shown.front().isSpace())
                shown.remove(0, 1);
        } else if (horizontal & (Qt::AlignLeft | Qt::AlignLeading)) {
            while (!shown.isEmpty() && shown.back().isSpace())
                shown.chop(1);
        }
        // Wrapped text gets a practically unlimited height, so it can only grow downwards.
        // Unwrapped text is measured by its widest line and all its line breaks. The fault line
        // below still quotes the untrimmed text.
        size = l->wordWrap() ? fm.boundingRect(QRect(0, 0, area.width(), 1 << 20), flags, shown).size()
                             : fm.size(0, shown);
        check(l, text, size, area, l->alignment());
    }

    void button(QAbstractButton* b)
    {
        const QString text = b->text();
        if (text.isEmpty())
            return;
        const QFontMetrics fm(b->font());
        // The mnemonic flag leaves the marker out of the width: "&Save" is measured as "Save".
        const QSize size = fm.size(Qt::TextShowMnemonic, text);
        // The option repeats the button's state for the style, so that borders and padding from a
        // style sheet are taken off the area it returns.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        Qt::Alignment alignment = Qt::AlignCenter;
        if (qobject_cast<QCheckBox*>(b)) {
            element = QStyle::SE_CheckBoxContents;
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<QRadioButton*>(b)) {
            element = QStyle::SE_RadioButtonContents;
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (auto* tool = qobject_cast<QToolButton*>(b)) {
            // A tool button shows its text without an icon or when told to.
            const bool shown = tool->icon().isNull() || tool->toolButtonStyle() != Qt::ToolButtonIconOnly;
            // Tool buttons are judged by width against their size hint, which already counts icon,
            // text and padding, so they return here without going through check().
            if (shown && tool->width() < tool->sizeHint().width())
                fault(b, text, QStringLiteral("needs %1 wide, has %2").arg(tool->sizeHint().width()).arg(tool->width()));
            return;
        } else if (auto* push = qobject_cast<QPushButton*>(b)) {
            if (push->isFlat())
                opt.features |= QStyleOptionButton::Flat;
            if (push->menu())
                opt.features |= QStyleOptionButton::HasMenu;
        }
        QRect area = b->style()->subElementRect(element, &opt, b);
        if (element != QStyle::SE_PushButtonContents) {
            // Check and radio boxes draw their text beside an icon.
            if (!opt.icon.isNull())
                area.setLeft(area.left() + opt.iconSize.width() + 4);
        } else if (!opt.icon.isNull()) {
            const int iconWidth = opt.iconSize.width() + 4;
            // Icon and text are centred as one block, so the icon's room is taken half from each
            // side to keep the area centred. A 16 pixel icon and the 4 pixel gap take 10 from the
            // left and 10 from the right.
            area.adjust(iconWidth / 2, 0, -iconWidth / 2, 0);
        }
        check(b, text, size, area, alignment);
    }

    void tabs(const QTabBar* bar)
    {
        const QFontMetrics fm(bar->font());
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i) || bar->tabText(i).isEmpty())
                continue;
            // Built for each tab from the bar's public state, since the text area depends on the
            // tab's icon, side widgets and selection.
            QStyleOptionTab opt;
            opt.initFrom(bar);
            opt.shape = bar->shape();
            opt.rect = bar->tabRect(i);
            opt.text = bar->tabText(i);
            opt.icon = bar->tabIcon(i);
            opt.iconSize = bar->iconSize();
            opt.documentMode = bar->documentMode();
            // Widgets such as a close button take room from the text, so their sizes must be in
            // the option before the style is asked.
            if (QWidget* side = bar->tabButton(i, QTabBar::LeftSide))
                opt.leftButtonSize = side->size();
            if (QWidget* side = bar->tabButton(i, QTabBar::RightSide))
                opt.rightButtonSize = side->size();
            // A style sheet can give the selected tab its own padding, which changes the room for
            // its text.
            if (i == bar->currentIndex())
                opt.state |= QStyle::State_Selected;
            QRect area = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
            QSize size = fm.size(Qt::TextShowMnemonic, opt.text);
            const bool vertical = opt.shape == QTabBar::RoundedWest || opt.shape == QTabBar::RoundedEast
                                  || opt.shape == QTabBar::TriangularWest || opt.shape == QTabBar::TriangularEast;
            // Tabs on the west and east sides draw their text turned, so a text of 60x14 needs an
            // area of 14x60.
            if (vertical)
                size.transpose();
            // A tab outside the bar gets this one fault and is not measured, so the same tab is
            // not reported twice.
            if (!bar->rect().contains(opt.rect)) {
                fault(bar, opt.text, QStringLiteral("tab %1 lies beyond the tab bar").arg(i));
                continue;
            }
            check(bar, opt.text, size, area, Qt::AlignCenter);
        }
    }

    // The text, or the placeholder of an empty line edit; hidden echo
    // modes show no text of their own.
    void lineEdit(const QLineEdit* edit)
    {
        const bool empty = edit->text().isEmpty();
        if (!empty && edit->echoMode() != QLineEdit::Normal)
            return;
        const QString text = empty ? edit->placeholderText() : edit->text();
        if (text.isEmpty())
            return;
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.rect = edit->rect();
        // A frameless edit must pass zero here, or the style would take off a frame that is not
        // drawn.
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        // The line edit keeps 2 px beside and 1 px above and below its text.
        QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        // The widget's own text margins come off first, then the fixed ones: contents of 100x22
        // without text margins leave 96x20.
        area = area.marginsRemoved(edit->textMargins()).adjusted(2, 1, -2, -1);
        const QFontMetrics fm(edit->font());
        // The alignment is resolved to a plain left, right or centre first, because an edit may
        // carry no horizontal flag or one that depends on direction.
        check(edit, text, QSize(fm.horizontalAdvance(text), fm.height()), area,
              QStyle::visualAlignment(Qt::LeftToRight, edit->alignment()));
    }
};

bool shownIn(const QWidget* w, const QWidget* root)
{
    // Under a root that is not on screen isVisible() is false for every child. isVisibleTo() then
    // tells whether the child would show together with the root.
    return root->isVisible() ? w->isVisible() : w->isVisibleTo(root);
}

} // namespace

QStringList textFitFaults(QWidget* root, const QStringList& knownCuts)
{
    // Only a hidden window is shown here; a child widget used as root is measured as it stands. A
    // window that never appears returns a fault, so the test cannot pass on something it did not
    // measure.
    if (root->isWindow() && !root->isVisible()) {
        root->show();
        if (!QTest::qWaitForWindowExposed(root, 3000))
            return {QStringLiteral("%1 was not shown").arg(widgetPath(root, root))};
    }
    // Layouts settle before anything is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    FitCheck fit{{}, root};
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren() leaves out the root itself, which may be a label or button of its own.
    widgets.prepend(root);
    // A name in knownCuts skips that widget alone; its children are still checked under their own
    // names.
    for (QWidget* w : widgets) {
        if (!shownIn(w, root))
            continue;
        // Each window is checked where it is shown; a pop-up or dialog owned
        // by the view is not part of its page.
        if ((w != root && w->isWindow()) || knownCuts.contains(w->objectName()))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            fit.label(l);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            fit.button(b);
        else if (auto* bar = qobject_cast<QTabBar*>(w))
            fit.tabs(bar);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            fit.lineEdit(edit);
    }
    return fit.faults;
}

QStringList itemTextFitFaults(QAbstractItemView* view, int onlyColumn)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList faults;
    const QAbstractItemModel* model = view->model();
    if (!model)
        return faults;
    // The item delegates keep this much beside the text on each side.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect viewport = view->viewport()->rect();
    // Only the cells directly under the view's root index are visited, not the child rows of a
    // tree.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            if (onlyColumn >= 0 && column != onlyColumn)
                continue;
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect cell = view->visualRect(index);
            // Cells that are hidden or only partly inside the viewport are skipped, so a
            // half-scrolled row is no fault.
            if (text.isEmpty() || cell.isEmpty() || !viewport.contains(cell))
                continue;
            const QVariant fontData = index.data(Qt::FontRole);
            const QFontMetrics fm(fontData.isValid() ? fontData.value<QFont>() : view->font());
            // The margin counts on both sides: with a focus margin of 2 it is 3, and a text 50
            // wide needs a cell of 56.
            const QSize size = fm.size(0, text) + QSize(2 * margin, 0);
            if (text.contains(QChar(0x2026)) || size.width() > cell.width() || size.height() > cell.height())
                faults << QStringLiteral("%1 cell (%2, %3) \"%4\": needs %5, has %6")
                              .arg(widgetPath(view, view))
                              .arg(row)
                              .arg(column)
                              .arg(text, sizeText(size), sizeText(cell.size()));
        }
    }
    return faults;
}

void expectTextFits(QWidget* root, const QString& where, const QStringList& knownCuts)
{
    expectTextFits(textFitFaults(root, knownCuts), where);
}

void expectTextFits(const QStringList& faults, const QString& where)
{
    // ADD_FAILURE does not end the test, so all faults of one view come out in a single message
    // and later views are still checked.
    if (!faults.isEmpty())
        ADD_FAILURE() << where.toStdString() << ": text that does not fit:\n"
                      << faults.join(QLatin1Char('\n')).toStdString();
}

void forEachThemeAndLanguage(const std::function<void(int theme, int language)>& check)
{
    for (int theme : reviewThemes()) {
        // The theme is the outer loop, so its style sheet is applied once for all three languages.
        // With two themes, `check` runs six times.
        UiThemeScope themeScope(theme);
        for (int language : fitLanguages()) {
            LanguageScope languageScope(language);
            // Adds the theme and language to any failure raised inside `check`, which otherwise
            // would not say which of the passes it came from.
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(ThemeFixture::themeName(theme), LanguageScope::languageName(language))
                             .toStdString());
            check(theme, language);
        }
    }
}

BoxAnswerer::BoxAnswerer()
{
    m_timer.setInterval(5);
    // Unlike ModalDriver's, this timer is not stopped by an answer, so one object serves any
    // number of boxes in turn until it is destroyed.
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start();
}

void BoxAnswerer::poll()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* w : widgets) {
        auto* box = qobject_cast<CommonMessageBox*>(w);
        if (!box || !box->isVisible() || box->property("answered").toBool())
            continue;
        // Marked before `during` runs, because that callback may spin the event loop and let the
        // timer enter poll() again, which would answer the same box twice.
        box->setProperty("answered", true);
        auto* label = box->findChild<QLabel*>(QStringLiteral("contentLabel"));
        const QString text = label ? label->text() : QString();
        // A box without the label adds an empty string, so `texts` keeps one entry per answered
        // box, in the order they were handled.
        texts.append(text);
        if (during)
            during(box);
        // Closes the box with a dialog result, so a caller blocked in exec() returns with what
        // `accept` decided from the text.
        box->done(accept(text) ? QDialog::Accepted : QDialog::Rejected);
    }
}

} // namespace testui
