#pragma once
// One-line text form of a protobuf message for the log, with credentials
// masked. Every decoder and packer logs messages through this, never through
// DebugString()/ShortDebugString() directly.
//
// The form is that of Message::ShortDebugString(): "name: value" pairs on one
// line, defaults left out, nested messages in braces, unknown fields by
// number. A string or bytes field (repeated ones included) whose name,
// compared without regard to case,
//     contains passw, pwd, pin, token, session or secret, or is key
// is printed as "******" in any package and at any depth; an empty one is not
// printed at all, as usual. The same words mask the stored configuration's
// JSON in the logs. Today this covers the passwords (passwd, newpwd,
// newPasswd, oldPasswd, tradingPassword, pwdExiryDateTime), the verification
// codes and their details (token, PIN, tokenTime, tokenRecvAddr, tokenType as
// text), respnseGoogleAuthenKey.key and every session-id field of corvu.duv
// and CCS; PMS, MarketPROTO and Tick have none (Tick's session is a number).
// Numbers, flags and enums are never masked: none of them is a credential.
//
// Cost: the field walk is done once per message type; afterwards a call costs
// what ShortDebugString() costs. Guard calls with LOG_ENABLED where the level
// may be off. Safe to call from any thread.

#include <QString>
#include <string>

namespace google::protobuf {
class Message;
class FieldDescriptor;
} // namespace google::protobuf

namespace ProtoText {

inline constexpr char kMask[] = "******";

// The message on one line, secrets masked.
std::string toLogText(const google::protobuf::Message& message);
QString toLogQString(const google::protobuf::Message& message);

// True when the field's value never goes to the log (see above).
bool isSecretField(const google::protobuf::FieldDescriptor* field);

} // namespace ProtoText
