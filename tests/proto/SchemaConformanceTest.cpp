// The compiled schemas against the peers' tables: files, messages, fields,
// enumerations, the one import, the one oneof and the product-master service.
#include "SchemaTables.h"

#include "ccs.pb.h"
#include "duv_msg.pb.h"
#include "duv_type.pb.h"
#include "market.pb.h"
#include "pms_quotelist.pb.h"
#include "tick.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

namespace {

// The descriptors come from the generated code linked into this test.
const FileDescriptor* duvTypeFile() { return corvu::duv::userType_descriptor()->file(); }
const FileDescriptor* duvMsgFile() { return corvu::duv::errResponse::descriptor()->file(); }
const FileDescriptor* ccsFile() { return CCS::LoginRsp::descriptor()->file(); }
const FileDescriptor* pmsFile() { return PMS::errorResponse::descriptor()->file(); }
const FileDescriptor* marketFile() { return MarketPROTO::MarketRequest::descriptor()->file(); }
const FileDescriptor* tickFile() { return Tick::TickData::descriptor()->file(); }

std::vector<const FileDescriptor*> allFiles()
{
    // The order is that of fileCases(). duv_type.proto is reached through an enum, because it
    // declares no messages.
    return {duvTypeFile(), duvMsgFile(), ccsFile(), pmsFile(), marketFile(), tickFile()};
}

// The type as the tables spell it: "string" or "double" for scalars, the short name for messages
// and enums, and "repeated " in front of a list. The package is dropped, so MatchesThePeersTables
// checks it separately.
std::string typeText(const FieldDescriptor* f)
{
    std::string type;
    if (f->type() == FieldDescriptor::TYPE_MESSAGE)
        type = f->message_type()->name();
    else if (f->type() == FieldDescriptor::TYPE_ENUM)
        type = f->enum_type()->name();
    else
        type = f->type_name();
    return f->is_repeated() ? "repeated " + type : type;
}

using EnumRow = std::pair<const char*, std::vector<std::pair<const char*, int>>>;

// What one .proto file must look like. The message tables live in the schema namespace and are
// only pointed to.
struct FileCase
{
    const char* file;
    const char* package;
    // Has no effect on the C++ code, but it belongs to the schema being compared.
    bool javaMultipleFiles;
    std::vector<const char*> dependencies;
    // nullptr for a file without messages, which the test counts as zero.
    const std::vector<schema::MessageRow>* messages;
    std::vector<EnumRow> enums;
};

const std::vector<FileCase>& fileCases()
{
    // Names and numbers are listed in declaration order, since the test compares by position.
    // Equal names need not mean equal numbers: ACCOUNT is 1 in userType but 2 in loginType.
    static const std::vector<FileCase> cases = {
        {"duv_type.proto", "corvu.duv", true, {}, nullptr,
         {{"userType", {{"USER", 0}, {"ACCOUNT", 1}, {"UNKNOWN", 2}}},
          {"TokenType", {{"TOKEN_TYPE_EMAIL", 0}, {"TOKEN_TYPE_SMS", 1}, {"TOKEN_TYPE_NO", 2},
                         {"TOKEN_TYPE_GOOGLE_QR_CODE", 3}, {"TOKEN_TYPE_ERROR", 4}}},
          {"ORDER_TYPE", {{"ORDER_TYPE_BUY", 0}, {"ORDER_TYPE_SELL", 1}, {"ORDER_TYPE_BOTH", 2}}},
          {"OPENCLOSE", {{"OPENCLOSE_NONE", 0}, {"OPENCLOSE_OPEN", 1}, {"OPENCLOSE_CLOSE", 2},
                         {"OPENCLOSE_MANDATORY_CLOSE", 3}, {"OPENCLOSE_CLOSE_TODAY", 4}}}}},
        {"duv_msg.proto", "corvu.duv", true, {"duv_type.proto"}, &schema::kDuvMessages, {}},
        {"ccs.proto", "CCS", true, {}, &schema::kCcsMessages,
         {{"loginType", {{"USER", 0}, {"CLIENT", 1}, {"ACCOUNT", 2}}},
          {"TokenType", {{"TOKEN_TYPE_EMAIL", 0}, {"TOKEN_TYPE_SMS", 1}, {"TOKEN_TYPE_NO", 2},
                         {"TOKEN_TYPE_GOOGLE_QR_CODE", 3}, {"TOKEN_TYPE_ERROR", 4}}}}},
        {"pms_quotelist.proto", "PMS", false, {}, &schema::kPmsMessages,
         {{"errCode", {{"normal", 0}, {"RequestErrorInterFace", 810001}, {"RequestErrorParam", 810002},
                       {"RequestNoData", 810003}, {"InnerError", 810101}, {"DbTimeOut", 810102},
                       {"DbReadError", 810103}, {"invalidInput", 810104}}}}},
        {"market.proto", "MarketPROTO", false, {}, &schema::kMarketMessages,
         {{"Resolution", {{"UnknownKline", 0}, {"Min1", 1}, {"Day", 2}, {"Week", 3}, {"Year", 4},
                          {"Min5", 5}, {"Min15", 6}, {"Min30", 7}, {"Min60", 8}, {"Sec15", 9},
                          {"Sec30", 10}, {"Month", 11}, {"Season", 12}}},
          {"RefreshConfigType", {{"Future", 0}, {"HKStock", 1}, {"USAStock", 2}}}}},
        {"tick.proto", "Tick", false, {}, &schema::kTickMessages,
         {{"TickBADir", {{"Rise", 0}, {"Fall", 1}, {"Middle", 2}}}}},
    };
    return cases;
}

class SchemaFile : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(SchemaFile, MatchesThePeersTables)
{
    const FileCase& c = fileCases()[GetParam()];
    allFiles(); // links and registers every file
    const FileDescriptor* file =
        google::protobuf::DescriptorPool::generated_pool()->FindFileByName(c.file);
    ASSERT_NE(file, nullptr) << c.file;
    EXPECT_EQ(file->package(), c.package);
    EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
    EXPECT_EQ(file->options().java_multiple_files(), c.javaMultipleFiles);
    // Counts are asserted, not expected, here and below: the loops index the tables with the
    // descriptor's count, and a difference would read past the end of a vector.
    ASSERT_EQ(file->dependency_count(), int(c.dependencies.size()));
    for (int i = 0; i < file->dependency_count(); ++i)
        EXPECT_EQ(file->dependency(i)->name(), c.dependencies[i]);
    EXPECT_EQ(file->extension_count(), 0);
    EXPECT_EQ(file->service_count(), std::string(c.file) == "pms_quotelist.proto" ? 1 : 0);

    // Messages: count, order, and every field in declaration order.
    const std::size_t messageCount = c.messages ? c.messages->size() : 0;
    ASSERT_EQ(file->message_type_count(), int(messageCount));
    for (std::size_t m = 0; m < messageCount; ++m) {
        const schema::MessageRow& want = (*c.messages)[m];
        const Descriptor* got = file->message_type(int(m));
        // Messages are paired by position. After one missing or moved message every later pair
        // would be wrong, so the test stops at the first.
        ASSERT_EQ(got->name(), want.name) << "message #" << m + 1 << " of " << c.file;
        // The other tests walk only the top-level messages and would overlook nested ones. This
        // also rules out map fields, for which protobuf generates a nested entry type.
        EXPECT_EQ(got->nested_type_count(), 0) << got->full_name();
        EXPECT_EQ(got->enum_type_count(), 0) << got->full_name();
        EXPECT_EQ(got->extension_range_count(), 0) << got->full_name();
        EXPECT_EQ(got->reserved_range_count(), 0) << got->full_name();
        ASSERT_EQ(got->field_count(), int(want.fields.size())) << got->full_name();
        for (int f = 0; f < got->field_count(); ++f) {
            const FieldDescriptor* field = got->field(f);
            const schema::FieldRow& row = want.fields[f];
            // Names the message and the one-based field in every failure of this round, as the
            // checks below print only the values.
            SCOPED_TRACE(got->full_name() + " field #" + std::to_string(f + 1));
            EXPECT_EQ(field->number(), row.number);
            EXPECT_EQ(field->name(), row.name);
            EXPECT_EQ(typeText(field), row.type);
            // Proto3 singular fields have no presence; only sub-messages track it.
            if (!field->is_repeated())
                EXPECT_EQ(field->has_presence(), field->type() == FieldDescriptor::TYPE_MESSAGE);
            // typeText gives short names, and names such as loginRequest exist in both corvu.duv
            // and CCS. The package shows that the field refers to its own. The package and not the
            // file is compared, because duv_msg.proto may take types from the imported
            // duv_type.proto.
            if (field->message_type())
                EXPECT_EQ(field->message_type()->file()->package(), c.package);
            if (field->enum_type())
                EXPECT_EQ(field->enum_type()->file()->package(), c.package);
        }
    }

    // Enumerations: count, order, names and values.
    ASSERT_EQ(file->enum_type_count(), int(c.enums.size()));
    for (std::size_t e = 0; e < c.enums.size(); ++e) {
        const EnumDescriptor* got = file->enum_type(int(e));
        EXPECT_EQ(got->name(), c.enums[e].first);
        ASSERT_EQ(got->value_count(), int(c.enums[e].second.size())) << got->full_name();
        for (int v = 0; v < got->value_count(); ++v) {
            EXPECT_EQ(got->value(v)->name(), c.enums[e].second[v].first) << got->full_name();
            EXPECT_EQ(got->value(v)->number(), c.enums[e].second[v].second) << got->full_name();
        }
        // Without aliases no two names of an enumeration share a number, so a number leads back to
        // one name.
        EXPECT_FALSE(got->options().allow_alias());
    }
}

// The end is exclusive, giving 0 to 5 for the six rows of fileCases(). A row added there is tested
// only once this number is raised too.
INSTANTIATE_TEST_SUITE_P(Proto, SchemaFile, ::testing::Range<std::size_t>(0, 6));

TEST(Schema, TotalsAndTheTradeGatewaysTypeMix)
{
    int messages = 0, enums = 0, fields = 0;
    for (const FileDescriptor* file : allFiles()) {
        messages += file->message_type_count();
        enums += file->enum_type_count();
        for (int m = 0; m < file->message_type_count(); ++m)
            fields += file->message_type(m)->field_count();
    }
    // Sums over all six files, to be adjusted with any schema change. The enumerations, for
    // example, are 4 in duv_type.proto, 2 in ccs.proto, 1 in pms_quotelist.proto, 2 in
    // market.proto and 1 in tick.proto.
    EXPECT_EQ(messages, 161);
    EXPECT_EQ(enums, 10);
    EXPECT_EQ(fields, 909);

    // The gateway's own count of field types in duv_msg.proto.
    std::map<std::string, int> mix;
    int repeatedMessages = 0;
    const FileDescriptor* duv = duvMsgFile();
    for (int m = 0; m < duv->message_type_count(); ++m) {
        for (int f = 0; f < duv->message_type(m)->field_count(); ++f) {
            const FieldDescriptor* field = duv->message_type(m)->field(f);
            // type_name() is the kind of the field, so all enums share one key and all messages
            // another, whatever their own names.
            ++mix[field->type_name()];
            if (field->is_repeated()) {
                // Lists in this file hold messages only. With 11 lists among the 12 message
                // fields, just one message field is singular.
                EXPECT_EQ(field->type(), FieldDescriptor::TYPE_MESSAGE) << field->full_name();
                ++repeatedMessages;
            }
        }
    }
    const std::map<std::string, int> expected = {{"string", 232}, {"double", 89}, {"int32", 43},
                                                 {"enum", 13},    {"message", 12}, {"uint32", 8},
                                                 {"bool", 2}};
    // Comparing the whole maps also fails on a field type that is not in the expected list at all.
    // The seven counts add up to 399 fields.
    EXPECT_EQ(mix, expected);
    EXPECT_EQ(repeatedMessages, 11);
}

TEST(Schema, TheOnlyOneofIsSecuritiesBaseInfoData)
{
    // A proto3 field marked optional gets a hidden oneof of its own, which this count includes.
    // Such a field would therefore show up here as well.
    std::vector<std::string> oneofs;
    for (const FileDescriptor* file : allFiles())
        for (int m = 0; m < file->message_type_count(); ++m)
            for (int o = 0; o < file->message_type(m)->oneof_decl_count(); ++o)
                oneofs.push_back(file->message_type(m)->oneof_decl(o)->full_name());
    // Asserted because the lines below take oneof_decl(0), which must exist.
    ASSERT_EQ(oneofs, std::vector<std::string>{"PMS.SecuritiesBaseInfo.data"});

    const auto* data = PMS::SecuritiesBaseInfo::descriptor()->oneof_decl(0);
    ASSERT_EQ(data->field_count(), 4);
    const char* members[] = {"stock", "warrant", "bond", "fund"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(data->field(i)->name(), members[i]);
        // The members are numbered 2 to 5: stock is 2 and fund is 5.
        EXPECT_EQ(data->field(i)->number(), i + 2);
    }
    // baseInfo stands outside the oneof, so it can be set together with any one of the four.
    EXPECT_EQ(PMS::SecuritiesBaseInfo::descriptor()->FindFieldByName("baseInfo")->containing_oneof(),
              nullptr);
}

TEST(Schema, OnlyRefreshDataResolutionIsPacked)
{
    // Proto3 packs repeated numeric and enum fields by default, while strings and messages cannot
    // be packed. A new repeated number in any of the files would appear in this list.
    std::vector<std::string> packed;
    for (const FileDescriptor* file : allFiles())
        for (int m = 0; m < file->message_type_count(); ++m)
            for (int f = 0; f < file->message_type(m)->field_count(); ++f)
                if (file->message_type(m)->field(f)->is_packed())
                    packed.push_back(file->message_type(m)->field(f)->full_name());
    EXPECT_EQ(packed, std::vector<std::string>{"MarketPROTO.RefreshData.resolution"});
}

TEST(Schema, QuoteListServiceHasTheNineteenUnaryRpcs)
{
    struct Rpc
    {
        const char* path;
        const char* request;
        const char* reply;
    };
    // In the order of the service definition, since the loop pairs rows and methods by index. Not
    // every message is named after its rpc: QuerySupportedOptions takes SupportedOptionsRequest,
    // and the liquidDay pair starts with a small letter.
    const Rpc rpcs[] = {
        {"/PMS.QuoteList/QueryFutureExchangeSeries", "QueryFutureExchangeSeriesRequest", "QueryFutureExchangeSeriesResponse"},
        {"/PMS.QuoteList/QueryFutureSectorSeries", "QueryFutureSectorSeriesRequest", "QueryFutureSectorSeriesResponse"},
        {"/PMS.QuoteList/QueryRelatedContract", "QueryRelatedContractRequest", "QueryRelatedContractResponse"},
        {"/PMS.QuoteList/QueryMiniRelatedContract", "QueryMiniRelatedContractRequest", "QueryMiniRelatedContractResponse"},
        {"/PMS.QuoteList/QueryFutureSector", "QueryFutureSectorRequest", "QueryFutureSectorResponse"},
        {"/PMS.QuoteList/QueryExchange", "QueryExchangeRequest", "QueryExchangeResponse"},
        {"/PMS.QuoteList/QueryCodeDescription", "QueryCodeDescriptionRequest", "QueryCodeDescriptionResponse"},
        {"/PMS.QuoteList/QuerySpreadTable", "QuerySpreadTableRequest", "QuerySpreadTableResponse"},
        {"/PMS.QuoteList/QueryHoliday", "QueryHolidayRequest", "QueryHolidayResponse"},
        {"/PMS.QuoteList/QuerySupportedFutures", "QuerySupportedFuturesRequest", "QuerySupportedFuturesResponse"},
        {"/PMS.QuoteList/QueryBrokerInfo", "QueryBrokerInfoRequest", "QueryBrokerInfoResponse"},
        {"/PMS.QuoteList/UpdateData", "UpdateDataRequest", "UpdateDataResponse"},
        {"/PMS.QuoteList/QuerySupportedOptions", "SupportedOptionsRequest", "SupportedOptionsResponse"},
        {"/PMS.QuoteList/QueryOptionsChainBySeries", "OptionsChainBySeriesRequest", "OptionsChainBySeriesResponse"},
        {"/PMS.QuoteList/QueryOptionsChain", "OptionsChainRequest", "OptionsChainResponse"},
        {"/PMS.QuoteList/QuerySupportedProducts4Options", "SupportedProducts4OptionsRequest", "SupportedProducts4OptionsResponse"},
        {"/PMS.QuoteList/QuerySecuritiesByExchange", "SecuritiesByExchangeRequest", "SecuritiesByExchangeResponse"},
        {"/PMS.QuoteList/QueryWarrantByUnderlier", "WarrantByUnderlierRequest", "WarrantByUnderlierResponse"},
        {"/PMS.QuoteList/QueryLiquidDay", "liquidDayRequest", "liquidDayResponse"},
    };
    const auto* service = pmsFile()->FindServiceByName("QuoteList");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->full_name(), "PMS.QuoteList");
    ASSERT_EQ(service->method_count(), 19);
    for (int i = 0; i < 19; ++i) {
        const auto* method = service->method(i);
        // The path gRPC sends for a call: a slash, the service with its package, a slash and the
        // method, for example /PMS.QuoteList/QueryHoliday. Both parts are case-sensitive.
        EXPECT_EQ("/" + service->full_name() + "/" + method->name(), rpcs[i].path);
        EXPECT_EQ(method->input_type()->name(), rpcs[i].request) << rpcs[i].path;
        EXPECT_EQ(method->output_type()->name(), rpcs[i].reply) << rpcs[i].path;
        // Streaming on neither side is what makes an rpc unary.
        EXPECT_FALSE(method->client_streaming()) << rpcs[i].path;
        EXPECT_FALSE(method->server_streaming()) << rpcs[i].path;
        // Every reply carries the service's verdict as field 1.
        const FieldDescriptor* verdict = method->output_type()->FindFieldByNumber(1);
        ASSERT_NE(verdict, nullptr) << rpcs[i].reply;
        EXPECT_EQ(verdict->name(), "errMsg");
        // Comparing pointers is enough, as generated code has one descriptor for each message
        // type.
        EXPECT_EQ(verdict->message_type(), PMS::errorResponse::descriptor());
    }
    // The reply type names that the product-master client dispatches on.
    EXPECT_EQ(PMS::liquidDayResponse().GetTypeName(), "PMS.liquidDayResponse");
    EXPECT_EQ(PMS::SupportedOptionsResponse().GetTypeName(), "PMS.SupportedOptionsResponse");
}

} // namespace
