// The five quote panels driven through the quote view that hosts them: size
// and mode, the panel switch and the hot-key target, clicked prices, ticker
// rows, symbol changes, language changes, colours and styling, texts that
// fit, and review grabs.
#include "CommonTableView.h"
#include "LevelQuoteModel.h"
#include "LevelQuoteViewA.h"
#include "LevelQuoteViewD.h"
#include "MiniQuotView.h"
#include "OrderMenus.h"
#include "PanelSamples.h"
#include "QuotFutureView.h"
#include "QuotView.h"
#include "QuotViewB.h"
#include "QuotViewC.h"
#include "QuotViewBase.h"
#include "QuotViewL.h"
#include "RequestRecorder.h"
#include "SymbolMsg.h"
#include "SymbolPriceMsg.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TickDetailedDialogHook.h"
#include "TickerDataModel.h"
#include "TickerWidget.h"
#include "UiData.h"
#include "UiMarketDataManage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace panelstest;

namespace {

const QStringList kModes{"A", "B", "C", "F", "L"};

// The quote view on a bridge of its own whose requests are only recorded:
// no answer comes back but the records and ticker rows a test feeds it.
struct QuoteViewRig
{
    // The order matters: the view holds a pointer to the manager and, as the last member, is
    // destroyed first.
    pagestest::RequestRecorder recorder;
    UiMarketDataManage manager;
    miniQuotView view{nullptr, &manager};

    // A symbol given here is the view's before its panel is built (panel L
    // takes it at construction).
    explicit QuoteViewRig(const QString& symbol = QString())
    {
        // The constructor does not call init(), so the symbol is in place before any panel exists.
        if (!symbol.isEmpty())
            view._setSymbol(symbol);
    }
    // False for an unknown mode as well as for a window that never got exposed. Callers assert on
    // it, since the later steps need a laid-out panel.
    bool initShown(const QString& mode)
    {
        if (!view.init(mode))
            return false;
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }
    // Null when the current panel is of another class or when there is none, so tests also use it
    // to ask which panel is shown.
    template <typename T> T* panelAs() const { return qobject_cast<T*>(view.panelWidget()); }
};

// A history dialog that ignores the symbol it is given, so a test can open and find it without any
// trade data.
class RecordingTickDialog : public CTickDetailedDialogBase
{
public:
    explicit RecordingTickDialog(QWidget* parent)
        : CTickDetailedDialogBase(parent)
    {
        // Closing the dialog deletes it, so a pointer to it must not be used after that.
        setAttribute(Qt::WA_DeleteOnClose);
        // Qt::Window makes it a window of its own although it has a parent. The parent still owns
        // it.
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Window);
    }
    void setSymbol(const QString&) override {}
};

// Installs the creator for one test and empties it on the way out, so that later tests do not get
// this dialog.
struct DialogCreatorScope
{
    DialogCreatorScope()
    {
        setTickDetailedDialogCreator(
            [](int, QWidget* parent) -> CTickDetailedDialogBase* { return new RecordingTickDialog(parent); });
    }
    ~DialogCreatorScope() { setTickDetailedDialogCreator({}); }
};

// Tries the five panel classes in turn, since each has its own accessor. Null for no panel or an
// unknown class: a new panel class needs a branch here and in tickerModelOf.
CTickerWidget* tickerFrameOf(QWidget* panel)
{
    if (auto* a = qobject_cast<QuotView*>(panel))
        return a->tickerWidget();
    if (auto* b = qobject_cast<QuotViewB*>(panel))
        return b->tickerWidget();
    if (auto* c = qobject_cast<QuotViewC*>(panel))
        return c->tickerWidget();
    if (auto* f = qobject_cast<QuotFutureView*>(panel))
        return f->tickerWidget();
    if (auto* l = qobject_cast<QuotViewL*>(panel))
        return l->tickerWidget();
    return nullptr;
}

// The ticker model a panel shows its trades in, and the first column of
// prices (1 for the one-page tables; the trade table's left half too).
const CTickerDataModel* tickerModelOf(QWidget* panel)
{
    if (auto* a = qobject_cast<QuotView*>(panel))
        return a->tickerModel();
    if (auto* b = qobject_cast<QuotViewB*>(panel))
        return b->tickerModel();
    if (auto* c = qobject_cast<QuotViewC*>(panel))
        return c->tickerModel();
    // F and L show their trades in a trade table that holds the model, so it is reached through
    // that table. A, B and C hand it out themselves.
    if (auto* f = qobject_cast<QuotFutureView*>(panel))
        return f->tradeQuoteView()->model();
    if (auto* l = qobject_cast<QuotViewL*>(panel))
        return l->tradeQuoteView()->model();
    return nullptr;
}

// Collects the non-empty texts of column 1. A model can keep its rows and blank their texts, so
// this count and rowCount() may differ, and the symbol-change test relies on that. The panel must
// exist, as the model is not checked for null.
QStringList shownPrices(QWidget* panel)
{
    const CTickerDataModel* model = tickerModelOf(panel);
    QStringList prices;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString p = model->data(model->index(r, 1)).toString();
        if (!p.isEmpty())
            prices.append(p);
    }
    return prices;
}

// A label that is not found gives "<missing>" and not an empty text. Checks for an emptied label
// would otherwise pass on a misspelt name.
QString labelText(QWidget* panel, const char* name)
{
    auto* label = panel->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// As with labels, an absent item reads differently from an empty one.
QString cell(const QTableWidget* t, int r, int c)
{
    return t->item(r, c) ? t->item(r, c)->text() : QStringLiteral("<none>");
}

QString levelCell(const LevelQuoteViewA* view, int row, int column)
{
    const auto* model = view->model();
    return model->data(model->index(row, column)).toString();
}

// Display size 1 has a width for panels A, B, C and F, while size 2 has one for A alone. That
// leaves B, C and F without a key at size 2.
QJsonObject sizeFile()
{
    QJsonObject size1{{"trade_quotA", 611}, {"trade_quotB", 622}, {"trade_quotC", 433},
                      {"trade_quotF", 544}, {"trade_quot_left", 210}, {"trade_quotb_left", 170}};
    return QJsonObject{{"1", size1}, {"2", QJsonObject{{"trade_quotA", 700}}}};
}

} // namespace

// Builds each panel under two display sizes. A width is read from the object of the current size,
// and a missing key gives 0 and not the width of another size: panel B is 622 wide at size 1 and 0
// at size 2.
TEST(QuotViewPanels, SizeModeAndViewParameter)
{
    struct Case
    {
        const char* mode;
        int widthSize1;
        int widthSize2; // the display size whose object lacks the key
        int height;
    };
    // Panel L is 425 wide in both cases, because its width does not come from the size file. It is
    // also the one with a different height.
    const QList<Case> cases{{"A", 611, 700, 395}, {"B", 622, 0, 395}, {"C", 433, 0, 395},
                            {"F", 544, 0, 395},   {"L", 425, 425, 440}};
    for (const Case& c : cases) {
        {
            // Stands before the rig, so that the sizes are in force when the panel is built and
            // until the view is gone.
            SizeConfigScope sizes(sizeFile(), 1);
            QuoteViewRig rig(QStringLiteral("00700"));
            ASSERT_TRUE(rig.view.init(QLatin1String(c.mode))) << c.mode;
            EXPECT_EQ(rig.view.panel()->getViewWidth(), c.widthSize1) << c.mode;
            EXPECT_EQ(rig.view.panel()->getViewHeight(), c.height) << c.mode;
            EXPECT_EQ(rig.view.panel()->getViewMode(), QLatin1String(c.mode));
            EXPECT_EQ(rig.view.getViewParam().value("viewMod").toString(), QLatin1String(c.mode));
            // The view's frame adds its 5 pixels to the panel's width.
            EXPECT_EQ(rig.view.width(), c.widthSize1 + 5) << c.mode;
        }
        {
            SizeConfigScope sizes(sizeFile(), 2);
            QuoteViewRig rig;
            ASSERT_TRUE(rig.view.init(QLatin1String(c.mode)));
            EXPECT_EQ(rig.view.panel()->getViewWidth(), c.widthSize2) << c.mode;
        }
    }
    QuoteViewRig rig;
    // An unknown letter is refused, and no panel is left behind.
    EXPECT_FALSE(rig.view.init(QStringLiteral("X")));
    EXPECT_EQ(rig.view.panel(), nullptr);
}

// Opens the history dialog in each panel and then switches on. The hot-key target has to be null
// before the dialog opens, the dialog while it is open, and null again in the next panel.
TEST(QuotViewPanels, CloseViewDeletesThePanelAndTheHotkeyTargetIsTheOpenHistoryDialog)
{
    RealSizeConfigScope sizes;
    DialogCreatorScope creator;
    QuoteViewRig rig(QStringLiteral("00700"));
    ASSERT_TRUE(rig.initShown(QStringLiteral("A")));
    // Starting at A and ending there, the list makes each of the five panels the one being left
    // exactly once.
    for (const QString& next : {"B", "C", "F", "L", "A"}) {
        // QPointer turns null when the panel is destroyed, which is what the wait below looks for.
        // A plain pointer could not tell.
        QPointer<QWidget> old = rig.view.panelWidget();
        const QString mode = rig.view.panel()->getViewMode();
        EXPECT_EQ(rig.view.getHotkeyTarget(), nullptr) << mode.toStdString();
        CTickerWidget* frame = tickerFrameOf(old);
        ASSERT_NE(frame, nullptr);
        frame->historyButton()->click();
        ASSERT_NE(frame->historyDialog(), nullptr) << mode.toStdString();
        EXPECT_EQ(rig.view.getHotkeyTarget(), frame->historyDialog()) << mode.toStdString();
        rig.view.switchMode(next);
        // Closing posts the deletion; outside an event loop it is sent here.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return old.isNull();
        })) << mode.toStdString();
        EXPECT_EQ(rig.view.getViewParam().value("viewMod").toString(), next);
    }
}

// The click is emitted by the level table inside the panel, so the message has to pass from table
// to panel to view before notifySignal carries it. Panels B and C must not have the signal at all.
TEST(QuotViewPanels, PriceClicksPassUnchangedFromPanelsAFAndLOnly)
{
    RealSizeConfigScope sizes;
    SymbolPriceMsg msg;
    msg.symbol = QStringLiteral("HSIZ6");
    msg.securityType = 2;
    msg.bidSide = 1;
    msg.price = 0; // an empty level row: the order panel decides, not the panel
    msg.quantity = 3;
    // A volume cell: the view passes it on with the panel's quantity (its
    // own rules for price cells are the view's tests).
    msg.clickKind = 1;
    for (const QString& mode : kModes) {
        QuoteViewRig rig(QStringLiteral("HSIZ6"));
        ASSERT_TRUE(rig.view.init(mode));
        QSignalSpy sent(&rig.view, &MiniCustomView::notifySignal);
        // Stays null for B and C, and this null is what selects the "no signal" branch below.
        LevelQuoteViewA* level = nullptr;
        if (auto* a = rig.panelAs<QuotView>())
            level = a->levelView();
        else if (auto* f = rig.panelAs<QuotFutureView>())
            level = f->levelView();
        else if (auto* l = rig.panelAs<QuotViewL>())
            level = l->levelView();
        // Looks the signal up by its written signature, which gives -1 when it is absent. Name and
        // argument type have to match the declaration exactly.
        const bool hasSignal =
            rig.view.panelWidget()->metaObject()->indexOfSignal("PriceClickedSignal(QVariant)") >= 0;
        if (!level) {
            EXPECT_FALSE(hasSignal) << mode.toStdString();
            continue;
        }
        EXPECT_TRUE(hasSignal) << mode.toStdString();
        emit level->PriceClickedSignal(QVariant::fromValue(msg));
        ASSERT_EQ(sent.size(), 1) << mode.toStdString();
        const auto got = sent.at(0).at(1).value<SymbolPriceMsg>();
        EXPECT_EQ(got.symbol, msg.symbol);
        // The price of 0 has to arrive as 0: neither panel nor view may drop or replace it for a
        // volume click.
        EXPECT_EQ(got.price, 0.0);
        EXPECT_EQ(got.quantity, 3.0);
        EXPECT_EQ(got.bidSide, 1);
    }
}

// Feeds the same three ticks before any record, after a record with no symbol and after a real
// one. Panels A, B, C and F show them only the third time, while L shows them from the start.
TEST(QuotViewPanels, TickerRowsWaitForARecordOfARealSymbolExceptInPanelL)
{
    RealSizeConfigScope sizes;
    for (const QString& mode : kModes) {
        QuoteViewRig rig(QStringLiteral("00700"));
        ASSERT_TRUE(rig.initShown(mode));
        const auto rows = ticks(QStringLiteral("00700"), {0, 1, 2});
        rig.view.updateTradeTicker(0, 3, rows);
        const bool openBeforeRecord = !shownPrices(rig.view.panelWidget()).isEmpty();
        EXPECT_EQ(openBeforeRecord, mode == "L") << mode.toStdString();

        QuotationDisplayData dashes; // symbol "--": the gate stays shut
        rig.view.updateQuotationData(dashes);
        rig.view.updateTradeTicker(0, 3, rows);
        // L is left out because its rows are already showing from the first feed.
        if (mode != "L")
            EXPECT_TRUE(shownPrices(rig.view.panelWidget()).isEmpty()) << mode.toStdString();

        rig.view.updateQuotationData(hkStock());
        rig.view.updateTradeTicker(0, 3, rows);
        // Still three in panel L, where the same ticks have now come three times: a repeated
        // answer does not add rows.
        EXPECT_EQ(shownPrices(rig.view.panelWidget()).size(), 3) << mode.toStdString();
    }
}

// Separates what a symbol change clears from what it leaves alone. Prices and change rate go blank
// at once, while the arrow's state, the captions and the opened ticker gate stay until new data
// comes.
TEST(QuotViewPanels, ANewSymbolEmptiesThePriceLineAndKeepsRowsAndArrowState)
{
    RealSizeConfigScope sizes;
    for (const QString& mode : kModes) {
        QuoteViewRig rig(QStringLiteral("00700"));
        ASSERT_TRUE(rig.initShown(mode));
        QWidget* panel = rig.view.panelWidget();
        rig.view.updateQuotationData(hkStock());
        rig.view.updateTradeTicker(0, 3, ticks(QStringLiteral("00700"), {0, 1, 2}));
        // Taken before the change, to show later that the rows were blanked and not removed.
        const int modelRows = tickerModelOf(panel)->rowCount();
        rig.view.onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("00005"), 0}));
        // Panel C keeps the form's name on its change-rate label.
        const char* rate = mode == "C" ? "m_changeRateLabel" : "labelChangeRate";
        for (const char* name : {"labelNowPrice", rate})
            EXPECT_EQ(labelText(panel, name), QString()) << mode.toStdString() << " " << name;
        EXPECT_TRUE(shownPrices(panel).isEmpty()) << mode.toStdString();
        // The one-page tables keep their rows (the trade tables of F and L
        // take theirs again with the next ticker answer).
        if (mode == "A" || mode == "B" || mode == "C")
            EXPECT_EQ(tickerModelOf(panel)->rowCount(), modelRows) << mode.toStdString();
        // This is the trend of the old symbol's last record. The text is emptied, but the property
        // that styles the arrow is not reset.
        EXPECT_EQ(panel->findChild<QLabel*>("arrowLabel")->property("price").toString(), "up")
            << mode.toStdString();
        // The last record's symbol is kept, so the new symbol's rows show
        // before its first record.
        auto next = ticks(QStringLiteral("00005"), {0, 1});
        rig.view.updateTradeTicker(0, 2, next);
        EXPECT_EQ(shownPrices(panel).size(), 2) << mode.toStdString();
        if (auto* a = qobject_cast<QuotView*>(panel)) {
            EXPECT_EQ(a->tickerRows().size(), 2);
            // The odd columns hold values and are emptied. The even ones hold captions, such as
            // "High" in the first cell.
            for (int c : {1, 3, 5})
                EXPECT_EQ(a->dailyTable()->item(0, c)->text(), QString());
            EXPECT_EQ(a->dailyTable()->item(0, 0)->text(), "High");
        }
        if (auto* l = qobject_cast<QuotViewL*>(panel))
            EXPECT_EQ(l->levelCount(), 5);
        if (auto* f = qobject_cast<QuotFutureView*>(panel))
            EXPECT_EQ(f->levelView()->levelCount(), 5);
    }
}

// The table has ten rows but the book fills just five, so the rest must read as dashes and not as
// old or empty prices. Two further records then check that the table still follows the book.
TEST(QuotViewPanels, AFiveLevelFuturesBookAtTenLevelsShowsItsLevelsAndDashesBelow)
{
    RealSizeConfigScope sizes;
    for (const QString& mode : {QStringLiteral("A"), QStringLiteral("L")}) {
        QuoteViewRig rig(QStringLiteral("HSIZ6"));
        ASSERT_TRUE(rig.view.init(mode));
        LevelQuoteViewA* level = mode == "A" ? rig.panelAs<QuotView>()->levelView()
                                             : rig.panelAs<QuotViewL>()->levelView();
        // L is switched to ten levels by its button. Panel A gets there without one, and the cast
        // is null for it.
        if (auto* l = rig.panelAs<QuotViewL>())
            l->OnBtnTenGearClicked();
        rig.view.updateQuotationData(future(5));
        ASSERT_EQ(level->levelCount(), 10) << mode.toStdString();
        // Column 1 holds the bid prices and column 5 the ask prices: the first row's bid is 24017
        // and the fifth row's ask 24022.
        EXPECT_EQ(levelCell(level, 0, 1), "24017") << mode.toStdString();
        EXPECT_EQ(levelCell(level, 4, 5), "24022") << mode.toStdString();
        for (int r = 5; r < 10; ++r)
            EXPECT_EQ(levelCell(level, r, 1).trimmed(), "--") << mode.toStdString() << " row " << r;
        // The next answer moves the book: it is not frozen.
        rig.view.updateQuotationData(future(5, QStringLiteral("24019")));
        QuotationDisplayData moved = future(5);
        // Raises each bid by one, so the top bid goes from 24017 to 24018, a text that can only
        // come from this record.
        for (LevelRow& row : moved.bidLevels)
            row.price = QString::number(row.price.toInt() + 1);
        rig.view.updateQuotationData(moved);
        EXPECT_EQ(levelCell(level, 0, 1), "24018") << mode.toStdString();
    }
}

// A language change sets the form's texts again, which also overwrites what the last record wrote
// there. The chosen level count is the user's and has to survive it.
TEST(QuotViewPanels, LanguageChangeKeepsPanelLsChosenCountAndResetsTheFormTexts)
{
    QuoteViewRig rig(QStringLiteral("00700"));
    ASSERT_TRUE(rig.view.init(QStringLiteral("L")));
    auto* panel = rig.panelAs<QuotViewL>();
    EXPECT_EQ(panel->currentSymbol(), "00700");
    panel->OnBtnTenGearClicked();
    QuotationDisplayData r = hkStock();
    r.isConvertedScore = true;
    r.fractionText = QStringLiteral("'16");
    // The tool tip is checked for the escaped form: unescaped, the tags would make the number bold
    // and vanish from the text.
    r.decimalLastPrice = QStringLiteral("<b>352.5</b>");
    rig.view.updateQuotationData(r);
    auto* fraction = panel->findChild<QLabel*>("m_Fractionlabel");
    EXPECT_EQ(fraction->text(), "'16");
    EXPECT_FALSE(fraction->isHidden());
    EXPECT_TRUE(panel->findChild<QLabel*>("labelNowPrice")->toolTip().contains("&lt;b&gt;352.5&lt;/b&gt;"));
    // The record put "Amount" here. After the language change the cell is back at the form's own
    // "Turnover".
    EXPECT_EQ(cell(panel->compactTable(), 1, 4), "Amount");
    // What a newly installed translator sends every widget.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&rig.view, &change);
    EXPECT_EQ(panel->moreButton()->text(), "10");
    EXPECT_EQ(cell(panel->compactTable(), 1, 4), "Turnover");
    // The text is reset, but hiding the label is left to the next record, as the last lines show.
    EXPECT_EQ(fraction->text(), "");
    // A record without a fraction hides the label again.
    rig.view.updateQuotationData(hkStock());
    EXPECT_TRUE(fraction->isHidden());
}

namespace {

// Counts the style changes a widget goes through (a new sheet or a polish).
class StyleChangeCounter : public QObject
{
public:
    // Watches a single widget through an event filter. Qt drops the filter by itself when the
    // counter is destroyed before the widget.
    explicit StyleChangeCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::StyleChange)
            ++count;
        // False lets the event go on to the widget, so counting does not change the styling.
        return false;
    }
};

// Counts the polishes of the widgets it is set on.
class PolishCountingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    // Just the widget overload is counted. The base still does the work, and the using line below
    // keeps the other overloads from being hidden by this one.
    void polish(QWidget* widget) override
    {
        ++count;
        QProxyStyle::polish(widget);
    }
    using QProxyStyle::polish;
    int count = 0;
};

// The switch is static and so shared by all panels, hence the reset in the destructor.
struct RestyleScope
{
    RestyleScope() { QuotViewBase::setRestyleEveryRecord(true); }
    ~RestyleScope() { QuotViewBase::setRestyleEveryRecord(false); }
};

// The three channel differences may add up to 6, which allows for rounding in the drawing: for
// (24, 184, 148) a pixel of (26, 182, 150) still counts, but one of (28, 182, 150) does not.
bool imageHasColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) <= 6)
                return true;
        }
    return false;
}

// Large bold digits have strokes wide enough for pixels in the pure text colour. In small type,
// smoothing could leave only mixed ones and the colour search would miss.
QImage renderedLabel(const QString& sheet)
{
    QLabel label;
    QFont f = label.font();
    f.setPixelSize(28);
    f.setBold(true);
    label.setFont(f);
    label.setText(QStringLiteral("8888"));
    label.setStyleSheet(sheet);
    // The label is never shown and so gets no layout; its size has to be set before the grab.
    label.resize(label.sizeHint());
    return label.grab().toImage();
}

} // namespace

// Setting 11 decides the quotecolor property that the arrow is styled by: 1 gives greenUpRedDown
// and 0 gives redUpGreenDown. It is checked once as read when the panel is built and once after a
// change at run time.
TEST(QuotViewPanelColours, QuoteColorFollowsTheUpDownSettingInEveryPanel)
{
    RealSizeConfigScope sizes;
    SettingScope colours(11, 1);
    for (const QString& mode : kModes) {
        // The round before left the setting at 0, so it is put back to 1 before the next panel is
        // built.
        CLoginDataManager::instance()->setViewParam(11, 1);
        QuoteViewRig rig;
        ASSERT_TRUE(rig.view.init(mode));
        auto* arrow = rig.view.panelWidget()->findChild<QLabel*>("arrowLabel");
        ASSERT_NE(arrow, nullptr) << mode.toStdString();
        EXPECT_EQ(arrow->property("quotecolor").toString(), "greenUpRedDown") << mode.toStdString();
        CLoginDataManager::instance()->setViewParam(11, 0);
        // The stored value is changed first and then announced, so a panel sees the new mode
        // whether it reads the signal's argument or the setting.
        emit UiData::instance()->quoteColorChangeSignal(BaseConfig::QuoteUpDownColor(0));
        EXPECT_EQ(arrow->property("quotecolor").toString(), "redUpGreenDown") << mode.toStdString();
        rig.view.updateQuotationData(future(10));
        EXPECT_EQ(arrow->property("price").toString(), "down") << mode.toStdString();
    }
}

// Looks at the drawn pixels and not at the sheet's text, because a sheet that Qt cannot parse is
// still stored but colours nothing.
TEST(QuotViewPanelColours, PriceLineIsDrawnInThePriceColour)
{
    const QColor rise(QStringLiteral("#18B894"));
    // Qt's sheet parser drops rgba() with three components; the panels write
    // rgb(), which it takes.
    EXPECT_FALSE(imageHasColour(renderedLabel(QStringLiteral("color:rgba(24, 184, 148);")), rise));
    EXPECT_TRUE(imageHasColour(renderedLabel(priceColorStyleSheet(rise)), rise));

    RealSizeConfigScope sizes;
    ThemeScope theme(0);
    for (const QString& mode : kModes) {
        QuoteViewRig rig;
        ASSERT_TRUE(rig.initShown(mode));
        QuotationDisplayData r = hkStock(QStringLiteral("888.88"));
        // Set by hand, so the colour looked for is the one in the record and not one the sample
        // chose.
        r.lastColor = QColor(QStringLiteral("#E24C65"));
        rig.view.updateQuotationData(r);
        auto* price = rig.view.panelWidget()->findChild<QLabel*>("labelNowPrice");
        ASSERT_NE(price, nullptr);
        EXPECT_TRUE(imageHasColour(price->grab().toImage(), r.lastColor)) << mode.toStdString();
    }
}

// Styling again is costly and records come often, so a panel should do it only when the result
// differs. The counts are running totals: 1 after three equal records, 2 after the turn to "down",
// and for the arrow 3 after the colour mode changed.
TEST(QuotViewPanelColours, SheetsAndArrowPolishChangeOnlyWhenTheirTextChanges)
{
    RealSizeConfigScope sizes;
    SettingScope colours(11, 0);
    for (const QString& mode : kModes) {
        QuoteViewRig rig;
        // Shown first, so that the polish a widget gets on first showing is over before anything
        // is counted.
        ASSERT_TRUE(rig.initShown(mode)) << mode.toStdString();
        auto* price = rig.view.panelWidget()->findChild<QLabel*>("labelNowPrice");
        auto* arrow = rig.view.panelWidget()->findChild<QLabel*>("arrowLabel");
        StyleChangeCounter priceStyle(price);
        // Made after the rig and so destroyed before it, while setStyle() does not take ownership.
        // That is why the arrow has to let go of it at the end of the round.
        PolishCountingStyle arrowStyle;
        arrow->setStyle(&arrowStyle);
        // setStyle() polishes the arrow itself, and that one must not count.
        arrowStyle.count = 0;
        const QuotationDisplayData up = hkStock();
        for (int i = 0; i < 3; ++i)
            rig.view.updateQuotationData(up);
        EXPECT_EQ(priceStyle.count, 1) << mode.toStdString();
        EXPECT_EQ(arrowStyle.count, 1) << mode.toStdString();
        QuotationDisplayData down = up;
        down.lastTrend = QStringLiteral("down");
        down.lastColor = QColor(QStringLiteral("#E24C65"));
        rig.view.updateQuotationData(down);
        EXPECT_EQ(priceStyle.count, 2) << mode.toStdString();
        EXPECT_EQ(arrowStyle.count, 2) << mode.toStdString();
        // The sheet carries the record's colour as decimals: E2, 4C and 65 are 226, 76 and 101.
        EXPECT_EQ(price->styleSheet(), "color:rgb(226, 76, 101);");
        // A colour-mode switch re-polishes with the next record, once.
        CLoginDataManager::instance()->setViewParam(11, 1);
        emit UiData::instance()->quoteColorChangeSignal(BaseConfig::QuoteUpDownColor(1));
        rig.view.updateQuotationData(down);
        // The second, equal record shows that the switch costs one polish and not one per record.
        rig.view.updateQuotationData(down);
        EXPECT_EQ(arrowStyle.count, 3) << mode.toStdString();
        CLoginDataManager::instance()->setViewParam(11, 0);
        emit UiData::instance()->quoteColorChangeSignal(BaseConfig::QuoteUpDownColor(0));
        // The plain path styles on every record.
        RestyleScope restyle;
        // Counted from here as differences, because switching the colour mode back may have added
        // to the totals.
        const int before = arrowStyle.count;
        const int sheetsBefore = priceStyle.count;
        rig.view.updateQuotationData(down);
        rig.view.updateQuotationData(down);
        // Two equal records cost two polishes, where the normal path above needs none for a
        // repeat.
        EXPECT_EQ(arrowStyle.count, before + 2) << mode.toStdString();
        EXPECT_EQ(priceStyle.count, sheetsBefore + 2) << mode.toStdString();
        // Goes back to the application's style before arrowStyle is destroyed; the arrow would
        // otherwise keep a dangling pointer.
        arrow->setStyle(nullptr);
    }
}

// Qt labels detect markup by default, so a text with tags from the server would be drawn as
// formatting. The labels must be set to plain text, and the tags must stay in the text.
TEST(QuotViewPanelColours, ServerTextsShowAsTyped)
{
    RealSizeConfigScope sizes;
    for (const QString& mode : kModes) {
        QuoteViewRig rig;
        ASSERT_TRUE(rig.view.init(mode));
        QuotationDisplayData r = hkStock(QStringLiteral("<b>352</b>"));
        r.change = QStringLiteral("<i>x</i>");
        rig.view.updateQuotationData(r);
        for (const char* name : {"labelNowPrice", "arrowLabel", "labelLevelQuotBuy"}) {
            auto* label = rig.view.panelWidget()->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << mode.toStdString() << " " << name;
        }
        EXPECT_EQ(rig.view.panelWidget()->findChild<QLabel*>("labelNowPrice")->text(), "<b>352</b>");
    }
}

namespace {

// Each panel mode showing each sample (made under the current theme: an
// unchanged price takes its neutral colour), the view shown first (the
// ticker rows that fit follow the laid-out height), then fed a quote and
// ticks; `look` gets it with a name of mode and sample.
void forEachPanel(const std::function<void(miniQuotView&, const QString&)>& look)
{
    const QList<std::pair<const char*, QuotationDisplayData>> samples{
        {"hk", hkStock()}, {"future", future(10)}, {"us", usStock()}};
    for (const QString& mode : kModes) {
        for (const auto& s : samples) {
            // The sample's symbol goes in at construction because panel L takes it there, so that
            // its ticks match from the start.
            QuoteViewRig rig(s.second.symbol);
            ASSERT_TRUE(rig.initShown(mode));
            rig.view.updateQuotationData(s.second);
            rig.view.updateTradeTicker(0, 50, ticks(s.second.symbol, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
            rig.view.updateQuotationData(s.second);
            look(rig.view, QStringLiteral("panel%1_%2").arg(mode, QLatin1String(s.first)));
        }
    }
}

} // namespace

// Every panel mode shows its texts whole (captions, level badges up to
// "10") at its own size, in the three languages and both themes.
TEST(QuotViewPanelColours, TextFitsInEveryPanel)
{
    RealSizeConfigScope sizes;
    testui::forEachThemeAndLanguage([](int, int) {
        forEachPanel([](miniQuotView& view, const QString& name) { testui::expectTextFits(&view, name); });
    });
}

// The panels are grabbed under themes 0 and 3, then panel L once more expanded and with its level
// menu open.
TEST(QuotViewPanelColours, ReviewGrabs)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    RealSizeConfigScope sizes;
    for (int theme : {0, 3}) {
        ThemeScope scope(theme);
        forEachPanel([theme](miniQuotView& view, const QString& name) { grab(&view, name, theme); });
        QuoteViewRig rig(QStringLiteral("00700"));
        ASSERT_TRUE(rig.initShown(QStringLiteral("L")));
        auto* l = rig.panelAs<QuotViewL>();
        rig.view.updateQuotationData(hkStock());
        rig.view.updateQuotationData(hkStock());
        rig.view.updateTradeTicker(0, 50, ticks(QStringLiteral("00700"), {0, 1, 2, 3, 4, 5, 6, 7}));
        l->expandButton()->click();
        grab(&rig.view, QStringLiteral("panelL_expanded"), theme);
        // Folded again, so that the menu is pictured over the panel at its normal size.
        l->expandButton()->click();
        // Queued before the click that opens the menu: if opening it blocks in a loop of its own,
        // this is the code that still runs and can grab and close it. With l as context, the call
        // is dropped if the panel is gone.
        QTimer::singleShot(0, l, [&] {
            auto* menu = l->findChild<BrokerMenu*>();
            // Without a menu no picture is saved, and the test does not fail for it.
            if (!menu)
                return;
            testsupport::waitUntil([&] { return menu->isVisible(); });
            // The menu may reach past the view's right edge, so the image is 40 pixels wider than
            // the view.
            QImage image(rig.view.size() + QSize(40, 0), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.drawPixmap(0, 0, rig.view.grab());
            // The menu is a window of its own and is missing from the view's grab. Both positions
            // are on the screen, so their difference is the place in the image: a menu at (480,
            // 130) over a view at (100, 100) is drawn at (380, 30).
            painter.drawPixmap(menu->pos() - rig.view.mapToGlobal(QPoint(0, 0)), menu->grab());
            // The painter has to be finished before the image it draws on is saved.
            painter.end();
            testui::saveReviewImage(image, QStringLiteral("quotepanels"), QStringLiteral("panelL_menu"), theme);
            menu->close();
        });
        l->moreButton()->click();
    }
}
