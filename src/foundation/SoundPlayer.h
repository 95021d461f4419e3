#pragma once
// Plays the notification sounds on a thread of its own ("CSoundPlayer
// Thread"), so a slow or missing audio device never holds up the caller.
#include <QObject>
#include <QString>

class QSoundEffect;
class QThread;

class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    // Starts "CSoundPlayer Thread" and moves the player onto it. The player
    // has no parent (it changes threads): its owner keeps and frees it.
    SoundPlayer();
    // Stops the thread; a sound still playing is cut off, one still loading
    // is let finish first (at most kLoadWaitMs).
    ~SoundPlayer() override;

    QThread* playerThread() const { return m_thread; }

    // How long the destructor lets a sound still loading finish.
    static constexpr int kLoadWaitMs = 10000;

signals:
    // Emitting returns at once; the sound plays on the player's thread.
    // soundUrl: a resource (":/sound/x.wav" or "qrc:/sound/x.wav"), a file
    // path or a file URL of a wav file.
    void playSoundSignal(QString soundUrl);

private slots:
    void onplaySoundSlot(QString soundUrl);

private:
    // On the player's thread: lets a load in progress finish (bounded).
    void waitForLoad();
    // On the player's thread: whether the machine has an audio output,
    // found at the first sound and said once when there is none.
    bool hasAudioOutput();

    QThread* m_thread = nullptr;
    QSoundEffect* m_effect = nullptr;  // created and used on m_thread only
    bool m_outputKnown = false;
    bool m_hasOutput = false;
};
