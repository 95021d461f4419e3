// The per-currency account table: when it subscribes and unsubscribes, the
// rows of each update, the header after a language change, and three
// currencies of an account over the account centre and the sandbox gateway.
#include "AccountDataCenter.h"
#include "CCYAccountInfoWidget.h"
#include "CentreRig.h"
#include "CommonTableView.h"
#include "OrderDataCenter.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "WidgetsTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sets just the two fields the tests read back: the currency shows in column 0 and the cash
// balance in column 5. The other fields keep the struct's defaults.
UIShowStruct::STPushAccountInfo currency(const QString& ccy, const QString& cash)
{
    UIShowStruct::STPushAccountInfo r;
    r.currency = ccy;
    r.cashBalance = cash;
    return r;
}

// The members are destroyed in reverse order, so the spy and the manager go before the centre they
// refer to. The spy is in place before the constructor body calls init, so it counts requests from
// that point on.
struct Bridge
{
    CAccountDataCenter centre;  // not started: the test plays its answers
    CUIAccountDataManage manager;
    QSignalSpy asked{&centre, &CAccountDataCenter::inUIUpdateCCYAccountInfoSignal};
    Bridge() { manager.init(&centre); }
};

TEST(CCYAccountInfoWidgetTest, SubscribesOnlyWhenShownWithAccountAndLogin)
{
    Bridge bridge;
    // The widget is a child of this host, so showing or hiding the host shows or hides the widget,
    // and the test never calls show on the widget itself.
    QWidget host;
    auto* widget = new CCYAccountInfoWidget(&host);
    widget->setAccountDataManage(&bridge.manager);
    // Asks the manager again at each call, so every expectation sees the entries of that moment.
    auto entries = [&] { return bridge.manager.ccyAccountEntries(); };

    // Hidden: nothing until shown.
    CentreRig::markLoggedIn();
    widget->setAccount("A1");
    EXPECT_TRUE(entries().isEmpty());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_EQ(entries(), QStringList{"A1"});
    EXPECT_EQ(widget->subscribedAccount(), "A1");
    // Taking an account may ask more than once, so the count is kept as a baseline. The repeated
    // setAccount below is measured against it, not against a fixed number.
    const int askedAfterShow = bridge.asked.count();
    EXPECT_GE(askedAfterShow, 1);

    // The same account again: one subscription, no new question.
    widget->setAccount("A1");
    EXPECT_EQ(bridge.asked.count(), askedAfterShow);

    // Another account: exactly the old one is given back.
    widget->setAccount("B2");
    EXPECT_EQ(entries(), QStringList{"B2"});

    // Hide and show again.
    host.hide();
    EXPECT_TRUE(entries().isEmpty());
    host.show();
    EXPECT_EQ(entries(), QStringList{"B2"});

    // Without a login nothing is taken, at a change or at show.
    CSessionInfo::instance()->reset();
    // B2 is still subscribed here although the login is gone. The empty list therefore shows two
    // things: B2 is given back without a login, and C3 is not taken.
    widget->setAccount("C3");
    EXPECT_TRUE(entries().isEmpty());
    host.hide();
    host.show();
    EXPECT_TRUE(entries().isEmpty());

    // An empty account gives nothing back twice.
    CentreRig::markLoggedIn();
    // The host was shown again above, so with a login the change of account subscribes at once,
    // without another show.
    widget->setAccount("D4");
    EXPECT_EQ(entries(), QStringList{"D4"});
    widget->setAccount(QString());
    EXPECT_TRUE(entries().isEmpty());
    widget->setAccount("E5");
    // The widget is visible and holds E5 at this point. The bridge was declared first, so the
    // manager is still alive when the destructor gives the entry back.
    delete widget;
    EXPECT_TRUE(entries().isEmpty()) << "destruction gives it back";
}

TEST(CCYAccountInfoWidgetTest, RowsFollowEachUpdateAndTheHeaderItsLanguage)
{
    CCYAccountInfoWidget widget;
    CCYAccountInfoModel* model = widget.model();
    ASSERT_EQ(model->columnCount(), 16);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Net Asset Value");
    // These are Qt alignment flags added up: 129 is AlignLeft (1) with AlignVCenter (128), and 130
    // is AlignRight (2) with AlignVCenter.
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 129);
    EXPECT_EQ(model->headerData(5, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 130);
    widget.refreshTranslation();
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Net Asset");
    EXPECT_EQ(widget.tableView()->tableKey(), "MultiAccount");

    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    // Going from no rows to three changes the row count, which costs the one reset. The next
    // update has three rows again and must leave the count at 1 while the cells still show the new
    // values.
    model->onUpdateCCYAccountInfo({currency("HKD", "1"), currency("USD", "2"), currency("CNY", "3")});
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(resets.count(), 1);
    model->onUpdateCCYAccountInfo({currency("HKD", "10"), currency("USD", "20"), currency("CNY", "30")});
    EXPECT_EQ(resets.count(), 1) << "the same number of currencies repaints without a reset";
    EXPECT_EQ(model->index(1, 5).data().toString(), "20");
    EXPECT_EQ(model->index(1, 0).data().toString(), "USD");
    model->onUpdateCCYAccountInfo({currency("HKD", "7")});
    EXPECT_EQ(model->rowCount(), 1);
    model->onUpdateCCYAccountInfo({});
    EXPECT_EQ(model->rowCount(), 0);

    // Each field gets its own index as text, so a cell tells which field its column reads.
    UIShowStruct::STPushAccountInfo all;
    for (int f = 0; f < UIShowStruct::STPushAccountInfo::kFieldCount; ++f)
        *all.field(f) = QStringLiteral("f%1").arg(f);
    model->onUpdateCCYAccountInfo({all});
    // Entry c is the index of the field shown in column c. Column 0 reads field 17 and column 5
    // reads field 5, for example, so a reordered struct or column list fails here with the column
    // number.
    const int expected[] = {17, 2, 15, 4, 9, 5, 3, 7, 8, 18, 19, 20, 21, 6, 16, 23};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(model->index(0, c).data().toString(), QStringLiteral("f%1").arg(expected[c])) << c;
}

TEST(CCYAccountInfoWidgetTest, ThreeCurrenciesFromTheSandbox)
{
    CentreRig rig;
    rig.start();
    COrderDataCenter orders;
    CAccountDataCenter centre;
    // The links are set before startUp, and the rig and the order centre are declared before this
    // centre so that they outlive it.
    centre.setLinks({rig.duv.get(), &orders});
    bool ran = false;
    // The lambda runs in this object's thread, and the connection ends with the object. It is
    // declared after the flag the lambda writes to, so the flag outlives the connection.
    QObject context;
    QObject::connect(&centre, &CAccountDataCenter::initFinishedSignal, &context, [&ran] { ran = true; });
    ASSERT_TRUE(centre.startUp());
    ASSERT_TRUE(testsupport::waitUntil([&] { return ran; }));
    ASSERT_TRUE(rig.connectGateway());
    // Spelling out the first pair gives the whole braced list its element type, and the other
    // entries convert to it.
    for (const auto& [ccy, cash] : {std::pair{"HKD", 1000.0}, {"USD", 250.5}, {"CNY", 88.0}}) {
        sandbox::SandboxAccountFigures f;
        f.clientId = kClient;
        f.account = "C1001-A";
        f.currency = ccy;
        f.cashBalance = cash;
        rig.gateway.addTradingAccount(f);
    }
    CentreRig::markLoggedIn();
    CUIAccountDataManage manager;
    ASSERT_TRUE(manager.init(&centre));

    {
        // The inner scope destroys the widget while the manager and the centre still exist, so the
        // refresh check after it sees a manager without this widget.
        CCYAccountInfoWidget widget;
        widget.setAccountDataManage(&manager);
        // Set while the widget is hidden, so the subscription waits for the show below. The login
        // was marked earlier because a show without one takes nothing.
        widget.setAccount("C1001-A");
        widget.resize(900, 200);
        widget.show();
        ASSERT_TRUE(testsupport::waitUntil([&] { return widget.model()->rowCount() == 3; }));
        QStringList currencies;
        for (int r = 0; r < 3; ++r)
            currencies << widget.model()->index(r, 0).data().toString();
        // Sorted because the test does not fix the order in which the currencies arrive.
        currencies.sort();
        EXPECT_EQ(currencies, QStringList({"CNY", "HKD", "USD"}));
        for (int theme : testui::reviewThemes()) {
            widgetstest::ThemeScope scope(theme);
            testui::grabForReview(&widget, "widgets", "currency_table", theme);
        }
    }
    EXPECT_FALSE(manager.isRefreshing());
    centre.shutDown();
}

} // namespace
