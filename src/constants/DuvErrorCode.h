#pragma once
// Link error codes and their texts (the client-side codes 600001-600200 that
// the links report alongside the gateway's own result codes).
#include <QByteArray>
#include <QHash>

namespace DuvErrorCode {
inline constexpr int Success = 0;
inline constexpr int TcpDisconnected = 600003;
inline constexpr int TcpInterrupt = 600004;
inline constexpr int TcpSendError = 600005;
inline constexpr int TcpRecvError = 600006;
} // namespace DuvErrorCode

// The process-wide code -> text table (texts are UTF-8), built on first use.
const QHash<int, QByteArray>& DuvErrorCodeTable();

// The text of a link error code; empty for a code the table does not hold.
QByteArray getDuvErrorText(int code);
