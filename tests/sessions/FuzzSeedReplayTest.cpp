// Every seed of the fuzz corpus (tests/fuzz/corpus/<target>/) through its
// entry point, so each run of the suite replays them. The same file writes
// the seeds: TERMINAL_FUZZ_CORPUS_OUT=<folder> bin/test_sessions
// --gtest_filter='FuzzSeeds.*' fills <folder>/<target>/ from the real
// message types and documents.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CustomerConfPayload.h"
#include "DuvMsgId.h"
#include "FoundationFuzz.h"
#include "GatewayFuzz.h"
#include "MsgPkg.h"
#include "ServerConfigCipher.h"
#include "SessionInfo.h"
#include "SessionsFuzz.h"
#include "ccs.pb.h"
#include "duv_msg.pb.h"

namespace {

using Entry = int (*)(const uint8_t*, size_t);

// One fuzz target as both tests see it. The name does three jobs: folder under the corpus, key
// into seedMakers() and label in failure messages.
struct Target
{
    const char* name;
    // Takes raw bytes and their length, the shape libFuzzer gives its own entry point; the replay
    // test expects 0 back.
    Entry entry;
};

// The names are the fuzz targets' (tests/fuzz/CMakeLists.txt).
const Target kTargets[] = {
    {"gateway_frames", fuzzGatewayBytes},
    {"ccs_frames", fuzzCustomerCentreBytes},
    {"loadbalance_reply", fuzzLoadBalanceReplyBytes},
    {"notice_reply", fuzzNoticeReplyBytes},
    {"stored_config_reply", fuzzStoredConfigReplyBytes},
    {"hot_symbol_reply", fuzzHotSymbolReplyBytes},
    {"server_config", fuzzServerConfigBytes},
    {"config_documents", fuzzConfigDocumentBytes},
    {"number_parsers", fuzzNumberBytes},
};

// The seeds are read from the source tree, so the replay does not depend on the working directory.
// TERMINAL_SOURCE_DIR has to be a string literal, because it is joined to the path at compile
// time.
QString corpusDir()
{
    return QStringLiteral(TERMINAL_SOURCE_DIR "/tests/fuzz/corpus");
}

// ---------------------------------------------------------------- seeds

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Picks the string fields that fill() gives a host:port value instead of plain text. The match is
// exact and case-sensitive: "klineRealTime" is found, while the "klineRealtime" of the load
// balancer's JSON would not be.
bool isAddressField(const std::string& name)
{
    static const char* const names[] = {"duv", "quote", "klineFast", "klineSlow", "klineRealTime", "klineSub",
                                        "productMaster", "klineFile", "hisTicker"};
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

// Every field set to a plausible value; repeated fields get two elements,
// nested messages are filled two levels deep.
void fill(Message& message, int depth)
{
    // Descriptor and reflection let one function fill any generated message, so a field added to a
    // .proto gets a value here without a change to this code.
    const auto* type = message.GetDescriptor();
    const auto* r = message.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        const int copies = f->is_repeated() ? 2 : 1;
        for (int k = 0; k < copies; ++k) {
            // Values derive from the field number, so neighbouring fields differ and a mix-up
            // shows. Field 3 gives 3, or 3 and 4 when it is repeated.
            const int n = f->number() + k;
            switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_STRING: {
                const std::string v = isAddressField(f->name()) ? "127.0.0.1:" + std::to_string(9000 + n)
                                                                : f->name() + "-" + std::to_string(n);
                // Reflection treats Set on a repeated field, or Add on a singular one, as a fatal
                // error, hence the choice in each case.
                f->is_repeated() ? r->AddString(&message, f, v) : r->SetString(&message, f, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_INT32:
                f->is_repeated() ? r->AddInt32(&message, f, n) : r->SetInt32(&message, f, n);
                break;
            case FieldDescriptor::CPPTYPE_INT64:
                // The 1000 keeps 64-bit values apart from the 32-bit ones: field 3 holds 1003 here
                // and 3 as an int32.
                f->is_repeated() ? r->AddInt64(&message, f, 1000 + n) : r->SetInt64(&message, f, 1000 + n);
                break;
            case FieldDescriptor::CPPTYPE_UINT32:
                f->is_repeated() ? r->AddUInt32(&message, f, n) : r->SetUInt32(&message, f, n);
                break;
            case FieldDescriptor::CPPTYPE_UINT64:
                f->is_repeated() ? r->AddUInt64(&message, f, n) : r->SetUInt64(&message, f, n);
                break;
            case FieldDescriptor::CPPTYPE_DOUBLE:
                // Quarters and halves are exact in binary, so 3.25 is encoded without rounding.
                f->is_repeated() ? r->AddDouble(&message, f, n + 0.25) : r->SetDouble(&message, f, n + 0.25);
                break;
            case FieldDescriptor::CPPTYPE_FLOAT:
                f->is_repeated() ? r->AddFloat(&message, f, n + 0.5f) : r->SetFloat(&message, f, n + 0.5f);
                break;
            case FieldDescriptor::CPPTYPE_BOOL:
                f->is_repeated() ? r->AddBool(&message, f, true) : r->SetBool(&message, f, true);
                break;
            case FieldDescriptor::CPPTYPE_ENUM: {
                // The last declared value, so an enum with more than one value does not get its
                // first, which is the default unless the .proto names another.
                const auto* value = f->enum_type()->value(f->enum_type()->value_count() - 1);
                f->is_repeated() ? r->AddEnum(&message, f, value) : r->SetEnum(&message, f, value);
                break;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE:
                // The top message has depth 0, its children 1 and theirs 2, where message fields
                // are left unset. Without this bound a message type that contains itself would
                // recurse without end.
                if (depth < 2)
                    fill(f->is_repeated() ? *r->AddMessage(&message, f) : *r->MutableMessage(&message, f), depth + 1);
                break;
            }
        }
    }
}

// Takes an rvalue so that a seed can pass a temporary such as d::loginResponse() straight in; the
// temporary is filled from depth 0 and only its wire bytes are returned.
std::string filled(Message&& message)
{
    fill(message, 0);
    return message.SerializeAsString();
}

// Builds one complete wire frame. The seeds pass 'Y' with a reply body or an empty one, and 'N'
// mostly with an error response.
std::string frame(uint32_t cmd, char result, const std::string& body, uint32_t requestId = 7)
{
    STMsgPkg pkg;
    fillMsgPkg(cmd, body, requestId, pkg);
    // Set after fillMsgPkg so that the caller's result is the one in the head when frameBytes
    // turns the package into bytes.
    pkg.head.result = result;
    return frameBytes(pkg);
}

// First byte: the read size selector of the stream entry points.
QByteArray stream(uint8_t reads, const std::vector<std::string>& frames)
{
    // The selector is one raw byte: 200 is stored as 0xC8 even where char is signed. The frames
    // follow with explicit sizes, since they may hold zero bytes. An empty list leaves the
    // selector alone, a base to which the bad headers are appended.
    QByteArray out(1, char(reads));
    for (const std::string& f : frames)
        out.append(f.data(), qsizetype(f.size()));
    return out;
}

// A head without a body: flag in byte 0, big-endian length in bytes 1 to 4, zeros after that.
// badHeader(0xA8, 5) starts A8 00 00 00 05.
QByteArray badHeader(uint8_t startFlag, uint32_t length)
{
    QByteArray out(kCommHeadSize, '\0');
    out[0] = char(startFlag);
    writeBigEndian32(length, out.data() + 1);
    return out;
}

using Seeds = std::vector<QByteArray>;

// Streams of gateway replies and pushes, grouped by topic, then two with broken headers. The 'N'
// reply to the order cancel has a cut-off body: 0x0a opens field 1 as length-delimited, 0x01
// promises one byte, and none follows.
Seeds gatewaySeeds()
{
    namespace d = corvu::duv;
    using namespace DuvMsgId;
    const std::string err = filled(d::errResponse());
    Seeds seeds = {
        stream(200, {frame(MSG_ID_LOGIN, 'Y', filled(d::loginResponse()))}),
        stream(200, {frame(MSG_ID_LOGIN, 'N', err)}),
        stream(2, {frame(MSG_ID_VERIFY_SESSION, 'Y', ""), frame(MSG_ID_PUSH_LOGIN_SESSION, 'Y', filled(d::loginSession()))}),
        stream(200, {frame(MSG_ID_ADD_ORDER, 'N', err), frame(MSG_ID_CANCEL_ORDER, 'N', "\x0a\x01")}),
        stream(200, {frame(MSG_ID_PUSH_ORDER, 'Y', filled(d::OrderResponse())),
                     frame(MSG_ID_PUSH_ERR_ORDER, 'Y', filled(d::OrderResponse()))}),
        stream(5, {frame(MSG_ID_QUERY_ACCOUNT_INFO, 'Y', filled(d::queryCacheAccountInfoResponse())),
                   frame(MSG_ID_QUERY_CCY_ACCOUNT_INFO, 'Y', filled(d::queryCacheAccountInfoResponse())),
                   frame(MSG_ID_PUSH_ACCOUNT_INFO, 'Y', filled(d::AcctInfoResponse())),
                   frame(MSG_ID_PUSH_CCY_ACCOUNT_INFO, 'Y', filled(d::AcctInfoResponse()))}),
        stream(200, {frame(MSG_ID_QUERY_ACCOUNT_POSITION, 'Y', filled(d::queryCacheAccountPositionResponse())),
                     frame(MSG_ID_QUERY_BOD_POSITION, 'Y', filled(d::queryBodAccountPositionResponse())),
                     frame(MSG_ID_PUSH_POSITION_INFO, 'Y', filled(d::PositionInfoResponse()))}),
        stream(200, {frame(MSG_ID_QUERY_TODAY_ORDER, 'Y', filled(d::queryOrderResponse())),
                     frame(MSG_ID_QUERY_HIS_ORDER, 'Y', filled(d::queryAccountOrderHisResponse()))}),
        stream(200, {frame(MSG_ID_QUERY_TODAY_TRANS, 'Y', filled(d::queryTransResponse())),
                     frame(MSG_ID_QUERY_HIS_TRANS, 'Y', filled(d::queryAccountTransHisResponse())),
                     frame(MSG_ID_PUSH_TRANS_INFO, 'Y', filled(d::TradeInfoResponse()))}),
        stream(200, {frame(MSG_ID_CHECK_TOKEN, 'Y', ""), frame(MSG_ID_CHANGE_PWD, 'N', err),
                     frame(MSG_ID_REGENERATE_PWD, 'Y', ""), frame(MSG_ID_LOGOUT, 'Y', ""), frame(123456, 'Y', "x")}),
    };
    // A header no frame can have, with good frames after it.
    QByteArray bad = stream(200, {});
    bad.append(badHeader(0xA8, 5));
    bad.append(QByteArray::fromStdString(frame(MSG_ID_PUSH_ORDER, 'Y', filled(d::OrderResponse()))));
    seeds.push_back(bad);
    QByteArray flag = stream(200, {});
    // Here the start flag itself is wrong, and the stream ends right after the head.
    flag.append(badHeader(0x00, 40));
    seeds.push_back(flag);
    return seeds;
}

// The same command ids as on the gateway can carry other bodies here: MSG_ID_LOGIN holds a
// CCS::LoginRsp, not a d::loginResponse. The two seed lists are therefore not interchangeable.
Seeds customerCentreSeeds()
{
    using namespace DuvMsgId;
    const std::string err = filled(CCS::errResponse());
    Seeds seeds = {
        stream(200, {frame(MSG_ID_LOGIN, 'Y', filled(CCS::LoginRsp()))}),
        stream(3, {frame(MSG_ID_LOGIN, 'N', err), frame(MSG_ID_CCS_HEARTBEAT, 'Y', "")}),
        stream(200, {frame(MSG_ID_CCS_QUOTE_CHANGE, 'Y', filled(CCS::QuoteChange()), 0),
                     frame(MSG_ID_CCS_RECONNECT, 'Y', "")}),
        stream(200, {frame(MSG_ID_CHECK_TOKEN, 'Y', filled(CCS::checkTokenResponse())),
                     frame(MSG_ID_CHANGE_PWD, 'N', err), frame(MSG_ID_REGENERATE_PWD, 'Y', ""),
                     frame(MSG_ID_LOGOUT, 'Y', "")}),
    };
    QByteArray bad = stream(200, {});
    // The length is 65536 * 256 = 16777216, bytes 01 00 00 00, while no body follows at all.
    bad.append(badHeader(0xA8, 65536 * 256));
    seeds.push_back(bad);
    return seeds;
}

// Compact output has no line breaks of its own, so in the load balancer seeds the only \r\n are
// those added by hand. QJsonObject keeps its keys sorted, so equal objects give equal bytes and
// the same corpus file name.
QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

Seeds loadBalanceSeeds()
{
    const QJsonObject info{{"duv", "127.0.0.1:9001"}, {"quote", "127.0.0.1:9002"}, {"klineFast", "127.0.0.1:9003"},
                           {"klineSlow", "127.0.0.1:9004"}, {"klineRealtime", "127.0.0.1:9005"},
                           {"productMaster", "127.0.0.1:9006"}, {"wan_ip", "203.0.113.7"}};
    const QByteArray body = json(QJsonObject{{"status", 0}, {"info", info}});
    // In order: a head line before the JSON, the JSON alone, text that contains "status" but is
    // not JSON, and an address whose port 99999 is above the 65535 limit.
    return {"LB/1.0 200 OK\r\n" + body + "\r\n", body + "\r\n", "status: this is not json {",
            "LB/1.0 200 OK\r\n" + json(QJsonObject{{"status", 1}, {"info", QJsonObject{{"duv", "host:99999"}}}})};
}

Seeds noticeSeeds()
{
    // The title has leading, doubled and trailing spaces and the English content has markup, so
    // the text handling gets more than plain words.
    const QJsonObject notice{{"toDoBusiness", "NOTICE"},
                             {"planCode", "P-1"},
                             {"frameConfig", QJsonObject{{"contentMultiLanguate",
                                                          QJsonObject{{"cnContent", "c"}, {"tcContent", "t"},
                                                                      {"enContent", "<b>Maintenance</b>"}}}}},
                             {"titleMultiLanguage",
                              QJsonObject{{"cnTitle", " a  b "}, {"tcTitle", "t"}, {"enTitle", "Notice"}}}};
    const QJsonObject other{{"toDoBusiness", "SURVEY"}, {"planCode", "P-2"}};
    return {json(QJsonObject{{"code", 200}, {"message", "success"}, {"data", QJsonArray{notice, other}}}),
            json(QJsonObject{{"code", 500}, {"message", "busy"}}), "{not json"};
}

// The settings are nested three deep: encode() makes the payload, a small JSON object holds it
// under "data", and that object travels as a string in the "data" of the reply.
Seeds storedConfigSeeds()
{
    const QJsonObject config{{"UpdateTime", "2026-03-20 09:30:00"},
                             {"watchGroups", QJsonArray{QJsonObject{{"groupId", 0}, {"symbols", "HSI2412,MHI2412"}}}},
                             {"trade", QJsonObject{{"tradePassword", "x"}, {"confirmOrder", true}}}};
    const QString payload = CustomerConfPayload::encode(config);
    const auto reply = [](const QString& inner) {
        return json(QJsonObject{{"code", 0}, {"message", "success"}, {"data", inner}});
    };
    // After the full reply come an empty inner string, a payload that encode() did not make, an
    // error reply without "data", and the payload with no JSON around it.
    return {reply(QString::fromUtf8(json(QJsonObject{{"data", payload}}))), reply(QString()),
            reply(QString::fromUtf8(json(QJsonObject{{"data", "bm90IHpsaWI="}}))),
            json(QJsonObject{{"code", 401}, {"message", "expired"}}), payload.toLatin1()};
}

Seeds hotSymbolSeeds()
{
    const auto reply = [](const char* symbols) {
        return json(QJsonObject{{"code", 0},
                                {"message", "success"},
                                {"data", QString::fromUtf8(json(QJsonObject{{"hotSymbol", symbols}}))}});
    };
    // The double comma gives an empty entry between two symbols; the second list is empty
    // altogether, and the last reply has no "data".
    return {reply("00700,HSI2412,,MHI2412"), reply(""), json(QJsonObject{{"code", 9}, {"message", "none"}})};
}

Seeds serverConfigSeeds()
{
    // The quoted value holds escaped quotes and a doubled backslash; the C++ escapes around them
    // are one level more than the ini text has.
    const QByteArray ini = "[Server]\nLoadBalanceIp=127.0.0.1\nLoadBalancePort=9100\n; comment\n"
                           "[Sftp]\npassword=\"a \\\"quoted\\\" \\\\ text\"\n";
    QByteArray privatePem;
    QByteArray publicPem;
    QByteArray file;
    QString error;
    // EXPECT rather than ASSERT: ASSERT returns without a value, which does not compile in a
    // function that returns Seeds.
    EXPECT_TRUE(ServerConfigCipher::generateKeyPair(2048, privatePem, publicPem, &error));
    EXPECT_TRUE(ServerConfigCipher::encrypt(publicPem, ini, file, &error));
    // The leading byte 0, 1 or 2 tells the seeds apart; only the one with 1 is encrypted. Its key
    // pair is generated on each call, so its bytes, and with them its corpus file name, change
    // from one write to the next.
    return {QByteArray(1, '\0') + ini, QByteArray(1, '\1') + file, QByteArray(1, '\2') + ini};
}

// One seed per shipped document: its index in kConfigDocumentNames as the first byte, then the
// file's content. Reordering that list changes which document an existing seed's index means.
Seeds configDocumentSeeds()
{
    Seeds seeds;
    for (size_t i = 0; i < kConfigDocumentCount; ++i) {
        QFile file(QStringLiteral(TERMINAL_SOURCE_DIR "/resources/conf/") + QString::fromLatin1(kConfigDocumentNames[i]));
        if (file.open(QIODevice::ReadOnly))
            seeds.push_back(QByteArray(1, char(i)) + file.readAll());
    }
    // A document that cannot be opened is skipped above, and shows up here as a count that is too
    // small.
    EXPECT_EQ(seeds.size(), kConfigDocumentCount);
    return seeds;
}

// Fixed layout: the doubles at offsets 0, 8 and 16, the int32 at 24, and the text from 28 to the
// end without a terminator. "3B" gives 30 bytes. The numbers are in the byte order of the machine
// that writes them.
QByteArray numbers(double a, double b, double c, int32_t n, const char* text)
{
    QByteArray out(28, '\0');
    std::memcpy(out.data(), &a, 8);
    std::memcpy(out.data() + 8, &b, 8);
    std::memcpy(out.data() + 16, &c, 8);
    std::memcpy(out.data() + 24, &n, 4);
    return out + text;
}

Seeds numberSeeds()
{
    return {
        numbers(1e-9, 10.01, 0, -1, "0.25,0.001,0.5,0.005,10,0.01,20,0.02,100,0.05,9995,5"),
        numbers(-1e8, -0.5, 0, 3, "5,0.5"),
        numbers(3.125, 120.5078125, 4, 3, "120'162"),
        numbers(3.125, 3, 8, 110, "-0'163"),
        numbers(0, 1500, 0, 2, "1.50K"),
        numbers(1e-9, 0.2502, 0, 1, "3B"),
    };
}

// Links each target name to its seed builder. The keys must cover the names in kTargets: the write
// test looks them up with at(), which throws for a missing one. The map is built once, but a
// builder runs only when it is called, so a plain replay generates no keys.
const std::map<std::string, std::function<Seeds()>>& seedMakers()
{
    static const std::map<std::string, std::function<Seeds()>> makers = {
        {"gateway_frames", gatewaySeeds},     {"ccs_frames", customerCentreSeeds},
        {"loadbalance_reply", loadBalanceSeeds}, {"notice_reply", noticeSeeds},
        {"stored_config_reply", storedConfigSeeds}, {"hot_symbol_reply", hotSymbolSeeds},
        {"server_config", serverConfigSeeds}, {"config_documents", configDocumentSeeds},
        {"number_parsers", numberSeeds},
    };
    return makers;
}

// ---------------------------------------------------------------- tests

struct FuzzSeeds : ::testing::Test
{
    // The decoders store what a login reply carries: the process is left
    // as it was found.
    void TearDown() override { CSessionInfo::instance()->reset(); }
};

// Does nothing in a normal run. With the variable set it adds files and removes none, so seeds
// from earlier runs stay in the folder.
TEST_F(FuzzSeeds, WriteCorpusWhenAsked)
{
    const QString out = qEnvironmentVariable("TERMINAL_FUZZ_CORPUS_OUT");
    if (out.isEmpty())
        GTEST_SKIP() << "TERMINAL_FUZZ_CORPUS_OUT not set";
    for (const Target& t : kTargets) {
        const QString dir = out + QLatin1Char('/') + QString::fromLatin1(t.name);
        ASSERT_TRUE(QDir().mkpath(dir));
        for (const QByteArray& seed : seedMakers().at(t.name)()) {
            // Named by content, as libFuzzer names what it adds.
            QFile file(dir + QLatin1Char('/')
                       + QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex()));
            // Equal content means an equal name, so writing a seed again replaces the file with
            // the same bytes, and two identical seeds end up as one file.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(seed), seed.size());
        }
    }
}

// Replays the files on disk, not the builders' output: a changed builder has no effect here until
// the corpus is written again. The session is reset after the whole test, not by this loop between
// seeds.
TEST_F(FuzzSeeds, EverySeedRunsThroughItsEntryPoint)
{
    for (const Target& t : kTargets) {
        const QDir dir(corpusDir() + QLatin1Char('/') + QString::fromLatin1(t.name));
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        // A missing folder lists as empty too, so a target without a corpus fails here instead of
        // passing unnoticed; the other targets still run.
        EXPECT_FALSE(files.isEmpty()) << t.name << ": no seeds in " << dir.path().toStdString();
        for (const QString& name : files) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray seed = file.readAll();
            // Adds target and file name to any failure reported while this seed runs, including
            // one raised inside the entry point.
            SCOPED_TRACE(std::string(t.name) + "/" + name.toStdString());
            EXPECT_EQ(t.entry(reinterpret_cast<const uint8_t*>(seed.constData()), size_t(seed.size())), 0);
        }
    }
}

} // namespace
