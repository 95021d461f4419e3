// What the peers see on the wire: defaults left out, field order, varint and
// tag sizes, packed lists, oneof members and doubles.
#include "ProtoTestUtil.h"

#include "ccs.pb.h"
#include "duv_msg.pb.h"
#include "market.pb.h"
#include "pms_quotelist.pb.h"
#include "tick.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;
using prototest::bytes;
using prototest::hex;
using prototest::wire;

namespace {

// The loop walks descriptors, so a new message in one of the five schemas is covered without a
// line here; nested message types are not visited, as message_type() lists top-level ones only. A
// field with explicit presence or a required field would break the empty-body rule.
TEST(WireFormat, EveryMessageAtItsDefaultsIsAnEmptyBody)
{
    // Any one class of a schema leads to its file descriptor, and from there to that file's other
    // messages.
    const google::protobuf::FileDescriptor* files[] = {
        corvu::duv::errResponse::descriptor()->file(), CCS::LoginRsp::descriptor()->file(),
        PMS::errorResponse::descriptor()->file(), MarketPROTO::BarData::descriptor()->file(),
        Tick::TickData::descriptor()->file()};
    int checked = 0;
    for (const auto* file : files) {
        for (int m = 0; m < file->message_type_count(); ++m) {
            // The factory owns the prototype, which must be neither changed nor deleted; New()
            // gives a separate instance that the unique_ptr owns.
            const Message* prototype = google::protobuf::MessageFactory::generated_factory()
                                           ->GetPrototype(file->message_type(m));
            ASSERT_NE(prototype, nullptr);
            std::unique_ptr<Message> message(prototype->New());
            EXPECT_EQ(wire(*message), "") << file->message_type(m)->full_name();
            EXPECT_TRUE(message->ParseFromString("")) << file->message_type(m)->full_name();
            ++checked;
        }
    }
    // A loop that visited nothing would pass, so the total is pinned. Adding or removing a
    // top-level message in these schemas means changing this number.
    EXPECT_EQ(checked, 161);
}

struct Golden
{
    const char* what;
    // A factory rather than a message, so each run fills a fresh object and the table stays
    // constant.
    std::function<std::unique_ptr<Message>()> make;
    std::string expected;
};

// T is named by the caller because it cannot be deduced from a generic lambda; the result is
// handed back as the base class so that one table can hold every message type.
template <class T>
std::unique_ptr<Message> build(const std::function<void(T&)>& fill)
{
    auto message = std::make_unique<T>();
    fill(*message);
    return message;
}

const std::vector<Golden>& goldens()
{
    // Built on the first call, so the table is ready for whoever asks first, including the call
    // that sizes the parameter range below.
    static const std::vector<Golden> cases = {
        {"verifySession carries DUV1 as field 2",
         [] { return build<corvu::duv::verifySession>([](auto& m) {
                  // A tag is number * 8 + wire type: strings have type 2, so fields 1, 2 and 3
                  // give 0x0a, 0x12 and 0x1a, each followed by a length.
                  m.set_sessionid("S1");
                  m.set_instance("DUV1");
                  m.set_clientid("C9");
              }); },
         bytes({0x0a, 2, 'S', '1', 0x12, 4, 'D', 'U', 'V', '1', 0x1a, 2, 'C', '9'})},
        {"loginRequest with type USER carries no field 9",
         [] { return build<corvu::duv::loginRequest>([](auto& m) {
                  // USER is the enumeration's zero value and false the bool's, so setting them
                  // leaves the same bytes as not setting them; only the account is written.
                  m.set_account("A");
                  m.set_type(corvu::duv::USER);
                  m.set_changepwd(false);
              }); },
         bytes({0x0a, 1, 'A'})},
        {"int32 -1 takes ten bytes",
         [] { return build<corvu::duv::loginSession>([](auto& m) { m.set_status(-1); }); },
         bytes({0x28, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01})},
        {"field 16 takes a two-byte tag",
         [] { return build<corvu::duv::loginSession>([](auto& m) { m.set_omsinstanceid("X"); }); },
         bytes({0x82, 0x01, 1, 'X'})},
        {"uint32 instruction word with bit 31 takes five bytes",
         [] { return build<corvu::duv::AddOrderRequest>([](auto& m) { m.set_instruction(0x80000000u); }); },
         bytes({0x48, 0x80, 0x80, 0x80, 0x80, 0x08})},
        {"int32 instruction word with bit 31 takes ten bytes",
         [] { return build<corvu::duv::OrderResponse>([](auto& m) {
                  // An int32 is sign-extended to 64 bits before it is cut into groups of seven.
                  // The four 0x80 bytes carry the 28 low zero bits, 0xf8 holds bit 31 and the
                  // first copies of the sign, and the last 0x01 is bit 63. As uint32 the same word
                  // ends after the fifth byte, 0x08.
                  m.set_instruction(std::numeric_limits<std::int32_t>::min());
              }); },
         bytes({0x70, 0x80, 0x80, 0x80, 0x80, 0xf8, 0xff, 0xff, 0xff, 0xff, 0x01})},
        {"putCall -1 ten bytes, issueShares -1 one zig-zag byte",
         [] { return build<PMS::ProductBasicInfo>([](auto& m) {
                  // Set first but written second: 0xa0 0x02 is 288 = 36 * 8, field 36, while
                  // putCall's 0xb8 0x01 is 184 = 23 * 8, field 23. Zig-zag maps -1 to 1, hence the
                  // single byte.
                  m.set_issueshares(-1);
                  m.set_putcall(-1);
              }); },
         bytes({0xb8, 0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01, 0xa0, 0x02, 0x01})},
        {"margin_inital has the tag 0x81 0x01",
         [] { return build<PMS::OptionsBaseInfo>([](auto& m) { m.set_margin_inital(1.0); }); },
         bytes({0x81, 0x01, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f})},
        {"fields go out in number order, not in the order set",
         [] { return build<corvu::duv::queryMarginRentRsp>([](auto& m) {
                  // Currency is field 5 (0x2a) and margin field 4 (0x21, wire type 1). The double
                  // 2.5 is 0x4004000000000000, sent low byte first.
                  m.set_currency("HKD");
                  m.set_margin(2.5);
              }); },
         bytes({0x21, 0, 0, 0, 0, 0, 0, 0x04, 0x40, 0x2a, 3, 'H', 'K', 'D'})},
        {"RefreshData.resolution is one packed run",
         [] { return build<MarketPROTO::RefreshData>([](auto& m) {
                  // One tag, 0x1a, and one length cover the whole list. 300 is 2 * 128 + 44, so it
                  // goes out as 0xac (44 with the continuation bit) and 0x02, making four payload
                  // bytes for three values.
                  m.add_resolution(1);
                  m.add_resolution(2);
                  m.add_resolution(300);
              }); },
         bytes({0x1a, 4, 0x01, 0x02, 0xac, 0x02})},
        {"an empty bond is a tag and a length of zero",
         [] { return build<PMS::SecuritiesBaseInfo>([](auto& m) { m.mutable_bond(); }); },
         bytes({0x22, 0x00})},
        {"an all-default list element is still written",
         [] { return build<PMS::QueryFutureExchangeSeriesResponse>([](auto& m) {
                  // Leaving out an empty element would change the list's length for the reader, so
                  // it keeps its tag and a zero length.
                  m.add_futureseriesitems();
              }); },
         bytes({0x22, 0x00})},
        {"list elements keep their order",
         [] { return build<Tick::ListTickData>([](auto& m) {
                  // Each element repeats the tag 0x1a with its own length; inside it, 0x40 is seq
                  // as field 8. Messages are never packed into one run as numbers are.
                  for (int seq = 1; seq <= 3; ++seq)
                      m.add_tickdata()->set_seq(seq);
              }); },
         bytes({0x1a, 2, 0x40, 1, 0x1a, 2, 0x40, 2, 0x1a, 2, 0x40, 3})},
        {"a tick rising is an empty body",
         [] { return build<Tick::TickData>([](auto& m) { m.set_badir(Tick::Rise); }); },
         ""},
        {"the terminal's holiday query is the year alone",
         [] { return build<PMS::QueryHolidayRequest>([](auto& m) { m.set_year("2026"); }); },
         bytes({0x0a, 4, '2', '0', '2', '6'})},
        {"ReconnectionReq in real-time mode carries type but no delay",
         [] { return build<CCS::ReconnectionReq>([](auto& m) {
                  m.set_type(1);
                  // Zero is the default, so the reader cannot tell a delay of 0 from one that was
                  // not set.
                  m.set_delay(0);
              }); },
         bytes({0x10, 0x01})},
    };
    return cases;
}

// The parameter is an index into goldens(), so a test's number is its case's place in the table,
// and inserting a case renumbers those after it.
class GoldenBytes : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(GoldenBytes, SerialiseAndParseBack)
{
    const Golden& g = goldens()[GetParam()];
    // The test name shows only the index; this adds the case's description to a failure.
    SCOPED_TRACE(g.what);
    std::unique_ptr<Message> message = g.make();
    EXPECT_EQ(hex(wire(*message)), hex(g.expected));
    std::unique_ptr<Message> back(message->New());
    // Parsing starts from the expected bytes, not from what was just written, so a fault in
    // writing cannot hide one in reading.
    ASSERT_TRUE(back->ParseFromString(g.expected));
    // Equals treats NaN as different from itself, so a case holding NaN would fail here; NaN has
    // its own test below.
    EXPECT_TRUE(MessageDifferencer::Equals(*message, *back));
}

// The range's end is exclusive, and a case added to the table is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Proto, GoldenBytes, ::testing::Range<std::size_t>(0, goldens().size()));

// The request holds the word as uint32 and the push as int32. The two encodings differ in length,
// five bytes against ten, but the low 32 bits agree.
TEST(WireFormat, InstructionWordsReadBackAsTheSame32Bits)
{
    corvu::duv::AddOrderRequest request;
    request.set_instruction(0x80000180u);
    corvu::duv::OrderResponse push;
    // As int32 this word is -2147483264; the cast back to uint32 in the comparison restores
    // 0x80000180.
    push.set_instruction(static_cast<std::int32_t>(0x80000180u));

    corvu::duv::AddOrderRequest requestBack;
    corvu::duv::OrderResponse pushBack;
    ASSERT_TRUE(requestBack.ParseFromString(wire(request)));
    ASSERT_TRUE(pushBack.ParseFromString(wire(push)));
    EXPECT_EQ(static_cast<std::uint32_t>(pushBack.instruction()), requestBack.instruction());
    EXPECT_EQ(requestBack.instruction(), 0x80000180u);
}

TEST(WireFormat, DoublesZeroOfEitherSignReadsAsZeroAndNaNSurvives)
{
    // Protobuf 3.21 writes -0.0 (9 bytes); what the peers rely on is that it
    // reads back equal to 0.
    PMS::ProductBasicInfo message;
    message.set_strikeprice(-0.0);
    message.set_strikeprice2(std::numeric_limits<double>::quiet_NaN());
    message.set_callprice(0.0);
    PMS::ProductBasicInfo back;
    ASSERT_TRUE(back.ParseFromString(wire(message)));
    EXPECT_EQ(back.strikeprice(), 0.0);
    // NaN compares unequal to everything, itself included, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(back.strikeprice2()));
    EXPECT_EQ(back.callprice(), 0.0);
    // 0xe1 0x01 is 225 = 28 * 8 + 1, the tag of callPrice. The search covers the whole body, which
    // works because the bytes of -0.0 and of a quiet NaN hold no 0xe1.
    EXPECT_EQ(wire(message).find(bytes({0xe1, 0x01})), std::string::npos) << "callPrice 0 written";
}

// A proto3 enum field keeps whatever number arrives, even one without an enumerator, and writes it
// out again. Code that switches on such a field therefore needs a default branch.
TEST(WireFormat, EnumerationsAreOpen)
{
    corvu::duv::OrderResponse push;
    ASSERT_TRUE(push.ParseFromString(bytes({0x20, 7})));
    EXPECT_EQ(push.ordertype(), 7);
    EXPECT_EQ(hex(wire(push)), hex(bytes({0x20, 7})));

    CCS::loginResponse login;
    ASSERT_TRUE(login.ParseFromString(bytes({0x18, 7})));
    EXPECT_EQ(login.tokentype(), 7);

    MarketPROTO::ListBarData bars;
    ASSERT_TRUE(bars.ParseFromString(bytes({0x08, 99})));
    EXPECT_EQ(bars.resolution(), 99);

    Tick::TickData tick;
    ASSERT_TRUE(tick.ParseFromString(bytes({0x38, 5})));
    EXPECT_EQ(tick.badir(), 5);
}

TEST(WireFormat, PackedListAcceptsBothFormsAndRepeats)
{
    MarketPROTO::RefreshData data;
    // unpacked 1, unpacked 2, packed {5, 6}, unpacked 7
    ASSERT_TRUE(data.ParseFromString(bytes({0x18, 1, 0x18, 2, 0x1a, 2, 5, 6, 0x18, 7})));
    // Stops the test before the loop would index past the end of a shorter list.
    ASSERT_EQ(data.resolution_size(), 5);
    const int expected[] = {1, 2, 5, 6, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(data.resolution(i), expected[i]);
}

TEST(WireFormat, OneofMembersSurviveAndTheLastOnTheWireWins)
{
    PMS::SecuritiesBaseInfo none;
    // The base info lies outside the oneof, so filling it selects no member.
    none.mutable_baseinfo()->set_localsymbol("700");
    PMS::SecuritiesBaseInfo back;
    ASSERT_TRUE(back.ParseFromString(wire(none)));
    EXPECT_EQ(back.data_case(), PMS::SecuritiesBaseInfo::DATA_NOT_SET);
    // Reading a member that is not set goes through default instances and does not select it, so
    // the chain needs no check for null.
    EXPECT_EQ(back.warrant().warrantspecinfo().strikeprice(), 0.0);
    EXPECT_EQ(back.warrant().warrantextendinfo().delta(), 0.0);

    PMS::SecuritiesBaseInfo fund;
    fund.mutable_fund();
    // ParseFromString clears the object first, so reusing it carries nothing over. An empty fund
    // still selects its member, because its tag is on the wire.
    ASSERT_TRUE(back.ParseFromString(wire(fund)));
    EXPECT_EQ(back.data_case(), PMS::SecuritiesBaseInfo::kFund);

    // stock {stockType "A"}, then bond, then stock {isSuspended 1}, then stock {stockType "B"}
    ASSERT_TRUE(back.ParseFromString(bytes({0x12, 3, 0x0a, 1, 'A', 0x22, 0})));
    EXPECT_EQ(back.data_case(), PMS::SecuritiesBaseInfo::kBond);
    // The "A" of the previous parse is gone. Here the first stock replaces the bond and the second
    // merges into the first, keeping isSuspended.
    ASSERT_TRUE(back.ParseFromString(bytes({0x22, 0, 0x12, 2, 0x18, 1, 0x12, 3, 0x0a, 1, 'B'})));
    ASSERT_EQ(back.data_case(), PMS::SecuritiesBaseInfo::kStock);
    EXPECT_EQ(back.stock().issuspended(), 1); // two occurrences merge
    EXPECT_EQ(back.stock().stocktype(), "B");

    // Merging: another member replaces, the same member merges, none leaves it.
    PMS::SecuritiesBaseInfo target;
    target.mutable_stock()->set_stocktype("S");
    PMS::SecuritiesBaseInfo source;
    target.MergeFrom(source);
    EXPECT_EQ(target.data_case(), PMS::SecuritiesBaseInfo::kStock);
    // The source's stockType is still at its default, and defaults are not copied in a merge, so
    // the target keeps "S".
    source.mutable_stock()->set_vcmflag(1);
    target.MergeFrom(source);
    EXPECT_EQ(target.stock().stocktype(), "S");
    EXPECT_EQ(target.stock().vcmflag(), 1);
    // Choosing the warrant drops the source's stock; the merge then does the same to the target,
    // although the warrant is empty.
    source.mutable_warrant();
    target.MergeFrom(source);
    EXPECT_EQ(target.data_case(), PMS::SecuritiesBaseInfo::kWarrant);
}

TEST(WireFormat, AbsentSubMessagesReadAsDefaults)
{
    CCS::LoginRsp login;
    ASSERT_TRUE(login.ParseFromString(""));
    EXPECT_FALSE(login.has_sessioninfo());
    EXPECT_EQ(login.sessioninfo().sessionid(), "");
    EXPECT_EQ(login.ipinfo().duv(), "");
    // The same address shows that the getter returns the shared default instance and creates
    // nothing in the message.
    EXPECT_EQ(&login.ipinfo(), &CCS::ipGroup::default_instance());

    corvu::duv::queryCacheAccountInfoResponse accounts;
    ASSERT_TRUE(accounts.ParseFromString(""));
    EXPECT_FALSE(accounts.has_account_sum());
    EXPECT_EQ(accounts.account_sum().cashbalance(), 0.0);

    PMS::QueryHolidayResponse reply; // no errMsg: success
    // 0x12 0 is one empty data element, which still counts. An absent errMsg reads as code 0, the
    // same as success.
    ASSERT_TRUE(reply.ParseFromString(bytes({0x12, 0})));
    EXPECT_EQ(reply.errmsg().errcode(), 0);
    EXPECT_EQ(reply.data_size(), 1);
}

} // namespace
