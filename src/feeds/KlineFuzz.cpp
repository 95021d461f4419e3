/*
 * Takes the first input byte as a selector and runs the rest through one of three decoders, with
 * no socket involved.
 */
#include "KlineFuzz.h"

#include "KLineSubClient.h"
#include "KlineBars.h"
#include "KlineFileDownload.h"

#include <QByteArray>
#include <QObject>
#include <QVariant>

#include <vector>

int klineDecodeBytes(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    // The remainder gives each byte value a decoder: 7 % 3 is 1, a pushed message.
    switch (data[0] % 3) {
    case 0: {
        QVector<Bar> bars;
        kline::decodeBarFrame(bytes, bars);
        return static_cast<int>(bars.size());
    }
    case 1: {
        // One client serves all calls, while `counter` dies with this block and takes its
        // connections along; otherwise a later call would write to a `produced` that is gone.
        static KLineSubClient* client = new KLineSubClient();
        int produced = 0;
        QObject counter;
        QObject::connect(client, &KLineSubClient::barSignal, &counter, [&produced](const QVariant&) { ++produced; },
                         Qt::DirectConnection);
        QObject::connect(client, &KLineSubClient::refreshSignal, &counter, [&produced] { ++produced; },
                         Qt::DirectConnection);
        const qsizetype split = bytes.indexOf('\0');
        // Without a NUL the whole input is the topic.
        if (split < 0)
            client->processMessage(bytes, QByteArray());
        else
            client->processMessage(bytes.left(split), bytes.mid(split + 1));
        return produced;
    }
    default: {
        std::vector<QByteArray> frames;
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = bytes.indexOf("|||", from);
            // "a|||b" gives at = 1, then from = 4: frames "a" and "b". Empty input still gives one
            // empty frame.
            frames.push_back(bytes.mid(from, at < 0 ? -1 : at - from));
            if (at < 0)
                break;
            from = at + 3;
        }
        QString name;
        QByteArray file;
        return CKlineFileDownload::decodeFileFrames(50014, frames, name, file) ? 1 : 0;
    }
    }
}
