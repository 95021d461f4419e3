#pragma once
// Account and beginning-of-day positions on its own thread "Position Data
// Center Thread": the positions of the client's accounts per account and
// symbol, the working close order of each position, display records for
// subscribed accounts and the raw tables for the order and market centres.
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include "CentreThread.h"
#include "SessionReQuery.h"
#include "GatewayRecords.h"
#include "PositionDisplayRecords.h"
#include "STOrderData.h"

class CDuvSession;
class QThread;

struct PosCloseOrderInfo
{
    double stopLossPrice = 0;
    double stopProfitPrice = 0;
    QString orderNo;
    QDateTime orderTime;
};

class CPositionDataCenter : public QObject
{
    Q_OBJECT
public:
    struct Links
    {
        CDuvSession* duv = nullptr; // the session manager's when null
        // A failed query is asked again after this, doubled after each
        // further failure up to kRetryMaxMs.
        int retryFirstMs = 1000;
    };
    static constexpr int kRetryMaxMs = 30000;

    CPositionDataCenter();
    ~CPositionDataCenter() override;

    void setLinks(const Links& links);
    bool startUp();
    // Bounded: false when the thread did not end in time (it is then left running).
    bool shutDown(int waitMs = datacenter::kCentreShutDownMs);
    QThread* workerThread() const { return m_thread; }

signals:
    // Views that start or stop showing accounts: each counts once per view.
    void inQueryAccountPositionSignal(QStringList subAccount, QStringList unsubAccount);
    // The views' regular refresh of the accounts they show: re-sends the
    // stored rows and asks an account not asked yet; counts nothing.
    void inRefreshAccountPositionSignal(QStringList accounts);
    // A close order of a position, forwarded by the order data centre.
    void inPosCloseOrderSignal(QVariant orderData);
    void outUpdatePositionAllDataSignal(QVariant varAccountPositionList);
    void outUpdatePositionDataSignal(QVariant varAccountPosition);
    void outUpdateAccountPositionDataSignal(QVariant varAccountPosition);
    void outUpdateAccountAllPositionDataSignal(QVariant varAccountPositionList);
    void outUpdateBodPositionSignal(QVariant val);
    void initFinishedSignal();

public slots:
    void outQueryAccountPositionSlot(QStringList subAccount, QStringList unsubAccount);
    void outRefreshAccountPositionSlot(QStringList accounts);
    void outQueryPositionSlot(uint msgType, QVariant varAccountPositionInfos);
    void outPosCloseOrderSlot(QVariant orderData);
    // A restored link's session is to be verified; once it is, every account
    // asked or shown is asked again (pushes sent while the link was down are
    // lost).
    void outResendverifySessionSlot();
    void outReQueryPositionSlot(uint msgType, QVariant varLoginInfo);

private slots:
    void init();

private:
    void distributionAccountPosition(const QVariant& var);
    void distributionBodPosition(const QVariant& var);
    void distributionPushAccountPosition(const QVariant& var);
    void distributionStoredAccountPosition(const QString& account);
    UIShowStruct::STPositionInfo buildPositionInfo(const STPushAccountPosition& p) const;
    // Asks the account unless this session answered it, its query is out or
    // its next ask is already timed.
    void askIfNeeded(const QString& account);
    void queryAccount(const QString& account, const QString& clientId);
    void scheduleRetry(const QString& account);
    static QString loggedInClientId();

    QThread* m_thread;
    Links m_links;
    CDuvSession* m_duv = nullptr;
    // Accounts whose query this session answered. Pushes alone never make an
    // account known: the gateway marks positions as soon as a session is
    // verified, before any view asks, and one pushed row is not the account.
    QSet<QString> m_answered;
    // Queries sent and not answered yet, oldest first: the gateway answers a
    // link's queries in order, and a failed answer names no account.
    QList<QString> m_asking;
    // Accounts whose failed query is asked again once their timer runs out,
    // and their failures in a row (the wait doubles with each).
    QSet<QString> m_retrying;
    QMap<QString, int> m_failures;
    // Raised by every re-query after a restored link: a retry timed before it
    // is void.
    int m_session = 0;
    // Symbols pushed since the account's last query was sent: newer than
    // its reply, which replaces every other stored position of the account.
    QMap<QString, QSet<QString>> pushedSinceQuery;
    datacenter::SessionReQuery m_reQuery;
    QMap<QString, QMap<QString, STPushAccountPosition>> positionTable;
    QMap<QString, QMap<QString, STPositionItem>> bodPositionTable;
    QMap<QString, int> subscribedAccounts;
    QMap<QString, QMap<QString, PosCloseOrderInfo>> closeOrderTable;
};
