#include "UiData.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QStyle>
#include <QTranslator>
#include <QWidget>

#include "AppContext.h"
#include "LanguageLocale.h"
#include "LogModule.h"
#include "LogThread.h"
#include "ValueFormat.h"

namespace {

constexpr int kThemeCount = 4;

// Colour roles by theme (0 Dark, 1 Dark Blue, 2 Light Blue, 3 White).
// 0 base background, 1 rise flash, 2 fall flash, 3 and 5 secondary fills,
// 4 label text. Role 6 (hover) is derived below.
const char* const kThemeColors[6][kThemeCount] = {
    {"#23263E", "#081735", "#16275E", "#FFFFFF"},
    {"#483042", "#483042", "#483042", "#FFF7F8"},
    {"#244C4E", "#244C4E", "#244C4E", "#F3FFFC"},
    {"#171826", "#1C2B49", "#343859", "#E1E1E1"},
    {"#8789B1", "#5B667B", "#A3B5F1", "#546484"},
    {"#32354A", "#1C274A", "#303D72", "#FFFFFF"},
};

const char* const kGroupColors[] = {"#FFA800", "#FF9CC4", "#FFD2E4", "#FF9B9C", "#D18BFF",
                                    "#FCF895", "#277BFF", "#67C1FF", "#5DD8E8"};

const char* const kRed = "#E24C65";
const char* const kGreen = "#18B894";

// Polishes, when it is next shown, a widget a theme switch passed over
// while it was hidden (see UiData::applyTheme).
class PolishOnShow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Nothing to redo for a style it has not taken yet: it gets one
        // style change when shown.
        if (event->type() == QEvent::StyleChange)
            return !static_cast<QWidget*>(watched)->testAttribute(Qt::WA_WState_Polished);
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            auto* widget = static_cast<QWidget*>(watched);
            if (!widget->testAttribute(Qt::WA_WState_Polished)) {
                widget->setAttribute(Qt::WA_WState_Polished);
                widget->style()->polish(widget);
                QEvent change(QEvent::StyleChange);
                QCoreApplication::sendEvent(widget, &change);
                widget->update();
            }
        }
        return false;
    }
};

// Applies the application's sheet. Replacing a sheet in place re-polishes
// each widget once for every ancestor it has (about a dozen times over in
// a full workspace); removing the sheet and setting the new one re-polishes
// each widget once. The widgets hidden now (other tabs, pop-ups never
// opened) are taken out of the style as Qt would take them and polished
// under the new sheet when next shown: in a full workspace they are nine
// widgets in ten.
void applySheet(QApplication* app, const QString& sheet)
{
    if (app->styleSheet() == sheet)
        return; // every widget has it already
    if (!app->styleSheet().isEmpty()) {
        static QPointer<PolishOnShow> polishOnShow;
        if (!polishOnShow)
            polishOnShow = new PolishOnShow(app);
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets) {
            if (widget->isVisible() || widget->windowType() == Qt::Desktop
                || !widget->testAttribute(Qt::WA_WState_Polished))
                continue;
            widget->style()->unpolish(widget);
            widget->setAttribute(Qt::WA_WState_Polished, false);
            widget->installEventFilter(polishOnShow);
        }
        // Qt drops its style sheet caches when no sheet is left anywhere,
        // and a widget styled before keeps no link to the new ones (its
        // entry outlives it): a widget with a sheet of its own keeps them
        // over the moment without one.
        QWidget keeper;
        keeper.setStyleSheet(QStringLiteral("*{}"));
        app->setStyleSheet(QString());
        app->setStyleSheet(sheet);
        return;
    }
    app->setStyleSheet(sheet);
}

QColor neutralColor(int theme)
{
    return QColor(theme == BaseConfig::Themes_White ? "#121C32" : "#FFFFFF");
}

bool greenUp()
{
    return BaseConfig::instance()->getViewParam(11) != 0;
}

} // namespace

UiData* UiData::instance()
{
    static UiData* data = new UiData;
    return data;
}

UiData::UiData() = default;

int UiData::getThemesType() const
{
    return m_theme;
}

void UiData::setThemes(int theme)
{
    // Before the first theme is applied the current value is only the
    // default: the first call always applies, so the start-up theme gets its
    // style sheet even when it is the default one.
    if (m_themeApplied && theme == m_theme)
        return;
    applyTheme(theme);
}

void UiData::applyTheme(int theme)
{
    m_theme = theme;
    m_themeApplied = true;
    const QString sheet = BaseConfig::instance()->getThemeStyleSheet(theme);
    // The blue themes have no sheet of their own: the previous sheet stays
    // and only the colours of the views change, so the signal goes out for
    // every change.
    if (!sheet.isEmpty()) {
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            applySheet(app, sheet);
    }
    LOG_INFO(LogModule::UI, QStringLiteral("[UiData] Theme %1 applied, style sheet %2")
                                .arg(theme)
                                .arg(sheet.isEmpty() ? QStringLiteral("kept") : QStringLiteral("replaced")));
    emit themeChangedSignal(static_cast<BaseConfig::ThemesType>(theme));
}

QString UiData::translationFile(int languageType)
{
    // The translations are embedded in the program (resource prefix "/i18n").
    switch (languageType) {
    case 0:
        return QStringLiteral(":/i18n/terminal_zh_CN.qm");
    case 1:
        return QStringLiteral(":/i18n/terminal_zh_TW.qm");
    case 2:
        // The source texts are English; an English file is used when one
        // is ever shipped.
        return QStringLiteral(":/i18n/terminal_en.qm");
    default:
        return QString();
    }
}

QString UiData::qtTranslationFile(int languageType)
{
    const char* const names[] = {"qt_zh_CN.qm", "qt_zh_TW.qm"};
    if (languageType < 0 || languageType > 1)
        return QString();
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QLatin1String(names[languageType]));
}

void UiData::setLanguage(int languageType)
{
    if (languageType == m_languageType)
        return;
    applyLanguage(languageType);
}

void UiData::applyLanguage(int languageType)
{
    m_languageType = languageType;
    if (!m_translator)
        m_translator = new QTranslator(this);
    if (m_translatorInstalled) {
        QCoreApplication::removeTranslator(m_translator);
        m_translatorInstalled = false;
    }
    // Qt's own texts in the same language as the program's, not the
    // system's: a Chinese program's save dialog is Chinese too.
    if (!m_qtTranslator)
        m_qtTranslator = new QTranslator(this);
    if (m_qtTranslatorInstalled) {
        QCoreApplication::removeTranslator(m_qtTranslator);
        m_qtTranslatorInstalled = false;
    }
    const QString qtFile = qtTranslationFile(languageType);
    if (!qtFile.isEmpty()) {
        if (m_qtTranslator->load(qtFile)) {
            QCoreApplication::installTranslator(m_qtTranslator);
            m_qtTranslatorInstalled = true;
        } else {
            LOG_WARN(LogModule::UI, QStringLiteral("[UiData] Qt translation %1 not found").arg(qtFile));
        }
    }
    applyLocale(languageType);
    const QString file = translationFile(languageType);
    if (!file.isEmpty() && m_translator->load(file)) {
        // Installing sends QEvent::LanguageChange to every widget.
        QCoreApplication::installTranslator(m_translator);
        m_translatorInstalled = true;
    }
    LOG_INFO(LogModule::UI, QStringLiteral("[UiData] Language %1, translation %2")
                                .arg(languageType)
                                .arg(m_translatorInstalled ? file : QStringLiteral("none")));
    // Installed first, then the texts kept outside widgets are rebuilt.
    emit languageChangedSignal(languageType);
}

void UiData::applyLocale(int languageType)
{
    if (!m_localeBeforeSaved) {
        m_localeBefore = QLocale();
        m_localeBeforeSaved = true;
    }
    if (languageType < 0) {
        QLocale::setDefault(m_localeBefore);
        return;
    }
    // Dates, month and day names and Qt's own dialogs (the save dialog's
    // columns) follow the language. Numbers keep the digits they always
    // had: no group separators written or read, so "24166.5" stays
    // "24166.5" wherever a widget formats or takes a number.
    QLocale locale = getLanguageLocale(languageType);
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    QLocale::setDefault(locale);
}

void UiData::setFontType(int fontType)
{
    if (fontType == m_fontType)
        return;
    applyFontType(fontType);
}

bool UiData::applyFontType(int fontType)
{
    m_fontType = fontType;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QFont font = QApplication::font();
        font.setPixelSize(getFontSize(fontType));
        QApplication::setFont(font);
    }
    LOG_INFO(LogModule::UI, QStringLiteral("[UiData] Font type %1, pixel size %2").arg(fontType).arg(getFontSize(fontType)));
    // Open views do not follow a new application font everywhere: the
    // program starts anew, as after an account switch.
    if (g_appContext && g_appContext->m_mainWindow) {
        LOG_INFO(LogModule::UI, QStringLiteral("[UiData] Font changed, restarting"));
        g_appContext->m_mainWindow->close();
        QCoreApplication::exit(kRestartExitCode);
        return true;
    }
    return false;
}

void UiData::applyUserAppearance(int skin, int languageType, int fontType)
{
    if (!m_themeApplied || skin != m_theme)
        applyTheme(skin);
    if (languageType != m_languageType)
        applyLanguage(languageType);
    if (fontType != m_fontType)
        applyFontType(fontType);
}

int UiData::getFontSize(int index)
{
    switch (index) {
    case 0:
        return 10;
    case 1:
        return 12;
    case 2:
        return 14;
    case 3:
        return 16;
    default:
        return 12;
    }
}

QColor UiData::getThemeColor(int role) const
{
    // One read: the theme may change on the GUI thread meanwhile.
    const int theme = m_theme.load();
    if (theme < 0 || theme >= kThemeCount || role < 0 || role > 6)
        return QColor();
    if (role == 6) {
        QColor hover(theme == BaseConfig::Themes_White ? "#E1E7EE" : kThemeColors[5][theme]);
        hover.setAlpha(theme == BaseConfig::Themes_White ? 80 : 90);
        return hover;
    }
    return QColor(kThemeColors[role][theme]);
}

QColor UiData::getUpDownColor(int code) const
{
    const bool green = greenUp();
    if (code == 1)
        return QColor(green ? kRed : kGreen);
    if (code == 2)
        return QColor(green ? kGreen : kRed);
    return neutralColor(m_theme);
}

QColor UiData::getUpDownColor2(double a, double b) const
{
    const bool green = greenUp();
    if (a - b > 1e-9)
        return QColor(green ? kGreen : kRed);
    if (b - a > 1e-9)
        return QColor(green ? kRed : kGreen);
    return neutralColor(m_theme);
}

QString UiData::getGroupColor(int id) const
{
    if (id >= 1 && id <= 9)
        return QLatin1String(kGroupColors[id - 1]);
    const QColor base = getThemeColor(0);
    if (!base.isValid())
        return QString();
    if (id == 11)
        return colorToHexArgb(base);
    return (base.alpha() == 255 ? base.name(QColor::HexRgb) : base.name(QColor::HexArgb)).toUpper();
}
