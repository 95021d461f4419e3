/*
 * Maps link error codes to fixed texts through one function-local static hash, which C++
 * initialises once even under concurrent first calls and which is const afterwards.
 */
#include "DuvErrorCode.h"

const QHash<int, QByteArray>& DuvErrorCodeTable()
{
    static const QHash<int, QByteArray> table{
        {DuvErrorCode::Success, "success"},
        {DuvErrorCode::TcpDisconnected, "DUV TCP disconnected"},
        {DuvErrorCode::TcpInterrupt, "DUV TCP interrupt"},
        {DuvErrorCode::TcpSendError, "DUV TCP send error"},
        {DuvErrorCode::TcpRecvError, "DUV TCP recv error"},
    };
    return table;
}

QByteArray getDuvErrorText(int code)
{
    return DuvErrorCodeTable().value(code);
}
