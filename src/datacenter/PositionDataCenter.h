#pragma once
// Account and beginning-of-day positions on its own thread "Position Data
// Center Thread": the positions of the client's accounts per account and
// symbol, the working close order of each position, display records for
// subscribed accounts and the raw tables for the order and market centres.
#include <QDateTime>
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
    };

    CPositionDataCenter();
    ~CPositionDataCenter() override;

    void setLinks(const Links& links);
    bool startUp();
    // Bounded: false when the thread did not end in time (it is then left running).
    bool shutDown(int waitMs = datacenter::kCentreShutDownMs);
    QThread* workerThread() const { return m_thread; }

signals:
    void inQueryAccountPositionSignal(QStringList subAccount, QStringList unsubAccount);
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
    void outQueryPositionSlot(uint msgType, QVariant varAccountPositionInfos);
    void outPosCloseOrderSlot(QVariant orderData);
    // A restored link's session is to be verified; once it is, the queried
    // accounts are asked again (pushes sent while the link was down are lost).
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
    void queryAccount(const QString& account, const QString& clientId);

    QThread* m_thread;
    Links m_links;
    CDuvSession* m_duv = nullptr;
    // Accounts asked of the gateway, one by one: an account subscribed after
    // the first reply is still asked once, and every one again after a
    // restored link.
    QSet<QString> queriedAccounts;
    // Symbols pushed since the account's last query was sent: newer than
    // its reply, which replaces every other stored position of the account.
    QMap<QString, QSet<QString>> pushedSinceQuery;
    datacenter::SessionReQuery m_reQuery;
    QMap<QString, QMap<QString, STPushAccountPosition>> positionTable;
    QMap<QString, QMap<QString, STPositionItem>> bodPositionTable;
    QMap<QString, int> subscribedAccounts;
    QMap<QString, QMap<QString, PosCloseOrderInfo>> closeOrderTable;
};
