#include "ProtoText.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace ProtoText {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::TextFormat;

// Lower-case words a secret field's name contains, and the one whole name;
// see the header for the reason.
const char* const kSecretWords[] = {"passw", "pwd", "pin", "token", "session", "secret"};
const char kSecretName[] = "key";

class MaskedValuePrinter : public TextFormat::FastFieldValuePrinter
{
public:
    void PrintString(const std::string&, TextFormat::BaseTextGenerator* out) const override
    {
        out->PrintLiteral("\"");
        out->PrintLiteral(kMask);
        out->PrintLiteral("\"");
    }
    void PrintBytes(const std::string& value, TextFormat::BaseTextGenerator* out) const override
    {
        PrintString(value, out);
    }
};

std::unique_ptr<TextFormat::Printer> makePrinter()
{
    auto printer = std::make_unique<TextFormat::Printer>();
    printer->SetSingleLineMode(true);
    printer->SetExpandAny(true);
    // Text is escaped as ShortDebugString() escapes it (non-ASCII bytes in
    // octal), so a line reads the same whichever of the two wrote it.
    return printer;
}

// Every secret field reachable from the type, nested types included.
void collectSecrets(const Descriptor* type, std::unordered_set<const Descriptor*>& seen,
                    std::vector<const FieldDescriptor*>& out)
{
    if (!seen.insert(type).second)
        return;
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        if (isSecretField(field))
            out.push_back(field);
        else if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
            collectSecrets(field->message_type(), seen, out);
    }
}

// One printer per message type that reaches a secret field, built on first
// use and read-only afterwards; the types without secrets share one.
class PrinterCache
{
public:
    const TextFormat::Printer& printerFor(const Descriptor* type)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_printers.find(type);
        if (it != m_printers.end())
            return it->second ? *it->second : *m_plain;
        std::unordered_set<const Descriptor*> seen;
        std::vector<const FieldDescriptor*> secrets;
        collectSecrets(type, seen, secrets);
        std::unique_ptr<TextFormat::Printer> printer;
        if (!secrets.empty()) {
            printer = makePrinter();
            for (const FieldDescriptor* field : secrets)
                printer->RegisterFieldValuePrinter(field, new MaskedValuePrinter);
        }
        const TextFormat::Printer& result = printer ? *printer : *m_plain;
        m_printers.emplace(type, std::move(printer));
        return result;
    }

private:
    std::mutex m_mutex;
    std::unique_ptr<TextFormat::Printer> m_plain = makePrinter();
    std::unordered_map<const Descriptor*, std::unique_ptr<TextFormat::Printer>> m_printers;
};

PrinterCache& cache()
{
    static PrinterCache* instance = new PrinterCache; // never destroyed: logging may run at exit
    return *instance;
}

} // namespace

bool isSecretField(const FieldDescriptor* field)
{
    if (!field || (field->type() != FieldDescriptor::TYPE_STRING
                   && field->type() != FieldDescriptor::TYPE_BYTES))
        return false;
    std::string name = field->name();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == kSecretName)
        return true;
    return std::any_of(std::begin(kSecretWords), std::end(kSecretWords),
                       [&name](const char* word) { return name.find(word) != std::string::npos; });
}

std::string toLogText(const Message& message)
{
    std::string text;
    cache().printerFor(message.GetDescriptor()).PrintToString(message, &text);
    // Single-line mode leaves a blank after the last field.
    if (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

QString toLogQString(const Message& message)
{
    return QString::fromStdString(toLogText(message));
}

} // namespace ProtoText
