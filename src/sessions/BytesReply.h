#pragma once
// A finished network reply made from bytes in hand, for the entry points that
// feed outside bytes to the sessions' reply slots (the fuzz targets and their
// replay tests) without a network manager.

#include <QByteArray>
#include <QNetworkReply>

#include <algorithm>
#include <cstring>

// A finished reply whose body is the given bytes, as the network manager
// would hand it to a reply slot.
class BytesReply : public QNetworkReply
{
public:
    explicit BytesReply(const QByteArray& body) : m_body(body)
    {
        setOpenMode(QIODevice::ReadOnly);
        setError(QNetworkReply::NoError, QString());
        setFinished(true);
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return m_body.size() - m_pos + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, m_body.size() - m_pos);
        if (n <= 0)
            return m_body.size() == m_pos ? -1 : 0;
        std::memcpy(out, m_body.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_pos = 0;
};
