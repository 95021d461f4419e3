#pragma once
// The latest money figures of every account of the logged-in client, on its
// own thread ("Duv Data Center Thread", a second thread of that name). Fed by
// the gateway's account replies (300200, 300211) and pushes (490000,
// 490002); answers the account UI manager with display records. The first
// reply also publishes the account list and starts the order, trade and
// beginning-of-day queries. What the gateway pushed while its link was down
// is lost: once the restored link's session is verified, the figures are
// asked again (the account list and its queries are not repeated). The maps
// are touched on the centre's thread only.
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "CentreThread.h"
#include "GatewayRecords.h"
#include "SessionReQuery.h"
#include "UIShowRecords.h"

class QThread;
class CDuvSession;
class COrderDataCenter;

class CAccountDataCenter : public QObject
{
    Q_OBJECT
public:
    struct Links
    {
        CDuvSession* duv = nullptr;            // the session manager's when null
        COrderDataCenter* orders = nullptr;    // the data-centre manager's when null
    };

    CAccountDataCenter();
    ~CAccountDataCenter() override;

    void setLinks(const Links& links);
    bool startUp();
    // Bounded: false when the thread did not end in time (it is then left running).
    bool shutDown(int waitMs = datacenter::kCentreShutDownMs);
    QThread* workerThread() const { return m_thread; }

    // The display record of one account's figures (any thread).
    static UIShowStruct::STPushAccountInfo toDisplay(const STPushAccountInfo& info);

signals:
    void inUIUpdateAccountInfoSignal(QString ssAccount);
    void inUIUpdateCCYAccountInfoSignal(QString ssAccount);
    void outUIUpdateAccountInfoSignal(QString ssAccount, QVariant varUIAccountInfo);
    void outUIUpdateCCYAccountInfoSignal(QString ssAccount, QVariant varUIAccountInfo);
    void inQueryAccountInfoSignal(QString strClientId, bool bCCYAccount);
    void inQueryAccountPositionSignal(QString strAccount, QString strClientId);
    void inQueryBodPositionSignal(QString strAccount, QString strClientId);
    void outAccountListSignal(QStringList accountList);
    // Emitted on the centre's thread once init has made every connection.
    void initFinishedSignal();

public slots:
    void init();
    void outQueryAccountPositionSlot(QString strAccount, QString strClientId);
    void outQueryAccountInfoSlot(uint msgType, QVariant varAccountInfos);
    void outUIUpdateAccountInfoSlot(QString ssAccount);
    void outUIUpdateCCYAccountInfoSlot(QString ssAccount);
    void outResendverifySessionSlot();
    void outReQueryAccountInfoSlot(uint msgType, QVariant varLoginInfo);

private:
    void decodingQueryAccountInfo(const QVariant& var);
    void decodingQueryCCYAccountInfo(const QVariant& var);
    void decodingPushAccountInfo(const QVariant& var);
    void decodingPushCCYAccountInfo(const QVariant& var);
    void createUIDisplayData(const QString& account);

    QThread* m_thread;
    Links m_links;
    CDuvSession* m_duv = nullptr;
    QMap<QString, STPushAccountInfo> AccountInfoMap;
    QMap<QString, QMap<QString, STPushAccountInfo>> CCYAccountInfoMap;
    datacenter::SessionReQuery m_reQuery;
    // The next account reply is a re-query's: it refreshes the figures only.
    bool m_figuresOnly = false;
    QStringList m_listedAccounts;
};
