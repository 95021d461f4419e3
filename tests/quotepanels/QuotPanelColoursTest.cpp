// Theme colours of the quote panels' value cells. (The panels' colours and
// styling through the quote view that hosts them are the quote view's tests.)
#include "PanelSamples.h"
#include "QuotView.h"
#include "QuotViewB.h"
#include "QuotViewL.h"
#include "UiData.h"

#include <QTableWidget>
#include <gtest/gtest.h>

using namespace panelstest;

TEST(QuotPanelColours, ValueCellsFollowTheLightAndDarkThemes)
{
    struct Case
    {
        int theme;
        const char* value;
    };
    for (const Case& c : QList<Case>{{3, "#484646"}, {0, "#FFFFFF"}}) {
        ThemeScope theme(c.theme);
        QuotView a;
        QuotViewB b;
        QuotViewL l;
        for (QTableWidget* t : {a.dailyTable(), b.dailyTable(), l.compactTable()}) {
            EXPECT_EQ(t->item(1, 3)->foreground().color(), QColor(c.value)) << c.theme;
            EXPECT_EQ(t->item(0, 0)->foreground().color(), UiData::instance()->getThemeColor(4)) << c.theme;
        }
        // A theme switch recolours a living panel, high/low/open included.
        a.setQuotationData(hkStock());
        const int other = c.theme == 3 ? 0 : 3;
        ThemeScope switched(other);
        EXPECT_EQ(a.dailyTable()->item(0, 1)->foreground().color(), QColor(other == 3 ? "#484646" : "#FFFFFF"));
        EXPECT_EQ(a.dailyTable()->item(0, 0)->foreground().color(), UiData::instance()->getThemeColor(4));
    }
}
