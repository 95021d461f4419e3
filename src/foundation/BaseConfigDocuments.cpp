// BaseConfig: the user's settings, the client-configuration documents, the
// hot-key tables, the read-only tables of "conf" and the theme style sheets.

#include "BaseConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSettings>
#include <QTextCodec>

#include "DocumentNumbers.h"
#include "LogModule.h"
#include "LogThread.h"
#include "PrivateFile.h"
#include "Rights.h"
#include "SessionInfo.h"
#include "WidgetHelpers.h"

namespace {

// File names are joined to a directory only through confPath, userFilePath or dataPath.
// kDefaultLayoutFile is used with both of the first two: one name serves the user's own layout and
// the default in "conf".
const QString kUserInfoFile = QStringLiteral("UserInfo.cfg");
const QString kClientConfigFile = QStringLiteral("ClientConfig.data");
const QString kCustomizeSymbolGroupFile = QStringLiteral("customizeSymbolgroup.data");
const QString kDefaultLayoutFile = QStringLiteral("DefaultLayout.data");
const QString kDefaultHotkeyFile = QStringLiteral("HotKeySetConfig_default.csv");
const QString kUserHotkeyFile = QStringLiteral("HotKeySetConfig.csv");

// Where each view parameter is kept: its key in "UserInfo.cfg" and its group
// and key in the "Settings" section of the client configuration (null when
// it is not kept there).
struct SettingKey
{
    // The number handed to UserSettings::viewParam. The loops below dereference the pointer it
    // returns without a test, so a new row needs an id that the record knows.
    int id;
    const char* iniKey;
    // Has to be one of kGroups as well: getDefaultClientConfig copies only those groups into the
    // section it returns.
    const char* group;
    const char* key;
};

// One table drives three methods: readUserSettings goes by iniKey, while getDefaultClientConfig
// and parseClientConfigSettings go by group and key. The texts are stored formats, odd spellings
// and the trailing blank included; changing one makes values saved under it unreadable. Id 24 has
// no row because the trade limit is an object and not an int.
constexpr SettingKey kSettingKeys[] = {
    {0, "General/AutoLoginEnable", nullptr, nullptr},
    {1, "General/haveReadEnable", nullptr, nullptr},
    {2, "General/AutoRunEnable", nullptr, nullptr},
    {3, "Language/LanguageType", nullptr, nullptr},
    {4, "General/ShortcutsEnable", "General", "ShortCut"},
    {5, "Font/FontType", nullptr, nullptr},
    {6, "General/ShowClosedPosition", "General", "ShowClosedPos"},
    {7, "General/DoubleClickPosition", "General", "DoubleClickPos "},  // the stored key ends with a blank
    {8, "General/LoginTips", nullptr, nullptr},
    {9, "General/SreemLockMinute", nullptr, nullptr},
    {10, "Thems/ThemsType", "Appearance", "Skin"},
    {11, "QuoteColor/UpOrDownColor", "Appearance", "UpDownColor"},
    {12, "Trade/OrderConfirm", "Trade", "OrderAddConfirm"},
    {13, "Trade/CancelOrderConfirm", "Trade", "OrderCancelConfirm"},
    {14, "Trade/ActiveOrderConfim", "Trade", "OrderActiveConfirm"},
    {15, "Trade/InactiveOrderConfim", "Trade", "OrderInactiveConfirm"},
    {16, "Trade/ActiveAllConfim", "Trade", "ActiveAllConfirm"},
    {17, "Trade/InactiveAllConfim", "Trade", "InactiveAllConfirm"},
    {18, "Trade/CancellAllOrderConfirm", "Trade", "CancelAllConfirm"},
    {19, nullptr, "Trade", "ComboTradeConfirm"},
    {20, "OneClick/SubmitOrderConfirm", "Trade", "OneClickAddConfirm"},
    {21, "OneClick/CancelOrderConfirm", "Trade", "OneClickCancelConfirm"},
    {22, "OneClick/CancelAllOrderConfirm", "Trade", "OneClickCancelAllConfirm"},
    {23, "Trade/TradeInputClear", "Trade", "InputClear"},
    {25, "Trade/TradeDefaultFill", "Trade", "TradeDefaultFill"},
    {26, "Reminders/OrderSubmit", "Remind", "OrderAddRemind"},
    {27, "Reminders/OrderFill", "Remind", "OrderFilledRemind"},
    {28, "Reminders/OrderError", "Remind", "OrderErrorRemind"},
    {29, "Reminders/TradeServer", "Remind", "TradeServerRemind"},
    {30, "Reminders/QuotServer", "Remind", "QuotServerRemind"},
    {31, "Reminders/MessageBus", nullptr, nullptr},
};

// The ids the older document layout keeps, as keys of its "Settings" object.
constexpr int kOldLayoutIds[] = {4, 6, 7, 10, 11, 12, 13, 18, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30};
// In the older layout the key "24" holds the whole trade-limit object, so
// parseClientConfigSettings handles it apart from the int settings.
constexpr int kTradeLimitId = 24;

// Only the groups listed here reach the document. Their order has no effect on it, since a
// QJsonObject keeps its keys sorted.
const char* const kGroups[] = {"General", "Appearance", "Trade", "Remind"};

// The trade-limit keys have no place of their own in "UserInfo.cfg"; they
// use the group the settings window stages them under ("TradeLimit/<field>").
const QString kTradeLimitGroup = QStringLiteral("TradeLimit");

// An int of a document: whole numbers and number texts within int's range
// (documentInt) and booleans are read; other values leave the setting alone.
bool jsonToInt(const QJsonValue& value, int& out)
{
    // Booleans are settled here because documentInt is there for numbers and number texts; true
    // gives 1 and false gives 0.
    if (value.isBool()) {
        out = value.toBool() ? 1 : 0;
        return true;
    }
    return documentInt(value, out);
}

bool jsonToBool(const QJsonValue& value, bool& out)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out = value.toBool();
        return true;
    case QJsonValue::Double:
        out = value.toDouble() != 0;
        return true;
    case QJsonValue::String: {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1")) {
            out = true;
            return true;
        }
        if (text == QLatin1String("false") || text == QLatin1String("0")) {
            out = false;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool jsonToText(const QJsonValue& value, QString& out)
{
    if (value.isString()) {
        out = value.toString();
        return true;
    }
    if (value.isDouble()) {
        // Fifteen significant digits keep an ordinary price or count in plain form: 1000000
        // becomes "1000000", where the default precision of six would give "1e+06", and 0.1 stays
        // "0.1".
        out = QString::number(value.toDouble(), 'g', 15);
        return true;
    }
    return false;
}

// Unlike the int settings, these six are written even at their initial values, the checks as JSON
// booleans and the limits as texts. readTradeLimit is the counterpart and must know the same key
// names.
QJsonObject tradeLimitToJson(const UserSettings& s)
{
    QJsonObject limit;
    limit.insert(QStringLiteral("FutureNeedCheck"), s.FutureNeedCheck);
    limit.insert(QStringLiteral("WarnPrice"), s.WarnPrice);
    limit.insert(QStringLiteral("OptionNeedCheck"), s.OptionNeedCheck);
    limit.insert(QStringLiteral("OptionWarnPrice"), s.OptionWarnPrice);
    limit.insert(QStringLiteral("CountNeedCheck"), s.CountNeedCheck);
    limit.insert(QStringLiteral("WarnCount"), s.WarnCount);
    return limit;
}

// The older documents kept one flag "IsNeedCheck" for the futures price and
// the quantity checks; where it stands it wins over the separate flags.
void readTradeLimit(const QJsonObject& limit, UserSettings& s)
{
    // These two limits are read ahead of the branch because both document forms carry them.
    jsonToText(limit.value(QStringLiteral("WarnCount")), s.WarnCount);
    jsonToText(limit.value(QStringLiteral("WarnPrice")), s.WarnPrice);
    // The mere presence of the key ends the reading here, even when its value is unreadable; the
    // option check and the option price then keep what the record held. With "IsNeedCheck" true
    // and "FutureNeedCheck" false in one object, the futures check ends up true.
    if (limit.contains(QStringLiteral("IsNeedCheck"))) {
        bool check = false;
        if (jsonToBool(limit.value(QStringLiteral("IsNeedCheck")), check)) {
            s.FutureNeedCheck = check;
            s.CountNeedCheck = check;
        }
        return;
    }
    jsonToBool(limit.value(QStringLiteral("FutureNeedCheck")), s.FutureNeedCheck);
    jsonToBool(limit.value(QStringLiteral("OptionNeedCheck")), s.OptionNeedCheck);
    jsonToBool(limit.value(QStringLiteral("CountNeedCheck")), s.CountNeedCheck);
    jsonToText(limit.value(QStringLiteral("OptionWarnPrice")), s.OptionWarnPrice);
}

// Tells nothing about the shape of the content: an array passes as well as an object, so the two
// wrappers below test for the one they need. A missing file fails silently, since many of these
// files are optional; only malformed content is logged.
bool readJsonFile(const QString& path, QJsonDocument& document)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[BaseConfig] %1 is no JSON document: %2").arg(path, error.errorString()));
        return false;
    }
    return true;
}

// The returned object is empty both for a failure and for a file that holds {}. Callers that fall
// back to another source need ok to tell the two apart.
QJsonObject readJsonObject(const QString& path, bool* ok = nullptr)
{
    QJsonDocument document;
    const bool read = readJsonFile(path, document) && document.isObject();
    if (ok)
        *ok = read;
    return read ? document.object() : QJsonObject();
}

// A missing file, malformed text and a document that is an object all come back as the same empty
// array.
QJsonArray readJsonArray(const QString& path)
{
    QJsonDocument document;
    return readJsonFile(path, document) && document.isArray() ? document.array() : QJsonArray();
}

// Written through a temporary file, so a failed write never leaves half a
// document in place of the last good one.
bool writeJsonFile(const QString& path, const QJsonDocument& document)
{
    // userFilePath gives an empty path when there is no current user, so both document writers end
    // up here before login.
    if (path.isEmpty()) {
        LOG_WARN(LogModule::UI, QStringLiteral("[BaseConfig] No current user, document not saved"));
        return false;
    }
    // A missing folder here is a user's folder made anew: the owner's alone,
    // as when it was first made.
    const QString folder = QFileInfo(path).absolutePath();
    // The outcome is not looked at here: if the folder still does not exist, opening the file
    // below fails and is reported there.
    if (!QFileInfo(folder).isDir())
        makeOwnerOnlyDir(folder);
    QSaveFile file(path);
    // The steps run left to right and stop at the first failure. The target is replaced only by
    // commit(); when open or write fails, commit is not reached and the previous document stays as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[BaseConfig] Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

// Hot-key CSV files are UTF-8. A row: simplified name, traditional name,
// English name (also the note), combination. Every line counts for the id,
// so the ids of the default file are its line numbers from 0.
HotkeyTable parseHotkeyCsv(const QByteArray& data)
{
    HotkeyTable table;
    const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char(','));
        // Also drops the empty piece that split leaves after a final line break. Fields beyond the
        // fourth are ignored.
        if (fields.size() < 4)
            continue;
        // The fields are tested before any trimming. A row whose fourth field is entirely empty is
        // dropped, whereas one with "None" there stays in the table as a function without a
        // combination.
        bool complete = true;
        for (int f = 0; f < 4; ++f)
            complete = complete && !fields.at(f).isEmpty();
        if (!complete)
            continue;
        HotkeyEntry entry;
        entry.names = QStringList{fields.at(0), fields.at(1), fields.at(2)};
        // Trimming also takes off the carriage return that a file with Windows line ends leaves on
        // the last field; it would otherwise become part of the combination and spoil every
        // comparison with it.
        entry.key = fields.at(3).trimmed();
        // The note is kept exactly as read, blanks included, and is later compared character by
        // character.
        entry.note = fields.at(2);
        entry.hotkeyType = i;
        table.append(entry);
    }
    return table;
}

// The comparison is case-sensitive: only the exact text "None" counts as unset.
bool isUnsetKey(const QString& key)
{
    return key.isEmpty() || key == QLatin1String("None");
}

} // namespace

// ---- read-only tables ----

void BaseConfig::loadReadOnlyTables()
{
    // "errorcodeTranslate.csv" (UTF-8): code, simplified Chinese, traditional
    // Chinese, English. The English text is the rest of the line, so it may
    // hold commas; lines whose first field is no non-zero number (a heading)
    // are skipped.
    m_errorCodeTexts.clear();
    // confPath and the members filled here need m_mutex, which the caller already holds. QMutex is
    // not recursive by default, so nothing called from this method may lock it again.
    QFile errors(confPath(QStringLiteral("errorcodeTranslate.csv")));
    if (errors.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(errors.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QStringList fields = line.split(QLatin1Char(','));
            bool ok = false;
            // A text that is no number gives ok false, and value(0) never runs out of range. Code
            // 0 is refused on lookup too, so a row for it could not be reached.
            const int code = fields.value(0).trimmed().toInt(&ok);
            if (!ok || code == 0 || fields.size() < 2)
                continue;
            QStringList texts;
            // Builds exactly three texts, with empty ones for columns the row lacks, so the
            // language number can serve as index. For "17,a,b,Price, too high" the pieces from the
            // fourth on are joined again to "Price, too high".
            texts << fields.value(1).trimmed() << fields.value(2).trimmed()
                  << QStringList(fields.mid(3)).join(QLatin1Char(',')).trimmed();
            // When a code stands in several rows, the last one replaces the earlier ones.
            m_errorCodeTexts.insert(code, texts);
        }
    } else {
        LOG_WARN(LogModule::UI, QStringLiteral("[BaseConfig] open errorcodeTranslate.csv error"));
    }

    // "indexSymbol_HKFE.csv" is GBK: index code, then its three names.
    m_hkfeIndexSymbols.clear();
    QFile indexes(confPath(QStringLiteral("indexSymbol_HKFE.csv")));
    if (indexes.open(QIODevice::ReadOnly)) {
        // codecForName returns null when Qt has no such codec; the system's 8-bit encoding then
        // stands in, which gives the right names only where it agrees with GBK.
        QTextCodec* gbk = QTextCodec::codecForName("GBK");
        const QByteArray raw = indexes.readAll();
        const QString text = gbk ? gbk->toUnicode(raw) : QString::fromLocal8Bit(raw);
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QStringList fields = line.split(QLatin1Char(','));
            // Only the number of fields is tested. Empty names and repeated codes stay in the
            // list, in file order.
            if (fields.size() < 4)
                continue;
            IndexProfileItem item;
            item.symbol = fields.at(0).trimmed();
            item.names = QStringList{fields.at(1).trimmed(), fields.at(2).trimmed(), fields.at(3).trimmed()};
            m_hkfeIndexSymbols.append(item);
        }
    } else {
        LOG_WARN(LogModule::UI, QStringLiteral("[BaseConfig] open indexSymbol_HKFE.csv error"));
    }

    // If the file cannot be read the object is empty, and getTableViewConfig and getDefaultSymbol
    // then return empty values without a test of their own.
    m_defaultClientConfig = readJsonObject(confPath(QStringLiteral("defaultClientConfig.data")));

    // QSettings does not fail on a missing file; both values are then invalid and turn into empty
    // texts.
    QSettings special(confPath(QStringLiteral("specialOrderFlag.cfg")), QSettings::IniFormat);
    m_specialOrderFlag.flag = special.value(QStringLiteral("specialflag/flag")).toString();
    m_specialOrderFlag.level = special.value(QStringLiteral("specialflag/level")).toString();

    // Forgets the cached sizes, so that the next getSizeConfigValue reads "size.data" from the
    // directory set now.
    m_sizeConfigRead = false;
    m_sizeConfig = QJsonObject();
}

// text is assigned only on success. A caller can therefore put its own message there first and let
// this method replace it when a translation exists.
bool BaseConfig::getErrorCodeTranslate(int code, QString& text) const
{
    if (code == 0)
        return false;
    // The user's language is view parameter 3 (0 simplified, 1 traditional,
    // 2 English), the one the views are shown in.
    const int language = viewParam(3);
    // Taken only after the language is known. The view-parameter provider is code registered from
    // outside, and if it called a getter of this class while the mutex was held, the thread would
    // block itself.
    QMutexLocker lock(&m_mutex);
    const auto it = m_errorCodeTexts.constFind(code);
    if (it == m_errorCodeTexts.constEnd())
        return false;
    // A language outside 0 to 2 is treated as English. For language 1 and a row with only a
    // simplified text, the traditional text is empty, then the English one, and the simplified one
    // is returned.
    QString translated = it->value(language >= 0 && language <= 2 ? language : 2);
    // A row without the text of this language falls back to English, then
    // to simplified Chinese, rather than blanking the message.
    if (translated.isEmpty())
        translated = it->value(2);
    if (translated.isEmpty())
        translated = it->value(0);
    if (translated.isEmpty())
        return false;
    text = translated;
    return true;
}

QList<IndexProfileItem> BaseConfig::getHKFEIndexSymbols() const
{
    QMutexLocker lock(&m_mutex);
    return m_hkfeIndexSymbols;
}

int BaseConfig::getSizeConfigValue(const QString& key) const
{
    // Asked before the lock, for the same reason as the language in getErrorCodeTranslate.
    const int size = viewParam(5);
    QMutexLocker lock(&m_mutex);
    // Without a "conf" directory the flag stays false, so a call that comes too early does not
    // settle the matter. Once a read was tried the flag is set even if it failed, and the file is
    // not opened again until loadReadOnlyTables resets it.
    if (!m_sizeConfigRead && !m_confDir.isEmpty()) {
        m_sizeConfig = readJsonObject(confPath(QStringLiteral("size.data")));
        m_sizeConfigRead = true;
    }
    int value = 0;
    // Sizes are top-level keys in text form: with setting 5 at 1, the key is looked up in the
    // object under "1". A missing size or key converts to an empty or undefined value, and the
    // result stays 0.
    documentInt(m_sizeConfig.value(QString::number(size)).toObject().value(key), value);
    return value;
}

QJsonObject BaseConfig::getTableViewConfig(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    // A missing name, or a value that is no object, converts to an empty object.
    return m_defaultClientConfig.value(name).toObject();
}

QString BaseConfig::getDefaultSymbol() const
{
    QMutexLocker lock(&m_mutex);
    return m_defaultClientConfig.value(QStringLiteral("symbol")).toString();
}

SpecialOrderFlag BaseConfig::getSpecialOrderFlag() const
{
    // Flag and level are copied under one lock, so they belong to the same reading of the file.
    QMutexLocker lock(&m_mutex);
    return m_specialOrderFlag;
}

QJsonObject BaseConfig::readCommonCustomView() const
{
    QMutexLocker lock(&m_mutex);
    // Read from disk on each call and not cached. The lock is held during the read, so the other
    // getters wait for it.
    return readJsonObject(confPath(QStringLiteral("commonCustomView.data")));
}

QString BaseConfig::getThemeStyleSheet(int theme) const
{
    QString name;
    if (theme == Themes_Dark)
        name = QStringLiteral("dark_thm.qss");
    else if (theme == Themes_White)
        name = QStringLiteral("light_thm.qss");
    else
        return QString();  // the two blue themes have no sheet of their own
    QString path;
    {
        // The lock covers only the composing of the path; the file is read after its release, so
        // that a large sheet does not hold up other threads.
        QMutexLocker lock(&m_mutex);
        // Without this test the path would begin at the root of the file system, as "/themes/...".
        if (m_appDir.isEmpty())
            return QString();
        path = m_appDir + QStringLiteral("/themes/") + name;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[BaseConfig] open %1 error").arg(path));
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// ---- hot keys ----

void BaseConfig::getDefaultHotkeyMsgConf(HotkeyTable& table) const
{
    // Emptied first, so that a failed read leaves the caller an empty table and not the rows it
    // passed in.
    table.clear();
    QString path;
    {
        // This method locks for itself. Callers such as readHotkeyConfPath and
        // parseHotkeyJsonArray must not hold m_mutex when they call it.
        QMutexLocker lock(&m_mutex);
        path = confPath(kDefaultHotkeyFile);
    }
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[BaseConfig] open HotKeySetConfig_default.csv error"));
        return;
    }
    table = parseHotkeyCsv(file.readAll());
}

HotkeyTable BaseConfig::readHotkeyConfPath() const
{
    HotkeyTable table;
    // The default table decides which functions exist, with their names and ids. The user's file
    // can only change combinations, and without that file the defaults are the result.
    getDefaultHotkeyMsgConf(table);
    QString path;
    {
        QMutexLocker lock(&m_mutex);
        path = userFilePath(kUserHotkeyFile);
    }
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return table;
    // The user's file has the default file's layout with the user's
    // combinations; rows are matched on the note, so a reordered or shorter
    // file still lands on the right functions.
    const HotkeyTable user = parseHotkeyCsv(file.readAll());
    // A row whose note is not in the default table is ignored. A row with "None" overwrites the
    // default combination, so a hot key the user cleared stays cleared.
    for (const HotkeyEntry& row : user) {
        for (HotkeyEntry& entry : table) {
            if (entry.note == row.note) {
                entry.key = row.key;
                break;
            }
        }
    }
    return table;
}

bool BaseConfig::isHotkeyForbidden(uint hotkeyId)
{
    // The range relies on the enumerators from HotKey_HitBuy to HotKey_CloseAll being consecutive:
    // 11 is reserved and 13 is not. The right is asked for at each call, so the answer follows the
    // current session.
    const bool reserved = hotkeyId == HotKey_PositionRow || (hotkeyId >= HotKey_HitBuy && hotkeyId <= HotKey_CloseAll);
    return reserved && !CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM);
}

QJsonArray BaseConfig::getHotkeyJsonArray(const HotkeyTable& table) const
{
    HotkeyTable defaults;
    // If the default file cannot be read, defaults is empty, nothing matches below and the array
    // receives every entry of the table.
    getDefaultHotkeyMsgConf(defaults);
    QJsonArray array;
    for (const HotkeyEntry& entry : table) {
        // Stays null for a note the default table lacks; such an entry is written whatever its
        // combination is.
        const HotkeyEntry* original = nullptr;
        for (const HotkeyEntry& d : defaults) {
            if (d.note == entry.note) {
                original = &d;
                break;
            }
        }
        if (original && original->key == entry.key)
            continue;
        QJsonObject item;
        // A cleared hot key is written as well, with "None" or an empty text. Leaving it out would
        // bring the default combination back on the next parse.
        item.insert(QStringLiteral("value"), entry.key);
        item.insert(QStringLiteral("note"), entry.note);
        array.append(item);
    }
    return array;
}

bool BaseConfig::parseHotkeyJsonArray(const QJsonArray& array, HotkeyTable& table, HotkeyCodeMap& keyMap) const
{
    // Starting from the defaults gives every function that the array does not mention its default
    // combination, whatever the table held before.
    getDefaultHotkeyMsgConf(table);
    for (const QJsonValue& value : array) {
        const QJsonObject item = value.toObject();
        // An element without a "value" text yields an empty combination, and this unsets the hot
        // key it names.
        const QString key = item.value(QStringLiteral("value")).toString().remove(QLatin1Char('\r')).trimmed();
        const QString note = item.value(QStringLiteral("note")).toString();
        // Points into the table's own storage, so no row may be added or removed while it is in
        // use.
        HotkeyEntry* target = nullptr;
        if (!note.isEmpty()) {
            for (HotkeyEntry& entry : table) {
                if (entry.note == note) {
                    target = &entry;
                    break;
                }
            }
        } else {
            // Older documents named the function by a three-text "function"
            // array instead of a note.
            const QJsonArray function = item.value(QStringLiteral("function")).toArray();
            if (function.size() == 3) {
                const QString name = function.at(2).toString();
                for (HotkeyEntry& entry : table) {
                    if (entry.names.value(0) == name) {
                        target = &entry;
                        break;
                    }
                }
            }
        }
        // An element that matches no row is dropped. If several name the same function, the last
        // one decides.
        if (target)
            target->key = key;
    }

    // The map gives the function's id (hotkeyType), which is also its index
    // in the list as long as the default file has no skipped lines (ours has
    // none). A later row with the same combination wins.
    keyMap.clear();
    for (const HotkeyEntry& entry : table) {
        if (isUnsetKey(entry.key))
            continue;
        const int code = keyTextToKeyCode(entry.key, 1);
        // Code 0 gets no entry, so such a combination stays visible in the table but is not found
        // through the map.
        if (code != 0)
            keyMap.insert(code, entry.hotkeyType);
    }
    return true;
}

// ---- user settings ----

UserSettings BaseConfig::readUserSettings(const QString& clientId) const
{
    UserSettings settings;
    // Both values are set before the file is consulted, so they also hold when there is no file,
    // no such key or no readable number.
    settings.FontType = 1;
    settings.LanguageType = getSystemLanguageType();

    QString path;
    {
        QMutexLocker lock(&m_mutex);
        // An id that isSafeClientId turns down is not put into a path. The path then stays empty
        // and the caller gets the initial settings.
        if (isSafeClientId(clientId))
            path = dataPath(QStringLiteral("Users/") + clientId + QLatin1Char('/') + kUserInfoFile);
    }
    if (path.isEmpty() || !QFileInfo::exists(path))
        return settings;

    QSettings file(path, QSettings::IniFormat);
    for (const SettingKey& k : kSettingKeys) {
        if (!k.iniKey)
            continue;
        const QVariant value = file.value(QLatin1String(k.iniKey));
        if (!value.isValid())
            continue;
        bool ok = false;
        // The conversion goes through text so that a bad value can be told from a zero: " 2 "
        // gives 2, while "true" or an empty text leaves the initial value in place.
        const int v = value.toString().trimmed().toInt(&ok);
        if (ok)
            *settings.viewParam(k.id) = v;
    }
    // This setting has no row in kSettingKeys. It is therefore read by hand here, and
    // getDefaultClientConfig does not carry it into the document.
    const QVariant deposit = file.value(QStringLiteral("Trade/DepositWithdrawConfirm"));
    bool ok = false;
    const int depositValue = deposit.toString().trimmed().toInt(&ok);
    if (deposit.isValid() && ok)
        settings.DepositWithdrawConfirm = depositValue;

    auto readText = [&](const char* key, QString& out) {
        const QVariant v = file.value(kTradeLimitGroup + QLatin1Char('/') + QLatin1String(key));
        if (v.isValid())
            out = v.toString();
    };
    auto readFlag = [&](const char* key, bool& out) {
        const QVariant v = file.value(kTradeLimitGroup + QLatin1Char('/') + QLatin1String(key));
        // QVariant's own rule applies to texts here: empty, "0" and "false" are false and anything
        // else is true. That is wider than jsonToBool, which leaves the flag alone for an unknown
        // text.
        if (v.isValid())
            out = v.toBool();
    };
    readText("WarnPrice", settings.WarnPrice);
    readText("OptionWarnPrice", settings.OptionWarnPrice);
    readText("WarnCount", settings.WarnCount);
    readFlag("FutureNeedCheck", settings.FutureNeedCheck);
    readFlag("OptionNeedCheck", settings.OptionNeedCheck);
    readFlag("CountNeedCheck", settings.CountNeedCheck);
    return settings;
}

QJsonObject BaseConfig::getDefaultClientConfig(const UserSettings& settings)
{
    // A fresh record supplies the initial values to compare with, so a changed initial value in
    // UserSettings also changes which settings are written.
    const UserSettings initial;
    QHash<QString, QJsonObject> groups;
    for (const SettingKey& k : kSettingKeys) {
        if (!k.group)
            continue;
        const int value = *settings.viewParam(k.id);
        // A setting at its initial value leaves no key behind, and parseClientConfigSettings does
        // not touch a record for absent keys. To get the same settings back, the parse has to
        // start from a record with initial values.
        if (value != *initial.viewParam(k.id))
            groups[QLatin1String(k.group)].insert(QLatin1String(k.key), value);
    }
    // operator[] creates the "Trade" group when no trade setting differed and otherwise adds to
    // it, so the returned section holds at least this group.
    groups[QStringLiteral("Trade")].insert(QStringLiteral("TradeLimit"), tradeLimitToJson(settings));

    QJsonObject section;
    for (const char* group : kGroups) {
        const QJsonObject object = groups.value(QLatin1String(group));
        if (!object.isEmpty())
            section.insert(QLatin1String(group), object);
    }
    return section;
}

void BaseConfig::parseClientConfigSettings(const QJsonObject& settings, UserSettings& record,
                                           const QString& documentVersion)
{
    // Only whether the version is empty matters; its text is not compared. The two layouts are
    // exclusive: numeric keys in a document with a version are not looked at.
    if (!documentVersion.isEmpty()) {
        for (const SettingKey& k : kSettingKeys) {
            if (!k.group)
                continue;
            // A missing group converts to an empty object, so its settings simply stay as they
            // are.
            const QJsonObject group = settings.value(QLatin1String(k.group)).toObject();
            const QString key = QLatin1String(k.key);
            if (group.contains(key))
                jsonToInt(group.value(key), *record.viewParam(k.id));
        }
        const QJsonObject trade = settings.value(QStringLiteral("Trade")).toObject();
        if (trade.value(QStringLiteral("TradeLimit")).isObject())
            readTradeLimit(trade.value(QStringLiteral("TradeLimit")).toObject(), record);
        return;
    }
    // The older layout is flat, with the setting's number as key: {"10": 3} sets view parameter 10
    // to 3, which the current layout keeps as "Skin" in "Appearance".
    for (int id : kOldLayoutIds) {
        const QString key = QString::number(id);
        if (settings.contains(key))
            jsonToInt(settings.value(key), *record.viewParam(id));
    }
    const QString limitKey = QString::number(kTradeLimitId);
    if (settings.value(limitKey).isObject())
        readTradeLimit(settings.value(limitKey).toObject(), record);
}

// ---- client-configuration documents ----

bool BaseConfig::localClientConfigExists() const
{
    // Held for the whole method because userFilePath requires it.
    QMutexLocker lock(&m_mutex);
    const QString config = userFilePath(kClientConfigFile);
    if (config.isEmpty())
        return false;
    // Only existence is tested. A damaged "ClientConfig.data" still gives true, and
    // readLocalClientConfig then assembles a document instead.
    return QFileInfo::exists(config) || QFileInfo::exists(userFilePath(kCustomizeSymbolGroupFile));
}

QJsonObject BaseConfig::readLocalClientConfig() const
{
    QString path;
    {
        QMutexLocker lock(&m_mutex);
        path = userFilePath(kClientConfigFile);
    }
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        bool ok = false;
        const QJsonObject document = readJsonObject(path, &ok);
        // Goes by ok and not by emptiness: a readable file that holds {} is the user's document
        // and is returned as it is.
        if (ok)
            return document;
        // A damaged cache is not the user's last word: build the document
        // from the older files instead, the server copy may still be newer.
        LOG_ERROR(LogModule::UI, QStringLiteral("[BaseConfig] %1 unreadable, using the per-view files").arg(path));
    }
    return assembleLocalClientConfig();
}

QJsonObject BaseConfig::assembleLocalClientConfig() const
{
    QString userId;
    QHash<QString, QString> files;
    {
        // The user's id and all paths are taken under one lock, so they belong to the same user.
        // The lock must be gone before the calls further down, several of which take it
        // themselves.
        QMutexLocker lock(&m_mutex);
        userId = m_userId;
        if (m_userDir.isEmpty())
            return QJsonObject();
        // The hash key is the section name in the document, which differs from the name of the
        // file it comes from: "Quot" is filled from "QuoteView.data".
        files.insert(QStringLiteral("Quot"), userFilePath(QStringLiteral("QuoteView.data")));
        files.insert(QStringLiteral("LightTrade"), userFilePath(QStringLiteral("TradeView.data")));
        files.insert(QStringLiteral("ChartTrade"), userFilePath(QStringLiteral("ChartTradeView.data")));
        files.insert(QStringLiteral("CustomTrade"), userFilePath(QStringLiteral("AllTemplateCustomView.data")));
        files.insert(QStringLiteral("CustomTemplate"), userFilePath(QStringLiteral("customView.data")));
    }
    QJsonObject document;
    // A missing per-view file leaves its section out; the store loads a
    // missing section as empty.
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        bool ok = false;
        const QJsonObject section = readJsonObject(it.value(), &ok);
        if (ok)
            document.insert(it.key(), section);
    }
    // Inserted even when there are no groups: the section is then an empty array, unlike the
    // per-view sections, which are left out.
    document.insert(QStringLiteral("WatchLis"), readCustomizeAndGroupSymbol());
    // Uses the id captured above, so the settings come from the user whose view files were just
    // read.
    document.insert(QStringLiteral("Settings"), getDefaultClientConfig(readUserSettings(userId)));
    document.insert(QStringLiteral("Shotcutkey"), getHotkeyJsonArray(readHotkeyConfPath()));
    // A non-empty version makes parseClientConfigSettings expect grouped keys, the form in which
    // getDefaultClientConfig has just written the settings.
    document.insert(QStringLiteral("version"), getVersion());
    return document;
}

bool BaseConfig::writeLocalClientConfig(const QJsonObject& document)
{
    QString path;
    {
        QMutexLocker lock(&m_mutex);
        path = userFilePath(kClientConfigFile);
    }
    // The write happens outside the lock, so a slow disk does not block the getters. Without a
    // current user the path is empty and the result is false.
    return writeJsonFile(path, QJsonDocument(document));
}

QJsonObject BaseConfig::readDefaultLayout() const
{
    QString userPath;
    QString confFile;
    {
        QMutexLocker lock(&m_mutex);
        userPath = userFilePath(kDefaultLayoutFile);
        confFile = confPath(kDefaultLayoutFile);
    }
    bool ok = false;
    // The two layouts are not merged. A user file that holds an object is returned whole, even an
    // empty one; a missing or malformed file leads to the default in "conf".
    QJsonObject layout = readJsonObject(userPath, &ok);
    if (ok)
        return layout;
    return readJsonObject(confFile);
}

bool BaseConfig::writeDefaultLayout(const QJsonObject& layout)
{
    QString path;
    {
        QMutexLocker lock(&m_mutex);
        // Goes to the user's directory only, so the default in "conf" remains as the fallback for
        // readDefaultLayout.
        path = userFilePath(kDefaultLayoutFile);
    }
    return writeJsonFile(path, QJsonDocument(layout));
}

// "defaultOptionalSymbol.data" ships in "conf" beside the other read-only
// tables; it holds the "WatchLis" array itself.
QJsonArray BaseConfig::readDefaultWatchList() const
{
    QString path;
    {
        QMutexLocker lock(&m_mutex);
        path = confPath(QStringLiteral("defaultOptionalSymbol.data"));
    }
    // Read anew on each call, after the lock is released; nothing is kept in the object.
    return readJsonArray(path);
}

// The older watch-group file of the user's directory holds the same array
// as the document's "WatchLis" section; anything else reads as no groups.
QJsonArray BaseConfig::readCustomizeAndGroupSymbol() const
{
    QString path;
    {
        QMutexLocker lock(&m_mutex);
        path = userFilePath(kCustomizeSymbolGroupFile);
    }
    // Without a current user the path is empty, and readJsonArray turns that into an empty array
    // as well.
    return readJsonArray(path);
}
