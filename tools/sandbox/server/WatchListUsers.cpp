/*
 * Builds the JSON configurations that hold watch lists and stores them in the customer centre.
 * Small helpers make a symbol, a group and the enclosing object; the public functions combine them
 * into the groups of the plain account and of the nine-group user. addUserWithConfig is the shared
 * step that clones the plain user under a new id, and WorkspaceUsers.cpp uses it too.
 * watchListSummary reads the same layout back, so key names must agree on both sides.
 */
#include "WatchListUsers.h"

#include <QStringList>

#include "SandboxCustomerCenter.h"
#include "SandboxGateway.h"

namespace sandbox {

namespace {

// A symbol without an expiry still gets the field, as an empty text.
QJsonObject symbol(const QString& code, const QString& market, const QString& engName,
                   const QString& expiry = QString())
{
    return QJsonObject{{"symbol", code},       {"market", market}, {"chiName", ""},       {"gbName", ""},
                       {"engName", engName},   {"shortName", code}, {"expiryDate", expiry}};
}

// In the lists below, type 1 is the ALL group with market "all" and id 0; type 2 marks the named
// groups, with an empty market and ids from 1.
QJsonObject group(int type, const QString& market, const QString& name, int id, const QJsonArray& list)
{
    return QJsonObject{{"watchGroupType", type}, {"market", market}, {"groupName", name}, {"groupId", id},
                       {"watchList", list}};
}

// The key is spelled "WatchLis", and watchListSummary looks it up by that spelling.
QJsonObject configWith(const QJsonArray& groups)
{
    return QJsonObject{{"UpdateTime", "2025-01-02 09:30:00"}, {"version", "1.0.0"},
                       {"symbolHistory", "HSImain"}, {"WatchLis", groups}};
}

} // namespace

QJsonArray watchListGroups(const QString& usSymbol)
{
    const QJsonObject hsiMain = symbol("HSImain", "HKFE", "Hang Seng Index Futures");
    const QJsonObject mhiMain = symbol("MHImain", "HKFE", "Mini-Hang Seng Index Futures");
    const QJsonObject hsiH4 = symbol("HSIH4", "HKFE", "Hang Seng Index Futures Mar 2024", "2024-03-27");
    const QJsonObject tencent = symbol("00700", "SEHK", "TENCENT");
    const QJsonObject us = symbol(usSymbol, "CME", "E-mini S&P 500");
    return QJsonArray{group(1, "all", "ALL", 0, QJsonArray{hsiMain, mhiMain, hsiH4, tencent, us}),
                      group(2, "", "Energy", 1, QJsonArray{hsiMain, us}),
                      group(2, "", "Metals", 2, QJsonArray{})};
}

QJsonArray nineWatchGroups()
{
    QJsonArray groups{group(1, "all", "ALL", 0, QJsonArray{symbol("HSImain", "HKFE", "Hang Seng Index Futures")})};
    // The id and the number in the name go together: id 3 is "Group3", and 8 is the last.
    for (int id = 1; id <= 8; ++id)
        groups.append(group(2, "", QStringLiteral("Group%1").arg(id), id, QJsonArray{}));
    return groups;
}

// With "ESmain" as the US contract, watchListGroups gives "ALL[HSImain,MHImain,HSIH4,00700,ESmain]
// Energy[HSImain,ESmain] Metals[]". Missing keys read as empty arrays or texts, so an empty
// configuration gives an empty line.
QString watchListSummary(const QJsonObject& config)
{
    QStringList groups;
    for (const QJsonValue& g : config.value(QLatin1String("WatchLis")).toArray()) {
        QStringList symbols;
        for (const QJsonValue& s : g.toObject().value(QLatin1String("watchList")).toArray())
            symbols << s.toObject().value(QLatin1String("symbol")).toString();
        groups << QStringLiteral("%1[%2]").arg(g.toObject().value(QLatin1String("groupName")).toString(),
                                               symbols.join(QLatin1Char(',')));
    }
    return groups.join(QLatin1Char(' '));
}

// The plain account only gets a configuration here; its login records are added by the caller. The
// two other users are added with records and configuration together.
void addWatchListUsers(SandboxGateway& gateway, SandboxCustomerCenter& customerCenter, const GatewayAccount& plainGateway,
                       const CcsAccount& plainCcs, const QString& usSymbol)
{
    const std::string& account = plainCcs.account;
    QJsonObject own = configWith(watchListGroups(usSymbol));
    // The one difference from what "-noquot" stores below.
    own.insert("Quot", QJsonObject{{"strikes", 10}});
    customerCenter.setStoredConfig(account, own);

    addUserWithConfig(gateway, customerCenter, plainGateway, plainCcs, account + "-groups9",
                      configWith(nineWatchGroups()));
    addUserWithConfig(gateway, customerCenter, plainGateway, plainCcs, account + "-noquot",
                      configWith(watchListGroups(usSymbol)));
}

void addUserWithConfig(SandboxGateway& gateway, SandboxCustomerCenter& customerCenter,
                       const GatewayAccount& plainGateway, const CcsAccount& plainCcs, const std::string& id,
                       const QJsonObject& config)
{
    // Everything but the id is copied, so the new user logs in with the plain user's password and
    // rights at both peers.
    GatewayAccount g = plainGateway;
    g.account = id;
    gateway.addAccount(g);
    CcsAccount c = plainCcs;
    c.account = id;
    customerCenter.addAccount(c);
    customerCenter.setStoredConfig(id, config);
}

} // namespace sandbox
