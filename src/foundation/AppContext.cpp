#include "AppContext.h"

#include "MsgPkg.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QThread>

#include <vector>

#include "BaseConfig.h"
#include "LogModule.h"
#include "LogThread.h"
#include "RecordMetaTypes.h"

CAppContext* g_appContext = nullptr;

namespace {

QMutex& registrationMutex()
{
    static QMutex mutex;
    return mutex;
}

std::vector<std::function<void()>>& registrations()
{
    static std::vector<std::function<void()>> list;
    return list;
}

// The program's own icon, drawn as SVG and embedded; rendered once into the
// sizes window managers ask for.
const char* const kWindowIcon = ":/icons/app.svg";

QIcon renderedWindowIcon()
{
    QSvgRenderer renderer(QString::fromLatin1(kWindowIcon));
    if (!renderer.isValid())
        return QIcon();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

CAppContext::CAppContext() = default;

void CAppContext::addMetaTypeRegistration(std::function<void()> registration)
{
    if (!registration)
        return;
    QMutexLocker lock(&registrationMutex());
    registrations().push_back(std::move(registration));
}

void CAppContext::setAttributes()
{
    m_attributes = 1;
}

void CAppContext::initValues()
{
    registerRecordMetaTypes();
    qRegisterMetaType<STCommHead>("STCommHead");
    std::vector<std::function<void()>> hooks;
    {
        QMutexLocker lock(&registrationMutex());
        hooks = registrations();
    }
    for (const auto& hook : hooks)
        hook();

    QThread::currentThread()->setObjectName(QStringLiteral("Main Thread"));

    const QIcon icon = renderedWindowIcon();
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);

    QCoreApplication::setApplicationVersion(BaseConfig::instance()->getVersion());

    // Qt's own texts follow the program's language (UiData::setLanguage).

    // An upgrade leaves the new program as <program>.upd and the old one as
    // <program>.bkp; both are done with once the program runs.
    const QString program = QCoreApplication::applicationFilePath();
    for (const char* suffix : {".upd", ".bkp"}) {
        const QString leftover = program + QLatin1String(suffix);
        if (QFile::exists(leftover) && !QFile::remove(leftover))
            LOG_WARN(LogModule::UI, QStringLiteral("[CAppContext] Cannot remove %1").arg(leftover));
    }
}
