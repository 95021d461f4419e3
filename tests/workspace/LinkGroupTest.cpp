// The registry's link groups: who receives a published payload, what a
// group remembers, the account list, and a view that echoes what it gets.
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

#include "LogCapture.h"
#include "TestViews.h"

namespace {

QVariant symbolMsg(const QString& s) { return QVariant::fromValue(SymbolMsg{s, 0}); }
QVariant accountMsg(const QString& a) { return QVariant::fromValue(AccountMsg{QString(), a}); }

// Two tabs: tab 1 holds order entries A and B in group 2, a quote C alone in
// group 3, a quote D and an orders view E in group 10; tab 2 holds a quote
// Q in group 2.
struct TwoTabs
{
    std::unique_ptr<RecordingView> a{new RecordingView(2, nullptr, 2)};
    std::unique_ptr<RecordingView> b{new RecordingView(2, nullptr, 2)};
    std::unique_ptr<RecordingView> c{new RecordingView(1, nullptr, 3)};
    std::unique_ptr<RecordingView> d{new RecordingView(1, nullptr, 10)};
    std::unique_ptr<RecordingView> e{new RecordingView(4, nullptr, 10)};
    std::unique_ptr<RecordingView> q{new RecordingView(1, nullptr, 2)};

    TwoTabs()
    {
        for (auto* v : all())
            v->setTemplateId(v == q.get() ? 2 : 1);
        clear();
    }
    QList<RecordingView*> all() const { return {a.get(), b.get(), c.get(), d.get(), e.get(), q.get()}; }
    void clear()
    {
        for (auto* v : all())
            v->received.clear();
    }
    RecordingView* byName(char n) const { return all().at(QByteArray("abcdeq").indexOf(n)); }
    QString receivers() const
    {
        QString r;
        for (int i = 0; i < 6; ++i)
            if (!all().at(i)->received.isEmpty())
                r += QByteArray("abcdeq").at(i);
        return r;
    }
};

} // namespace

TEST(LinkGroups, PayloadReachesTheOtherViewsOfItsTabAndGroupOnly)
{
    SymbolPriceMsg price;
    price.symbol = "HSIZ6";
    price.price = 25000;
    struct Case
    {
        const char* name;
        char sender;
        QVariant payload;
        // A lock published by the first view of the group before the payload.
        QVariant lockBefore;
        const char* receivers;
    };
    const Case cases[] = {
        {"symbol in group 2", 'a', symbolMsg("HSIZ6"), {}, "b"},
        {"account in group 2", 'b', accountMsg("A2"), {}, "a"},
        {"symbol lock", 'a', QVariant::fromValue(SymbolLockMsg{true}), {}, "b"},
        {"account lock", 'a', QVariant::fromValue(AccountLockMsg{false}), {}, "b"},
        {"clicked price", 'a', QVariant::fromValue(price), {}, "b"},
        {"symbol after a symbol lock", 'b', symbolMsg("MHIZ6"), QVariant::fromValue(SymbolLockMsg{true}), "a"},
        {"account after an account lock", 'b', accountMsg("A1"), QVariant::fromValue(AccountLockMsg{true}), "a"},
        {"alone in its group", 'c', symbolMsg("700"), {}, ""},
        {"group 10 sends to nobody", 'd', symbolMsg("5"), {}, ""},
        {"group 10 receives from nobody", 'e', accountMsg("A1"), {}, ""},
        {"same group of another tab", 'q', symbolMsg("HSIZ6"), {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoTabs tabs;
        if (c.lockBefore.isValid()) {
            tabs.a->publish(c.lockBefore);
            tabs.clear();
        }
        tabs.byName(c.sender)->publish(c.payload);
        EXPECT_EQ(tabs.receivers(), QString::fromLatin1(c.receivers));
        for (auto* v : tabs.all())
            if (!v->received.isEmpty())
                EXPECT_EQ(v->received, QStringList{RecordingView::describe(c.payload)});
        CMiniViewManage::instance()->reset();
    }
}

TEST(LinkGroups, GroupsRememberSymbolAndAccountPerTab)
{
    TwoTabs tabs;
    auto* registry = CMiniViewManage::instance();
    tabs.d->publish(symbolMsg("5"));  // group 10 forwards nothing but remembers
    tabs.a->publish(symbolMsg("HSIZ6"));
    tabs.a->publish(QVariant::fromValue(SymbolLockMsg{true}));  // locks are not remembered
    EXPECT_EQ(registry->getGroupSymbol(1, 10), QStringLiteral("5"));
    EXPECT_EQ(registry->getGroupSymbol(1, 2), QStringLiteral("HSIZ6"));
    EXPECT_EQ(registry->getGroupSymbol(2, 2), QString());

    // A new view of a group that holds views starts with its symbol.
    RecordingView late(1, nullptr, 2);
    late.setTemplateId(1);
    EXPECT_EQ(late.received.value(0), QStringLiteral("symbol:HSIZ6"));

    // The first view of an empty tab starts with the default symbol, even
    // though its group remembers one.
    registry->setGroupSymbol(7, 1, "700");
    RecordingView first(1);
    first.setTemplateId(7);
    EXPECT_NE(first.received.value(0), QStringLiteral("symbol:700"));
}

TEST(LinkGroups, AccountListReachesGroupsThatHoldAnAccountView)
{
    QPointer<RecordingView> position = new RecordingView(9);  // closed below: deletes itself
    RecordingView quote(1), lonelyQuote(1, nullptr, 4);
    position->setTemplateId(1);
    quote.setTemplateId(1);
    lonelyQuote.setTemplateId(1);
    for (auto* v : {position.data(), &quote, &lonelyQuote})
        v->received.clear();
    auto* registry = CMiniViewManage::instance();

    registry->updateAccountList({"A1", "A2"});
    EXPECT_EQ(position->received, QStringList{"account:A1"});
    EXPECT_EQ(quote.received, QStringList{"account:A1"});
    EXPECT_TRUE(lonelyQuote.received.isEmpty());

    // A group keeps its account when a new list no longer holds it; an
    // empty list changes nothing.
    position->received.clear();
    registry->updateAccountList({"A3"});
    EXPECT_EQ(position->received, QStringList{"account:A1"});
    registry->updateAccountList({});
    EXPECT_EQ(registry->accountList(), QStringList{"A3"});

    // The last account view of the group goes: the group forgets its account
    // and the next account view gets the first of the list.
    registry->closeView(position);
    EXPECT_FALSE(registry->getGroupAccounts(1).contains(1));
    RecordingView orders(4);
    orders.setTemplateId(1);
    EXPECT_EQ(orders.received.last(), QStringLiteral("account:A3"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(position.isNull());
}

TEST(LinkGroups, AViewThatEchoesWhatItReceivesDoesNotLoop)
{
    RecordingView a(2), b(2), c(1);
    for (auto* v : {&a, &b, &c})
        v->setTemplateId(1);
    for (auto* v : {&a, &b, &c}) {
        v->received.clear();
        v->echo = true;
    }
    a.publish(symbolMsg("HSIZ6"));
    // Each other view hears it once; nobody hears an echo.
    EXPECT_EQ(a.received, QStringList());
    EXPECT_EQ(b.received, QStringList{"symbol:HSIZ6"});
    EXPECT_EQ(c.received, QStringList{"symbol:HSIZ6"});
    // The guard is per delivery: the next payload goes through again.
    b.echo = c.echo = false;
    a.publish(symbolMsg("MHIZ6"));
    EXPECT_EQ(b.received.last(), QStringLiteral("symbol:MHIZ6"));
}

TEST(LinkGroups, AViewMovedToAnotherGroupTakesOrGivesItsAccount)
{
    auto* registry = CMiniViewManage::instance();
    // Group 3 holds a quote from before the account list: no account.
    RecordingView entry(2), chart(6), quote(1, nullptr, 3);
    quote.setTemplateId(1);
    quote.publish(symbolMsg("700"));  // group 3 remembers 700
    registry->updateAccountList({"A1", "A2"});
    // Group 1 holds an order entry (account A1 from the list) and a chart.
    entry.setTemplateId(1);
    chart.setTemplateId(1);
    EXPECT_FALSE(registry->getGroupAccounts(1).contains(3));
    EXPECT_EQ(registry->getGroupAccounts(1).value(1), QStringLiteral("A1"));

    // A view moved into a group with an account and a symbol gets both.
    RecordingView orders(4, nullptr, 5);
    orders.setTemplateId(1);
    orders.received.clear();
    orders.setGroupId(1);
    EXPECT_EQ(orders.received, (QStringList{"account:A1"}));

    // An order entry moved to a group without an account makes its own
    // account the group's and hands it to the group's views.
    entry.account = "A2";
    for (auto* v : {&entry, &chart, &quote, &orders})
        v->received.clear();
    entry.setGroupId(3);
    EXPECT_EQ(entry.received, (QStringList{"symbol:700", "account:A2"}));
    EXPECT_EQ(quote.received, QStringList{"account:A2"});
    EXPECT_EQ(registry->getGroupAccounts(1).value(3), QStringLiteral("A2"));
    // Group 1 still holds the orders view, so it keeps A1; its chart hears nothing.
    EXPECT_EQ(registry->getGroupAccounts(1).value(1), QStringLiteral("A1"));
    EXPECT_TRUE(chart.received.isEmpty());

    // The last account view of group 1 leaves: its chart drops the account.
    orders.setGroupId(4);
    EXPECT_EQ(chart.received, QStringList{"account:"});
    EXPECT_FALSE(registry->getGroupAccounts(1).contains(1));
}

TEST(LinkGroups, KeyboardSymbolReachesEveryViewOfTheCurrentTabOnly)
{
    TwoTabs tabs;
    auto* registry = CMiniViewManage::instance();
    registry->setCurrentTemplateId(1);
    registry->sendToTemplate(accountMsg("A1"));  // only symbols are handed out
    EXPECT_EQ(tabs.receivers(), QString());
    registry->sendToTemplate(symbolMsg("HSIZ6"));
    EXPECT_EQ(tabs.receivers(), QStringLiteral("abcde"));  // group 10 included, not tab 2
    EXPECT_EQ(tabs.d->received, QStringList{"symbol:HSIZ6"});
    EXPECT_EQ(registry->getGroupSymbol(1, 2), QString());  // nothing remembered
    tabs.clear();
    registry->sendToTemplate(symbolMsg("700"), 2);
    EXPECT_EQ(tabs.receivers(), QStringLiteral("q"));
}
