// The account view ("AccountInfo", ViewType 8): which account's figures it
// shows and subscribes to after each road of an account change, shown and
// hidden, the row each record field lands in, and the tool tips.
#include <QApplication>
#include <QJsonObject>
#include <QToolButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

#include "AccountLineView.h"
#include "CustomTabWidget.h"
#include "CustomTool.h"
#include "PaletteSupport.h"
#include "MiniViewManage.h"
#include "CommonComboBox.h"
#include "InfoMiniViews.h"
#include "InfoViewRig.h"
#include "LinkMsgs.h"
#include "MiniAccountView.h"
#include "MiniViewCreators.h"

using namespace infotest;

namespace {

// A record whose every shown field names the account and the field.
UIShowStruct::STPushAccountInfo record(const QString& account)
{
    UIShowStruct::STPushAccountInfo r;
    for (int f = 0; f < UIShowStruct::STPushAccountInfo::kFieldCount; ++f)
        *r.field(f) = QStringLiteral("%1/%2").arg(account).arg(f);
    r.account = account;
    return r;
}

QStringList values(MiniAccountView& view)
{
    QStringList out;
    for (int row = 0; row < AccountViewA::kRowCount; ++row)
        out << view.content()->table()->item(row, 1)->text();
    return out;
}

bool valuesEmpty(MiniAccountView& view)
{
    for (const QString& v : values(view))
        if (!v.isEmpty())
            return false;
    return true;
}

// Shows the values of this account's record.
bool showsRecordOf(MiniAccountView& view, const QString& account)
{
    return values(view).value(0) == record(account).currency && values(view).value(16) == record(account).updateTime;
}

struct AccountViewTest : ::testing::Test
{
    InfoViewRig rig;
    std::unique_ptr<MiniAccountView> view;

    void SetUp() override
    {
        rig.accountList({kAccountA, kAccountB});
        view = std::make_unique<MiniAccountView>();
    }
    void show()
    {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
};

} // namespace

// Every road of an account change, shown and hidden: the old account's
// figures go at once and never come back, only the view's account is
// subscribed, and a hidden view subscribes to nothing until it is shown.
TEST_F(AccountViewTest, AccountSwitchTable)
{
    struct Road
    {
        const char* name;
        std::function<void(MiniAccountView&, InfoViewRig&)> toB;
    };
    const QList<Road> roads = {
        {"user",
         [](MiniAccountView& v, InfoViewRig&) {
             auto* combo = static_cast<CCommonComboBox*>(v.content()->accountLine()->getAccountComboBox());
             combo->setCurrentIndex(1);
             emit combo->activated(1);
         }},
        {"group", [](MiniAccountView& v, InfoViewRig&) { v.onNotify(QVariant::fromValue(AccountMsg{{}, kAccountB})); }},
        {"list", [](MiniAccountView&, InfoViewRig& r) { r.accountList({kAccountB, kAccountA}); }},
        {"restore", [](MiniAccountView& v, InfoViewRig&) { v.setViewParam({{"account", kAccountB}}); }},
    };
    for (bool shown : {true, false}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(road.name) + (shown ? " shown" : " hidden"));
            rig.accountList({kAccountA, kAccountB});
            view = std::make_unique<MiniAccountView>();
            ASSERT_EQ(view->currentAccount(), kAccountA);
            show();
            rig.accountRecord(record(kAccountA));
            ASSERT_TRUE(showsRecordOf(*view, kAccountA));
            if (!shown)
                view->hide();
            EXPECT_EQ(rig.accounts.accountEntries(), shown ? QStringList{kAccountA} : QStringList());

            road.toB(*view, rig);
            EXPECT_EQ(view->currentAccount(), kAccountB);
            EXPECT_TRUE(valuesEmpty(*view));
            EXPECT_EQ(rig.accounts.accountEntries(), shown ? QStringList{kAccountB} : QStringList());

            // A record of the account left behind, as the bridge delivers it
            // and as one already on its way to the view.
            rig.accountRecord(record(kAccountA));
            view->onUpdateAccountInfo(record(kAccountA));
            EXPECT_TRUE(valuesEmpty(*view));

            rig.accountRecord(record(kAccountB));
            EXPECT_EQ(showsRecordOf(*view, kAccountB), shown);
            if (!shown) {
                show();
                EXPECT_EQ(rig.accounts.accountEntries(), QStringList{kAccountB});
                rig.accountRecord(record(kAccountB));
                EXPECT_TRUE(showsRecordOf(*view, kAccountB));
            }
            view.reset();
            EXPECT_TRUE(rig.accounts.accountEntries().isEmpty());
        }
    }
}

TEST_F(AccountViewTest, RowsShowTheirFieldsAndAmountsRepeatAsToolTips)
{
    show();
    rig.accountRecord(record(kAccountA));
    const QStringList expected = {"17", "22", "2", "4", "16", "9", "5", "3", "7", "8",
                                  "11", "15", "6", "19", "20", "21", "23"};
    QTableWidget* table = view->content()->table();
    for (int row = 0; row < AccountViewA::kRowCount; ++row) {
        SCOPED_TRACE(row);
        QTableWidgetItem* value = table->item(row, 1);
        EXPECT_EQ(value->text(), QStringLiteral("%1/%2").arg(kAccountA, expected.at(row)));
        EXPECT_EQ(value->toolTip().isEmpty(), row < 2 || row > 14);
        if (row >= 2 && row <= 14)
            EXPECT_EQ(value->toolTip(), value->text());
        QTableWidgetItem* label = table->item(row, 0);
        EXPECT_FALSE(label->text().isEmpty());
        EXPECT_EQ(label->toolTip(), label->text());
        EXPECT_FALSE(label->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        EXPECT_FALSE(value->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
    // A later record replaces every tool tip with its own value.
    UIShowStruct::STPushAccountInfo next = record(kAccountA);
    next.cashBalance = "1,234.50";
    rig.accountRecord(next);
    EXPECT_EQ(table->item(6, 1)->toolTip(), "1,234.50");
}

TEST_F(AccountViewTest, LockedLineAndRestoreBeforeTheList)
{
    show();
    QSignalSpy notices(view.get(), &MiniCustomView::notifySignal);
    // A locked line ignores the group.
    view->content()->setAccountLocked(true);
    view->onNotify(QVariant::fromValue(AccountMsg{{}, kAccountB}));
    EXPECT_EQ(view->currentAccount(), kAccountA);

    // Restoring the current account leaves the lock as it is.
    view->setViewParam({{"account", kAccountA}, {"accountisLock", false}});
    EXPECT_TRUE(view->content()->isAccountLocked());

    // A restored account not yet listed is taken, through the lock, once a
    // list names it; the list road sends nothing to the group.
    view->content()->setAccountLocked(false);
    view->setViewParam({{"account", "C1001-C"}, {"accountisLock", true}});
    EXPECT_EQ(view->currentAccount(), kAccountA);
    EXPECT_TRUE(view->content()->isAccountLocked());
    rig.accountList({kAccountA, kAccountB, "C1001-C"});
    EXPECT_EQ(view->currentAccount(), "C1001-C");
    EXPECT_TRUE(view->content()->isAccountLocked());
    EXPECT_EQ(rig.accounts.accountEntries(), QStringList{"C1001-C"});
    EXPECT_TRUE(notices.isEmpty());

    const QJsonObject saved = view->getViewParam();
    EXPECT_EQ(saved.value("ViewType").toInt(), 8);
    EXPECT_EQ(saved.value("account").toString(), "C1001-C");
    EXPECT_EQ(saved.value("accountisLock"), QJsonValue(true));
}

TEST(InfoViewRegistryTest, ThePaletteOpensTheAccountPositionAndClosePositionViews)
{
    InfoViewRig rig;
    CMiniViewCreators::clear();
    infoviews::registerMiniViews();
    {
        CCustomTabWidget workspace(nullptr);
        CustomTool* tool = palettetest::openPalette(workspace);
        ASSERT_TRUE(tool);
        const uint tab = uint(workspace.currentTemplateId());
        for (int type : {8, 9, 25}) {
            SCOPED_TRACE(type);
            QToolButton* button = tool->buttonForViewType(type);
            ASSERT_TRUE(button);
            ASSERT_TRUE(button->isEnabled());
            button->click();
            const QList<MiniCustomView*> views = CMiniViewManage::instance()->getTemplateViews(tab);
            ASSERT_FALSE(views.isEmpty());
            EXPECT_EQ(views.last()->getViewType(), type);
        }
        EXPECT_EQ(CMiniViewManage::instance()->getTemplateViewCount(tab), 3);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CMiniViewManage::instance()->reset();
    CMiniViewCreators::clear();
}
