#pragma once
// The logged-in user's settings: view parameters, trade limit, hot keys,
// symbol history, the login record, the sections of the client-configuration
// document, the watch groups and the customer centre's last result code.
//
// One non-recursive read-write lock guards everything. Public operations
// take it once; the inner steps (…Locked) expect it held and collect what
// must be announced, which is emitted only after the lock is released (a
// receiver connected directly may call back into the store).
//
// The store knows no data centre: uploads leave through
// updateCustomerConfSignal, which the trade-gateway centre forwards to the
// customer-centre session; tips leave through notificationTipSignal, which
// the UI bridge connects to its notification manager.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

#include "BaseConfig.h"
#include "LoginRecords.h"
#include "UserSettings.h"
#include "WatchSymbolData.h"

class CCustomerCenterSession;
class CKlineFileDownloadServer;

class CLoginDataManager : public QObject
{
    Q_OBJECT
public:
    // Section ids of the document (signal updataViewParamSignal, keys of the
    // older layout).
    enum Section : int {
        Section_Quot = 0,
        Section_LightTrade = 1,
        Section_ChartTrade = 2,
        Section_CustomTrade = 3,
        Section_Settings = 6,
        Section_Shotcutkey = 7,
        Section_CustomTemplate = 8,
        Section_WatchLis = 9,
    };
    // Notification type of the watch-group limit tip.
    static constexpr int kLimitTipType = 14;
    // How much longer than the session's HTTP time-out a waiting save waits.
    static constexpr int kSaveWaitGuardMs = 2000;

    // The process-wide store, created on first use (GUI thread), never destroyed.
    static CLoginDataManager* instance();

    CLoginDataManager();
    ~CLoginDataManager() override;

    // Registers the store with the seams of the lower libraries: the
    // configuration's view-parameter provider, the quote-list model's "Quot"
    // provider and, when given, the customer-centre session's store hooks.
    // Before the sessions start.
    void registerSeams(CCustomerCenterSession* session);
    // The k-line download server fed with the symbols the user touches (not owned).
    void setKlineFileDownloadServer(CKlineFileDownloadServer* server);
    // Upper bound of a waiting save (the session's HTTP time-out + guard).
    void setSaveWaitLimit(int ms);
    int saveWaitLimit() const;

    // ---- view parameters ----
    int getViewParam(int id) const;
    void setViewParam(int id, int value);
    void loadUserSettings(const QString& clientId);
    STTradeLimit getTradeLimit() const;
    bool setTradeLimit(const STTradeLimit& limit);

    // ---- hot keys ----
    HotkeyCodeMap getShotcutKey() const;
    HotkeyTable getShotcutKeyList() const;
    void setShotcutKeyList(const HotkeyTable& list);
    void setShotcutKey(const HotkeyCodeMap& map);

    // ---- symbol history ----
    QStringList getSymbolHistory() const;
    void addSymbolHistory(const QString& symbol, bool record);

    // ---- sections ----
    QJsonObject getQuotConfig() const;
    void setQuotConfig(const QJsonObject& config);
    QJsonObject getLightTradeConfig() const;
    QJsonObject getChartTradeConfig() const;
    QJsonObject getCustomTradeConfig() const;
    void setCustomTradeConfig(const QJsonObject& config);
    QJsonObject getCustomTemplate() const;
    // Stores the user templates and writes the document; false when the
    // write is refused (the customer centre's last result is not ok), and
    // then the templates stay as they were.
    bool setCustomTemplate(const QJsonObject& config);

    // ---- login record, result code ----
    STLoginInfo getLoginInfo() const;
    QString getClientId() const;
    void setLoginInfo(const STLoginInfo& info);
    QString getConfigVersion() const;
    QString getUpdateTime() const;
    bool isConfigInitialised() const;
    int getCcsRetCode() const;
    void setCcsRetCode(int code);

    // ---- client-configuration document ----
    QJsonObject getClientConfig() const;
    void initConfig(const QJsonObject& doc);
    void buildClientConfig();
    void writeClientConfig();
    void saveClientConfig(bool wait);
    void onCustomerConfRsq(bool ok, const QJsonObject& doc);
    void saveDefaultLayout();
    void loadDefaultLayout();

    // ---- watch groups ----
    QList<WatchGroupInfo> getWatchGroupList() const;
    bool isCustomizeSymbol(const QString& symbol) const;
    bool hasUserWatchGroup() const;
    bool hasExpiredWatchSymbols() const;
    void removeExpiredWatchSymbols();
    void loadWatchGroups(const QJsonArray& groups);
    void onHotSymbolRsq(bool ok, const QStringList& symbolList);
    void saveWatchGroups();
    void postWatchListUpdate();

    // The views' watch-group requests. Each is announced on its signal
    // below (others listen to them too), which the store's own slot
    // carries out.
    void moveWatchSymbols(int groupId, const QStringList& symbols, const QString& targetSymbol)
    {
        emit changeCustomizeSymbolOrderSignal(groupId, symbols, targetSymbol);
    }
    void addWatchSymbol(const WatchSymbolData::WatchSymbolInfo& info, const QList<int>& groupIds)
    {
        emit addCustomizeSymbolSignals(info, groupIds);
    }
    void removeWatchSymbol(int groupId, const QString& symbol) { emit removeCustomizeSymbolSignals(groupId, symbol); }
    // From every group.
    void removeWatchSymbol(const QString& symbol) { emit removeCustomizeSymbolSignals(symbol); }
    void addWatchGroup(const QString& name) { emit AddWatchGroupsListsignal(name); }
    void deleteWatchGroup(int groupId) { emit DeleteWatchGroupListSiganl(groupId); }
    void renameWatchGroup(int groupId, const QString& name) { emit ReNameSignal(groupId, name); }

signals:
    void updateLanguageSignal(int language);
    void screemLockMinuteSetChangeSignal(int minute);
    void updataViewParamSignal(int type);
    void outUpdateCustomerConfRsqSignal();
    void updateWatchSymbolSignal(WatchSymbolData::WatchSymbolInfo watchSymbol, bool isAdd);
    void addCustomizeSymbolSignals(WatchSymbolData::WatchSymbolInfo Msg, QList<int> groupsIdList);
    void removeCustomizeSymbolSignals(int groupid, QString symbol);
    void removeCustomizeSymbolSignals(QString symbol);
    void changeCustomizeSymbolOrderSignal(int groupid, QStringList fromSymbols, QString toSymbol);
    void AddWatchGroupsListsignal(QString name);
    void UpdateWatchGroupsTitleSignal();
    void DeleteWatchGroupListSiganl(int GroupsId);
    void ReNameSignal(int groupsId, QString GroupName);

    // A document to upload to the customer centre (after a local write).
    void updateCustomerConfSignal(QJsonObject confObject);
    // A tip for the notification manager (type 14: the watch-group limit).
    void notificationTipSignal(int type, QString text);

public slots:
    void addCustomizeSymbol(WatchSymbolData::WatchSymbolInfo info, QList<int> groupsIdList);
    void removeCustomizeSymbol(QString symbol);
    void removeCustomizeSymbol(int groupid, QString symbol);
    void changeCustomizeSymbolOrder(int groupid, QStringList fromSymbols, QString toSymbol);
    void AddWatchGroupsListSLOT(QString name);
    void DeleteWatchGroupsListSLOT(int groupId);
    void ReNameWatchGroupsListSLOT(int groupId, QString name);

private:
    // What the inner steps leave to be announced once the lock is released.
    struct Pending
    {
        QList<int> viewParams;       // updataViewParamSignal, in order
        bool postWatchList = false;  // postWatchListUpdate
        QStringList klineSymbols;    // the download server's symbol list
        bool upload = false;         // updateCustomerConfSignal(uploadDoc)
        QJsonObject uploadDoc;
    };
    void flush(Pending& pending);

    void initConfigLocked(const QJsonObject& doc, Pending& pending);
    void applySectionLocked(QJsonObject& member, const QJsonObject& value, int id, Pending& pending);
    void buildClientConfigLocked();
    bool writeClientConfigLocked(Pending& pending);
    // A change held in memory only: after an upload of this run it makes the
    // document in memory newer than that upload (updateTime moves to now).
    void markChangedLocked();
    void loadWatchGroupsLocked(const QJsonArray& groups, Pending& pending);
    void saveWatchGroupsLocked(Pending& pending);
    void rebuildSettingsLocked();

    mutable QReadWriteLock lock;
    UserSettings settings;
    QStringList symbolHistory;
    HotkeyTable shotcutKeyList;
    HotkeyCodeMap shotcutKeyMap;
    QJsonObject lightTradeConfig;
    QJsonObject customTradeConfig;
    QJsonObject customTemplate;
    QJsonObject quotConfig;
    QJsonObject chartTradeConfig;
    STLoginInfo loginInfo;
    WatchSymbolData* watchSymbolData;
    bool configInitialised = false;
    bool documentApplied = false;  // some document applied (initConfig)
    bool documentWritten = false;  // a document written and uploaded in this run
    QString updateTime;
    QString configVersion;
    QJsonObject clientConfig;
    int ccsRetCode = -1;

    QPointer<CKlineFileDownloadServer> m_klineServer;  // lock
    int m_saveWaitMs = 5000 + kSaveWaitGuardMs;        // lock
};
