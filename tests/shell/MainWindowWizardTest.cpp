// The keyboard wizard as the main window runs it: a typed character opens it
// near the window's corner, the real symbol search over the security store
// fills it, and the chosen symbol reaches the workspace, which becomes the
// current page.
#include "../widgets/SymbolStoreFixture.h"
#include "MainWindowRig.h"

#include "CommonTableView.h"
#include "CustomTabWidget.h"
#include "KYKeyboadWizard.h"
#include "KeyboardWizardOpener.h"
#include "MiniCustomView.h"
#include "MiniViewCreators.h"
#include "MiniViewManage.h"
#include "SymbolMsg.h"
#include "NavigateBar.h"
#include "QuoteService.h"
#include "TableItemModels.h"
#include "TestSupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using W = WexoClientMainWindow;

// A workspace view that records the symbols it is handed.
class SymbolRecordingView : public MiniCustomView
{
public:
    using MiniCustomView::MiniCustomView;
    QStringList symbols;
    void onNotify(const QVariant& info) override
    {
        // Other notifications a view may be sent are ignored, so the list holds handed symbols
        // only, in order of arrival and with repeats kept.
        if (info.canConvert<SymbolMsg>())
            symbols << info.value<SymbolMsg>().symbol;
    }
    void retranslate() override {}
};

// The recording view registered as kind 14 for a scope; no views, tabs or
// kinds left afterwards.
struct RecordingKind
{
    RecordingKind()
    {
        CMiniViewCreators::registerView(14, [](QWidget* parent) {
            auto* view = new SymbolRecordingView(parent);
            view->setViewType(14);
            return view;
        });
    }
    ~RecordingKind()
    {
        // The views go first. Deletions they left to the event loop are then run at once, since
        // none is sure to run before the scope ends, and the creators are cleared last.
        CMiniViewManage::instance()->reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CMiniViewCreators::clear();
    }
};

class MainWindowWizardTest : public ordertest::SymbolStoreFixture
{
protected:
    void SetUp() override
    {
        SymbolStoreFixture::SetUp();
        for (const char* s : {"6AZ6", "6EZ6", "6JZ6"})
            SecurityBaseInfoManage::instance()->updateSecurityInfo(
                ordertest::security(QLatin1String(s), QStringLiteral("CME"), 2));
        // The search list is rebuilt only after the three contracts are in the store, so that
        // typing "6" can find them.
        m_search->refreshSymbolList();
    }

    // A window with hot keys off, so every letter or digit opens the wizard.
    W* makeWindow(MainWindowRig& rig)
    {
        // Set before make(), so the window is already built over a store with this value.
        rig.store.setViewParam(4, 0);
        W* w = rig.make();
        w->setGeometry(100, 100, 1550, 842);
        return w;
    }

    // Column 0 of each result row, top to bottom, so comparing the list also checks the order of
    // the rows.
    static QStringList symbols(KYKeyboadWizard* wizard)
    {
        QStringList list;
        for (int row = 0; row < wizard->resultModel()->rowCount(); ++row)
            list << wizard->resultModel()->index(row, 0).data().toString();
        return list;
    }

    // Polls until the rows match exactly, as the results need not be there right after a key
    // press. False means they never matched within the wait.
    static bool showsRows(KYKeyboadWizard* wizard, const QStringList& expected)
    {
        return testsupport::waitUntil([&] { return symbols(wizard) == expected; });
    }
};

TEST_F(MainWindowWizardTest, TypedDigitSearchesAndEnterHandsTheSymbolToTheWorkspace)
{
    MainWindowRig rig;
    W* w = makeWindow(rig);
    // Starting on the quote page makes the later check for the workspace prove a page change.
    w->navigateBar()->m_btnQuot->click();
    ASSERT_EQ(w->currentPage(), w->quotePage());

    QTest::keyClick(w, Qt::Key_6);
    KYKeyboadWizard* wizard = w->keyboardWizard();
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->parentWidget(), w);
    EXPECT_EQ(wizard->symbolEdit()->text(), "6");
    // The corner is built from position plus size because QRect::bottomRight() lies one pixel
    // short of it. For a window at 100,100 sized 1550 by 842 it is 1650,942, so the wizard has to
    // end at 1600,892.
    const QPoint windowCorner = w->geometry().topLeft() + QPoint(w->width(), w->height());
    EXPECT_EQ(wizard->frameGeometry().topLeft() + QPoint(wizard->width(), wizard->height()),
              windowCorner - QPoint(50, 50));

    ASSERT_TRUE(showsRows(wizard, {"6AZ6", "6EZ6", "6JZ6"}));
    EXPECT_EQ(wizard->resultModel()->index(1, 1).data().toString(), "6EZ6 Ltd");
    EXPECT_EQ(wizard->resultModel()->index(1, 2).data().toString(), "CME");

    // Typing on narrows the matches; the keys choose among them.
    QTest::keyClick(wizard->symbolEdit(), Qt::Key_J);
    // The edit now holds "6J", which leaves one of the three contracts.
    ASSERT_TRUE(showsRows(wizard, {"6JZ6"}));
    // Down selects the row. Without it Enter would hand over the typed "6J", as the "H" step below
    // shows for unselected text.
    QTest::keyClick(wizard->symbolEdit(), Qt::Key_Down);
    QTest::keyClick(wizard->symbolEdit(), Qt::Key_Return);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(w->currentPage(), w->workspace());
    EXPECT_TRUE(w->workspace()->isVisible());
    EXPECT_EQ(rig.log.count("[CCustomTabWidget] sendKeyboardSymbol(6JZ6)", "ui"), 1);

    // Enter with nothing selected hands over the typed text as it stands.
    QTest::keyClick(w, Qt::Key_H);
    EXPECT_EQ(w->keyboardWizard(), wizard) << "one wizard, reused";
    // The text is "H" alone: nothing of the earlier "6J" survives reopening.
    EXPECT_EQ(wizard->symbolEdit()->text(), "H");
    QTest::keyClick(wizard->symbolEdit(), Qt::Key_Enter);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(rig.log.count("[CCustomTabWidget] sendKeyboardSymbol(H)", "ui"), 1);
    // The prefix without a symbol counts all hand-overs together: 6JZ6 and H make 2, so neither
    // Enter sent a second one.
    EXPECT_EQ(rig.log.count("[CCustomTabWidget] sendKeyboardSymbol(", "ui"), 2);
}

TEST_F(MainWindowWizardTest, ClickChoosesAndTheClosePathsHandOverNothing)
{
    MainWindowRig rig;
    W* w = makeWindow(rig);

    // Keys the views leave alone come through the uikit hook; a lower-case
    // letter opens with its capital.
    QKeyEvent lower(QEvent::KeyPress, 'j', Qt::NoModifier, QStringLiteral("j"));
    EXPECT_TRUE(CKeyboardWizardOpener::open(&lower));
    KYKeyboadWizard* wizard = w->keyboardWizard();
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->symbolEdit()->text(), "J");
    QKeyEvent function(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // Hidden first, so that a visible wizard afterwards could only come from the F5 event.
    wizard->hide();
    CKeyboardWizardOpener::open(&function);
    EXPECT_FALSE(wizard->isVisible()) << "only letters and digits open it";

    // A click on a row.
    w->navigateBar()->m_btnQuot->click();
    QTest::keyClick(w, Qt::Key_6);
    ASSERT_TRUE(showsRows(wizard, {"6AZ6", "6EZ6", "6JZ6"}));
    CCommonTableView* table = wizard->tableView();
    // Row 1 is 6EZ6 and column 1 its name, so the click also shows that a cell other than the
    // symbol's chooses the row's symbol. visualRect() gives viewport coordinates, hence the click
    // on the viewport.
    const QRect cell = table->visualRect(wizard->resultModel()->index(1, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(w->currentPage(), w->workspace());
    EXPECT_EQ(rig.log.count("[CCustomTabWidget] sendKeyboardSymbol(6EZ6)", "ui"), 1);

    struct Case
    {
        const char* label;
        std::function<void()> close;
    };
    // The lambdas use the wizard pointer captured above, which holds for all three cases only
    // because closing hides the wizard and does not replace it.
    const QList<Case> cases = {
        {"close button", [&] { wizard->findChild<QPushButton*>("CloseBtn")->click(); }},
        {"Escape", [&] { QTest::keyClick(wizard->symbolEdit(), Qt::Key_Escape); }},
        {"last character deleted", [&] { QTest::keyClick(wizard->symbolEdit(), Qt::Key_Backspace); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTest::keyClick(w, Qt::Key_6);
        ASSERT_TRUE(wizard->isVisible());
        ASSERT_TRUE(showsRows(wizard, {"6AZ6", "6EZ6", "6JZ6"}));
        c.close();
        EXPECT_FALSE(wizard->isVisible());
        EXPECT_EQ(w->keyboardWizard(), wizard) << "closing keeps the wizard for the next key";
    }
    // The single hand-over is the 6EZ6 click; the three ways of closing added none.
    EXPECT_EQ(rig.log.count("[CCustomTabWidget] sendKeyboardSymbol(", "ui"), 1);
}

TEST_F(MainWindowWizardTest, TheChosenSymbolReachesEveryViewOfTheShownTabOnly)
{
    // Declared before the rig and so destroyed after it: the window is gone before the views and
    // creators are cleared.
    RecordingKind kind;
    MainWindowRig rig;
    W* w = makeWindow(rig);
    CCustomTabWidget* workspace = w->workspace();
    // Adds a view to the current tab and takes the last of that tab's views as the new one. The
    // cast relies on the button creating kind 14, which is registered above. Symbols received
    // during creation are dropped, so that only the wizard's hand-over is counted.
    auto addView = [&](uint32_t group) {
        workspace->buttonClickCreatMiniClockView();
        auto* view = static_cast<SymbolRecordingView*>(
            CMiniViewManage::instance()->getTemplateViews(uint(workspace->currentTemplateId())).last());
        view->setGroupId(group);
        view->symbols.clear();
        return view;
    };
    workspace->addTabButton()->click();
    const int shownTab = workspace->currentIndex();
    SymbolRecordingView* linked = addView(1);
    SymbolRecordingView* unlinked = addView(10);
    workspace->addTabButton()->click();
    // Same group as the linked view but on another tab, so its empty list shows that the tab
    // decides and not the group.
    SymbolRecordingView* otherTab = addView(1);
    // Adding the second tab made it current, so the first is chosen again before the symbol is
    // sent.
    workspace->setCurrentIndex(shownTab);

    w->navigateBar()->m_btnQuot->click();
    QTest::keyClick(w, Qt::Key_6);
    KYKeyboadWizard* wizard = w->keyboardWizard();
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(showsRows(wizard, {"6AZ6", "6EZ6", "6JZ6"}));
    QTest::keyClick(wizard->symbolEdit(), Qt::Key_E);
    ASSERT_TRUE(showsRows(wizard, {"6EZ6"}));
    QTest::keyClick(wizard->symbolEdit(), Qt::Key_Down);
    QTest::keyClick(wizard->symbolEdit(), Qt::Key_Return);
    EXPECT_EQ(w->currentPage(), workspace);
    // Comparing whole lists also proves that each view got the symbol exactly once.
    EXPECT_EQ(linked->symbols, QStringList({"6EZ6"}));
    EXPECT_EQ(unlinked->symbols, QStringList({"6EZ6"}));
    EXPECT_TRUE(otherTab->symbols.isEmpty());
}

} // namespace
