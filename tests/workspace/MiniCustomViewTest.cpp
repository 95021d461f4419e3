// The mini view base on a real tab page: ids, stored geometry, borders,
// title drags and edge resizes driven with mouse events, and the close that
// unregisters at once.
#include "WindowId.h"
#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <set>

#include "LogCapture.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TestViews.h"
#include "UiData.h"

namespace {

// A tab page of 1000 x 600 at the origin of its window, its MDI area
// filling it without a frame, so view frames and the page share coordinates.
struct TabPage
{
    static constexpr int kTemplate = 3;
    QWidget window;
    QWidget* page = new QWidget(&window);
    QMdiArea* area = new QMdiArea(page);

    TabPage()
    {
        window.setGeometry(50, 50, 1000, 600);
        page->setGeometry(0, 0, 1000, 600);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        area->setFrameShape(QFrame::NoFrame);
        l->addWidget(area);
        window.show();
    }
    template <class V = RecordingView>
    V* add(int viewType, const QRect& frame)
    {
        auto* v = new V(viewType);
        v->setTemplateId(kTemplate);
        v->setTabPage(page);
        area->addSubWindow(v);
        v->setGeometry(frame);
        v->show();
        return v;
    }
};

void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses the view's title 40 px from its left, moves the cursor by each
// step in turn and releases.
void dragTitle(MiniCustomView* v, const QList<QPoint>& steps)
{
    QPoint at = v->mapToGlobal(QPoint(40, 14));
    sendMouse(v, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& s : steps) {
        at += s;
        sendMouse(v, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    sendMouse(v, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

} // namespace

TEST(MiniCustomView, IdsAreUniqueNeverReusedAndNoAddress)
{
    std::set<int> ids;
    int last = 0;
    for (int i = 0; i < 5; ++i) {
        QPointer<RecordingView> v = new RecordingView(14);
        // The workspace's own sequence, one apart, and away from the other
        // views' ids (from a million) so the two never meet on a bridge.
        if (last != 0)
            EXPECT_EQ(v->getViewId(), last + 1);
        EXPECT_GT(v->getViewId(), 0);
        EXPECT_LT(v->getViewId(), nextViewId().toInt());
        last = v->getViewId();
        EXPECT_TRUE(ids.insert(last).second);
        EXPECT_NE(qintptr(last), qintptr(v.data()));
        v->close();  // a closed view's id is not handed out again
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(v.isNull());
    }
}

TEST(MiniCustomView, StoredGeometryMovesFixedKindsAndIsClamped)
{
    TabPage tab;
    struct Case
    {
        const char* name;
        int viewType;
        QJsonArray geometry;  // [top, bottom, left, right]
        QRect expected;
        bool emitted;
    };
    const QRect start(100, 100, 300, 200);
    const Case cases[] = {
        {"orders view takes the frame", 4, {10, 300, 20, 400}, QRect(QPoint(20, 10), QPoint(400, 300)), true},
        {"order entry only moves", 2, {10, 300, 20, 400}, QRect(QPoint(20, 10), start.size()), true},
        {"clock only moves", 14, {10, 300, 20, 400}, QRect(QPoint(20, 10), start.size()), true},
        {"three numbers are ignored", 4, {10, 300, 20}, start, false},
        {"a negative corner is clamped", 4, {-500, 100, -90, 300}, QRect(0, 0, 391, 601), true},
        {"an inverted frame keeps the minimum", 4, {300, 10, 400, 20}, QRect(400, 300, 130, 130), true},
        {"a huge frame is bounded", 4, {0, 1e300, 0, -1e300}, QRect(0, 0, 130, 16777215), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingView* v = tab.add(c.viewType, start);
        QSignalSpy moved(v, &MiniCustomView::moveChangeSignal);
        EXPECT_TRUE(v->setViewParam(QJsonObject{{"geometry", c.geometry}}));
        EXPECT_EQ(v->geometry(), c.expected);
        EXPECT_EQ(moved.count(), c.emitted ? 1 : 0);
        const QJsonArray saved = v->getViewParam().value("geometry").toArray();
        EXPECT_EQ(saved, (QJsonArray{c.expected.top(), c.expected.bottom(), c.expected.left(), c.expected.right()}));
        EXPECT_EQ(v->getViewParam().value("ViewType").toInt(), c.viewType);
        delete v;
    }
}

TEST(MiniCustomView, BorderShowsGroupAndSelection)
{
    for (int theme : {0, 3}) {
        SCOPED_TRACE(theme);
        testui::UiThemeScope scope(theme);
        const QString second = theme == 3 ? "#C2C7D5" : "#4E5164";
        TabPage tab;
        RecordingView* a = tab.add(4, QRect(10, 10, 300, 200));
        RecordingView* b = tab.add(4, QRect(400, 10, 300, 200));
        b->setGroupId(MiniCustomView::kUnlinkedGroup);
        CMiniViewManage::instance()->setSelectedView(a);  // the area activated b when shown
        const QString unlinked = UiData::instance()->getGroupColor(10);
        ASSERT_FALSE(unlinked.isEmpty());
        EXPECT_TRUE(b->borderStyleSheet().contains("border-left:1px solid " + unlinked));
        EXPECT_TRUE(b->borderStyleSheet().contains("border-top:1px solid " + second));

        const QString one = UiData::instance()->getGroupColor(1);
        EXPECT_EQ(a->borderStyleSheet(), "#viewBorder{border:1px solid " + one + ";}");
        CMiniViewManage::instance()->setSelectedView(b);
        EXPECT_TRUE(a->borderStyleSheet().contains("border-left:1px solid " + one));
        EXPECT_EQ(b->borderStyleSheet(), "#viewBorder{border:1px solid " + unlinked + ";}");
        // A theme change shows every view unselected until it is activated.
        b->onThemesChanged();
        EXPECT_TRUE(b->borderStyleSheet().contains("border-left:1px solid " + unlinked));
        delete a;
        delete b;
        EXPECT_EQ(CMiniViewManage::instance()->getSelectedView(), nullptr);
    }
}

// A theme switch restyles every view as drawn, there and back: the border
// (its own widget over the frame's edges) and the title in the theme's
// colours.
TEST(MiniCustomView, AThemeSwitchRestylesEveryViewThereAndBack)
{
    testui::UiThemeScope dark(0);
    TabPage tab;
    const QList<RecordingView*> views{tab.add(4, QRect(10, 10, 300, 200)), tab.add(14, QRect(400, 10, 300, 200))};
    struct Look
    {
        const char* border;  // right edge of an unselected view
        const char* title;
    };
    auto expectLook = [&](const Look& look) {
        for (RecordingView* v : views) {
            v->onThemesChanged();  // every view unselected, as a switch leaves them
            const QImage image = v->grab().toImage();
            const int right = v->width() - 3;  // the frame lies 2 px inside the view
            EXPECT_EQ(image.pixelColor(right, v->height() / 2), QColor(look.border)) << v->getViewType();
            EXPECT_EQ(image.pixelColor(v->width() / 2, 6), QColor(look.title)) << v->getViewType();
        }
    };
    expectLook({"#4E5164", "#171826"});
    {
        testui::UiThemeScope white(3);
        expectLook({"#C2C7D5", "#E1E1E1"});
    }
    expectLook({"#4E5164", "#171826"});
    qDeleteAll(views);
}

TEST(MiniCustomView, TitleDragIsConfinedToThePageAndSnaps)
{
    TabPage tab;
    RecordingView* other = tab.add(4, QRect(600, 100, 300, 300));
    RecordingView* v = tab.add(4, QRect(200, 150, 250, 200));  // right 449
    QSignalSpy moved(v, &MiniCustomView::moveChangeSignal);

    // Within 12 px of the other view's left side while overlapping it.
    dragTitle(v, {{30, 0}, {70, 10}, {40, 0}});
    EXPECT_EQ(v->frameGeometry().right(), other->frameGeometry().left());
    EXPECT_EQ(v->frameGeometry().top(), 160);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_FALSE(v->isMoving());

    // Far past the page's top-left: the frame stops 5 px in and 1 px down.
    dragTitle(v, {{-2000, -2000}});
    EXPECT_EQ(v->frameGeometry().topLeft(), QPoint(5, 1));

    // A press outside the title starts nothing.
    const QRect before = v->frameGeometry();
    const QPoint body = v->mapToGlobal(QPoint(100, 120));
    sendMouse(v, QEvent::MouseButtonPress, body, Qt::LeftButton, Qt::LeftButton);
    sendMouse(v, QEvent::MouseMove, body + QPoint(50, 50), Qt::NoButton, Qt::LeftButton);
    sendMouse(v, QEvent::MouseButtonRelease, body + QPoint(50, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(v->frameGeometry(), before);
}

TEST(MiniCustomView, EdgeResizeOnlyAlongEnabledDirections)
{
    TabPage tab;
    RecordingView* v = tab.add(4, QRect(200, 150, 250, 200));  // bottom 349, right 449
    const QPoint corner = v->mapToGlobal(QPoint(v->width() - 2, v->height() - 2));

    // Neither direction enabled: the corner press does not resize.
    sendMouse(v, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(v->isResizing());
    EXPECT_EQ(v->cursor().shape(), Qt::ArrowCursor);
    sendMouse(v, QEvent::MouseButtonRelease, corner, Qt::LeftButton, Qt::NoButton);

    v->setHResizeEnabled(true);
    v->setVResizeEnabled(true);
    sendMouse(v, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(v->isResizing());
    EXPECT_EQ(v->cursor().shape(), Qt::SizeFDiagCursor);
    // Toward the page's bottom margin: the bottom snaps 8 px below the page.
    sendMouse(v, QEvent::MouseMove, corner + QPoint(100, 250), Qt::NoButton, Qt::LeftButton);
    sendMouse(v, QEvent::MouseButtonRelease, corner + QPoint(100, 250), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(v->isResizing());
    EXPECT_EQ(v->frameGeometry(), QRect(QPoint(200, 150), QPoint(548, 607)));
    EXPECT_EQ(v->cursor().shape(), Qt::ArrowCursor);
}

TEST(MiniCustomView, LanguageChangeRetranslates)
{
    RecordingView v(14);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&v, &change);
    EXPECT_EQ(v.retranslated, 1);
}

TEST(MiniCustomView, CloseUnregistersAtOnceAndALateDeleteLeavesAReloadedTabAlone)
{
    // A tab's old layout: two orders views in group 2 under account A2.
    auto* registry = CMiniViewManage::instance();
    registry->updateAccountList({"A1"});
    QPointer<RecordingView> old1 = new RecordingView(4, nullptr, 2);
    QPointer<RecordingView> old2 = new RecordingView(4, nullptr, 2);
    old1->setTemplateId(TabPage::kTemplate);
    old2->setTemplateId(TabPage::kTemplate);

    // Reload of the same template: the old views close (they delete
    // themselves later), the new layout of three views in two groups comes
    // in and its stored accounts are set.
    registry->deleteTemplateViews(TabPage::kTemplate);
    EXPECT_EQ(registry->getTemplateViewCount(TabPage::kTemplate), 0);
    EXPECT_FALSE(old1.isNull());  // no synchronous delete
    RecordingView entry(2, nullptr, 1), quote1(1, nullptr, 1), quote2(1, nullptr, 2);
    for (auto* v : {&entry, &quote1, &quote2})
        v->setTemplateId(TabPage::kTemplate);
    const QMap<uint, QString> accounts{{1, "A1"}, {2, "A2"}};
    registry->setGroupAccounts(TabPage::kTemplate, accounts);

    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old1.isNull());
    EXPECT_TRUE(old2.isNull());
    EXPECT_EQ(registry->getGroupAccounts(TabPage::kTemplate), accounts);
    EXPECT_EQ(registry->getTemplateViewCount(TabPage::kTemplate), 3);
}
