#pragma once
// Addresses of the back-end services, from the load balancer, the customer
// centre's login reply or a quote-source change. A plain value record; it
// travels alone in a QVariant as "LoadBalanceInfo".

#include <QMetaType>
#include <QString>

struct LoadBalanceInfo
{
    bool valid = false;          // the addresses were parsed from a reply
    int status = 0;              // the load balancer's "status"; not acted on
    QString duvIp;               // trade gateway
    int duvPort = 0;
    QString quoteIp;             // quote feed
    int quotePort = 0;
    QString klineFastIp;         // k-line query ("fast")
    int klineFastPort = 0;
    QString klineSlowIp;         // k-line history ("slow")
    int klineSlowPort = 0;
    QString klineRealtimeIp;     // real-time k-line and tick subscription
    int klineRealtimePort = 0;
    QString klineFileIp;         // k-line file download
    int klineFilePort = 0;
    QString productMasterIp;     // product master
    int productMasterPort = 0;
    QString hisTickerIp;         // history ticks
    int hisTickerPort = 0;
    QString wanIp;               // the client's public address as the server saw it
    int mode = 0;                // 0 real-time quotes, 1 delayed quotes
    QString deviceId;            // set by a quote-source change only
    QString platform;
    QString version;
};

QT_DECL_METATYPE_EXTERN_TAGGED(LoadBalanceInfo, LoadBalanceInfo, )
