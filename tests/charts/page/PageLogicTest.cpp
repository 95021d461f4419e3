// The chart page's logic, run in the terminal's own web engine: harness.html
// loads the page's scripts and cases.js, which runs tables of cases and
// leaves {group, name, ok, detail} records; each group is one test here and
// names every failed case. Static checks of the page files sit beside them.
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

QString pageDir()
{
    return QStringLiteral(TERMINAL_SOURCE_DIR "/resources/tradingView");
}

// Runs the harness once per process and keeps its records.
class Harness {
public:
    static Harness& instance()
    {
        static Harness h;
        return h;
    }

    bool loaded() const { return m_loaded; }
    QString error() const { return m_error; }

    // Records of one group; empty when the group ran no case.
    QJsonArray group(const QString& name) const
    {
        QJsonArray out;
        for (const QJsonValue& v : m_records) {
            if (v.toObject().value(QStringLiteral("group")).toString() == name)
                out.append(v);
        }
        return out;
    }

private:
    Harness()
    {
        run();
        // The records are all that is kept: the view goes now, while the
        // application (and the web engine's profile) still exists.
        m_view.reset();
    }

    void run()
    {
        m_view = std::make_unique<QWebEngineView>();
        m_view->resize(1200, 700);
        m_view->show();
        bool finished = false;
        bool ok = false;
        QObject::connect(m_view->page(), &QWebEnginePage::loadFinished, [&](bool r) {
            finished = true;
            ok = r;
        });
        m_view->load(QUrl::fromLocalFile(QStringLiteral(TERMINAL_SOURCE_DIR "/tests/charts/page/harness.html")));
        if (!testsupport::waitUntil([&] { return finished; }, 30000) || !ok) {
            m_error = QStringLiteral("harness.html did not load");
            return;
        }
        // One question at a time; the answer lives as long as a late callback.
        struct Poll {
            QString json;
            bool asking = false;
        };
        auto poll = std::make_shared<Poll>();
        const bool got = testsupport::waitUntil([&] {
            if (!poll->asking && poll->json.isEmpty()) {
                poll->asking = true;
                m_view->page()->runJavaScript(
                    QStringLiteral("window.harnessDone ? JSON.stringify(window.harnessResults) : ''"),
                    [poll](const QVariant& v) {
                        poll->json = v.toString();
                        poll->asking = false;
                    });
            }
            return !poll->json.isEmpty();
        }, 60000);
        const QString json = poll->json;
        if (!got) {
            m_error = QStringLiteral("the cases did not finish");
            return;
        }
        m_records = QJsonDocument::fromJson(json.toUtf8()).array();
        m_loaded = !m_records.isEmpty();
        if (!m_loaded)
            m_error = QStringLiteral("no records: ") + json.left(200);
    }

    std::unique_ptr<QWebEngineView> m_view;
    QJsonArray m_records;
    bool m_loaded = false;
    QString m_error;
};

// Every failed case of a group, one per line, with what it got.
void expectGroupPasses(const char* group)
{
    Harness& h = Harness::instance();
    ASSERT_TRUE(h.loaded()) << h.error().toStdString();
    const QJsonArray records = h.group(QString::fromLatin1(group));
    ASSERT_FALSE(records.isEmpty()) << "no case of group " << group << " ran";
    QStringList failed;
    for (const QJsonValue& v : records) {
        const QJsonObject o = v.toObject();
        if (!o.value(QStringLiteral("ok")).toBool())
            failed << o.value(QStringLiteral("name")).toString() + QStringLiteral(": ") +
                          o.value(QStringLiteral("detail")).toString();
    }
    EXPECT_TRUE(failed.isEmpty()) << records.size() << " cases, failed:\n  "
                                  << failed.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace

TEST(ChartPageLogic, TimeToBar) { expectGroupPasses("time"); }
TEST(ChartPageLogic, PriceTexts) { expectGroupPasses("price"); }
TEST(ChartPageLogic, LevelsAndPrices) { expectGroupPasses("levels"); }
TEST(ChartPageLogic, ToolPricesOnTheContractsTickGrid) { expectGroupPasses("grid"); }
TEST(ChartPageLogic, MarkMenuFromOperType) { expectGroupPasses("menu"); }
TEST(ChartPageLogic, LayoutValidation) { expectGroupPasses("layout"); }
TEST(ChartPageLogic, MergingPolledBars) { expectGroupPasses("merge"); }
TEST(ChartPageLogic, ConsoleLines) { expectGroupPasses("console"); }
TEST(ChartPageLogic, Messages) { expectGroupPasses("messages"); }
TEST(ChartPageLogic, PointerOnMarksAndTool) { expectGroupPasses("pointer"); }
TEST(ChartPageLogic, TextsNeverCoverEachOther) { expectGroupPasses("overlap"); }

// The redraw of 2,000 visible bars, measured in the page with
// performance.now up to the frame's pixels: drawn anew (a pan, a new bar)
// and on a tick (the forming bar moves, the pointer moves). The figures are
// printed and recorded against 8 ms at p90.
TEST(ChartPageLogic, RedrawOf2000VisibleBars)
{
    expectGroupPasses("bench");
    const QJsonArray records = Harness::instance().group(QStringLiteral("bench"));
    for (const QJsonValue& v : records) {
        const QJsonObject o = v.toObject();
        const QString name = o.value(QStringLiteral("name")).toString();
        if (!name.endsWith(QLatin1String(" ms")))
            continue;
        const double ms = o.value(QStringLiteral("value")).toDouble();
        std::printf("[ redraw  ] 2000 visible bars, %s: %.2f (budget 8 ms at p90)\n", qPrintable(name), ms);
        QString key = name;
        key.replace(QLatin1Char(' '), QLatin1Char('_'));
        ::testing::Test::RecordProperty(("redraw_2000_bars_" + key).toStdString(), QString::number(ms, 'f', 2).toStdString());
    }
}

// The terminal fills the page's settings by replacing these words in the
// page text; they may stand only as <body> data attributes of the two pages,
// or a replacement would land in script or style.
TEST(ChartPageFiles, PlaceholdersOnlyInBodyDataAttributes)
{
    const QStringList words = {QStringLiteral("WINDOW_VIEW_ID"), QStringLiteral("WINDOW_VIEW_LANGUAGE"),
                               QStringLiteral("HTTP_PORT"), QStringLiteral("WEBSOCKET_PORT"),
                               QStringLiteral("SHOW_BULLBEAR")};
    const std::map<QString, QStringList> allowed = {
        {QStringLiteral("simpleCharts.html"), words.mid(0, 4)},
        {QStringLiteral("index.html"), words},
    };
    static const QRegularExpression bodyTag(QStringLiteral("<body\\b[^>]*>"));
    static const QRegularExpression attr(QStringLiteral("\\sdata-[a-z-]+=\"([A-Z_]+)\""));
    int files = 0;
    QDirIterator it(pageDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(pageDir()).relativeFilePath(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rel.toStdString();
        QString text = QString::fromUtf8(f.readAll());
        ++files;
        const auto found = allowed.find(rel);
        if (found != allowed.end()) {
            const QRegularExpressionMatch body = bodyTag.match(text);
            ASSERT_TRUE(body.hasMatch()) << rel.toStdString();
            QString tag = body.captured(0);
            QStringList seen;
            auto m = attr.globalMatch(tag);
            while (m.hasNext())
                seen << m.next().captured(1);
            for (const QString& w : found->second)
                EXPECT_EQ(seen.count(w), 1) << rel.toStdString() << " <body> must carry " << w.toStdString() << " once";
            text.remove(body.capturedStart(0), body.capturedLength(0));
        }
        for (const QString& w : words)
            EXPECT_FALSE(text.contains(w)) << w.toStdString() << " outside a <body> data attribute in "
                                           << rel.toStdString();
    }
    EXPECT_GE(files, 12) << "the page folder is incomplete";
}

// Text reaches the screen only through fillText or textContent, and no
// string is ever run as code.
TEST(ChartPageFiles, NoMarkupOrCodeFromText)
{
    static const QRegularExpression banned(
        QStringLiteral("innerHTML|outerHTML|insertAdjacentHTML|document\\.write|\\beval\\s*\\(|new\\s+Function\\b|"
                       "setTimeout\\s*\\(\\s*['\"`]|setInterval\\s*\\(\\s*['\"`]|\\bimport\\s*\\(|<script>[^<]"));
    QDirIterator it(pageDir(), {QStringLiteral("*.js"), QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        ++files;
        const QRegularExpressionMatch m = banned.match(text);
        EXPECT_FALSE(m.hasMatch()) << QDir(pageDir()).relativeFilePath(path).toStdString() << ": "
                                   << m.captured(0).toStdString();
    }
    EXPECT_GE(files, 11);
}
