#pragma once
// The UI state of the process: theme and its style sheet, colours, the
// display language and its translator, the font size, and the signals that
// carry appearance changes and hot keys to the views. Lives on the GUI thread.

#include <QColor>
#include <QLocale>
#include <atomic>
#include <QObject>
#include <QString>

#include "BaseConfig.h"

class QModelIndex;
class QTranslator;

class UiData : public QObject
{
    Q_OBJECT

public:
    // Created on first use on the GUI thread, never destroyed.
    static UiData* instance();

    // The current theme (BaseConfig::ThemesType); 0 until one was applied.
    int getThemesType() const;
    // Stores the theme, applies its style sheet to the application (a theme
    // without a sheet keeps the previous one) and emits themeChangedSignal.
    // The same theme again does nothing once a theme was applied.
    void setThemes(int theme);

    // Loads and installs the translation of the language (0 simplified
    // Chinese, 1 traditional Chinese, 2 English: the source texts), makes
    // the language's locale the default one (numbers without group
    // separators), then emits languageChangedSignal. The same language again does nothing.
    // 0 simplified, 1 traditional Chinese, 2 English; -1 installs no
    // translation (the source texts, as before any language was set).
    void setLanguage(int languageType);
    int languageType() const { return m_languageType; }

    // Sets the application font's pixel size of the font type; while the
    // main window exists the program restarts (the window closes and the
    // event loop ends with exit code 6). The same type again does nothing.
    void setFontType(int fontType);

    // The user's appearance at login: theme, language and font type at once.
    // A font change while the main window exists restarts as setFontType.
    void applyUserAppearance(int skin, int languageType, int fontType);

    // Pixel size of a font type: 0 -> 10, 1 -> 12, 2 -> 14, 3 -> 16, other 12.
    static int getFontSize(int index);

    // Colour of a role (0-6) in the current theme; invalid for other roles.
    QColor getThemeColor(int role) const;
    // Code 1 falling, 2 rising (user setting 11 decides red or green); any
    // other code the neutral text colour of the theme.
    QColor getUpDownColor(int code) const;
    // The rise or fall colour of a compared with b, neutral when equal.
    QColor getUpDownColor2(double a, double b) const;
    // Colour text of a link group: 1-9 their own colours; 11 the theme's
    // base as "#ffrrggbb"; any other id the base as "#RRGGBB".
    QString getGroupColor(int id) const;

    // The file of a language's translation (empty for English): embedded as
    // ":/i18n/terminal_zh_CN.qm" and ":/i18n/terminal_zh_TW.qm".
    static QString translationFile(int languageType);
    // Qt's own catalogue of the language (standard buttons, the file
    // dialogs) in Qt's translations folder; empty for English.
    static QString qtTranslationFile(int languageType);
    // True while Qt's catalogue of the current language is installed.
    bool qtTranslationInstalled() const { return m_qtTranslatorInstalled; }

    // Exit code that makes the program start anew (font change, account switch).
    static constexpr int kRestartExitCode = 6;

signals:
    void themeChangedSignal(BaseConfig::ThemesType theme);
    void quoteColorChangeSignal(BaseConfig::QuoteUpDownColor color);
    void defaultFillChangeSignal(BaseConfig::DefaultFill fill);
    // Emitted by the main window's key filter; 4 and 7-12 never for a user
    // without right 22.
    void hotkeyTriggerSignal(BaseConfig::HotKeyFunType hotkey);
    // A relay between the watch-group name editor and the group lists.
    void GroupItemTextChangeSignal(const QModelIndex& index, const QString text);
    void switchWidgetSignal(int type);
    // After a new translator was installed: the order texts kept outside
    // widgets are rebuilt by the UI bridge, which connects here at start.
    void languageChangedSignal(int languageType);

private:
    UiData();

    void applyTheme(int theme);
    void applyLanguage(int languageType);
    // The process's default locale of the language (-1: the one found
    // before the first language was set).
    void applyLocale(int languageType);
    // True when the main window exists and the restart was started.
    bool applyFontType(int fontType);

    // Read by the colour rules on the market data centre's thread.
    std::atomic<int> m_theme{BaseConfig::Themes_Dark};
    bool m_themeApplied = false;
    int m_languageType = -1;  // -1: nothing installed yet (English source texts)
    int m_fontType = -1;      // -1: the application's own font
    QTranslator* m_translator = nullptr;
    bool m_translatorInstalled = false;
    QTranslator* m_qtTranslator = nullptr;
    bool m_qtTranslatorInstalled = false;
    QLocale m_localeBefore;
    bool m_localeBeforeSaved = false;
};
