/*
 * Keeps the state this player shows and routes control between callers and a backend. open, play,
 * pause and seek call the do* methods, and the backend's report* calls update position, playing,
 * loaded and seekable, emitting only on change. A seek that arrives before loaded and seekable are
 * both true is stored. applyPendingSeek replays it when either report makes both true, then starts
 * any play asked for meanwhile.
 */
#include "audio_player.h"

namespace quillory::app {

AudioPlayer *makeQtAudioPlayer(QObject *parent);

AudioPlayer *AudioPlayer::createDefault(QObject *parent)
{
    return makeQtAudioPlayer(parent);
}

void AudioPlayer::open(const QUrl &url)
{
    m_url = url;
    m_seekable = false;
    // Clearing loaded before the backend opens makes the new media's loaded report a change, so it
    // can apply a kept seek.
    reportLoaded(false);
    doOpen(url);
}

void AudioPlayer::play()
{
    // A play that arrives while a seek is kept waits for that seek.
    if (m_pendingSeek) {
        m_playAfterSeek = true;
        return;
    }
    doPlay();
}

void AudioPlayer::pause()
{
    m_playAfterSeek = false;
    doPause();
}

void AudioPlayer::seek(qint64 ms)
{
    ms = qMax<qint64>(0, ms);
    if (!m_loaded || !m_seekable) {
        m_pendingSeek = ms;
        // The bar shows where playing will start.
        if (ms != m_position) {
            m_position = ms;
            emit positionChanged(ms);
        }
        return;
    }
    // A direct seek drops any older kept seek.
    m_pendingSeek.reset();
    doSeek(ms);
}

void AudioPlayer::applyPendingSeek()
{
    if (!m_pendingSeek || !m_loaded || !m_seekable)
        return;
    const qint64 ms = *m_pendingSeek;
    m_pendingSeek.reset();
    doSeek(ms);
    if (m_playAfterSeek) {
        m_playAfterSeek = false;
        doPlay();
    }
}

void AudioPlayer::reportPosition(qint64 ms)
{
    // The backend's position means nothing until the kept seek is applied.
    if (m_pendingSeek || ms == m_position)
        return;
    m_position = ms;
    emit positionChanged(ms);
}

void AudioPlayer::reportPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    emit playingChanged(playing);
}

void AudioPlayer::reportLoaded(bool loaded)
{
    if (loaded == m_loaded)
        return;
    m_loaded = loaded;
    applyPendingSeek();
    emit loadedChanged(loaded);
}

void AudioPlayer::reportSeekable(bool seekable)
{
    if (seekable == m_seekable)
        return;
    m_seekable = seekable;
    applyPendingSeek();
}

void AudioPlayer::reportCompleted()
{
    emit completed();
}

} // namespace quillory::app
