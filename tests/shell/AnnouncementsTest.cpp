// The announcement dialog: paging, the page built from a notice (escaping
// and the bracket links), links leaving only as web addresses, a newer list
// while the dialog is open; and the log-day dialog.
#include "CommonComboBox.h"
#include "StatusBar.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TodoListDialog.h"
#include "UploadLogView.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Checks announcements from the conversion of bracket links up to the status bar that opens the
// dialog, and then the dialog that picks a log day. Sample notices put a different prefix before
// the two Chinese texts and none before the English one, so the shown text reveals which language
// was used. Text is escaped first, then its links are converted, and a clicked link passes one
// more address check before it reaches the opener. That opener is shared by all dialogs, so the
// test that replaces it also resets it.
HttpClient::STTodoNotice notice(const QString& title, const QString& text)
{
    HttpClient::STTodoNotice n;
    n.cnTitle = QStringLiteral("中文") + title;
    n.tcTitle = QStringLiteral("繁體") + title;
    n.enTitle = title;
    n.cnContent = QStringLiteral("中文") + text;
    n.tcContent = QStringLiteral("繁體") + text;
    n.enContent = text;
    return n;
}

const char* kAnchor = "<a href=\"%1\" style=\"text-decoration:none;color:#0078FF\">%2</a>";

QString anchor(const QString& address, const QString& text)
{
    return QString::fromLatin1(kAnchor).arg(address, text);
}

TEST(TodoListDialogTest, ConvertLinksTable)
{
    // A link needs "[text]" directly followed by "(address)" with an http or https address;
    // otherwise the input comes back unchanged. The address is neither decoded nor escaped here,
    // so "%2F" stays as it is and quotes must have been escaped beforehand.
    struct Case
    {
        const char* label;
        QString escaped;   // the text after escaping
        QString expected;
    };
    const QList<Case> cases = {
        {"a link", "See [the page](https://example.com/a) now",
         "See " + anchor("https://example.com/a", "the page") + " now"},
        {"two links", "[a](http://x.org)[b](https://y.org)", anchor("http://x.org", "a") + anchor("https://y.org", "b")},
        {"bare brackets stay", "a [note] here", "a [note] here"},
        {"brackets then plain parentheses", "[a] (b)", "[a] (b)"},
        {"reversed marks", "](https://x.org)[a", "](https://x.org)[a"},
        {"parenthesis first", "(https://x.org)[a]", "(https://x.org)[a]"},
        {"not a web address", "[run](javascript:alert(1))", "[run](javascript:alert(1))"},
        {"a file address", "[f](file:///etc/passwd)", "[f](file:///etc/passwd)"},
        {"percent two F kept", "[p](https://x.org/a%2Fb%1)", anchor("https://x.org/a%2Fb%1", "p")},
        {"quote escaped beforehand", "[x](https://a&quot; onclick=&quot;x)",
         anchor("https://a&quot; onclick=&quot;x", "x")},
        {"chinese text around", QStringLiteral("请看[公告](https://x.org/公告)。"),
         QStringLiteral("请看") + anchor(QStringLiteral("https://x.org/公告"), QStringLiteral("公告")) + QStringLiteral("。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(CTodoListDialog::convertLinks(c.escaped), c.expected);
    }
}

TEST(TodoListDialogTest, PageEscapesTitleAndText)
{
    // Escaping has to come before link conversion. The quote in the address becomes &quot; and
    // stays inside the href value; the other order would let it close the attribute and would also
    // escape the anchor's own markup.
    const QString page = CTodoListDialog::buildPage(QStringLiteral("<b>Title</b> & more"),
                                                    QStringLiteral("<script>x</script> [l](https://a\" onclick=\"x)"),
                                                    "#FFFFFF", "#B4B6D2");
    EXPECT_EQ(page, "<h2 style=\"font-size:18px;color:#FFFFFF\">&lt;b&gt;Title&lt;/b&gt; &amp; more</h2>"
                    "<p style=\"font-size:14px;color:#B4B6D2;white-space:pre-wrap;\">&lt;script&gt;x&lt;/script&gt; "
                        + anchor("https://a&quot; onclick=&quot;x", "l") + "<p>");

    // What the browser shows: the markup as text, one link with the whole
    // hostile address inside its href.
    CTodoListDialog dialog;
    HttpClient::TodoNoticeList list = {notice(QStringLiteral("<i>x</i>"),
                                              QStringLiteral("[l](https://a\" onclick=\"x)"))};
    dialog.setTodoList(list, 0, 2);
    // The plain text still shows the tags. Had the title been taken as markup, only "x" would
    // remain.
    EXPECT_TRUE(dialog.browser()->toPlainText().startsWith("<i>x</i>"));
    EXPECT_EQ(dialog.browser()->toHtml().count("<a href="), 1);
    EXPECT_FALSE(dialog.browser()->toHtml().contains("onclick=\"x"));
}

TEST(TodoListDialogTest, LinksLeaveOnlyAsWebAddresses)
{
    QList<QUrl> opened;
    // The opener is static and this one captures a local list by reference, so it must be replaced
    // before the test returns.
    CTodoListDialog::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    struct Case
    {
        const char* url;
        bool opens;
    };
    const QList<Case> cases = {{"https://example.com/a%2Fb", true}, {"http://example.com", true},
                               {"HTTPS://EXAMPLE.COM", true},       {"javascript:alert(1)", false},
                               {"file:///etc/passwd", false},       {"mailto:a@b.c", false},
                               {"ftp://x.org", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        EXPECT_EQ(CTodoListDialog::openLink(QUrl(QString::fromLatin1(c.url))), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
    }
    // A click in the browser goes the same way.
    CTodoListDialog dialog;
    opened.clear();
    emit dialog.browser()->anchorClicked(QUrl("https://example.com/x"));
    emit dialog.browser()->anchorClicked(QUrl("file:///tmp/x"));
    // Two clicks were sent but one address arrives, so the browser's signal passes through the
    // same check as openLink().
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://example.com/x")}));
    // Removes the opener before the list it refers to goes out of scope.
    CTodoListDialog::setUrlOpener({});
}

TEST(TodoListDialogTest, LastAndNextFollowTheIndex)
{
    HttpClient::TodoNoticeList list = {notice("One", "first"), notice("Two", "second"), notice("Three", "third")};
    struct Case
    {
        int index;
        bool last;
        bool next;
        bool gap;
        QString shown;
    };
    // Each button shows only if there is a notice on its side, and the gap only when both buttons
    // show. An index outside the list, 3 or -1 here, hides both and leaves the page empty.
    const QList<Case> cases = {{0, false, true, false, "first"},
                               {1, true, true, true, "second"},
                               {2, true, false, false, "third"},
                               {3, false, false, false, ""},
                               {-1, false, false, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CTodoListDialog dialog;
        dialog.setTodoList(list, c.index, 2);
        // isVisible() is false for children of a window that is not shown, so the dialog must be
        // shown before the buttons are checked.
        dialog.show();
        EXPECT_EQ(dialog.lastButton()->isVisible(), c.last);
        EXPECT_EQ(dialog.nextButton()->isVisible(), c.next);
        EXPECT_EQ(dialog.gapShown(), c.gap);
        EXPECT_EQ(dialog.browser()->toPlainText().contains(c.shown), true);
        // Every string contains the empty string, so the check above proves nothing for the rows
        // outside the list.
        if (c.shown.isEmpty())
            EXPECT_TRUE(dialog.browser()->toPlainText().isEmpty());
    }

    // Paging, the language's texts, and a newer list while open.
    CTodoListDialog dialog;
    dialog.setTodoList(list, 0, 1);
    dialog.show();
    EXPECT_TRUE(dialog.browser()->toPlainText().contains(QStringLiteral("繁體One")));
    dialog.nextButton()->click();
    EXPECT_EQ(dialog.currentIndex(), 1);
    EXPECT_TRUE(dialog.browser()->toPlainText().contains(QStringLiteral("繁體second")));
    // The dialog reads the caller's list and not a copy: setTodoList is not called again, yet
    // index 2 now gives an empty page where a copy would still show "third".
    list = {notice("New", "only one"), notice("Newer", "second new")};
    dialog.nextButton()->click();  // index 2 is past the newer list
    EXPECT_TRUE(dialog.browser()->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.nextButton()->isHidden());
    EXPECT_TRUE(dialog.lastButton()->isHidden());
    // Going back from index 2 reaches index 1, the last entry of the newer list. The last button
    // returns because entry 0 lies before it.
    dialog.btnLastClicked();
    EXPECT_TRUE(dialog.browser()->toPlainText().contains(QStringLiteral("繁體second new")));
    EXPECT_TRUE(dialog.lastButton()->isVisible());

    // Created with new because the dialog deletes itself on close; one on the stack would be
    // destroyed twice.
    auto* other = new CTodoListDialog;
    int closedSignals = 0;
    QObject::connect(other, &CTodoListDialog::dialogCloseSignal, [&] { ++closedSignals; });
    other->show();
    other->close();  // deleted on close
    EXPECT_TRUE(testsupport::waitUntil([&] { return closedSignals == 1; }));
}

TEST(TodoListDialogTest, StatusBarOpensTheDialogAtTheClickedNotice)
{
    CStatusBar bar;
    HttpClient::TodoNoticeList list = {notice("One", "first"), notice("Two", "second")};
    bar.onTodoListSlot(list);
    QString shown;
    // Queued before the click because onLabelClicked() returns only after the dialog has closed.
    // The timer fires inside the dialog's own event loop, reads the page and closes it, which lets
    // the call return.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(testsupport::waitUntil([] { return qobject_cast<CTodoListDialog*>(QApplication::activeModalWidget()); }));
        auto* dialog = qobject_cast<CTodoListDialog*>(QApplication::activeModalWidget());
        shown = dialog->browser()->toPlainText();
        dialog->close();
    });
    // The notice is found by its title in the language the bar shows, here the simplified Chinese
    // one, and the second entry's text must appear.
    bar.onLabelClicked(QStringLiteral("中文Two"));
    EXPECT_TRUE(shown.contains(QStringLiteral("中文second")));
}

TEST(UploadLogViewTest, OkEmitsTheDayCancelNothing)
{
    struct Case
    {
        QStringList days;
        bool ok;
        QStringList emitted;
    };
    // With no choice made, OK sends the first day. An empty list still sends one signal, with an
    // empty string, which differs from the cancel row, where nothing is sent.
    const QList<Case> cases = {{{"20261213", "20261214"}, true, {"20261213"}},
                               {{}, true, {""}},
                               {{"20261213"}, false, {}}};
    for (const Case& c : cases) {
        // Either button closes and deletes the view, so it lives on the heap, and the guard turns
        // null once the deletion has happened.
        auto* view = new UploadLogView;
        view->setLogDates(c.days);
        EXPECT_EQ(view->comboBox()->count(), c.days.size());
        QStringList emitted;
        QObject::connect(view, &UploadLogView::uploadLogSignal, [&](const QString& day) { emitted << day; });
        QPointer<UploadLogView> guard(view);
        view->show();
        view->findChild<QPushButton*>(c.ok ? "OKButton" : "CancelButton")->click();
        // Compared right after the click, so the signal must be sent during the click itself.
        EXPECT_EQ(emitted, c.emitted);
        EXPECT_TRUE(testsupport::waitUntil([&] { return guard.isNull(); }));
    }
}

TEST(TodoListDialogTest, ReviewGrabs)
{
    // Three kinds of page: plain text, a link whose address holds "%2F", and markup with addresses
    // that are not all accepted. On the last page [a] and [b] stay text while [c] becomes a link
    // with its quotes escaped.
    HttpClient::TodoNoticeList list = {
        notice("System maintenance", "The trading system will be maintained on Saturday from 08:00 to 12:00."),
        notice("New products", "Read more on [our page](https://example.com/news%2Fproducts) please."),
        notice("<b>Hostile</b>", "[a](javascript:alert(1)) [b](file:///etc/passwd) [c](https://a\" onclick=\"x)")};
    const QList<std::pair<int, const char*>> pages = {{0, "announcement_first"}, {1, "announcement_link"},
                                                      {2, "announcement_hostile"}};
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        for (const auto& page : pages) {
            CTodoListDialog dialog;
            // The dialog is on the stack here, so deletion on close has to be switched off; the
            // log-day view below needs the same.
            dialog.setAttribute(Qt::WA_DeleteOnClose, false);
            // Theme 3 gets dark text and the others light text. The colours are written into the
            // page's markup, so they are set before the list fills the page.
            dialog.setTextColors(theme == 3 ? "#121C32" : "#FFFFFF", theme == 3 ? "#546484" : "#B4B6D2");
            dialog.setTodoList(list, page.first, 2);
            testui::grabForReview(&dialog, "shell", page.second, theme);
        }
        UploadLogView upload;
        upload.setAttribute(Qt::WA_DeleteOnClose, false);
        upload.setLogDates({"20261213", "20261214"});
        testui::grabForReview(&upload, "shell", "upload_log_dialog", theme);
    }
}

} // namespace
