#include "SoundPlayer.h"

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
                delete m_effect;
                m_effect = nullptr;
            },
            Qt::BlockingQueuedConnection);
    }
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

void SoundPlayer::onplaySoundSlot(QString soundUrl)
{
    if (soundUrl.isEmpty())
        return;
    // Without an audio device the effect warns once and stays silent.
    if (!m_effect)
        m_effect = new QSoundEffect;
    const QUrl source = soundSource(soundUrl);
    if (m_effect->source() != source)
        m_effect->setSource(source);
    m_effect->play();
    LOG_DEBUG(LogModule::UI, QStringLiteral("[SoundPlayer] play %1").arg(soundUrl));
}
