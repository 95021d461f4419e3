#include "TestUi.h"

#include "UiData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace testui {

ModalDriver::ModalDriver(QString buttonName, int timeoutMs)
    : m_buttonName(std::move(buttonName))
    , m_remainingMs(timeoutMs)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::poll()
{
    m_remainingMs -= m_timer.interval();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        if (m_remainingMs <= 0) {
            m_timedOut = true;
            m_timer.stop();
        }
        return;
    }
    m_timer.stop();
    m_dialogName = modal->objectName();
    if (auto* label = modal->findChild<QLabel*>(QStringLiteral("contentLabel"))) {
        m_hadContentLabel = true;
        m_contentText = label->text();
    }
    if (m_tick) {
        if (auto* box = modal->findChild<QCheckBox*>(QStringLiteral("m_checkBoxSetting")))
            box->setChecked(true);
    }
    m_answered = true;
    if (m_buttonName.isEmpty()) {
        QTest::keyClick(modal, Qt::Key_Escape);
        return;
    }
    auto* button = modal->findChild<QAbstractButton*>(m_buttonName);
    if (button && button->isVisible())
        button->click();
    else {
        m_answered = false;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }
}

ThemeFixture::ThemeFixture(int theme)
    : m_theme(theme)
    , m_previous(qApp->styleSheet())
{
    const QString file = QStringLiteral(TERMINAL_SOURCE_DIR "/resources/themes/%1")
                             .arg(theme == 3 ? QStringLiteral("light_thm.qss")
                                             : QStringLiteral("dark_thm.qss"));
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
}

ThemeFixture::~ThemeFixture()
{
    qApp->setStyleSheet(m_previous);
}

UiThemeScope::UiThemeScope(int theme)
    : m_previousTheme(UiData::instance()->getThemesType())
    , m_previousSheet(qApp->styleSheet())
{
    UiData::instance()->setThemes(theme);
    m_sheet = std::make_unique<ThemeFixture>(theme == 3 ? 3 : 0);
}

UiThemeScope::~UiThemeScope()
{
    m_sheet.reset();
    UiData::instance()->setThemes(m_previousTheme);
    qApp->setStyleSheet(m_previousSheet);
}

QString ThemeFixture::themeName(int theme)
{
    return theme == 3 ? QStringLiteral("white") : QStringLiteral("dark");
}

QList<int> reviewThemes()
{
    return {0, 3};
}

void grabForReview(QWidget* widget, const QString& suite, const QString& name, int theme)
{
    const QString dir = qEnvironmentVariable("TERMINAL_SCREENSHOT_DIR");
    if (dir.isEmpty() || !widget)
        return;
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget, 3000))
        return;
    QTest::qWait(20);  // let the style sheet's layout settle before grabbing
    const QString folder = dir + QLatin1Char('/') + suite;
    QDir().mkpath(folder);
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral("__")
                        + ThemeFixture::themeName(theme) + QStringLiteral(".png"));
}

void saveReviewImage(const QImage& image, const QString& suite, const QString& name, int theme)
{
    const QString dir = qEnvironmentVariable("TERMINAL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    const QString folder = dir + QLatin1Char('/') + suite;
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral("__")
               + ThemeFixture::themeName(theme) + QStringLiteral(".png"));
}

} // namespace testui
