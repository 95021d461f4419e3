#include "SoundPlayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

#include "CrashHandler.h"
#include "LogModule.h"
#include "LogThread.h"

namespace {

QUrl soundSource(const QString& soundUrl)
{
    if (soundUrl.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + soundUrl);
    const QUrl url(soundUrl);
    // "C:/..." parses as a URL with a one-letter scheme; treat it as a path.
    if (url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(soundUrl);
}

} // namespace

SoundPlayer::SoundPlayer()
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("CSoundPlayer Thread"));
    connect(m_thread, &QThread::started, m_thread, [] { setThreadCrashHandlers(); }, Qt::DirectConnection);
    connect(this, &SoundPlayer::playSoundSignal, this, &SoundPlayer::onplaySoundSlot);
    moveToThread(m_thread);
    m_thread->start();
    LOG_INFO(LogModule::UI, QStringLiteral("[SoundPlayer] Start CSoundPlayer thread"));
}

SoundPlayer::~SoundPlayer()
{
    // The effect belongs to the player's thread and is freed there.
    if (m_thread->isRunning() && QThread::currentThread() != m_thread) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                waitForLoad();
                delete m_effect;
                m_effect = nullptr;
            },
            Qt::BlockingQueuedConnection);
    }
    waitForLoad();
    delete m_effect;
    m_effect = nullptr;
    m_thread->quit();
    if (QThread::currentThread() != m_thread) {
        m_thread->wait();
        delete m_thread;
    } else {
        m_thread->deleteLater();
    }
}

void SoundPlayer::waitForLoad()
{
    // Qt's process-wide sample cache joins its loader thread at exit while
    // holding the lock that a sample still loading needs to finish: the
    // process would never end. A load started here ends before the effect
    // goes (a notification sound takes milliseconds; the bound keeps a
    // broken device from holding the shut-down).
    if (!m_effect || m_effect->status() != QSoundEffect::Loading)
        return;
    QDeadlineTimer deadline(kLoadWaitMs);
    while (m_effect->status() == QSoundEffect::Loading && !deadline.hasExpired()) {
        // The loader reports through a queued signal to this thread.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        QThread::msleep(2);
    }
    if (m_effect->status() == QSoundEffect::Loading)
        LOG_ERROR(LogModule::UI, QStringLiteral("[SoundPlayer] a sound still loading after %1 ms at shut-down")
                                     .arg(kLoadWaitMs));
}

void SoundPlayer::onplaySoundSlot(QString soundUrl)
{
    if (soundUrl.isEmpty() || !hasAudioOutput())
        return;
    if (!m_effect)
        m_effect = new QSoundEffect;
    const QUrl source = soundSource(soundUrl);
    if (m_effect->source() != source)
        m_effect->setSource(source);
    m_effect->play();
    LOG_DEBUG(LogModule::UI, QStringLiteral("[SoundPlayer] play %1").arg(soundUrl));
}

bool SoundPlayer::hasAudioOutput()
{
    // Asked once: an effect played without a device writes its own warning
    // to stderr on every play (twice per order), and a machine without
    // sound stays without it for the session.
    if (m_outputKnown)
        return m_hasOutput;
    m_outputKnown = true;
    m_hasOutput = !QMediaDevices::audioOutputs().isEmpty();
    if (!m_hasOutput)
        LOG_WARN(LogModule::UI, QStringLiteral("[SoundPlayer] No audio output device: notification sounds are not played"));
    return m_hasOutput;
}
