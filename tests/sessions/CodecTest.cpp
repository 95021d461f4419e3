// The address texts, the customer centre's own frames and its login-reply
// decoder, and the stored-configuration payload.
#include "AsanBuild.h"
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "AddressSplit.h"
#include "CcsPkg.h"
#include "CustomerConfPayload.h"
#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "MsgPkg.h"
#include "SessionsTestSupport.h"
#include "ccs.pb.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// One text to split and the state expected afterwards, including the outputs that a failed split
// must leave alone.
struct SplitCase
{
    const char* text;
    bool ok;
    const char* ip;  // expected address (the old value when not ok)
    int port;
};

TEST(AddressSplit, HostPortTexts)
{
    // Success speaks for the port only: ":9001" splits with an empty address, so a caller that
    // needs a host has to check ip itself.
    const SplitCase cases[] = {
        {"10.0.0.5:9001", true, "10.0.0.5", 9001},
        {"10.0.0.5:9001:7", true, "10.0.0.5", 9001},  // further pieces ignored
        {"10.0.0.5:", false, "old", 42},              // no empty last piece
        {":9001", true, "", 9001},
        {"10.0.0.5: 77x", true, "10.0.0.5", 77},      // atoi: blanks skipped, stops at a non-digit
        {"10.0.0.5:+1", true, "10.0.0.5", 1},
        {"10.0.0.5:65535", true, "10.0.0.5", 65535},
        // No usable port: a failed split, nothing changed.
        {"10.0.0.5:abc", false, "old", 42},           // atoi gives 0
        {"10.0.0.5:0", false, "old", 42},
        {"10.0.0.5:-3", false, "old", 42},
        {"10.0.0.5:65536", false, "old", 42},         // would wrap to 0
        {"10.0.0.5:65537", false, "old", 42},         // would wrap to 1
        {"10.0.0.5:99999999999", false, "old", 42},   // no overflow back into the range
        {"10.0.0.5", false, "old", 42},
        {"", false, "old", 42},
    };
    for (const auto& c : cases) {
        // The outputs start with recognisable old values, and ok starts as the opposite of what is
        // expected. A split that forgot to set ok, or that wrote ip before rejecting the port,
        // would therefore fail.
        QString ip = QStringLiteral("old");
        int port = 42;
        bool ok = !c.ok;
        splitIpPort(QString::fromUtf8(c.text), ip, port, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(ip, QString::fromUtf8(c.ip)) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

TEST(AddressSplit, LinesOfAReply)
{
    // A separator at the end adds no empty piece, while one at the start or two in a row do:
    // "a\r\n" gives one piece, "\r\na" gives two. Blank lines inside a reply thus keep their place
    // in the list.
    const struct
    {
        QByteArray text;
        QByteArrayList pieces;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"\r\na", {"", "a"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a", {"a"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitString(c.text, "\r\n"), c.pieces) << c.text.toStdString();
    // An empty separator can be found without moving forward through the text, so it has a result
    // of its own: no pieces.
    EXPECT_TRUE(splitString("abc", QByteArray()).isEmpty());
}

std::string loginReply(const std::string& corproLevel, const std::string& hisTicker = "10.1.0.8:7008",
                       const std::string& pwdExpiry = "2030-06-30 08:00:00")
{
    CCS::LoginRsp rsp;
    auto* s = rsp.mutable_sessioninfo();
    s->set_account("C1001");
    s->set_sessionid("SID-SECRET-77");
    s->set_tokentype(CCS::TOKEN_TYPE_SMS);
    s->set_resendinterval(30);
    s->set_entitlement("OE.AHFT,TRADE.HKFE");
    s->set_expiretime("1800");
    s->set_status(0);
    s->set_need2fa(1);
    s->set_pwdexirydatetime(pwdExpiry);
    s->set_accountlist("C1001-HK,C1001-US");
    s->set_isdormancy("Y");
    auto* ip = rsp.mutable_ipinfo();
    ip->set_duv("10.1.0.1:7001");
    ip->set_quote("10.1.0.2:7002");
    ip->set_klinefast("10.1.0.3:7003");
    ip->set_klineslow("10.1.0.4:7004");
    ip->set_klinerealtime("10.1.0.5:7005");
    ip->set_productmaster("10.1.0.6:7006");
    ip->set_klinefile("10.1.0.7:7007");
    ip->set_histicker(hisTicker);
    rsp.set_corprolevel(corproLevel);
    return rsp.SerializeAsString();
}

TEST(CcsLoginDecoder, FillsTheLoginAndTheAddressesByEdition)
{
    LogCapture log;
    // Only an exact "lite" or "premium" adds a suffix to the entitlement, and only "lite" gives
    // mode 1. For an unknown or empty level the entitlement stays as sent and the mode is 0.
    const struct
    {
        const char* level;
        const char* suffix;
        int mode;
    } editions[] = {
        {"lite", ",CORPRO.LITE", 1},
        {"premium", ",CORPRO.PREMIUM", 0},
        {"Premium", "", 0},  // compared byte for byte
        {"", "", 0},
    };
    for (const auto& e : editions) {
        // New records in each round, so that a suffix or mode left from the previous edition
        // cannot satisfy the next check.
        STLoginInfo login;
        LoadBalanceInfo lb;
        ASSERT_TRUE(CCcsPkg::UnpkgLogin(loginReply(e.level), login, lb)) << e.level;
        EXPECT_TRUE(login.result);
        EXPECT_EQ(login.entitlement, QStringLiteral("OE.AHFT,TRADE.HKFE") + QLatin1String(e.suffix)) << e.level;
        EXPECT_EQ(lb.mode, e.mode) << e.level;
    }

    STLoginInfo login;
    LoadBalanceInfo lb;
    ASSERT_TRUE(CCcsPkg::UnpkgLogin(loginReply("lite"), login, lb));
    EXPECT_EQ(login.clientId, "C1001");
    EXPECT_EQ(login.sessionId, "SID-SECRET-77");
    EXPECT_EQ(login.tokenType, 1);
    EXPECT_EQ(login.resendInterval, 30);
    EXPECT_EQ(login.expireTime, "1800");
    EXPECT_EQ(login.need2FA, 1);
    // The expected QDateTime is built in local time, so the text is taken as local time too, with
    // no shift between zones.
    EXPECT_EQ(login.pwdExpiryTime, QDateTime(QDate(2030, 6, 30), QTime(8, 0)));
    EXPECT_EQ(login.accountList, "C1001-HK,C1001-US");
    EXPECT_EQ(login.isDormancy, "Y");
    EXPECT_TRUE(lb.valid);
    const QList<QPair<QString, int>> got = {
        {lb.duvIp, lb.duvPort},           {lb.quoteIp, lb.quotePort},
        {lb.klineFastIp, lb.klineFastPort}, {lb.klineSlowIp, lb.klineSlowPort},
        {lb.klineRealtimeIp, lb.klineRealtimePort}, {lb.productMasterIp, lb.productMasterPort},
        {lb.klineFileIp, lb.klineFilePort}, {lb.hisTickerIp, lb.hisTickerPort},
    };
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, QStringLiteral("10.1.0.%1").arg(i + 1));
        EXPECT_EQ(got[i].second, 7001 + i);
    }
    EXPECT_TRUE(lb.wanIp.isEmpty());  // the centre's wanIp is not read

    // The session id never reaches the log.
    const QString text = log.text();
    // The masked line is checked first because it proves that the decoder logged something; on an
    // empty log the absence check alone would pass.
    EXPECT_TRUE(text.contains("[CDuvPkg] UnpkgLogin:clientid:C1001,sessionid:******"));
    EXPECT_FALSE(text.contains("SID-SECRET-77"));
}

TEST(CcsLoginDecoder, EdgeCasesOfTheReply)
{
    LogCapture log;
    // Without the last address the record is not valid, the login still is.
    STLoginInfo login;
    LoadBalanceInfo lb;
    // Only the history ticker address is empty. The addresses before it are still stored, so a
    // caller has to look at valid and not at a single filled field.
    ASSERT_TRUE(CCcsPkg::UnpkgLogin(loginReply("premium", ""), login, lb));
    EXPECT_TRUE(login.result);
    EXPECT_FALSE(lb.valid);
    EXPECT_EQ(lb.duvIp, "10.1.0.1");
    EXPECT_EQ(log.count("[CDuvPkg] LoadBalanceInfo is empty"), 1);

    // A missing date, a day that does not exist and plain text each leave the expiry time invalid.
    // None of them may fail the login, so code that uses the time must test isValid() first.
    for (const char* date : {"", "2030-02-30 10:00:00", "garbage"}) {
        STLoginInfo l;
        LoadBalanceInfo a;
        ASSERT_TRUE(CCcsPkg::UnpkgLogin(loginReply("premium", "10.1.0.8:7008", date), l, a));
        EXPECT_FALSE(l.pwdExpiryTime.isValid()) << date;
        EXPECT_TRUE(l.result);
    }

    STLoginInfo bad;
    // Set to true beforehand, so the false below can only have been written by the decoder when
    // parsing failed.
    bad.result = true;
    LoadBalanceInfo none;
    EXPECT_FALSE(CCcsPkg::UnpkgLogin(std::string("\x0f\xff\xff\xff", 4), bad, none));
    EXPECT_FALSE(bad.result);
}

TEST(CcsFrames, HeartbeatAndReconnectShareTheRequestCounter)
{
    LogCapture log;
    STMsgPkg hb;
    uint32_t hbId = 0;
    ASSERT_TRUE(CCcsPkg::PkgCCSHeartbeat(&hb, hbId));
    // The header is packed: read its fields by value, as the macros take
    // references and a reference to a misaligned field is undefined.
    const STCommHead& head = hb.head;
    EXPECT_EQ(uint32_t{head.cmd}, DuvMsgId::MSG_ID_CCS_HEARTBEAT);
    // The body is empty and the length is still 21, so msgLen counts more than the bytes in
    // pkgbuf.
    EXPECT_EQ(uint32_t{head.msgLen}, 21u);
    EXPECT_EQ(uint32_t{head.requestId}, hbId);
    EXPECT_TRUE(hb.pkgbuf.empty());

    STLoginInfo login;
    login.clientId = "C1001";
    login.sessionId = "SID-SECRET-77";
    STMsgPkg rc;
    uint32_t rcId = 0;
    ASSERT_TRUE(CCcsPkg::PkgCCSReconnect(login, 1, &rc, rcId));
    // Both frames and nextRequestId() draw from one counter: if the heartbeat got 5, the reconnect
    // gets 6 and the next call returns 7. Any other draw between these calls would break the
    // checks.
    EXPECT_EQ(rcId, hbId + 1);
    EXPECT_EQ(CDuvPkg::nextRequestId(), rcId + 1);
    const STCommHead& rcHead = rc.head;
    EXPECT_EQ(uint32_t{rcHead.cmd}, DuvMsgId::MSG_ID_CCS_RECONNECT);
    CCS::ReconnectionReq req;
    // The body is parsed back instead of compared byte by byte, so the test depends on the fields
    // and not on how they are laid out.
    ASSERT_TRUE(req.ParseFromString(rc.pkgbuf));
    EXPECT_EQ(req.id(), "C1001");
    EXPECT_EQ(req.type(), 1);
    EXPECT_EQ(req.sessionid(), "SID-SECRET-77");
    EXPECT_EQ(req.delay(), 1);
    EXPECT_TRUE(log.text().contains(QStringLiteral("[CDuvPkg] ### CCSReconnectMsg: user:C1001, cmd:150003, reqid:%1").arg(rcId)));

    uint32_t unused = 0;
    // Without a target frame both builders answer false and write nothing through the pointer.
    EXPECT_FALSE(CCcsPkg::PkgCCSHeartbeat(nullptr, unused));
    EXPECT_FALSE(CCcsPkg::PkgCCSReconnect(login, 0, nullptr, unused));
}

TEST(ConfigPayload, RoundTripAndSecretsMasked)
{
    const QJsonObject config{{QStringLiteral("UpdateTime"), QStringLiteral("2026-03-20 09:30:00")},
                             {QStringLiteral("watch"), QJsonArray{QStringLiteral("HSI2412")}},
                             {QStringLiteral("trade"), QJsonObject{{QStringLiteral("tradePassword"), QStringLiteral("hunter2")},
                                                                  {QStringLiteral("pin"), QStringLiteral("9999")},
                                                                  {QStringLiteral("fontSize"), 12}}}};
    const QString payload = CustomerConfPayload::encode(config);
    // Qt's framing: 4-byte big-endian length of the text, then zlib.
    const QByteArray raw = QByteArray::fromBase64(payload.toLatin1());
    const QByteArray text = QJsonDocument(config).toJson(QJsonDocument::Compact);
    // The announced length is that of the compact JSON text before compression, not that of the
    // zlib stream after it.
    EXPECT_EQ(readBigEndian32(raw.constData()), uint32_t(text.size()));
    EXPECT_EQ(CustomerConfPayload::decode(payload), config);
    // An empty configuration still encodes as the two characters "{}", so it decodes to a text and
    // not to nothing.
    EXPECT_EQ(CustomerConfPayload::decodeText(CustomerConfPayload::encode(QJsonObject())), "{}");
    // A payload that cannot be read comes back from decode() as an empty object, just like a
    // stored empty configuration; the ok flag of decodeText() is what tells the two apart.
    EXPECT_TRUE(CustomerConfPayload::decode(QStringLiteral("not base64 of anything")).isEmpty());

    const QString masked = CustomerConfPayload::maskedText(config);
    EXPECT_FALSE(masked.contains("hunter2"));
    EXPECT_FALSE(masked.contains("9999"));
    EXPECT_TRUE(masked.contains("\"fontSize\":12"));
    EXPECT_TRUE(masked.contains("HSI2412"));
}

TEST(ConfigPayload, SecretsAreMaskedByNameAtAnyDepth)
{
    // The rows fix the masking rules. A name matches in any letter case and as part of a longer
    // name, as in "tradingPin". A match covers every value beneath it, numbers included, while
    // arrays and objects keep their shape and null stays null. Expected keys are in sorted order,
    // since QJsonObject stores them that way: "hint" comes before "value".
    const struct
    {
        const char* json;
        const char* masked;
    } cases[] = {
        {R"({"tokens":["t-1","t-2"]})", R"({"tokens":["******","******"]})"},
        {R"({"password":{"value":"hunter2","hint":7}})", R"({"password":{"hint":"******","value":"******"}})"},
        {R"({"trade":{"tradingPin":"1234","pinCode":4321,"PIN":"5"}})",
         R"({"trade":{"PIN":"******","pinCode":"******","tradingPin":"******"}})"},
        {R"({"a":[{"b":{"SessionID":"S-1","AccessToken":"x","userPwd":"y","apiSecret":"z"}}]})",
         R"({"a":[{"b":{"AccessToken":"******","SessionID":"******","apiSecret":"******","userPwd":"******"}}]})"},
        {R"({"pins":[[{"n":1}]],"pin":null})", R"({"pin":null,"pins":[[{"n":"******"}]]})"},
        {R"({"fontSize":12,"watch":["HSI2412"],"confirm":true})", R"({"confirm":true,"fontSize":12,"watch":["HSI2412"]})"},
    };
    for (const auto& c : cases) {
        const QJsonObject object = QJsonDocument::fromJson(c.json).object();
        // A typing error in a JSON literal would parse to an empty object; stopping here names the
        // bad row instead of showing a confusing mismatch.
        ASSERT_FALSE(object.isEmpty()) << c.json;
        EXPECT_EQ(CustomerConfPayload::maskedText(object).toStdString(), c.masked) << c.json;
    }
}

// Qt's framing around a zlib stream of `head`, `size` bytes `fill` and
// `tail`, announcing `announced`; made in pieces so that the test itself
// stays small.
QString framedPayload(const QByteArray& head, size_t size, char fill, const QByteArray& tail, uint32_t announced,
                      bool truncate = false)
{
    // The first four bytes are reserved for the announced size, which is written as given and need
    // not match what the stream holds.
    QByteArray out(4, '\0');
    writeBigEndian32(announced, out.data());
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_BEST_SPEED), Z_OK);
    std::vector<unsigned char> buffer(1 << 16);
    const auto feed = [&](const char* data, size_t n, int flush) {
        // zlib declares next_in without const, though deflate only reads from it, hence the cast.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream.avail_in = uInt(n);
        // A completely filled buffer may mean that more output is waiting, so deflate runs again
        // until it leaves room. By then the input of this call is used up and, with Z_FINISH, the
        // stream is ended.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), qsizetype(buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(head.constData(), size_t(head.size()), Z_NO_FLUSH);
    // One block of 1 MiB is fed again and again, so a stream of 256 MiB takes 256 rounds and never
    // needs that much memory in the test itself.
    const std::vector<char> pieceOfFill(1 << 20, fill);
    for (size_t left = size; left > 0;) {
        const size_t piece = std::min(left, pieceOfFill.size());
        feed(pieceOfFill.data(), piece, Z_NO_FLUSH);
        left -= piece;
    }
    // Fed even when tail is empty, because Z_FINISH is what closes the stream and writes its
    // checksum.
    feed(tail.constData(), size_t(tail.size()), Z_FINISH);
    deflateEnd(&stream);
    // The checksum takes the last 4 bytes of a zlib stream, so cutting 8 also removes some
    // compressed data and the stream never reaches its end.
    if (truncate)
        out.chop(8);
    return QString::fromLatin1(out.toBase64());
}

// A run of zeros shrinks about a thousandfold, which is how a text of under 2 MiB can stand for
// 256 MiB.
QString zerosPayload(size_t size, uint32_t announced, bool truncate = false)
{
    return framedPayload(QByteArray(), size, '\0', QByteArray(), announced, truncate);
}

// AddressSanitizer pads every block and keeps freed ones in quarantine, so
// under it peak memory says nothing about what the code itself holds.
#ifdef TERMINAL_TEST_ASAN
constexpr bool kPeakMemoryTellsWhatIsHeld = false;
#else
constexpr bool kPeakMemoryTellsWhatIsHeld = true;
#endif

// The highest resident size so far, which Linux gives in KiB. It never falls, so a difference of
// two readings shows only growth beyond the earlier peak.
long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(ConfigPayload, InflationStopsAtTheCapWhateverTheSizeAnnounced)
{
    const size_t cap = CustomerConfPayload::kMaxDecodedSize;
    // A payload of about 1.5 MB announcing 16 bytes that inflates to 256 MiB:
    // refused without holding much more than the cap.
    const QString bomb = zerosPayload(4 * cap, 16);
    EXPECT_LT(bomb.size(), 2 * 1024 * 1024);
    // Read after the payload is built, so that the memory used to make it is not counted against
    // the decoder.
    const long before = peakRssKb();
    bool ok = true;
    EXPECT_TRUE(CustomerConfPayload::decodeText(bomb, &ok).isEmpty());
    EXPECT_FALSE(ok);
    // The limit of 160 MiB lies between the cap of 64 MiB and the full 256 MiB: it leaves room for
    // buffers but not for the whole inflated text.
    if (kPeakMemoryTellsWhatIsHeld)
        EXPECT_LT(peakRssKb() - before, 160L * 1024) << "peak grew by KiB";

    // A size announced too low is no reason to refuse: 16 announced and 1 MiB delivered is
    // accepted. The real length decides, and a refused or broken stream yields no text at all, not
    // the part read so far.
    const struct
    {
        const char* name;
        size_t size;
        uint32_t announced;
        bool truncated;
        bool ok;
    } cases[] = {
        {"announced below its real size, inside the cap", 1 << 20, 16, false, true},
        {"announced right", 1000, 1000, false, true},
        {"one byte above the cap, announcing 16", cap + 1, 16, false, false},
        {"stream cut short", 1 << 20, 1 << 20, true, false},
    };
    for (const auto& c : cases) {
        ok = !c.ok;
        const QString text = CustomerConfPayload::decodeText(zerosPayload(c.size, c.announced, c.truncated), &ok);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(size_t(text.size()), c.ok ? c.size : 0) << c.name;
    }
    // Qt frames an empty text as a bare size of 0.
    EXPECT_TRUE(CustomerConfPayload::decodeText(QString::fromLatin1(qCompress(QByteArray()).toBase64()), &ok).isEmpty());
    EXPECT_TRUE(ok);
    // No payload at all is a failure, unlike the framed empty text above; both give an empty text,
    // so only ok separates them.
    EXPECT_TRUE(CustomerConfPayload::decodeText(QString(), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST(ConfigPayload, AConfigurationNearTheCapIsReadHoldingLittleMoreThanItsText)
{
    if (!kPeakMemoryTellsWhatIsHeld)
        GTEST_SKIP() << "peak memory under AddressSanitizer";
    // A JSON object of 60 MiB, read in a child process so that its peak
    // memory starts from what the process holds now, not from its past.
    const size_t size = 60u << 20;
    // The 12 extra bytes are the JSON around the filler: 10 in front of it and 2 behind. With 60
    // MiB of filler the text stays under the cap of 64 MiB.
    const QString payload = framedPayload("{\"watch\":\"", size, 'x', "\"}", uint32_t(size + 12));
    const auto growthMiB = [&](const std::function<bool()>& read) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const long before = peakRssKb();
            const bool ok = read();
            // An exit status has 8 bits, so growth is reported in MiB and clipped at 250, and 255
            // is kept for a failed read. _exit() skips the exit handlers and buffers inherited
            // from the parent, which would otherwise run or be flushed twice.
            _exit(ok ? int(std::min<long>((peakRssKb() - before) / 1024, 250)) : 255);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        // A child killed by a signal gives -1, which the checks for at least 0 catch; a failed
        // read gives 255 and breaks the upper limits.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The bytes hold the text once; the object reads from them without a
    // UTF-16 copy beside them.
    const int bytes = growthMiB([&] {
        bool ok = false;
        return CustomerConfPayload::decodeBytes(payload, &ok).size() == qsizetype(size + 12) && ok;
    });
    EXPECT_GE(bytes, 0);
    // The text takes 60 MiB and a second copy would make 120, so 90 allows for one copy and some
    // overhead.
    EXPECT_LT(bytes, 90);
    const int object = growthMiB([&] {
        const QJsonObject read = CustomerConfPayload::decode(payload);
        return read.size() == 1 && read.value(QStringLiteral("watch")).isString();
    });
    EXPECT_GE(object, 0);
    // The bytes and the string kept in the object come to about 120 MiB. A UTF-16 copy of the text
    // would need 120 more by itself, well past this limit.
    EXPECT_LT(object, 150);
}

TEST(ConfigPayload, AnnouncedSizesAboveTheCapAreRefused)
{
    // The text "{}" compressed, with the size its framing announces replaced.
    const QByteArray framed = qCompress(QByteArrayLiteral("{}"));
    const auto announcing = [&framed](uint32_t size) {
        QByteArray bytes = framed;
        // bytes is a copy of framed and data() detaches it, so each call starts again from the
        // untouched original.
        writeBigEndian32(size, bytes.data());
        return QString::fromLatin1(bytes.toBase64());
    };
    const uint32_t cap = CustomerConfPayload::kMaxDecodedSize;
    // The real text is two bytes in each row, so only the announced number can cause a refusal.
    // The cap itself still passes and one more does not; an empty expected text means refused.
    const struct
    {
        const char* name;
        uint32_t announced;
        const char* text;
    } cases[] = {
        {"the real size", 2, "{}"},
        {"at the cap", cap, "{}"},
        {"one byte above the cap", cap + 1, ""},
        {"about 2 GB", 0x7FFFFFF0u, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CustomerConfPayload::decodeText(announcing(c.announced)), QString::fromLatin1(c.text)) << c.name;
}

} // namespace
