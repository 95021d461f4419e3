/*
 * Builds a configuration full of window geometry that no sane layout would hold, and stores it for
 * one extra user. hostileTemplate makes the views, and hostileWorkspaceConfig places that template
 * three times: as a user template, as a tab and as a floating window. Nothing depends on time or
 * chance, so each call gives the same data.
 */
#include "WorkspaceUsers.h"

#include <QString>

#include <climits>

#include "SandboxCustomerCenter.h"
#include "SandboxGateway.h"
#include "WatchListUsers.h"

namespace sandbox {

namespace {

constexpr int kClockViewType = 14;

// [top, bottom, left, right] of view i: a rotation of the shapes that break
// naive placement (off the top-left, beyond every screen, inverted, the
// int limits, zero-sized).
QJsonArray hostileGeometry(int i)
{
    // Of the 100 views, remainders 0 to 3 occur 17 times each, 4 and 5 16 times.
    switch (i % 6) {
    case 0:
        return QJsonArray{-500, -10, -800, -20};
    case 1:
        return QJsonArray{100000, 9999999, 100000, 9999999};
    case 2:
        return QJsonArray{400, 10, 600, 20};  // bottom above top, right left of left
    case 3:
        return QJsonArray{INT_MIN, INT_MAX, INT_MIN, INT_MAX};
    case 4:
        return QJsonArray{50, 50, 50, 50};
    // Remainder 5: fractions, and magnitudes that no int can hold.
    default:
        return QJsonArray{1e300, -1e300, 3.5, -7.25};
    }
}

} // namespace

QJsonObject hostileTemplate()
{
    QJsonArray views;
    // Group ids cycle through 1 to 9: view 0 has 1, view 8 has 9 and view 9 has 1 again.
    for (int i = 0; i < kHostileViewCount; ++i)
        views.append(QJsonObject{{"ViewType", kClockViewType}, {"groupId", 1 + i % 9}, {"geometry", hostileGeometry(i)}});
    return QJsonObject{{"templateName", "Hostile"},
                       {"templateRemark", "100 views"},
                       {"templateView", views},
                       {"datetime", "2025-01-02 09:30:00"}};
}

QJsonObject hostileWorkspaceConfig()
{
    // Tab and floating window are copies changed separately, so the template itself keeps its
    // remark and date.
    const QJsonObject tpl = hostileTemplate();
    QJsonObject tab = tpl;
    tab.insert("templateRemark", "customView_backup");
    QJsonObject floating = tpl;
    // Unlike the tab, the floating entry has no remark; it has a date with milliseconds and a
    // geometry of its own.
    floating.remove("templateRemark");
    floating.insert("datetime", "2025-01-02 09:30:00:000");
    floating.insert("geometry", QJsonArray{-100000, 99999999, -100000, 99999999});
    return QJsonObject{{"UpdateTime", "2025-01-02 09:30:00"},
                       {"version", "1.0.0"},
                       {"symbolHistory", "HSImain"},
                       {"CustomTemplate", QJsonObject{{"Hostile", tpl}}},
                       {"CustomTrade", QJsonObject{{"0", tab}, {"1", floating}}}};
}

void addWorkspaceUsers(SandboxGateway& gateway, SandboxCustomerCenter& customerCenter,
                       const GatewayAccount& plainGateway, const CcsAccount& plainCcs)
{
    addUserWithConfig(gateway, customerCenter, plainGateway, plainCcs, plainCcs.account + "-hostile",
                      hostileWorkspaceConfig());
}

} // namespace sandbox
