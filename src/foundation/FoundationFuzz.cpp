/*
 * Feeds raw input bytes to the decoders of prices, server configuration and client documents,
 * aborting through require when a checked rule breaks. The number entry cuts its input with Reader
 * and runs two tick tables through exerciseTable; the other two take the first byte as a selector
 * and the rest as content. The key pair and the temporary folder are made once per process and
 * shared by later calls.
 */
#include "FoundationFuzz.h"

#include "BaseConfig.h"
#include "ServerConfigCipher.h"
#include "SpreadTable.h"
#include "ValueFormat.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A broken rule is a finding: stop where the fuzzer can show it.
void require(bool rule)
{
    // Unlike assert, this stays active under NDEBUG, so calls placed inside require, such as parse
    // or mkpath, run in each build.
    if (!rule)
        std::abort();
}

// Fixed-size values off the front of the input, zero once it runs out.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    template <class T>
    T take()
    {
        T value{};
        // A value that does not fit whole reads as zero, yet the position still moves on: of 10
        // bytes the second double is zero and m_pos ends at 16, leaving rest() empty.
        const size_t n = m_pos + sizeof(T) <= m_size ? sizeof(T) : 0;
        if (n)
            std::memcpy(&value, m_data + m_pos, n);
        m_pos += sizeof(T);
        return value;
    }
    QByteArray rest() const
    {
        return m_pos < m_size ? QByteArray(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(m_size - m_pos))
                              : QByteArray();
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

void exerciseTable(const CSpreadTable& table, double price, int n)
{
    // The remainder keeps the sign of n: -131 gives -1 ticks here and -11 decimals in formatPrice
    // below.
    const int ticks = n % 130; // beyond MAX_TICKS both ways too
    (void)table.formatPrice(price, n % 12);
    (void)table.getDecimals(price);
    (void)table.getTickSizeAbove(price);
    (void)table.getTickSizeBelow(price);
    const double up = table.priceUpTicks(price, ticks);
    const double down = table.priceDownTicks(price, ticks);
    const double adjusted = table.adjustToValidPrice(price, ticks);
    // A price that is no number never becomes one, a number never NaN.
    require(std::isnan(price) || (!std::isnan(up) && !std::isnan(down) && !std::isnan(adjusted)));
    if (table.isValidPrice(price)) {
        require(std::isfinite(price));
        // An accepted price already lies on the ladder, so snapping must return the very same
        // double.
        require(table.adjustToValidPrice(price, ticks) == price);
    }
    if (!std::isfinite(price))
        require(table.formatPrice(price, 0).isEmpty() && !table.isValidPrice(price));
}

} // namespace

int fuzzNumberBytes(const uint8_t* data, size_t size)
{
    // The order of the takes is the input layout; changing it gives stored corpus inputs another
    // meaning.
    Reader in(data, size);
    const double a = in.take<double>();
    const double b = in.take<double>();
    const double c = in.take<double>();
    const int n = in.take<int32_t>();
    const QString text = QString::fromUtf8(in.rest());

    CSpreadTable table;
    if (table.parse(text, a, n)) {
        require(!table.steps().isEmpty() && std::isfinite(table.getMinPrice()));
        for (const CSpreadTable::Step& step : table.steps())
            require(std::isfinite(step.upper) && std::isfinite(step.tick));
    }
    exerciseTable(table, b, n);
    CSpreadTable ladder;
    // This fixed ladder must parse for finite a up to 1e6, negatives included; NaN, infinity and
    // larger values are replaced by 1e-9. So b meets a filled table even when the input's own text
    // is refused.
    require(ladder.parse(QStringLiteral("0.25,0.001,0.5,0.005,10,0.01,20,0.02,100,0.05,200,0.1,500,0.2,1000,0.5,"
                                        "2000,1,5000,2,9995,5"),
                         std::isfinite(a) && a <= 1e6 ? a : 1e-9, -1));
    exerciseTable(ladder, b, n);

    // A typed fraction price that passes the check reads as a finite price.
    const bool valid = isValidFractionPrice(text, a, c, b);
    const double parsed = parseFractionPrice(text, a, c, b);
    require(std::isfinite(parsed));
    if (valid)
        require(std::isfinite(a));
    const QString fraction = formatFractionPrice(b, a, c);
    require(std::isfinite(b) || fraction.isEmpty());

    // Going through unsigned keeps the result within 0 to 16 for negative n: -1 becomes
    // 4294967295, a multiple of 17, and gives 0.
    const int decimals = int(unsigned(n) % 17);
    (void)getValueDecimals(b);
    require(std::isfinite(b) || formatDouble(b).isEmpty());
    (void)formatThousands(b, decimals);
    (void)formatDoubleKM(b, decimals);
    (void)formatDoubleKMB(b, decimals);
    (void)formatIntKM(n, decimals);
    (void)formatLongKM(qint64(n) * 1000003, decimals);
    (void)formatLongKMB(qint64(n) * 1000003, decimals);
    (void)parseAbbreviatedNumber(text);
    (void)normalizeSymbolText(text);
    return 0;
}

namespace {

struct KeyPair
{
    QByteArray privatePem;
    QByteArray publicPem;
};

const KeyPair& keyPair()
{
    // One pair per process: making one takes a while.
    static const KeyPair* pair = [] {
        auto* p = new KeyPair;
        QString error;
        require(ServerConfigCipher::generateKeyPair(2048, p->privatePem, p->publicPem, &error));
        return p;
    }();
    return *pair;
}

} // namespace

int fuzzServerConfigBytes(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray plain;
    QString error;
    switch (data[0] % 3) {
    case 0:
        (void)ServerConfigCipher::parseIni(body);
        break;
    case 1:
        // A refused file must leave plain empty and say why in error; a deciphered one goes on to
        // the INI parser.
        if (!ServerConfigCipher::decrypt(keyPair().privatePem, body, plain, &error))
            require(plain.isEmpty() && !error.isEmpty());
        else
            (void)ServerConfigCipher::parseIni(plain);
        break;
    default: {
        // A one-byte input makes body empty, and that must survive the round trip too.
        QByteArray file;
        require(ServerConfigCipher::encrypt(keyPair().publicPem, body, file, &error));
        require(ServerConfigCipher::decrypt(keyPair().privatePem, file, plain, &error));
        require(plain == body);
        break;
    }
    }
    return 0;
}

// Position matters: the selector byte modulo 10 is the index, so 13 picks
// defaultClientConfig.data, and reordering the names redirects stored inputs.
const char* const kConfigDocumentNames[] = {
    "errorcodeTranslate.csv", "indexSymbol_HKFE.csv", "HotKeySetConfig_default.csv",
    "defaultClientConfig.data", "size.data", "commonCustomView.data",
    "defaultOptionalSymbol.data", "DefaultLayout.data", "specialOrderFlag.cfg",
    "version.cfg",
};
const size_t kConfigDocumentCount = sizeof(kConfigDocumentNames) / sizeof(kConfigDocumentNames[0]);

int fuzzConfigDocumentBytes(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static QTemporaryDir home; // one folder per process, removed at its end
    require(home.isValid());
    const QString conf = home.filePath(QStringLiteral("conf"));
    // Removes the previous input's file, so a finding depends on this input alone and can be
    // replayed.
    QDir(conf).removeRecursively();
    require(QDir().mkpath(conf));
    const QString name = QString::fromLatin1(kConfigDocumentNames[data[0] % kConfigDocumentCount]);
    const QByteArray content(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    {
        // The enclosing block closes the file, which flushes it before config reads it.
        QFile file(conf + QLatin1Char('/') + name);
        require(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }

    BaseConfig config;
    config.setApplicationDir(home.path());
    QString text;
    for (int code : {-1, 0, 1, 2, 1001, 99999})
        (void)config.getErrorCodeTranslate(code, text);
    (void)config.getHKFEIndexSymbols();
    HotkeyTable hotkeys;
    config.getDefaultHotkeyMsgConf(hotkeys);
    (void)config.readHotkeyConfPath();
    (void)config.getSizeConfigValue(QStringLiteral("fontSize"));
    (void)config.getTableViewConfig(QStringLiteral("OrderBook"));
    (void)config.getDefaultSymbol();
    (void)config.getSpecialOrderFlag();
    (void)config.readCommonCustomView();
    (void)config.readDefaultLayout();
    (void)config.readDefaultWatchList();
    (void)config.getVersion();

    // The same bytes as the parts of a client-configuration document.
    const QJsonDocument document = QJsonDocument::fromJson(content);
    // Bytes that are no JSON give a null document with empty object() and array(); valid JSON
    // fills at most one of the two, so an input feeds either the settings or the hotkey parser.
    UserSettings settings;
    BaseConfig::parseClientConfigSettings(document.object(), settings, QString());
    BaseConfig::parseClientConfigSettings(document.object(), settings, QStringLiteral("1"));
    HotkeyCodeMap keyMap;
    (void)config.parseHotkeyJsonArray(document.array(), hotkeys, keyMap);
    return 0;
}
