// How received bodies fail or survive: UTF-8 checks on string fields only,
// malformed data, and fields the schema does not declare.
#include "ProtoTestUtil.h"

#include "ccs.pb.h"
#include "duv_msg.pb.h"
#include "market.pb.h"
#include "pms_quotelist.pb.h"
#include "tick.pb.h"

#include <google/protobuf/stubs/logging.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>

using google::protobuf::Message;
using prototest::bytes;
using prototest::hex;
using prototest::wire;

namespace {

// Collects what the protobuf library logs while it lives.
class LibraryLog
{
public:
    // SetLogHandler replaces the handler for the whole process and returns the old one, which is
    // kept for the destructor. The collected text is static as well, so only one instance should
    // live at a time: a second one would empty the first one's text when it ends.
    LibraryLog() : m_previous(google::protobuf::SetLogHandler(&LibraryLog::handle)) {}
    ~LibraryLog()
    {
        // The handler goes back first, so nothing more is added once the text is cleared. Without
        // the clearing, the next instance would start with this one's lines.
        google::protobuf::SetLogHandler(m_previous);
        std::lock_guard<std::mutex> lock(mutex());
        text().clear();
    }
    std::string lines() const
    {
        std::lock_guard<std::mutex> lock(mutex());
        return text();
    }

private:
    google::protobuf::LogHandler* m_previous;
    // A LogHandler is a plain function pointer without a context argument, so the lock and the
    // text it fills have to be static.
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::string& text()
    {
        static std::string t;
        return t;
    }
    static void handle(google::protobuf::LogLevel, const char*, int, const std::string& message)
    {
        std::lock_guard<std::mutex> lock(mutex());
        text() += message + "\n";
    }
};

struct Utf8Case
{
    // A factory and not a message, because Message is abstract and each test needs a fresh object
    // of the concrete type.
    std::function<std::unique_ptr<Message>()> make;
    std::string body;
    const char* fieldName; // full name the library reports; nullptr: a bytes field, parses
};

template <class T>
std::unique_ptr<Message> make()
{
    return std::make_unique<T>();
}

const std::vector<Utf8Case>& utf8Cases()
{
    // A tag byte is the field number times 8 plus the wire type: 0x12 is field 2,
    // length-delimited. After it come the length 1 and the byte 0xff, which UTF-8 never uses. Rows
    // with a 3 after the first tag wrap such a field in a sub-message of three bytes, so the fault
    // sits one level down.
    static const std::vector<Utf8Case> cases = {
        {make<corvu::duv::errResponse>, bytes({0x12, 1, 0xff}), "corvu.duv.errResponse.returnMsg"},
        {make<corvu::duv::queryTransResponse>, bytes({0x0a, 3, 0x12, 1, 0xff}), "corvu.duv.transItem.exchno"},
        {make<CCS::QuoteChange>, bytes({0x32, 1, 0xff}), "CCS.QuoteChange.quote"},
        {make<CCS::LoginRsp>, bytes({0x12, 3, 0x0a, 1, 0xff}), "CCS.ipGroup.duv"},
        {make<PMS::QuerySpreadTableResponse>, bytes({0x12, 3, 0x12, 1, 0xff}), "PMS.SpreadTable.value"},
        {make<PMS::QueryExchangeResponse>, bytes({0x1a, 1, 'A', 0x1a, 1, 0xff}), "PMS.QueryExchangeResponse.code"},
        {make<MarketPROTO::BarData>, bytes({0x0a, 1, 0xff}), "MarketPROTO.BarData.symbol"},
        {make<Tick::TickData>, bytes({0x0a, 1, 0xff}), "Tick.TickData.strTime"},
        // The same byte in bytes fields is data, not text.
        {make<PMS::errorResponse>, bytes({0x12, 1, 0xff}), nullptr},
        {make<PMS::QueryHolidayResponse>, bytes({0x0a, 3, 0x12, 1, 0xff}), nullptr},
        {make<MarketPROTO::FileData>, bytes({0x12, 1, 0xff}), nullptr},
        {make<MarketPROTO::Response>, bytes({0x1a, 1, 0xff}), nullptr},
        {make<MarketPROTO::MarketRequest>, bytes({0x12, 1, 0xff, 0x1a, 1, 0xff}), nullptr},
        {make<Tick::QueryTickDataRequest>, bytes({0x3a, 1, 0xff}), nullptr},
    };
    return cases;
}

class InvalidUtf8 : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(InvalidUtf8, FailsTheWholeParseOnlyInStringFields)
{
    const Utf8Case& c = utf8Cases()[GetParam()];
    std::unique_ptr<Message> message = c.make();
    SCOPED_TRACE(message->GetTypeName());
    // Must be in place before the parse, since the library reports the field while it reads.
    LibraryLog log;
    const bool parsed = message->ParseFromString(c.body);
    if (c.fieldName) {
        EXPECT_FALSE(parsed);
        EXPECT_NE(log.lines().find(c.fieldName), std::string::npos) << log.lines();
        // The same report is worded "serializing" on the way out, so this word tells the two
        // directions apart.
        EXPECT_NE(log.lines().find("parsing"), std::string::npos) << log.lines();
    } else {
        EXPECT_TRUE(parsed);
        EXPECT_EQ(log.lines(), "");
        EXPECT_EQ(hex(wire(*message)), hex(c.body));
    }
}

// The upper end comes from the table, so an added row becomes a test of its own.
INSTANTIATE_TEST_SUITE_P(Proto, InvalidUtf8, ::testing::Range<std::size_t>(0, utf8Cases().size()));

TEST(ParseFailure, InvalidUtf8IsLoggedButSentWhenSerialising)
{
    LibraryLog log;
    corvu::duv::OrderResponse push;
    push.set_freetext("\xff");
    // 0xba 0x01 is a two-byte tag: 0x3a + 1 * 128 = 186 = 23 * 8 + 2, so field 23,
    // length-delimited.
    EXPECT_EQ(hex(wire(push)), hex(bytes({0xba, 0x01, 1, 0xff})));
    EXPECT_NE(log.lines().find("corvu.duv.OrderResponse.freetext"), std::string::npos) << log.lines();
    EXPECT_NE(log.lines().find("serializing"), std::string::npos) << log.lines();
}

TEST(ParseFailure, MalformedBodiesFail)
{
    // In the second and third bodies the value is missing or its last byte has the continuation
    // bit 0x80 set, so another byte must follow. 0x0f is 1 * 8 + 7. In the last body the outer
    // length 2 is met, but the inner field announces 5 bytes and has none.
    const std::string bodies[] = {
        bytes({0x0a, 5, 'a'}),                 // length beyond the end
        bytes({0x08}),                         // tag without its value
        bytes({0x08, 0x80}),                   // varint cut short
        bytes({0x00, 0x01}),                   // field number 0
        bytes({0x0f, 0x01}),                   // wire type 7
        bytes({0x0a, 2, 0x0a, 5}),             // cut inside a nested item
    };
    for (const std::string& body : bodies) {
        corvu::duv::queryOrderResponse reply;
        EXPECT_FALSE(reply.ParseFromString(body)) << hex(body);
    }
}

TEST(ParseFailure, UnknownFieldsAreKeptAndWrittenAfterTheKnownOnes)
{
    // Field 50 (undeclared) before field 1 on the wire.
    PMS::ProductBasicInfo info;
    // 0x92 0x03 is 0x12 + 3 * 128 = 402 = 50 * 8 + 2, field 50 with one byte 'z'.
    ASSERT_TRUE(info.ParseFromString(bytes({0x92, 0x03, 1, 'z', 0x0a, 2, 'H', 'K'})));
    EXPECT_EQ(info.regionid(), "HK");
    EXPECT_EQ(hex(wire(info)), hex(bytes({0x0a, 2, 'H', 'K', 0x92, 0x03, 1, 'z'})));

    // A declared number with another wire type is kept, not read.
    corvu::duv::errResponse err;
    // Here field 1 arrives as length-delimited and field 2 as a varint, each the other way round
    // from the schema, so both end up among the unknown fields.
    ASSERT_TRUE(err.ParseFromString(bytes({0x0a, 1, 'A', 0x10, 1})));
    EXPECT_EQ(err.returncode(), 0);
    EXPECT_EQ(hex(wire(err)), hex(bytes({0x0a, 1, 'A', 0x10, 1})));

    // WarrantExtendInfo leaves 1, 2, 5 and 8 undeclared.
    PMS::WarrantExtendInfo figures;
    // The double 1.0, whose bits are 0x3ff0000000000000, lowest byte first as the wire wants it.
    const std::string one = bytes({0, 0, 0, 0, 0, 0, 0xf0, 0x3f});
    // Wire type 1 means eight fixed bytes: 0x09, 0x11, 0x29 and 0x41 are fields 1, 2, 5 and 8.
    const std::string body = bytes({0x09}) + one + bytes({0x11}) + one + bytes({0x29}) + one
                             + bytes({0x41}) + one;
    ASSERT_TRUE(figures.ParseFromString(body));
    // Zero in all the getters shows that no undeclared value slipped into a declared field.
    EXPECT_EQ(figures.gearing(), 0.0);
    EXPECT_EQ(figures.gearing_effective(), 0.0);
    EXPECT_EQ(figures.outstanding_qty(), 0.0);
    EXPECT_EQ(figures.outstanding_ratio(), 0.0);
    EXPECT_EQ(figures.delta(), 0.0);
    EXPECT_EQ(hex(wire(figures)), hex(body));

    // The series list is field 4 of the exchange reply and field 3 of the
    // sector reply: one reply's list is unknown to the other.
    PMS::QueryFutureExchangeSeriesResponse exchange;
    exchange.add_futureseriesitems()->set_localsymbol("HSI");
    PMS::QueryFutureSectorSeriesResponse sector;
    ASSERT_TRUE(sector.ParseFromString(wire(exchange)));
    EXPECT_EQ(sector.futureseriesitems_size(), 0);
    EXPECT_EQ(wire(sector), wire(exchange));
}

} // namespace
