#include "ProducMasterSession.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // First byte picks the answer type, the rest is the serialized answer.
    static CProducMasterSession* session = new CProducMasterSession();
    static const QStringList names = CProducMasterSession::answerTypeNames();
    if (size == 0)
        return 0;
    session->dispatchResponse(names.at(data[0] % names.size()),
                              QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1)));
    return 0;
}
