// The customer centre receives the login-family requests as corvu.duv bodies
// and reads them with its own CCS namesakes: the bytes must mean the same.
#include "ProtoTestUtil.h"

#include "ccs.pb.h"
#include "duv_msg.pb.h"

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <memory>

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using prototest::wire;

namespace {

// Every field of the message set to a value of its own (enumerations to 1).
void fillEveryField(Message& message)
{
    const Reflection* r = message.GetReflection();
    const Descriptor* d = message.GetDescriptor();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        // The singular setters below abort on a repeated field, so one must stop the fill here.
        // ASSERT_FALSE and FAIL work in this helper because it returns void; they leave only the
        // helper, not the calling test.
        ASSERT_FALSE(f->is_repeated()) << f->full_name();
        switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_STRING: r->SetString(&message, f, f->name() + "-value"); break;
        // The field number makes the values differ within a message: field 3 gets -1003 here and a
        // double field 2 gets 2.5. Two fields swapped between the packages therefore show up as
        // unequal values.
        case FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&message, f, -1000 - f->number()); break;
        case FieldDescriptor::CPPTYPE_BOOL: r->SetBool(&message, f, true); break;
        case FieldDescriptor::CPPTYPE_ENUM: r->SetEnumValue(&message, f, 1); break;
        case FieldDescriptor::CPPTYPE_DOUBLE: r->SetDouble(&message, f, f->number() + 0.5); break;
        default: FAIL() << "unexpected type of " << f->full_name();
        }
    }
}

// Pairs the messages of the two files by name, fills the gateway's one through reflection, parses
// its bytes as the centre's and compares field by field, matched by number. New messages are
// picked up without a change to the loop, but must be added to the expected list.
TEST(CrossPackage, EveryCcsNamesakeReadsTheTradeGatewaysBytes)
{
    // Any one generated message leads to its whole file, so these two serve only as entry points.
    const auto* duvFile = corvu::duv::errResponse::descriptor()->file();
    const auto* ccsFile = CCS::LoginRsp::descriptor()->file();
    auto* factory = google::protobuf::MessageFactory::generated_factory();
    std::vector<std::string> namesakes;
    for (int m = 0; m < ccsFile->message_type_count(); ++m) {
        const Descriptor* ccsType = ccsFile->message_type(m);
        const Descriptor* duvType = duvFile->FindMessageTypeByName(ccsType->name());
        if (!duvType)
            continue;
        namesakes.push_back(ccsType->name());
        SCOPED_TRACE(ccsType->name());
        // The factory keeps the prototype; New() hands the caller a message of its own, hence the
        // unique_ptr.
        std::unique_ptr<Message> sent(factory->GetPrototype(duvType)->New());
        fillEveryField(*sent);
        std::unique_ptr<Message> read(factory->GetPrototype(ccsType)->New());
        ASSERT_TRUE(read->ParseFromString(wire(*sent)));
        // Parsing succeeds even when a field number is unknown to the reader, so this check is
        // what catches a gateway field the centre does not declare. The loop below covers the
        // other direction.
        EXPECT_EQ(read->GetReflection()->GetUnknownFields(*read).field_count(), 0);

        for (int i = 0; i < ccsType->field_count(); ++i) {
            const FieldDescriptor* theirs = ccsType->field(i);
            const FieldDescriptor* ours = duvType->FindFieldByNumber(theirs->number());
            const Reflection* r = read->GetReflection();
            if (!ours) {
                // Only the centre's own `type` of these two has no gateway twin: read as USER.
                EXPECT_EQ(theirs->name(), "type");
                EXPECT_EQ(r->GetEnumValue(*read, theirs), CCS::USER);
                continue;
            }
            // The wire carries numbers and no names, so two different fields sharing a number
            // would parse without an error; comparing names exposes them.
            EXPECT_EQ(theirs->name(), ours->name());
            const Reflection* s = sent->GetReflection();
            switch (theirs->cpp_type()) {
            case FieldDescriptor::CPPTYPE_STRING:
                EXPECT_EQ(r->GetString(*read, theirs), s->GetString(*sent, ours));
                break;
            case FieldDescriptor::CPPTYPE_INT32:
                EXPECT_EQ(r->GetInt32(*read, theirs), s->GetInt32(*sent, ours));
                break;
            case FieldDescriptor::CPPTYPE_BOOL:
                EXPECT_EQ(r->GetBool(*read, theirs), s->GetBool(*sent, ours));
                break;
            case FieldDescriptor::CPPTYPE_ENUM:
                // Enumerations are compared as numbers because their value names may differ
                // between the packages.
                EXPECT_EQ(r->GetEnumValue(*read, theirs), s->GetEnumValue(*sent, ours));
                break;
            // A field type without a case here fails the test, so a new type needs a case in this
            // switch as well as in fillEveryField.
            default: ADD_FAILURE() << theirs->full_name();
            }
        }
    }
    // The order is that of the declarations in the centre's file, since the loop walks it by
    // index. The list also catches a pair lost by a rename, which the loop would silently skip.
    const std::vector<std::string> expected = {
        "errResponse",   "loginRequest",     "loginResponse",   "checkTokenRequest",
        "checkTokenResponse", "logoutRequest", "heartBeatRequest", "changePassword",
        "changeTokenType", "resendToken",    "checkPassword",   "requestGoogleAuthenKey",
        "respnseGoogleAuthenKey", "requestRegeneratePasswd"};
    EXPECT_EQ(namesakes, expected);
}

// The same number carries different names on each side: a type sent as ACCOUNT arrives as CLIENT.
TEST(CrossPackage, LoginTypeNumbersDifferFromUserType)
{
    corvu::duv::loginRequest sent;
    sent.set_type(corvu::duv::ACCOUNT); // 1 at the gateway
    CCS::loginRequest read;
    ASSERT_TRUE(read.ParseFromString(wire(sent)));
    EXPECT_EQ(read.type(), CCS::CLIENT); // 1 at the centre

    corvu::duv::requestRegeneratePasswd reset;
    reset.set_account("C001");
    reset.set_checktype(2);
    CCS::requestRegeneratePasswd resetRead;
    ASSERT_TRUE(resetRead.ParseFromString(wire(reset)));
    EXPECT_EQ(resetRead.account(), "C001");
    EXPECT_EQ(resetRead.checktype(), 2);
    // The gateway's message has no such field, so the centre reads the default.
    EXPECT_EQ(resetRead.type(), CCS::USER);
}

TEST(CrossPackage, HeartbeatAndTokenTypeText)
{
    CCS::heartBeatRequest heartbeat;
    // Zero bytes are a valid message with no field set, and each string then reads as empty.
    ASSERT_TRUE(heartbeat.ParseFromString(""));
    EXPECT_EQ(heartbeat.account(), "");
    EXPECT_EQ(heartbeat.sessionid(), "");
    EXPECT_EQ(heartbeat.sendtime(), "");

    corvu::duv::changeTokenType sent;
    sent.set_tokentype("1");
    CCS::changeTokenType read;
    ASSERT_TRUE(read.ParseFromString(wire(sent)));
    EXPECT_EQ(read.tokentype(), "1");
}

} // namespace
