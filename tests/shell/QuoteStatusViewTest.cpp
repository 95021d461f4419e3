// The premium/discount line of the status bar: what it shows before the
// first answer, answers with and without the mini main contract, a language
// change, its polling and registration, and the whole road from the sandbox
// feed through the market data centre and bus channel 4.
#include "ArrowCellWidget.h"
#include "BaseConfig.h"
#include "CentreTestSupport.h"
#include "LogCapture.h"
#include "QuoteModelAnswersA.h"
#include "QuoteStatusView.h"
#include "ScriptedMarket.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UiData.h"
#include "UiMarketDataManage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

const QString kThreeIndexes = QStringLiteral("HSI,恒生指数,恒生指數,Hang Seng Index\r\n"
                                             "HHI,国企指数,國企指數,HS China Enterprises\r\n"
                                             "MHImain,小型恒指主连,小型恆指主連,Mini HSI Main\r\n");

// A program folder whose "conf" holds the index file (GBK, as shipped) and
// the user's language; afterwards an empty folder is read and the language
// provider is withdrawn.
struct ProgramFolder
{
    QTemporaryDir dir;
    QTemporaryDir empty;
    int language = 2;
    explicit ProgramFolder(const QString& indexes, int lang = 2) : language(lang)
    {
        QDir(dir.path()).mkpath(QStringLiteral("conf"));
        QFile file(dir.filePath(QStringLiteral("conf/indexSymbol_HKFE.csv")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QTextCodec::codecForName("GBK")->fromUnicode(indexes));
        file.close();
        BaseConfig::instance()->setApplicationDir(dir.path());
        BaseConfig::instance()->setViewParamProvider([this](int id) { return id == 3 ? language : 0; });
    }
    ~ProgramFolder()
    {
        BaseConfig::instance()->setViewParamProvider(nullptr);
        BaseConfig::instance()->setApplicationDir(empty.path());
    }
};

QStringList cells(const QuoteStatusView& view)
{
    QStringList texts;
    for (int column : {0, 1, 3, 4})
        texts << (view.table()->item(0, column) ? view.table()->item(0, column)->text() : QStringLiteral("<none>"));
    return texts;
}

QuoteStatusItem item(const QString& name, const QString& last, const QColor& colour, const QString& trend)
{
    QuoteStatusItem i;
    i.name = name;
    i.last = last;
    i.lastColor = colour;
    i.trend = trend;
    i.colorMode = QStringLiteral("greenUpRedDown");
    return i;
}

// Counts the status requests posted on channel 4.
struct StatusRequests : QObject
{
    int count = 0;
    StatusRequests()
    {
        connect(CDataModelControl::getChannel(CDataModelControl::channelMap(), QuoteStatusChannel),
                &CInnerMessage::inIMsgSignal, this, [this](IMsgPtr m) {
                    if (m->msgType == IMsg_QuoteStatus_In)
                        ++count;
                });
    }
};

} // namespace

TEST(QuoteStatusView, FormAndTheLineBeforeTheFirstAnswer)
{
    struct Case
    {
        const char* name;
        QString indexes;
        int language;
        QString first;
    } cases[] = {
        {"english", kThreeIndexes, 2, "Mini HSI Main"},
        {"traditional", kThreeIndexes, 1, "小型恆指主連"},
        {"simplified", kThreeIndexes, 0, "小型恒指主连"},
        // Fewer than three usable lines (one lacks its names): "--".
        {"two usable", QStringLiteral("HSI,a,b,c\r\nHHI,a,b,c\r\nMHImain,only\r\n"), 2, "--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder(c.indexes, c.language);
        UiMarketDataManage manager;
        StatusRequests requests;
        LogCapture log;
        {
            QuoteStatusView view(nullptr, &manager);
            EXPECT_EQ(cells(view), (QStringList{c.first, "--", "Premium/Discount:", "--"}));
            EXPECT_EQ(requests.count, 1); // asked once at once
            EXPECT_EQ(view.objectName(), "QuoteStatusView");
            EXPECT_EQ(view.minimumHeight(), 26);
            QTableWidget* table = view.table();
            EXPECT_EQ(table->objectName(), "m_indexTable");
            EXPECT_EQ(table->rowCount(), 1);
            EXPECT_EQ(table->columnCount(), 5);
            EXPECT_EQ(table->height(), 26);
            EXPECT_EQ(table->focusPolicy(), Qt::NoFocus);
            EXPECT_FALSE(table->showGrid());
            EXPECT_EQ(table->cellWidget(0, 2), view.arrowCell());
            // 10 asked; the header's minimum section size (26) holds it wider.
            EXPECT_EQ(table->columnWidth(2), qMax(10, table->horizontalHeader()->minimumSectionSize()));
            EXPECT_EQ(table->horizontalHeader()->minimumSectionSize(), 26);
            const int priceWidth = QFontMetrics(view.font()).horizontalAdvance("00000.00") + 8;
            EXPECT_EQ(table->columnWidth(1), priceWidth);
            EXPECT_EQ(table->columnWidth(4), priceWidth);
            for (int column : {0, 1, 3, 4}) {
                QTableWidgetItem* cell = table->item(0, column);
                EXPECT_EQ(cell->textAlignment(), 0x84);
                EXPECT_FALSE(cell->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled));
            }
            EXPECT_EQ(table->item(0, 3)->foreground().color(), QColor("#8789B1"));
            EXPECT_EQ(view.viewId(), QString::number(reinterpret_cast<quintptr>(&view)));
            EXPECT_EQ(manager.quoteStatusViewIds(), QStringList{view.viewId()});
            EXPECT_EQ(view.refreshTimer().interval(), 250);
            EXPECT_TRUE(view.refreshTimer().isActive());
        }
        // Gone: its registration went with it, so no answer can reach it.
        EXPECT_TRUE(manager.quoteStatusViewIds().isEmpty());
        EXPECT_EQ(log.count("[QuoteStatusView] Init QuoteStatusView", "ui"), 1);
        EXPECT_EQ(log.count("[QuoteStatusView] delete QuoteStatusView", "ui"), 1);
    }
}

// Answers through the manager: the mini main contract fills name, price and
// arrow; any answer fills the premium; an answer without the contract keeps
// the first three columns.
TEST(QuoteStatusView, AnswersWithAndWithoutTheMiniMainContract)
{
    ProgramFolder folder(kThreeIndexes);
    UiMarketDataManage manager;
    QuoteStatusView view(nullptr, &manager);
    const QColor up(Qt::green), down(Qt::red), flat(Qt::gray);

    auto answer = std::make_shared<ST_IMsg_QuoteStatus_Out>();
    answer->msgType = IMsg_QuoteStatus_Out;
    answer->items.insert("HSI", item("Hang Seng Index", "24150.00", up, "up"));
    answer->items.insert("MHImain", item("Mini HSI Main", "24162.00", up, "up"));
    answer->premium = "12";
    answer->premiumColor = up;
    manager.onIMsgSlot(answer);
    EXPECT_EQ(cells(view), (QStringList{"Mini HSI Main", "24162.00", "Premium/Discount:", "12"}));
    EXPECT_EQ(view.table()->item(0, 1)->foreground().color(), up);
    EXPECT_EQ(view.table()->item(0, 4)->foreground().color(), up);
    EXPECT_EQ(view.arrowCell()->label()->property("quotecolor").toString(), "greenUpRedDown");
    EXPECT_EQ(view.arrowCell()->label()->property("price").toString(), "up");
    EXPECT_TRUE(view.arrowCell()->label()->text().isEmpty());

    auto noMini = std::make_shared<ST_IMsg_QuoteStatus_Out>();
    noMini->msgType = IMsg_QuoteStatus_Out;
    noMini->items.insert("HSI", item("Hang Seng Index", "24170.00", down, "down"));
    noMini->premium = "-8";
    noMini->premiumColor = down;
    manager.onIMsgSlot(noMini);
    EXPECT_EQ(cells(view), (QStringList{"Mini HSI Main", "24162.00", "Premium/Discount:", "-8"}));
    EXPECT_EQ(view.table()->item(0, 4)->foreground().color(), down);
    EXPECT_EQ(view.arrowCell()->label()->property("price").toString(), "up");

    // A down feed: the model's answer with "--" for the mini and premium.
    auto empty = std::make_shared<ST_IMsg_QuoteStatus_Out>();
    empty->msgType = IMsg_QuoteStatus_Out;
    empty->items.insert("MHImain", item("--", "--", flat, QString()));
    empty->premiumColor = flat;
    manager.onIMsgSlot(empty);
    EXPECT_EQ(cells(view), (QStringList{"--", "--", "Premium/Discount:", "--"}));
}

// A language change re-shows the label translated and the third index's name
// in the new language until the next answer brings the contract's name.
TEST(QuoteStatusView, RetranslateShowsTheLabelAndTheIndexNameAnew)
{
    ProgramFolder folder(kThreeIndexes, 2);
    UiMarketDataManage manager;
    QuoteStatusView view(nullptr, &manager);
    auto answer = std::make_shared<ST_IMsg_QuoteStatus_Out>();
    answer->msgType = IMsg_QuoteStatus_Out;
    answer->items.insert("MHImain", item("MHI contract", "24162.00", Qt::green, "up"));
    answer->premium = "12";
    manager.onIMsgSlot(answer);
    ASSERT_EQ(view.table()->item(0, 0)->text(), "MHI contract");

    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/terminal_zh_TW.qm")));
    QCoreApplication::installTranslator(&translator);
    folder.language = 1;
    view.retranslate();
    const QStringList shown = cells(view);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(shown, (QStringList{"小型恆指主連", "24162.00", "溢價/折價:", "12"}));

    folder.language = 2;
    view.retranslate();
    EXPECT_EQ(cells(view), (QStringList{"Mini HSI Main", "24162.00", "Premium/Discount:", "12"}));
    manager.onIMsgSlot(answer);
    EXPECT_EQ(view.table()->item(0, 0)->text(), "MHI contract");
}

// The view keeps asking every 250 ms while it lives, and no longer once gone.
TEST(QuoteStatusView, PollsFourTimesASecond)
{
    ProgramFolder folder(kThreeIndexes);
    UiMarketDataManage manager;
    StatusRequests requests;
    auto* view = new QuoteStatusView(nullptr, &manager);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitUntil([&] { return requests.count >= 5; }, 3000));
    EXPECT_GE(clock.elapsed(), 4 * 250 - 50); // not faster than the interval
    delete view;
    const int after = requests.count;
    // Longer than one interval: a timer left running would have asked again.
    QTimer settle;
    settle.setSingleShot(true);
    settle.start(400);
    waitUntil([&] { return !settle.isActive(); }, 1000);
    EXPECT_EQ(requests.count, after);
}

// Sandbox feed -> market data centre -> channel 4 -> manager -> view.
TEST(QuoteStatusView, PremiumFromTheFeedEndToEnd)
{
    ProgramFolder folder(kThreeIndexes, 2);
    sandbox::ScriptedMarket market;
    ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile()));
    sandbox::SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(0)); // images, then the lines sent here
    feed.setSymbols(market.symbols());
    ASSERT_TRUE(feed.start());
    markettest::FeedWorker worker(feed.port());
    markettest::Centre centre({worker.worker.data(), nullptr});
    UiMarketDataManage manager;
    UiMarketDataManage::Sources sources;
    sources.market = centre.centre.get();
    manager.init(sources);
    QuoteStatusView view(nullptr, &manager);

    // The images: MHImain 24162 against HSI 24150.
    ASSERT_TRUE(waitUntil([&] { return cells(view).value(3) == "12"; }, 10000)) << cells(view).join('|').toStdString();
    EXPECT_EQ(cells(view).value(1), "24162.00");
    EXPECT_EQ(view.arrowCell()->label()->property("price").toString(), "down"); // at its close
    const struct
    {
        const char* line;
        const char* premium;
        const char* price;
    } steps[] = {
        {"update|HSI|3|24170.000|", "-8", "24162.00"},
        {"update|MHImain|3|24180.000|", "10", "24180.00"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        ASSERT_TRUE(feed.sendRaw(std::string(step.line) + "\n"));
        EXPECT_TRUE(waitUntil([&] { return cells(view).value(3) == QLatin1String(step.premium); }, 5000))
            << cells(view).join('|').toStdString();
        EXPECT_EQ(cells(view).value(1), QLatin1String(step.price));
    }
    EXPECT_EQ(view.arrowCell()->label()->property("price").toString(), "up");
}

// Review grabs (only with TERMINAL_SCREENSHOT_DIR): the line at a premium
// and at a discount, in the dark and the white theme.
TEST(QuoteStatusView, ReviewGrabs)
{
    ProgramFolder folder(kThreeIndexes, 0);
    UiMarketDataManage manager;
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture themed(theme);
        QWidget bar;
        bar.setObjectName(QStringLiteral("statusBarHost"));
        bar.resize(700, 28);
        auto* view = new QuoteStatusView(&bar, &manager);
        view->resize(700, 28);
        const struct
        {
            const char* name;
            const char* last;
            const char* trend;
            const char* premium;
            double sign;
        } states[] = {{"lift", "24175.00", "up", "25", 1}, {"discount", "24138.00", "down", "-12", -1}};
        for (const auto& s : states) {
            auto answer = std::make_shared<ST_IMsg_QuoteStatus_Out>();
            answer->msgType = IMsg_QuoteStatus_Out;
            const QColor colour = UiData::instance()->getUpDownColor2(s.sign, 0);
            answer->items.insert("MHImain", item(QStringLiteral("小型恒指主连"), s.last, colour, s.trend));
            answer->premium = s.premium;
            answer->premiumColor = colour;
            manager.onIMsgSlot(answer);
            EXPECT_EQ(view->table()->item(0, 4)->text(), QLatin1String(s.premium));
            testui::grabForReview(&bar, QStringLiteral("premium_line"), QLatin1String(s.name), theme);
        }
    }
}
