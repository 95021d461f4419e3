#pragma once
// The process-wide configuration: the program's and the user's directories,
// "version.cfg", the enciphered server configuration, the log configuration,
// the per-user settings files and the ports of the local chart servers.
// One mutex guards every member; every getter returns a copy.
//
// It also reads the user's settings ("UserInfo.cfg"), the client-configuration
// documents of the user's directory, the hot-key tables, the other read-only
// tables of "conf" and the theme style sheets of "themes"
// (BaseConfigDocuments.cpp).

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

#include "UserSettings.h"

// One row of the hot-key table.
struct HotkeyEntry
{
    QStringList names;    // the function in simplified Chinese, traditional Chinese, English (language 0/1/2)
    QString key;          // the combination as text ("Ctrl+1", "F5", "PgDn"); "None" or empty when unset
    QString note;         // the English description: stored overrides are matched on it
    int hotkeyType = 0;   // the function's id: the line index in the default table file

    bool operator==(const HotkeyEntry& o) const
    {
        return names == o.names && key == o.key && note == o.note && hotkeyType == o.hotkeyType;
    }
    bool operator!=(const HotkeyEntry& o) const { return !(*this == o); }
};
using HotkeyTable = QVector<HotkeyEntry>;
// Key code with its modifier bits (keyTextToKeyCode of the key text) -> hot-key id.
using HotkeyCodeMap = QMap<int, int>;

// One HKFE index of the quote-status line: its code and its names by
// language (0 simplified Chinese, 1 traditional Chinese, 2 English).
struct IndexProfileItem
{
    QString symbol;
    QStringList names;
};

// "specialOrderFlag.cfg": the flag and the level that special orders carry.
struct SpecialOrderFlag
{
    QString flag;
    QString level;
};

class BaseConfig : public QObject
{
    Q_OBJECT

public:
    // Theme numbers (user setting 10, "Skin/ThemsType").
    enum ThemesType : int {
        Themes_Dark = 0,       // "dark_thm.qss"
        Themes_DarkBlue = 1,   // no style sheet of its own
        Themes_LightBlue = 2,  // no style sheet of its own
        Themes_White = 3,      // "light_thm.qss", the only light theme
    };
    Q_ENUM(ThemesType)

    // Rise/fall colours (user setting 11).
    enum QuoteUpDownColor : int {
        RedUpGreenDown = 0,
        GreenUpRedDown = 1,    // any non-zero value
    };
    Q_ENUM(QuoteUpDownColor)

    // When a bid/ask price fills the order entry.
    enum DefaultFill : int {
        Fill_DoubleClick = 0,
        Fill_SingleClick = 1,
    };
    Q_ENUM(DefaultFill)

    // Hot-key functions: the line index in the default hot-key table.
    enum HotKeyFunType : int {
        HotKey_PositionTab = 0,
        HotKey_OrderTab = 1,
        HotKey_FillTab = 2,
        HotKey_MultiCurrencyTab = 3,
        HotKey_PositionRow = 4,        // also acts on the current position row
        HotKey_HistoryOrderTab = 5,
        HotKey_HistoryFillTab = 6,
        HotKey_HitBuy = 7,
        HotKey_HitSell = 8,
        HotKey_JoinBuy = 9,
        HotKey_JoinSell = 10,
        HotKey_Reverse = 11,
        HotKey_CloseAll = 12,
        HotKey_CancelAll = 13,
        HotKey_AllOrdersAction = 14,
        HotKey_ActivateAll = 15,
        HotKey_DeactivateAll = 16,
        HotKey_Function17 = 17,
        HotKey_Function18 = 18,
        HotKey_TickerOlder = 19,
        HotKey_TickerNewer = 20,
        HotKey_ChartResolution1 = 21,  // 21 to 27: the chart resolutions
        HotKey_ChartResolution2 = 22,
        HotKey_ChartResolution3 = 23,
        HotKey_ChartResolution4 = 24,
        HotKey_ChartResolution5 = 25,
        HotKey_ChartResolution6 = 26,
        HotKey_ChartResolution7 = 27,
    };
    Q_ENUM(HotKeyFunType)

    // (level 0-5, module name) of every log module.
    using LogModules = QList<QPair<int, QString>>;

    // Created on first use (on the GUI thread during start-up), never destroyed.
    static BaseConfig* instance();

    BaseConfig();

    // ---- program directory ("conf" below it is read-only) ----

    // Stores the program directory, reads "conf/version.cfg", reads and
    // deciphers the server configuration and reads the read-only tables
    // (error-code texts, HKFE indexes, default client configuration, special
    // order flag) -- once, here. Called once at start with
    // QCoreApplication::applicationDirPath().
    void setApplicationDir(const QString& dir);

    // [vesion_info] vesion of "version.cfg"; empty when missing.
    QString getVersion() const;
    // [Application_suffix] suffix of "version.cfg" (the edition); empty when
    // missing. It becomes the application name.
    QString getApplicationSuffix() const;

    // One entry per known log module, read from "conf/<module>_log.cfg",
    // key "logLevel": default 3, above 5 becomes 5, below 0 becomes 0.
    LogModules getLogModules() const;

    // ---- per-user data directory ----

    // Sets the per-user data directory (no trailing separator kept) and every
    // path below it; creates it and the SQLite directory when missing.
    void setSystemAppDataDir(const QString& dir);
    QString getSystemAppDataDir() const;
    QString getSqlitePath() const;          // <data>/sqlite_v6
    QString getTempPath() const;            // <data>/temp
    QString getLogPath() const;             // <data>/logs
    QString getLockFilePath() const;        // <data>/application.lock
    QString getUpgradePackagePath() const;  // <data>/UpgradePackage
    QString getTempSystemSetPath() const;   // <data>/TempSystemSet.cfg
    // Removes every key of "TempSystemSet.cfg".
    void clearTempSystemSet();

    // ---- current user ----

    // Stores the client id and, when <data>/Users exists, the user's
    // directory; true when that directory exists (a saved user).
    bool setCurrentUser(const QString& clientId);
    // Stores the client id, creates <data>/Users/<clientId> when missing and
    // points the per-user settings at it.
    void setUserId(const QString& clientId);
    QString getUserId() const;

    // ---- per-user "Config" directory ----

    // [SwicthAccount] Flage of "Config/swicthAccontFlage.cfg"; 0 when absent.
    int getSwitchAccountFlag() const;
    void setSwitchAccountFlag(int flag);
    // [UpgradeSet] uncheckVersion of "Config/UpgradeSet.cfg".
    bool setUncheckVersion(const QString& version);
    QString getUncheckVersion() const;

    // ---- the current user's "UserInfo.cfg" (nothing is written without one) ----

    void setAutoLoginEnable(bool enable);   // General/AutoLoginEnable as 0/1
    void setAutoLoginEnable(int enable);
    void setHaveReadEnable(int value);      // General/haveReadEnable
    void setLanguageType(int type);         // Language/LanguageType
    void setFontType(int type);             // Font/FontType
    void setSreemLockMinute(int minutes);   // General/SreemLockMinute
    void setLoginTips(int show);            // General/LoginTips (1 show the logged-in-elsewhere tip)

    // 1 when the system locale is Chinese but not "zh_CN", else 0
    // (0 simplified Chinese, 1 traditional Chinese, 2 English).
    static int getSystemLanguageType();
    static int languageTypeOfLocale(const QLocale& locale);

    // ---- enciphered server configuration (read once at start) ----

    // True when the server configuration was read and deciphered.
    bool isConfigValid() const;
    QString getLoadBalanceIp() const;
    int getLoadBalancePort() const;
    QString getCustomerCenterIp() const;
    int getCustomerCenterPort() const;
    int getCustomerCenterHttpPort() const;
    QString getKlineFileIp() const;
    int getKlineFilePort() const;
    QString getHisTickIp() const;
    int getHisTickPort() const;
    QString getAnnouncementUrl() const;
    QString getAnnouncementVersion() const;
    QString getBuyServiceUrl() const;
    QString getPrivacyPolicyUrl() const;
    QString getPrivacyPolicyUrlTc() const;
    QString getServiceAgreementUrl() const;
    QString getServiceAgreementUrlTc() const;
    // "pro_url*" with right 22, else "lite_url*"; the "_tc" key unless the
    // language (view parameter 3) is 0.
    QString getProgramDocumentUrl() const;
    QString getSftpHost() const;
    QString getSftpUserName() const;
    QString getSftpPassword() const;  // never logged
    QString getSftpUploadPath() const;
    int getSftpUploadPort() const;
    QString getUpgradeUrl() const;
    // "SHA256:<base64>" of the SFTP server's host key, as ssh-keygen -l
    // prints it; the upload refuses a server whose key differs.
    QString getSftpHostKeySha256() const;
    // "conf/upgrade_pub.pem": the Ed25519 key that signs upgrade packages.
    QString getUpgradePublicKeyPath() const;

    // The user's view parameters live in a higher library (the login-data
    // manager); it registers itself here at start. Until then the initial
    // values of the settings apply (language 0).
    void setViewParamProvider(std::function<int(int id)> provider);
    // One view parameter through that provider (initial value without one).
    int getViewParam(int id) const;

    // ---- user settings and client-configuration documents ----

    // The settings in <data>/Users/<clientId>/UserInfo.cfg. A missing key
    // keeps the record's initial value, except Font/FontType (1) and
    // Language/LanguageType (getSystemLanguageType).
    UserSettings readUserSettings(const QString& clientId) const;

    // The "Settings" section of the client-configuration document: only
    // values that differ from their initial value, only groups that hold one;
    // "Trade"/"TradeLimit" always, with its six keys.
    static QJsonObject getDefaultClientConfig(const UserSettings& settings);
    // Reads a "Settings" section into the record: the current keys when the
    // document's version is not empty, the older numeric keys otherwise. Only
    // keys that are present change the record.
    static void parseClientConfigSettings(const QJsonObject& settings, UserSettings& record,
                                          const QString& documentVersion);

    // {"value", "note"} of every hot key whose combination differs from the
    // default table.
    QJsonArray getHotkeyJsonArray(const HotkeyTable& table) const;
    // The default table with the array's overrides, and the key map of every
    // set combination. Always true.
    bool parseHotkeyJsonArray(const QJsonArray& array, HotkeyTable& table, HotkeyCodeMap& keyMap) const;

    // True when the user's directory holds "ClientConfig.data" or
    // "customizeSymbolgroup.data".
    bool localClientConfigExists() const;
    // The user's "ClientConfig.data"; without one, a document assembled from
    // the older per-view files of the user's directory.
    QJsonObject readLocalClientConfig() const;
    // Writes the user's "ClientConfig.data" (indented); false when it could not.
    bool writeLocalClientConfig(const QJsonObject& document);
    // The user's "DefaultLayout.data", else the one in "conf"; empty when
    // neither can be read.
    QJsonObject readDefaultLayout() const;
    bool writeDefaultLayout(const QJsonObject& layout);
    // The default watch groups ("conf/defaultOptionalSymbol.data"), in the
    // "WatchLis" form; empty when unreadable.
    QJsonArray readDefaultWatchList() const;
    // The user's older watch-group file "customizeSymbolgroup.data", in the
    // "WatchLis" form; empty when missing or unreadable.
    QJsonArray readCustomizeAndGroupSymbol() const;

    // ---- hot keys ----

    // Empties the table and fills it from "conf/HotKeySetConfig_default.csv".
    void getDefaultHotkeyMsgConf(HotkeyTable& table) const;
    // The default table with the combinations of the user's older
    // "HotKeySetConfig.csv" (same layout, matched on the note).
    HotkeyTable readHotkeyConfPath() const;
    // True for the hot keys reserved to right 22 (4 and 7-12) when the user
    // lacks it.
    static bool isHotkeyForbidden(uint hotkeyId);

    // ---- read-only tables of "conf" ----

    // For a non-zero code of "errorcodeTranslate.csv": its text in the user's
    // language into text, true. Otherwise text stays and false.
    bool getErrorCodeTranslate(int code, QString& text) const;
    // The rows of "indexSymbol_HKFE.csv", in file order.
    QList<IndexProfileItem> getHKFEIndexSymbols() const;
    // The int under key in the object of the user's display size (setting 5)
    // of "size.data"; 0 when missing.
    int getSizeConfigValue(const QString& key) const;
    // The object under name in "defaultClientConfig.data"; empty when missing.
    QJsonObject getTableViewConfig(const QString& name) const;
    // "symbol" of "defaultClientConfig.data"; empty when missing.
    QString getDefaultSymbol() const;
    // A copy of the record of "specialOrderFlag.cfg".
    SpecialOrderFlag getSpecialOrderFlag() const;
    // The top-level object of "commonCustomView.data"; empty when unreadable.
    QJsonObject readCommonCustomView() const;

    // The style sheet of a theme from "themes" beside the program: 0
    // "dark_thm.qss", 3 "light_thm.qss"; empty for the other themes and when
    // the file cannot be read.
    QString getThemeStyleSheet(int theme) const;

    // ---- local chart server ports (written on the chart thread) ----

    bool setHttpPort(int port);
    bool setWebSocketPort(int port);
    int getHttpPort() const;
    int getWebSocketPort() const;

    // What a chart page needs to reach the newest chart server, published as
    // one value so a reader never pairs ports or a token of two servers. The
    // token lives in memory only.
    struct ChartServerAccess
    {
        quint64 generation = 0;
        int httpPort = 0;
        int webSocketPort = 0;
        QString token;
    };
    // Stores access unless a newer generation is published already; true
    // when stored. Also updates the two ports above.
    bool publishChartServer(const ChartServerAccess& access);
    // A stopping server withdraws its own publication (ports 0, no token);
    // nothing happens when a newer one is published.
    void withdrawChartServer(quint64 generation);
    ChartServerAccess getChartServer() const;

    // File names below "conf".
    static constexpr const char* kServerConfigFile = "serverConfig.enc";
    static constexpr const char* kServerConfigKeyFile = "serverConfig_key.pem";
    // Environment variable that points at another private key (absolute, or
    // relative to "conf"): deployments keep the key outside the program.
    static constexpr const char* kServerConfigKeyEnv = "TERMINAL_SERVER_CONFIG_KEY";

private:
    static bool isSafeClientId(const QString& id);
    QString confPath(const QString& name) const;      // caller holds m_mutex
    QString userFilePath(const QString& name) const;  // empty without a user; caller holds m_mutex
    QString dataPath(const QString& relative) const;  // empty without a data dir; caller holds m_mutex
    QString serverValue(const QString& key) const;   // takes m_mutex
    int serverInt(const QString& key) const;
    void loadServerConfig();                          // caller holds m_mutex
    void writeUserInfo(const char* key, int value);
    int viewParam(int id) const;
    void loadReadOnlyTables();                        // caller holds m_mutex
    QJsonObject assembleLocalClientConfig() const;    // takes m_mutex per step

    mutable QMutex m_mutex;

    QString m_appDir;
    QString m_confDir;
    QString m_version;
    QString m_applicationSuffix;

    QString m_appDataDir;

    QString m_userId;
    QString m_userDir;

    bool m_configValid = false;
    QHash<QString, QString> m_serverConfig;  // "group/key" -> value

    std::function<int(int)> m_viewParamProvider;

    // Read-only tables, read by setApplicationDir.
    QHash<int, QStringList> m_errorCodeTexts;  // code -> simplified, traditional, English
    QList<IndexProfileItem> m_hkfeIndexSymbols;
    QJsonObject m_defaultClientConfig;
    SpecialOrderFlag m_specialOrderFlag;
    mutable bool m_sizeConfigRead = false;     // "size.data" is read on first use
    mutable QJsonObject m_sizeConfig;

    std::atomic<int> m_httpPort{0};
    std::atomic<int> m_webSocketPort{0};
    mutable QMutex m_chartServerMutex;
    ChartServerAccess m_chartServer;
};
