/*
 * Runs the sending half of the gateway link on its own thread: it connects the shared socket,
 * turns requests into frames and writes them. A slot hands a packing function and its log texts to
 * one of two common helpers, runRequest for login requests and runTradeRequest for orders and
 * queries. The helper packs once, sends once through SendMsg, and on failure emits
 * outSendRequestErrSignal with a record of the type that the slot chose. The constructor moves the
 * object to the thread, startUp starts it, and init then connects the query signals to their
 * slots, so it must run before a query is emitted. The socket client is shared and not owned here;
 * SendMsg and closeLink keep writing and closing apart with m_writeMutex.
 */
#include "DuvSendSession.h"

#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <memory>

#include "CrashHandler.h"
#include "DuvErrorCode.h"
#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "DuvShortWrite.h"
#include "LogThread.h"
#include "SessionInfo.h"
#include "SocketClient.h"
#include "ThreadStateRegistry.h"

// Tells from the byte count which part of the frame was cut off. With a 21-byte head and a
// 121-byte frame, sent = 10 is a head error logged as 21 and 10, while sent = 50 is a body error
// logged as 100 and 29. Exactly 21 counts as a body error with 0 body bytes sent.
void logShortWrite(const QString& who, int sent, int length, int err)
{
    if (sent < kCommHeadSize) {
        LOG_ERROR(LogModule::SESSION, who + QStringLiteral(" Send request data head error,sendLen:%1, sendedLen:%2, errno:%3")
                                                .arg(kCommHeadSize)
                                                .arg(sent)
                                                .arg(err));
    } else {
        LOG_ERROR(LogModule::SESSION, who + QStringLiteral(" Send request data body error,sendLen:%1, sendedLen:%2, errno:%3")
                                                .arg(length - kCommHeadSize)
                                                .arg(sent - kCommHeadSize)
                                                .arg(err));
    }
}

namespace {

// The texts one request slot writes around its packet.
struct RequestTexts
{
    // Plain literal without placeholders: no argument is filled in, so the line does not show a
    // request id.
    const char* packFailed;  // ERROR, the packer returned false
    const char* sent;        // at sentLevel, %1 request id, %2 command
    int sentLevel;
    // The id is filled in first and the error text second, so %1 and %2 must both be present and
    // keep that meaning.
    QString sendFailed;      // ERROR, %1 request id, %2 error text
};

// Needs a Record with a returnMsg member that is registered with QVariant. The remaining fields
// keep their defaults, and neither the request id nor the send error code goes into the record;
// those appear in the log only.
template <class Record>
QVariant failureRecord()
{
    Record record;  // result false, code 0
    record.returnMsg = CDuvSendSession::tr("Failed to send request");
    return QVariant::fromValue(record);
}

// The common course of the login-road slots: pack, send once, log; on failure
// report the record a failed reply would carry.
void runRequest(CDuvSendSession* session, uint cmd, const QVariant& failure,
                const std::function<bool(STMsgPkg*, uint32_t*)>& pack, const RequestTexts& texts)
{
    // Everything from here to the end runs before the caller's slot returns, which is why the
    // slots may pass lambdas that capture their parameters by reference. Storing pack for later
    // use would leave those references dangling.
    auto pkg = std::make_shared<STMsgPkg>();
    uint32_t requestId = 0;
    if (!pack(pkg.get(), &requestId)) {
        LOG_ERROR(LogModule::SESSION, QString::fromUtf8(texts.packFailed));
    } else {
        const int rc = session->SendMsg(*pkg);
        if (rc == DuvErrorCode::Success) {
            TERMINAL_LOG(LogModule::SESSION, texts.sentLevel,
                         QString::fromUtf8(texts.sent).arg(requestId).arg(cmd));
            return;
        }
        LOG_ERROR(LogModule::SESSION,
                  texts.sendFailed.arg(requestId).arg(QString::fromUtf8(getDuvErrorText(rc))));
    }
    // Reached both when packing failed and when the write failed; the success path has already
    // returned. The receiver gets the same record in either case and tells requests apart by cmd.
    emit session->outSendRequestErrSignal(cmd, failure);
}

// Shared by both helpers, which fill in the request id first and the command second. Changing the
// placeholders affects login, order and query logging alike.
constexpr char kSentLine[] = "[CDuvSendSession] send request_id:%1, cmd=%2";

// The texts one request slot of the order road writes around its packet.
struct TradeTexts
{
    const char* packFailed;  // ERROR, the packer returned false
    QString sendFailed;      // ERROR, %1 request id, %2 error text
    // Callers that leave this out of the braces get true; inAddOrderSlot is the one that passes
    // false.
    bool logSent = true;     // DEBUG kSentLine on success
};

// Builds the record a requester receives when the request was not sent:
// the request id (0 when none was drawn) and the client-side error code.
using FailureBuilder = std::function<QVariant(uint32_t requestId, int code)>;

// The common course of the order-road slots: pack, send once, log; on
// failure report the record the requester expects, carrying the request id.
void runTradeRequest(CDuvSendSession* session, uint cmd, const std::function<bool(STMsgPkg*, uint32_t*)>& pack,
                     const FailureBuilder& failure, const TradeTexts& texts)
{
    // The failure record is built by a callback here, not passed in ready-made as in runRequest,
    // because the request id and the error code are known only after packing and sending have been
    // tried.
    auto pkg = std::make_shared<STMsgPkg>();
    uint32_t requestId = 0;
    // A packing failure skips the assignment from SendMsg, so this start value is what the
    // requester receives. It must therefore be an error code and not Success.
    int code = DuvErrorCode::TcpSendError;  // nothing went out
    if (!pack(pkg.get(), &requestId)) {
        LOG_ERROR(LogModule::SESSION, QString::fromUtf8(texts.packFailed));
    } else {
        code = session->SendMsg(*pkg);
        if (code == DuvErrorCode::Success) {
            if (texts.logSent)
                LOG_DEBUG(LogModule::SESSION, QString::fromUtf8(kSentLine).arg(requestId).arg(cmd));
            return;
        }
        LOG_ERROR(LogModule::SESSION,
                  texts.sendFailed.arg(requestId).arg(QString::fromUtf8(getDuvErrorText(code))));
    }
    // The id is whatever the packer left behind: 0 if it failed before setting one, otherwise the
    // id that was set, even when no byte was written.
    emit session->outSendRequestErrSignal(cmd, failure(requestId, code));
}

// An order request that never reached the gateway, as an order error: the
// caller learns which request failed (clientref = its request id) and why.
STOrderInfo orderFailure(uint32_t requestId, int code)
{
    // Common base of the failureOf overloads, which add what their request knows about the order.
    // For request 42 clientref becomes "42"; without an id it becomes "0", not an empty string.
    STOrderInfo rec;
    rec.clientref = QString::number(requestId);
    rec.errcode = code;
    rec.freetext = CDuvSendSession::tr("Failed to send request");
    return rec;
}

// Copies the order's terms back into the failure record, so that the receiver can show the
// rejected order without looking up the request. A field added to STAddOrderRequest has to be
// copied here too if it should appear on a failed order.
STOrderInfo failureOf(const STAddOrderRequest& req, uint32_t requestId, int code)
{
    STOrderInfo rec = orderFailure(requestId, code);
    rec.account = req.account;
    rec.clientId = req.clientId;
    rec.symbol = req.symbol;
    rec.orderType = req.orderType;
    rec.openClose = req.openClose;
    rec.quantity = req.quantity;
    rec.price = req.price;
    rec.shortSell = req.shortSell;
    rec.instruction = static_cast<int32_t>(req.instruction);
    rec.instruction1 = static_cast<int32_t>(req.instruction1);
    rec.instruction2 = static_cast<int32_t>(req.instruction2);
    rec.exchange = req.exchange;
    rec.runner = req.runner;
    rec.operatorflag = req.operFlag;
    rec.expiryDate = req.expirydate;
    rec.algocommand = req.algocommand;
    rec.orderInstruction = req.orderInstruction;
    // The reference is rebuilt from the request and its id by CDuvPkg, so the suffix test follows
    // the packer class's own rule. With id 0 no reference can be formed and orderflag keeps its
    // default.
    if (requestId != 0 && CDuvPkg::clientRefOf(req, requestId).endsWith(QLatin1String(CDuvPkg::kSloSuffix)))
        rec.orderflag = 3;
    return rec;
}

// The existing order is named by orderNo; account and symbol stay at their defaults. Price and
// quantity are the requested new values, not those the order currently has.
STOrderInfo failureOf(const STChangeOrderRequest& req, uint32_t requestId, int code)
{
    STOrderInfo rec = orderFailure(requestId, code);
    rec.clientId = req.clientId;
    rec.orderNo = req.orderNo;
    rec.price = req.price;
    rec.quantity = req.quantity;
    rec.runner = req.runner;
    rec.operatorflag = req.operFlag;
    rec.algocommand = req.algocommand;
    rec.orderInstruction = req.orderInstruction;
    rec.expiryDate = req.expirydate;
    return rec;
}

// Price and quantity are left at their defaults, so a receiver has to find the order by orderNo
// and must not read those fields as the order's terms.
STOrderInfo failureOf(const STCancelOrderRequest& req, uint32_t requestId, int code)
{
    STOrderInfo rec = orderFailure(requestId, code);
    rec.clientId = req.clientId;
    rec.orderNo = req.orderNo;
    rec.runner = req.runner;
    rec.operatorflag = req.operFlag;
    return rec;
}

// A template because the two request types are unrelated but share these field names. The two
// overloads below give it the name failureOf that runOrderRequest calls.
template <class Record>  // activate and deactivate
STOrderInfo activationFailureOf(const Record& req, uint32_t requestId, int code)
{
    STOrderInfo rec = orderFailure(requestId, code);
    rec.orderNo = req.orderNo;
    rec.clientId = req.clientId;
    rec.runner = req.runner;
    rec.operatorflag = req.operFlag;
    return rec;
}

STOrderInfo failureOf(const STActiveOrderRequest& req, uint32_t requestId, int code)
{
    return activationFailureOf(req, requestId, code);
}

STOrderInfo failureOf(const STInActiveOrderRequest& req, uint32_t requestId, int code)
{
    return activationFailureOf(req, requestId, code);
}

// One record stands for the whole request, however many orders it was meant to cancel. orderNo
// stays unset; account, client, symbol, order type and exchange repeat what was asked for.
STOrderInfo failureOf(const STBulkCancelRequest& req, uint32_t requestId, int code)
{
    STOrderInfo rec = orderFailure(requestId, code);
    rec.account = req.account;
    rec.clientId = req.clientId;
    rec.symbol = req.symbol;
    rec.orderType = req.orderType;
    rec.exchange = req.exchange;
    rec.runner = req.runner;
    rec.operatorflag = req.operFlag;
    return rec;
}

// The request spells its field ordertype while the record has orderType. Account and client are
// not filled in for a quote request.
STOrderInfo failureOf(const STQuoteRequest& req, uint32_t requestId, int code)
{
    STOrderInfo rec = orderFailure(requestId, code);
    rec.symbol = req.symbol;
    rec.exchange = req.exchange;
    rec.orderType = req.ordertype;
    rec.quantity = req.quantity;
    return rec;
}

// One order-road slot: the record out of the QVariant (an unconvertible one
// is only logged and takes no request id), then pack, send, report.
template <class Record, class Packer>
void runOrderRequest(CDuvSendSession* session, uint cmd, const QVariant& var, const char* convertFailed,
                     Packer packer, const TradeTexts& texts)
{
    // Returning here emits no failure signal, so the requester hears nothing about a QVariant
    // holding the wrong type. The history queries differ: runHisQuery does report this case.
    if (!var.canConvert<Record>()) {
        LOG_ERROR(LogModule::SESSION, QString::fromUtf8(convertFailed));
        return;
    }
    // The local copy outlives both lambdas, as runTradeRequest returns before it is destroyed. The
    // record type selects the failureOf overload; a new one must be declared above this template,
    // since argument-dependent lookup does not search this unnamed namespace for types declared
    // outside it.
    const Record req = var.value<Record>();
    runTradeRequest(
        session, cmd, [&req, packer](STMsgPkg* pkg, uint32_t* id) { return packer(req, pkg, id); },
        [&req](uint32_t id, int code) { return QVariant::fromValue(failureOf(req, id, code)); }, texts);
}

// The failure record of a query family: empty, not valid.
template <class Record>
FailureBuilder emptyFailure()
{
    // Both arguments are dropped, so the receiver learns which query failed from the command and
    // the record type, not from a request id.
    return [](uint32_t, int) { return QVariant::fromValue(Record()); };
}

// Order and trade queries: the failure carries the request id, so a history
// page that was never sent reaches the requester waiting under that id.
template <class Record>
FailureBuilder itemsFailure()
{
    // The id is stored as a signed int. A history query passes its own reqId through uint32_t and
    // back, which gives the requester the value it started with.
    return [](uint32_t id, int code) {
        Record rec;  // success false, no items
        rec.requestId = static_cast<int>(id);
        rec.returnCode = code;
        rec.returnMsg = CDuvSendSession::tr("Failed to send request");
        return QVariant::fromValue(rec);
    };
}

// The head must contain %1 for the request id, as this adds only %2 for the error text. "send
// CancelOrder request %1" with id 7 thus logs "send CancelOrder request 7 fail", a full-width
// colon and the reason.
QString sendFailText(const char* head)
{
    return QString::fromUtf8(head) + QStringLiteral(" fail\uFF1A%2");
}

} // namespace

CDuvSendSession::CDuvSendSession(CSocketClient* pSocketClient, QObject* parent)
    : QObject(parent)
    , pSocketClient(pSocketClient)
    , pThread(new QThread)
    , m_link(std::make_shared<CDuvLinkGuard>())
{
    // The order of steps matters little to the started connection: its delivery is decided when
    // the signal is emitted, and by then this object lives on pThread, so init runs there. The
    // parent must be null, though, because Qt refuses to move an object that has a parent.
    pThread->setObjectName(QStringLiteral("Duv Send Session Thread"));
    connect(pThread, &QThread::started, this, &CDuvSendSession::init);
    moveToThread(pThread);
}

CDuvSendSession::~CDuvSendSession()
{
    // A thread that is still running is left, not destroyed: destroying a
    // running QThread ends the process.
    if (shutDown())
        delete pThread;
}

bool CDuvSendSession::startUp()
{
    // Returns without waiting for init. Slots invoked through queued connections wait in the
    // thread's event queue until its loop runs; the result is true in every case and does not
    // report a connected link.
    pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvSendSession] Start DuvSendSession thread"));
    return true;
}

bool CDuvSendSession::shutDown(int waitMs)
{
    // A thread that was never started, or that an earlier call has already ended, skips the wait
    // and counts as stopped. Calling this again, as the destructor does, is therefore harmless.
    if (pThread->isRunning()) {
        // Only asks the event loop to end. A slot that is running now still has to return first,
        // which is what the link closing below brings about.
        pThread->quit();
        // An idle thread ends at once. One held by a connect or a write ends
        // when the link is closed under it; a connect that begins after a
        // close clears that abort, so the link is closed again each slice.
        constexpr unsigned long kSliceMs = 50;
        QElapsedTimer waited;
        waited.start();
        while (!pThread->wait(kSliceMs)) {
            // Checked after each slice, so the wait can run over by about one slice. With waitMs =
            // 120 the link is closed after roughly 50 and 100 ms and the call gives up near 150
            // ms; with 0 it waits one slice and gives up without closing the link.
            if (waited.elapsed() >= waitMs) {
                LOG_ERROR(LogModule::SESSION,
                          QStringLiteral("[CDuvSendSession] DuvSendSession thread did not end within %1 ms").arg(waitMs));
                return false;
            }
            closeLink();
        }
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvSendSession] Stop DuvSendSession thread"));
    return true;
}

void CDuvSendSession::init()
{
    // Called here and not in the constructor because it has to run on the new thread, while the
    // constructor runs on the creator's.
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvSendSession] DuvSendSession thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::GatewaySend, CThreadStateRegistry::Started);
    // The queries emitted on this object from other threads run here; a
    // second init adds no second connection.
    connect(this, &CDuvSendSession::inQueryOrderItemSignal, this, &CDuvSendSession::outQueryOrderItemSlot,
            Qt::UniqueConnection);
    connect(this, &CDuvSendSession::inQueryHisOrderItemSignal, this, &CDuvSendSession::outQueryHisOrderItemSlot,
            Qt::UniqueConnection);
    connect(this, &CDuvSendSession::inQueryTodayTransItemSignal, this,
            &CDuvSendSession::outQueryTodayTransItemSlot, Qt::UniqueConnection);
    connect(this, &CDuvSendSession::inQueryHisTransItemSignal, this, &CDuvSendSession::outQueryHisTransItemSlot,
            Qt::UniqueConnection);
    connect(this, &CDuvSendSession::inQueryAccountPositionSignal, this,
            &CDuvSendSession::outQueryAccountPositionSlot, Qt::UniqueConnection);
}

void CDuvSendSession::outConnectDuvSlot(QString strIp, int nPort)
{
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CDuvSendSession] begin to connect Duv server(ip:%1,port:%2)").arg(strIp, QString::number(nPort)));
    // Both conditions are needed: a live connection to another address must be replaced, and a
    // dead one to the same address must be opened again. When both hold the link is left
    // untouched, but success is still reported because the caller waits for an answer.
    if (pSocketClient->isSameServer(strIp, nPort) && pSocketClient->isConnected()) {
        LOG_DEBUG(LogModule::SESSION,
                  QStringLiteral("[CDuvSendSession] Client has connected Duv server(ip:%1,port:%2)")
                      .arg(strIp, QString::number(nPort)));
        emit outConnectDuvStatusChangedSignal(true);
        return;
    }
    // Ends the previous connection through the guarded path before the socket client is used
    // again, so that the receive worker does not take its end for a loss. No lock is held at this
    // point, which closeLink relies on.
    closeLink();
    // The port is narrowed to 16 bits, so nPort must lie between 0 and 65535.
    const bool ok = pSocketClient->connectServer(strIp, static_cast<uint16_t>(nPort));
    if (ok) {
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[CDuvSendSession] Connect Duv server(ip:%1,port:%2) success").arg(strIp, QString::number(nPort)));
    } else {
        // Read before anything is logged, so that no other call comes between the failed connect
        // and its error number.
        const int err = pSocketClient->lastError();
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvSendSession] Connect Duv server(ip:%1,port:%2) errorNo:%3")
                                          .arg(strIp, QString::number(nPort), QString::number(err)));
    }
    // Sent once for each attempt, good or bad. CDuvSession reacts to true by starting the receive
    // worker if it is stopped, and to false by closing the link and starting the reconnect timer,
    // so dropping this signal would halt reconnecting.
    emit outConnectDuvStatusChangedSignal(ok);
}

void CDuvSendSession::closeLink()
{
    // Closes can come from the send thread and from a thread calling shutDown at the same time.
    // Serialising them keeps the parity right: from 4 the counter goes to 5 while closing and 6
    // afterwards, whereas two overlapping closes would show 6 in the middle of the work.
    std::lock_guard<std::mutex> closing(m_link->closeMutex);
    // Odd from here: whatever the receive worker meets now is our doing.
    m_link->generation.fetch_add(1);
    // Must come before the locks below. SendMsg holds m_writeMutex during its write, so taking the
    // lock first would wait for a blocked write that nothing wakes.
    pSocketClient->shutdownSocket();  // a blocked read or write returns
    {
        // Locks are taken in the order close, read, write; other code that needs more than one
        // must keep to it. These mutexes are not recursive, so closeLink must not be called by a
        // thread that already holds one of them.
        std::lock_guard<std::mutex> reading(m_link->readMutex);
        std::lock_guard<std::mutex> writing(m_writeMutex);
        pSocketClient->closeSocket();
    }
    // Even again, meaning no close is under way. The value is 2 higher than before, so a worker
    // that remembered the old number can still tell that a close took place.
    m_link->generation.fetch_add(1);
}

int CDuvSendSession::SendMsg(STMsgPkg& pkg)
{
    // Header and body in one write: two would wait for the gateway's
    // delayed acknowledgement between them.
    const std::string bytes = frameBytes(pkg);
    // Counts head and body together; a message without a body still has the length of the head.
    const int length = static_cast<int>(bytes.size());
    // Taken after the frame is built, so packing work does not hold up another writer. It stays
    // held until the function returns, and no other SendMsg can write between a failed write and
    // the lastError call that explains it.
    std::lock_guard<std::mutex> lock(m_writeMutex);
    const int sent = pSocketClient->sendData(bytes.data(), length);
    // Anything less than the full length is a failure, including a partly written frame. The rest
    // is not sent later, and the caller reports the whole request as failed.
    if (sent == length)
        return DuvErrorCode::Success;
    logShortWrite(QStringLiteral("[CDuvSendSession]"), sent, length, pSocketClient->lastError());
    return DuvErrorCode::TcpSendError;
}

void CDuvSendSession::inLoginSlot(QVariant varLoginReq)
{
    // A wrong type ends the request with a log line alone; no failure record is emitted, unlike a
    // login that could not be packed or sent.
    if (!varLoginReq.canConvert<STLoginReq>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvSendSession] Failed to convert LoginReq parameters"));
        return;
    }
    STLoginReq req = varLoginReq.value<STLoginReq>();
    // The caller's client address is never sent: the load balancer's view of
    // our public address when addresses are stored, else the socket's own.
    const LoadBalanceInfo servers = CSessionInfo::instance()->getServerInfo();
    // Overwrites whatever the caller put in, in the local copy, which is why req is not const here
    // as it is in the other slots.
    req.clientIP = servers.valid ? servers.wanIp : pSocketClient->getLocalAddress();
    runRequest(this, DuvMsgId::MSG_ID_LOGIN, failureRecord<STLoginInfo>(),
               [&req](STMsgPkg* pkg, uint32_t* id) { return CDuvPkg::PkgLogin(req, pkg, id); },
               {"[CDuvSendSession] PkgLogin error", kSentLine, LogLevel::Debug,
                QStringLiteral("[CDuvSendSession] send Duv login request %1 fail\uFF1A%2")});
}

void CDuvSendSession::inLogoutSlot(QString strAccount, QString strSessionId)
{
    // May run on the main thread as well as on the send thread. It uses its own parameters and
    // local objects, and the write itself is serialised by SendMsg.
    runRequest(this, DuvMsgId::MSG_ID_LOGOUT, failureRecord<STErrResponse>(),
               [&](STMsgPkg* pkg, uint32_t* id) { return CDuvPkg::PkgLogout(strAccount, strSessionId, pkg, id); },
               {"[CDuvSendSession] PkgLogout error", kSentLine, LogLevel::Debug,
                QStringLiteral("[CDuvSendSession] Send Duv Logout request %1 fail\uFF1A%2")});
}

void CDuvSendSession::inVerifySessionSlot(QString strAccount, QString strSessionId, QString strInstance)
{
    // Logs a successful send at Info, where the other login requests use Debug, so the line also
    // appears at the less detailed level.
    runRequest(this, DuvMsgId::MSG_ID_VERIFY_SESSION, failureRecord<STErrResponse>(),
               [&](STMsgPkg* pkg, uint32_t* id) {
                   return CDuvPkg::CreateVerifySessionPkg(strAccount, strSessionId, strInstance, pkg, id);
               },
               {"[CDuvSendSession] CreateVerifySessionPkg error", kSentLine, LogLevel::Info,
                QStringLiteral("[CDuvSendSession] Send Duv Verify Session request %1 fail:%2")});
}

void CDuvSendSession::inCheckTokenSlot(QString strAccount, QString strToken, QString strPin, QString strSessionId)
{
    // All four values are QStrings, so swapped arguments would still compile; the packer expects
    // account, token, pin, session id.
    runRequest(this, DuvMsgId::MSG_ID_CHECK_TOKEN, failureRecord<STErrResponse>(),
               [&](STMsgPkg* pkg, uint32_t* id) {
                   return CDuvPkg::CreateCheckTokenPkg(strAccount, strToken, strPin, strSessionId, pkg, id);
               },
               {"[CDuvSendSession] CreateCheckTokenPkg error", kSentLine, LogLevel::Debug,
                QStringLiteral("[CDuvSendSession] send Duv Check Token request %1 fail\uFF1A%2")});
}

void CDuvSendSession::inChangePwdSlot(QString strAccount, QString strNewPwd, QString strOldPwd)
{
    // The new password comes before the old one, in this slot as in the packer. Both are QStrings,
    // so a caller that reverses them gets no compile error.
    runRequest(this, DuvMsgId::MSG_ID_CHANGE_PWD, failureRecord<STErrResponse>(),
               [&](STMsgPkg* pkg, uint32_t* id) {
                   return CDuvPkg::PkgChangePwd(strAccount, strNewPwd, strOldPwd, pkg, id);
               },
               {"[CDuvSendSession] PkgChangePwd error", kSentLine, LogLevel::Debug,
                QStringLiteral("[CDuvSendSession] Send DuvChangePwd request<%1> error\uFF1A%2")});
}

void CDuvSendSession::inRegeneratePwdSlot(QVariant varRegenPwdReq)
{
    if (!varRegenPwdReq.canConvert<STRegeneratePwdRequest>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvSendSession] Convery STRegeneratePwdRequest fail"));
        return;
    }
    const STRegeneratePwdRequest req = varRegenPwdReq.value<STRegeneratePwdRequest>();
    // Carries its own success text instead of kSentLine; it differs in the capital S, which
    // matters to anyone searching the log.
    runRequest(this, DuvMsgId::MSG_ID_REGENERATE_PWD, failureRecord<STErrResponse>(),
               [&req](STMsgPkg* pkg, uint32_t* id) { return CDuvPkg::PkgRegeneratePwd(req, pkg, id); },
               {"[CDuvSendSession] PkgRegeneratePwd error", "[CDuvSendSession] Send request_id:%1, cmd=%2",
                LogLevel::Debug, QStringLiteral("[CDuvSendSession] Send RegeneratePwd request %1 fail\uFF1A%2")});
}

// ---- Order road ----

void CDuvSendSession::inAddOrderSlot(QVariant varAddOrderReq)
{
    // A successful add is not logged here: the packer's Info line shows it.
    runOrderRequest<STAddOrderRequest>(
        this, DuvMsgId::MSG_ID_ADD_ORDER, varAddOrderReq,
        "[CDuvSendSession] Failed to convert AddOrderRequest parameters", &CDuvPkg::PkgAddOrder,
        {"[CDuvSendSession] PkgAddOrder error", sendFailText("[CDuvSendSession] send AddOrder request %1"), false});
}

void CDuvSendSession::inChangeOrderSlot(QVariant varChangeOrderReq)
{
    // The record type, the command and the packer must belong together. The compiler checks that
    // the packer accepts the record, but not that the command matches, and a wrong command would
    // mislabel the log line and the failure signal.
    runOrderRequest<STChangeOrderRequest>(
        this, DuvMsgId::MSG_ID_CHANGE_ORDER, varChangeOrderReq,
        "[CDuvSendSession] Failed to convert ChangeOrderRequest parameters", &CDuvPkg::PkgChangeOrder,
        {"[CDuvSendSession] PkgChangeOrder error", sendFailText("[CDuvSendSession] Send ChangeOrder request %1")});
}

void CDuvSendSession::inCancelOrderSlot(QVariant varCancelOrderReq)
{
    // The packer is passed by name and its type is deduced, so adding an overload of
    // PkgCancelOrder in CDuvPkg would make this call ambiguous. The same holds for the other order
    // slots.
    runOrderRequest<STCancelOrderRequest>(
        this, DuvMsgId::MSG_ID_CANCEL_ORDER, varCancelOrderReq,
        "[CDuvSendSession] Failed to convert CancelOrderRequest parameters", &CDuvPkg::PkgCancelOrder,
        {"[CDuvSendSession] PkgCancelOrder error", sendFailText("[CDuvSendSession] send CancelOrder request %1")});
}

void CDuvSendSession::inBulkCancelOrderSlot(QVariant varBulkCancelOrderReq)
{
    // Failure is reported as a single STOrderInfo for the request, not one for each order it
    // covers.
    runOrderRequest<STBulkCancelRequest>(
        this, DuvMsgId::MSG_ID_BULK_CANCEL_ORDER, varBulkCancelOrderReq,
        "[CDuvSendSession] Failed to convert BulkCancelRequest parameters", &CDuvPkg::PkgBulkCancelOrder,
        {"[CDuvSendSession] PkgBulkCancelOrder error",
         sendFailText("[CDuvSendSession] send BulkCancelOrder request %1")});
}

void CDuvSendSession::inActiveOrderSlot(QVariant varActiveOrderReq)
{
    // Writes out the failure text with a plain colon instead of calling sendFailText; the two
    // placeholders have the same meaning.
    runOrderRequest<STActiveOrderRequest>(
        this, DuvMsgId::MSG_ID_ACTIVE_ORDER, varActiveOrderReq,
        "[CDuvSendSession] Failed to convert ActiveOrderRequest parameters", &CDuvPkg::PkgActiveOrder,
        {"[CDuvSendSession] PkgActiveOrder error",
         QStringLiteral("[CDuvSendSession] send ActiveOrder request %1 fail:%2")});
}

void CDuvSendSession::inInActiveOrderSlot(QVariant varInActiveOrderReq)
{
    runOrderRequest<STInActiveOrderRequest>(
        this, DuvMsgId::MSG_ID_INACTIVE_ORDER, varInActiveOrderReq,
        "[CDuvSendSession] Failed to convert InActiveOrderRequest parameters", &CDuvPkg::PkgInActiveOrder,
        {"[CDuvSendSession] PkgInActiveOrder error",
         sendFailText("[CDuvSendSession] send InActiveOrder request %1")});
}

void CDuvSendSession::inQuoteRequestSlot(QVariant varQuoteRequestReq)
{
    runOrderRequest<STQuoteRequest>(
        this, DuvMsgId::MSG_ID_QUOTE_REQUEST, varQuoteRequestReq,
        "[CDuvSendSession] Failed to convert inQuoteRequestSlot parameters", &CDuvPkg::PkgQuoteRequest,
        {"[CDuvSendSession] PkgQuoteRequest error",
         sendFailText("[CDuvSendSession] send PkgQuoteRequest request %1")});
}

// ---- Account and position road ----

void CDuvSendSession::inQueryAccountInfoSlot(QString strClientId, bool bCCYAccount)
{
    // The flag decides three things that must agree: the command, the packer's variant and the
    // failure record's type. The receiver is given the command together with the record, so
    // changing one choice alone would pair a command with the wrong type.
    const uint cmd = bCCYAccount ? DuvMsgId::MSG_ID_QUERY_CCY_ACCOUNT_INFO : DuvMsgId::MSG_ID_QUERY_ACCOUNT_INFO;
    runTradeRequest(
        this, cmd,
        [&](STMsgPkg* pkg, uint32_t* id) { return CDuvPkg::PkgQueryAccountInfo(strClientId, pkg, id, bCCYAccount); },
        bCCYAccount ? emptyFailure<STPushCCYAccountInfos>() : emptyFailure<STPushAccountInfos>(),
        {"[CDuvSendSession] PkgQueryAccountInfo error",
         sendFailText("[CDuvSendSession] send QueryAccountInfo request %1")});
}

void CDuvSendSession::outQueryAccountPositionSlot(QString strAccount, QString strClientId)
{
    // Entered through inQueryAccountPositionSignal, which init connects. A failure yields an empty
    // STPushAccountPositions without an id, so it cannot be matched to one of several open
    // queries.
    runTradeRequest(
        this, DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION,
        [&](STMsgPkg* pkg, uint32_t* id) {
            return CDuvPkg::PkgQueryAccountPosition(strAccount, strClientId, pkg, id);
        },
        emptyFailure<STPushAccountPositions>(),
        {"[CDuvSendSession] PkgQueryAccountPosition error",
         sendFailText("[CDuvSendSession] Send QueryAccountPosition request %1")});
}

void CDuvSendSession::inQueryBodPositionSlot(QString strAccount, QString strClientId)
{
    // Uses STPositionItems for its failure record, not the STPushAccountPositions of the query
    // above, so the two are not interchangeable for a receiver that unpacks the QVariant.
    runTradeRequest(
        this, DuvMsgId::MSG_ID_QUERY_BOD_POSITION,
        [&](STMsgPkg* pkg, uint32_t* id) {
            return CDuvPkg::CreateQueryBodPositionPkg(strAccount, strClientId, pkg, id);
        },
        emptyFailure<STPositionItems>(),
        {"[CDuvSendSession] CreateQueryBodPositionPkg error",
         sendFailText("[CDuvSendSession] Send QueryBodPosition request %1")});
}

// ---- Order and trade queries ----

void CDuvSendSession::outQueryOrderItemSlot(QString strAccount, QString strClientId)
{
    // The packer draws the request id here, and itemsFailure passes it on with the error code. The
    // history queries instead bring an id of their own.
    runTradeRequest(
        this, DuvMsgId::MSG_ID_QUERY_TODAY_ORDER,
        [&](STMsgPkg* pkg, uint32_t* id) { return CDuvPkg::PkgQueryOrderItem(strAccount, strClientId, pkg, id); },
        itemsFailure<STOrderItems>(),
        {"[CDuvSendSession] PkgQueryOrderItem error",
         sendFailText("[CDuvSendSession] Send QueryOrderItem request %1")});
}

void CDuvSendSession::outQueryTodayTransItemSlot(QString strAccount, QString strClientId)
{
    runTradeRequest(
        this, DuvMsgId::MSG_ID_QUERY_TODAY_TRANS,
        [&](STMsgPkg* pkg, uint32_t* id) {
            return CDuvPkg::PkgQueryTodayTransItem(strAccount, strClientId, pkg, id);
        },
        itemsFailure<STTransItems>(),
        {"[CDuvSendSession] PkgQueryTodayTransItem error",
         sendFailText("[CDuvSendSession] Send QueryTodayTransItem request %1")});
}

namespace {

// A history page under the caller's request id.
template <class Record, class Packer>
void runHisQuery(CDuvSendSession* session, uint cmd, const QVariant& var, Packer packer, const TradeTexts& texts)
{
    // Reports the failure even though nothing could be read, so a requester is not left without a
    // signal. The id is 0 because the caller's own id is inside the unreadable value.
    if (!var.canConvert<STQueryHisOrderRequest>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvSendSession] Query HisOrder Request param err"));
        emit session->outSendRequestErrSignal(cmd, itemsFailure<Record>()(0, DuvErrorCode::TcpSendError));
        return;
    }
    // The caller chose reqId, and the packer takes it as input instead of drawing one. For reqId
    // 42 the log shows 42 and a failed send returns requestId 42, which lets the requester match
    // the page.
    const STQueryHisOrderRequest req = var.value<STQueryHisOrderRequest>();
    runTradeRequest(
        session, cmd,
        [&req, packer](STMsgPkg* pkg, uint32_t* id) {
            *id = static_cast<uint32_t>(req.reqId);
            // Passed by value, after it was stored through the pointer for the log lines in
            // runTradeRequest. The failure callback reads req.reqId directly and so does not
            // depend on that store.
            return packer(req.account, req.clientId, req.beginTime, req.endTime, req.beginIndex, req.count, pkg,
                          *id);
        },
        [&req](uint32_t, int code) { return itemsFailure<Record>()(static_cast<uint32_t>(req.reqId), code); },
        texts);
}

} // namespace

void CDuvSendSession::outQueryHisOrderItemSlot(QVariant varQueryHisOrderRequest)
{
    runHisQuery<STOrderItems>(this, DuvMsgId::MSG_ID_QUERY_HIS_ORDER, varQueryHisOrderRequest,
                              &CDuvPkg::PkgQueryHisOrderItem,
                              {"[CDuvSendSession] PkgQueryHisOrderItem error",
                               sendFailText("[CDuvSendSession] Send QueryHisOrder request %1")});
}

void CDuvSendSession::outQueryHisTransItemSlot(QVariant varQueryHisOrderRequest)
{
    // Takes the same STQueryHisOrderRequest as the order history; only the command, the packer and
    // the STTransItems failure record differ.
    runHisQuery<STTransItems>(this, DuvMsgId::MSG_ID_QUERY_HIS_TRANS, varQueryHisOrderRequest,
                              &CDuvPkg::PkgQueryHisTransItem,
                              {"[CDuvSendSession] PkgQueryHisTransItem error",
                               QStringLiteral("[CDuvSendSession] Send QueryHisTransItem reques%1 fain\uFF1A%2")});
}
