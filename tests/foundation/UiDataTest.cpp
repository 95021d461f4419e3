// UiData: colours per theme, themes with their style sheets, languages with
// their translators, the font size and the restart on a font change.

#include "AppContext.h"
#include "BaseConfig.h"
#include "TestSupport.h"
#include "UiData.h"
#include "WidgetHelpers.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QFont>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// UiData reads settings 3, 5 and 11 through the configuration's provider.
int g_upDownColor = 0;

// UiData lives for the whole process: each case hands the application's
// sheet, font and translation back as it found them, and connects only with
// a context object of its own, so nothing of a finished case stays connected.
struct UiDataFixture : ::testing::Test
{
    UiData* ui = UiData::instance();
    QString sheet;
    QFont font;

    void SetUp() override
    {
        BaseConfig::instance()->setApplicationDir(testsupport::sourcePath("resources"));
        BaseConfig::instance()->setViewParamProvider([](int id) { return id == 11 ? g_upDownColor : 0; });
        sheet = qApp->styleSheet();
        font = QApplication::font();
    }
    void TearDown() override
    {
        ui->setLanguage(-1);  // no translator installed
        ui->setFontType(-1);
        QApplication::setFont(font);
        qApp->setStyleSheet(sheet);
        g_upDownColor = 0;
        BaseConfig::instance()->setViewParamProvider(nullptr);
    }
};

QString hex(const QColor& c)
{
    return c.isValid() ? c.name(QColor::HexArgb).toUpper() : QString("invalid");
}

} // namespace

TEST_F(UiDataFixture, ThemeColoursByRoleAndTheme)
{
    const char* expected[4][7] = {
        {"#FF23263E", "#FF483042", "#FF244C4E", "#FF171826", "#FF8789B1", "#FF32354A", "#5A32354A"},
        {"#FF081735", "#FF483042", "#FF244C4E", "#FF1C2B49", "#FF5B667B", "#FF1C274A", "#5A1C274A"},
        {"#FF16275E", "#FF483042", "#FF244C4E", "#FF343859", "#FFA3B5F1", "#FF303D72", "#5A303D72"},
        {"#FFFFFFFF", "#FFFFF7F8", "#FFF3FFFC", "#FFE1E1E1", "#FF546484", "#FFFFFFFF", "#50E1E7EE"},
    };
    for (int theme : {3, 0, 1, 2}) {
        ui->setThemes(theme);
        ASSERT_EQ(theme, ui->getThemesType());
        for (int role = 0; role < 7; ++role)
            EXPECT_EQ(QString(expected[theme][role]), hex(ui->getThemeColor(role))) << theme << "/" << role;
        EXPECT_FALSE(ui->getThemeColor(7).isValid());
        EXPECT_FALSE(ui->getThemeColor(-1).isValid());
    }
    ui->setThemes(5);
    EXPECT_FALSE(ui->getThemeColor(0).isValid());
}

TEST_F(UiDataFixture, GroupColoursAndTheThemeBaseInTwoForms)
{
    const char* groups[] = {"#FFA800", "#FF9CC4", "#FFD2E4", "#FF9B9C", "#D18BFF", "#FCF895", "#277BFF", "#67C1FF", "#5DD8E8"};
    struct Base { int theme; const char* upper; const char* argb; } bases[] = {
        {0, "#23263E", "#ff23263e"}, {1, "#081735", "#ff081735"}, {2, "#16275E", "#ff16275e"}, {3, "#FFFFFF", "#ffffffff"},
    };
    for (const auto& b : bases) {
        ui->setThemes(b.theme);
        for (int id = 1; id <= 9; ++id)
            EXPECT_EQ(QString(groups[id - 1]), ui->getGroupColor(id));
        EXPECT_EQ(QString(b.argb), ui->getGroupColor(11));
        for (int id : {10, 0, 12, -3})
            EXPECT_EQ(QString(b.upper), ui->getGroupColor(id)) << b.theme << "/" << id;
    }
}

TEST_F(UiDataFixture, RiseAndFallColoursFollowSetting11)
{
    struct Case { int setting; int theme; const char* fall; const char* rise; const char* neutral; } cases[] = {
        {1, 0, "#E24C65", "#18B894", "#FFFFFF"},
        {7, 3, "#E24C65", "#18B894", "#121C32"},
        {0, 0, "#18B894", "#E24C65", "#FFFFFF"},
        {0, 3, "#18B894", "#E24C65", "#121C32"},
    };
    for (const auto& c : cases) {
        g_upDownColor = c.setting;
        ui->setThemes(c.theme);
        EXPECT_EQ(QString(c.fall), ui->getUpDownColor(1).name().toUpper());
        EXPECT_EQ(QString(c.rise), ui->getUpDownColor(2).name().toUpper());
        EXPECT_EQ(QString(c.neutral), ui->getUpDownColor(0).name().toUpper());
        EXPECT_EQ(QString(c.neutral), ui->getUpDownColor(3).name().toUpper());
        EXPECT_EQ(QString(c.rise), ui->getUpDownColor2(10.0, 9.99).name().toUpper());
        EXPECT_EQ(QString(c.fall), ui->getUpDownColor2(9.99, 10.0).name().toUpper());
        EXPECT_EQ(QString(c.neutral), ui->getUpDownColor2(10.0, 10.0 + 1e-10).name().toUpper());
    }
}

TEST(UiDataFonts, FontSizeOfEachType)
{
    const int sizes[][2] = {{0, 10}, {1, 12}, {2, 14}, {3, 16}, {4, 12}, {-1, 12}, {12, 12}};
    for (const auto& s : sizes)
        EXPECT_EQ(s[1], UiData::getFontSize(s[0])) << s[0];
}

TEST_F(UiDataFixture, EveryThemeChangeIsAnnouncedAndBlueThemesKeepTheSheet)
{
    // From a theme with a sheet of its own other than the dark one.
    ui->setThemes(3);
    QSignalSpy spy(ui, &UiData::themeChangedSignal);
    QList<int> received;
    QObject context;
    QObject::connect(ui, &UiData::themeChangedSignal, &context, [&](int theme) { received << theme; });

    ui->setThemes(0);
    const QString dark = qApp->styleSheet();
    EXPECT_TRUE(dark.contains("#23263E"));
    ui->setThemes(0);  // unchanged: nothing
    ui->setThemes(1);  // no sheet of its own: the dark one stays
    EXPECT_EQ(dark, qApp->styleSheet());
    ui->setThemes(3);
    EXPECT_TRUE(qApp->styleSheet().contains("#121C32"));
    ui->setThemes(2);
    EXPECT_TRUE(qApp->styleSheet().contains("#121C32"));

    EXPECT_EQ(QList<int>({0, 1, 3, 2}), received);
    ASSERT_EQ(4, spy.count());
    EXPECT_EQ(BaseConfig::Themes_White, spy.at(2).at(0).value<BaseConfig::ThemesType>());
}

namespace {

// A window of two pages, the second hidden behind the first, with the kinds
// of widgets the views hold and the pop-ups they open.
struct TwoPages
{
    QStackedWidget window;
    QWidget* hidden = new QWidget;
    QComboBox* box = new QComboBox;
    QDateEdit* date = new QDateEdit(QDate(2026, 12, 17));

    TwoPages()
    {
        auto* front = new QWidget;
        auto* frontLayout = new QVBoxLayout(front);
        frontLayout->addWidget(new QLabel("front"));
        frontLayout->addWidget(box);
        box->addItems({"Limit", "Market", "Stop"});
        auto* layout = new QVBoxLayout(hidden);
        layout->addWidget(new QLabel("Symbol"));
        layout->addWidget(new QPushButton("Buy"));
        layout->addWidget(new QLineEdit("24328"));
        layout->addWidget(new QCheckBox("Confirm"));
        date->setCalendarPopup(true);
        date->calendarWidget()->setSelectedDate(QDate(2026, 12, 17));
        layout->addWidget(date);
        auto* table = new QTableWidget(2, 2);
        table->setItem(0, 0, new QTableWidgetItem("HSI"));
        table->setItem(1, 1, new QTableWidgetItem("24285"));
        layout->addWidget(table);
        window.addWidget(front);
        window.addWidget(hidden);
        window.resize(360, 420);
        window.show();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The hidden page brought to the front, the combo's list and the date's
    // calendar opened: the three as they look.
    QList<QImage> shown()
    {
        window.setCurrentWidget(hidden);
        settle();
        QList<QImage> images{hidden->grab().toImage()};
        window.setCurrentIndex(0);
        box->showPopup();
        settle();
        images << box->view()->grab().toImage();
        box->hidePopup();
        QWidget* calendar = date->calendarWidget()->window();
        calendar->show();
        settle();
        images << date->calendarWidget()->grab().toImage();
        calendar->hide();
        settle();
        return images;
    }
};

} // namespace

TEST_F(UiDataFixture, WidgetsHiddenDuringASwitchShowTheNewThemeOnceShown)
{
    // The switch passes over what is hidden; shown afterwards it looks as it
    // would built under the new theme, not as under the one before.
    const int previous = ui->getThemesType();
    for (const auto& [from, to] : {std::pair{0, 3}, std::pair{3, 0}}) {
        ui->setThemes(from);
        QList<QImage> before;
        {
            TwoPages old;
            before = old.shown();
        }
        TwoPages switched;
        switched.window.setCurrentIndex(0);
        ui->setThemes(to);
        TwoPages::settle();
        const QList<QImage> after = switched.shown();
        TwoPages fresh;
        const QList<QImage> expected = fresh.shown();
        const char* const names[] = {"hidden page", "combo list", "calendar"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(expected[i], after[i]) << names[i] << " " << from << " -> " << to;
            EXPECT_NE(before[i], after[i]) << names[i] << " " << from << " -> " << to;
        }
        // Hidden again, switched back and shown: the first look again.
        ui->setThemes(from);
        TwoPages::settle();
        const QList<QImage> back = switched.shown();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(before[i], back[i]) << names[i] << " back to " << from;
    }
    ui->setThemes(previous);
}

TEST_F(UiDataFixture, AWidgetStyledButNeverShownMayGoAfterASwitch)
{
    // A spin box asks the style while it is built, before any polish; gone
    // after a switch, nothing of it may stay behind for the next sheet.
    const int previous = ui->getThemesType();
    ui->setThemes(0);
    for (int i = 0; i < 50; ++i) {
        auto* boxes = new QWidget;
        for (int j = 0; j < 20; ++j)
            new QSpinBox(boxes);
        ui->setThemes(i % 2 ? 0 : 3);
        delete boxes;
        qApp->setStyleSheet(qApp->styleSheet() + " ");  // replaced in place
    }
    QSpinBox fresh;
    fresh.show();
    TwoPages::settle();
    EXPECT_TRUE(fresh.isVisible());
    ui->setThemes(previous);
}

TEST_F(UiDataFixture, LanguageInstallsItsTranslationBeforeAnnouncingIt)
{
    const char* source = "No ICE trading authority!";
    QStringList seen;
    QObject context;
    QObject::connect(ui, &UiData::languageChangedSignal, &context,
                     [&] { seen << QCoreApplication::translate("TradeRight", source); });
    // A widget that retranslates on QEvent::LanguageChange.
    struct Retranslating : QLabel
    {
        int changes = 0;
        void changeEvent(QEvent* e) override
        {
            if (e->type() == QEvent::LanguageChange)
                ++changes;
            QLabel::changeEvent(e);
        }
    } label;

    ui->setLanguage(0);
    ui->setLanguage(0);  // unchanged: nothing
    ui->setLanguage(1);
    ui->setLanguage(2);  // English: the source texts
    ui->setLanguage(1);
    ui->setLanguage(9);  // unknown: no translation either

    EXPECT_EQ(QStringList({QString::fromUtf8("没有ICE交易权限！"), QString::fromUtf8("沒有ICE交易權限！"), source,
                           QString::fromUtf8("沒有ICE交易權限！"), source}),
              seen);
    // The widgets hear of it (posted, and merged while queued).
    QCoreApplication::processEvents();
    EXPECT_GE(label.changes, 1);
}

// Qt's own texts (the save dialog, standard buttons) follow the program's
// language from Qt's translations folder, and English has its own small
// catalogue for the source texts kept as keys but read wrong.
TEST_F(UiDataFixture, QtsOwnTextsAndTheEnglishCorrectionsFollowTheLanguage)
{
    const struct
    {
        int language;
        bool qtInstalled;
        const char* save;       // Qt's "Save" button
        const char* inactive;   // the order status kept as "Inative-algo"
        const char* buyOne;     // the price name kept as "Buy 1："
    } cases[] = {
        {0, true, "保存", "未激活-算法", "买一："},
        {1, true, "儲存", nullptr, nullptr},
        {2, false, "Save", "Inactive-algo", "Buy 1:"},
        {-1, false, "Save", "Inative-algo", "Buy 1："},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ui->setLanguage(c.language);
        EXPECT_EQ(ui->qtTranslationInstalled(), c.qtInstalled) << UiData::qtTranslationFile(c.language).toStdString();
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QString::fromUtf8(c.save));
        if (c.inactive)
            EXPECT_EQ(QCoreApplication::translate("COrderConversion", "Inative-algo"), QString::fromUtf8(c.inactive));
        if (c.buyOne)
            EXPECT_EQ(QCoreApplication::translate("CNormalOrderWidget", "Buy 1："), QString::fromUtf8(c.buyOne));
    }
}

// The source texts stay the keys; the English catalogue shows them spelt
// right, and only in English.
TEST_F(UiDataFixture, TheEnglishCatalogueCorrectsTheMisspeltTextsOnScreen)
{
    const struct
    {
        const char* context;
        const char* source;
        const char* english;
    } texts[] = {
        {"GeneralSetView", "Auto Screem Lock:", "Auto Screen Lock:"},
        {"AccountViewA", "Intial Trade Limit", "Initial Trade Limit"},
        {"CTradeInputView2", "Vaild date is holiday!", "The valid date is a holiday!"},
        {"CAlgoTradeView", "Vaild date is holiday!", "The valid date is a holiday!"},
        {"SingleTradeInputView", "Vaild date is holiday!", "The valid date is a holiday!"},
        {"CContractInfo", "Minmum Fluctuation", "Minimum Fluctuation"},
        {"CContractinDiglog", "Minmum Fluctuation", "Minimum Fluctuation"},
        {"CDailyTableWidget", "Volumn%", "Volume%"},
        {"CHKSockModle", "Volumn %", "Volume %"},
        {"CDrawTradingTradeWdgt", "Colse All", "Close All"},
        {"CSoftwareUpdateView", "Lastest Version", "Latest Version"},
        {"CUSQuoteCondit", "Intrest Rate", "Interest Rate"},
        {"SkinSetView", "Dark Bule", "Dark Blue"},
        {"SkinSetView", "Light Bule", "Light Blue"},
        {"SettingWidget", "The two inputed passwords are inconsistent!", "The two passwords entered do not match!"},
        {"COrderFormUpWidget", "Cancel Selected", "Select None"},
        {"CHistoryQueryCondit", "Save Historyorder", "Save History Orders"},
        {"ChartsView", "hand", " lot"},
        {"ChartsView", " hand", " lot"},
        {"CandlestickChartWidget", "hand", " lot"},
        {"CandlestickChartWidget", " hand", " lot"},
        {"TradeInputSet", "Auto\u00a0clear\u00a0order\u00a0containt\u00a0after\u00a0order placed",
         "Auto\u00a0clear\u00a0order\u00a0content\u00a0after\u00a0order placed"},
    };
    for (int language : {2, -1, 0}) {
        ui->setLanguage(language);
        for (const auto& t : texts) {
            const QString shown = QCoreApplication::translate(t.context, t.source);
            if (language == 2)
                EXPECT_EQ(shown, QString::fromUtf8(t.english)) << t.context << ": " << t.source;
            else if (language == -1)
                EXPECT_EQ(shown, QString::fromUtf8(t.source)) << t.context;
            else  // Chinese has its own texts, none of the English ones
                EXPECT_NE(shown, QString::fromUtf8(t.english)) << t.context << ": " << t.source;
        }
    }
}

// The default locale follows the language (dates, month names, Qt's
// dialogs), while numbers keep the digits the order inputs and the wire
// read: no group separator written or taken.
TEST_F(UiDataFixture, TheDefaultLocaleFollowsTheLanguageAndNumbersKeepTheirDigits)
{
    const QLocale before;
    const QDate date(2026, 12, 17);
    const struct
    {
        int language;
        const char* name;
        const char* month;  // December, as the date texts name it
    } cases[] = {
        {0, "zh_CN", "十二月"},
        {1, "zh_HK", "12月"},
        {2, "en_US", "December"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui->setLanguage(c.language);
        const QLocale locale;
        EXPECT_EQ(locale.name(), QLatin1String(c.name));
        EXPECT_EQ(locale.monthName(12), QString::fromUtf8(c.month));
        EXPECT_EQ(locale.toString(date, QLocale::LongFormat), QLocale(c.name).toString(date, QLocale::LongFormat));
        EXPECT_EQ(locale.toString(24166.5, 'f', 1), QStringLiteral("24166.5"));
        EXPECT_EQ(locale.toString(1234567), QStringLiteral("1234567"));
        bool ok = false;
        EXPECT_EQ(locale.toDouble(QStringLiteral("24166.5"), &ok), 24166.5);
        EXPECT_TRUE(ok);
        locale.toDouble(QStringLiteral("24,166.5"), &ok);
        EXPECT_FALSE(ok) << "a group separator is no number";
    }
    ui->setLanguage(-1);
    EXPECT_EQ(QLocale(), before) << "no language: the locale the process had";
}

TEST_F(UiDataFixture, FontChangeWithoutMainWindowOnlySetsThePixelSize)
{
    ui->setFontType(2);
    EXPECT_EQ(14, QApplication::font().pixelSize());
    ui->setFontType(0);
    EXPECT_EQ(10, QApplication::font().pixelSize());

    // Appearance at login: everything at once.
    ui->applyUserAppearance(3, 1, 3);
    EXPECT_EQ(3, ui->getThemesType());
    EXPECT_EQ(16, QApplication::font().pixelSize());
    EXPECT_EQ(QString::fromUtf8("沒有ICE交易權限！"), QCoreApplication::translate("TradeRight", "No ICE trading authority!"));
    EXPECT_TRUE(qApp->styleSheet().contains("#121C32"));
}

TEST_F(UiDataFixture, FontChangeWithTheMainWindowRestartsWithExitCode6)
{
    ui->applyUserAppearance(0, 0, 1);  // at login, before the main window

    CAppContext context;
    g_appContext = &context;
    QMainWindow window;
    context.m_mainWindow = &window;
    window.show();
    ASSERT_TRUE(window.isVisible());

    QTimer::singleShot(0, [&] { ui->setFontType(1); });   // unchanged: nothing
    QTimer::singleShot(10, [&] { ui->setFontType(2); });  // restart
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    const int exitCode = qApp->exec();

    EXPECT_EQ(UiData::kRestartExitCode, exitCode);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(14, QApplication::font().pixelSize());
    context.m_mainWindow = nullptr;
    g_appContext = nullptr;
}

TEST(WidgetHelpers, ChildFontsToolTipsAndRepolish)
{
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    auto* a = new QLabel("a");
    auto* b = new QLabel("b");
    layout->addWidget(a);
    layout->addWidget(b);
    setWidgetsFontSize(&parent, 15);
    EXPECT_EQ(15, a->font().pixelSize());
    EXPECT_EQ(15, b->font().pixelSize());

    updateWidgetToolTip(a, "tip");
    EXPECT_EQ("tip", a->toolTip());
    updateWidgetToolTip(nullptr, "tip");  // harmless

    // A rule on a dynamic property applies once the widget is re-polished.
    parent.setStyleSheet("QLabel[SelectedWidget=\"true\"] { color: #FF0000; }"
                         "QLabel[SelectedWidget=\"false\"] { color: #00FF00; }");
    a->setProperty("SelectedWidget", "false");
    repolishWidget(a);
    EXPECT_EQ(QColor("#00FF00"), a->palette().color(QPalette::WindowText));
    a->setProperty("SelectedWidget", "true");
    repolishWidget(a);
    EXPECT_EQ(QColor("#FF0000"), a->palette().color(QPalette::WindowText));
}
