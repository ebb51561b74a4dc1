#include "audio_player.h"

#include "app_services.h"

namespace quillory::app {
namespace {
struct Seam {
    AudioPlayer::Factory factory;
};

AudioPlayer::Factory &factorySlot()
{
    return services().facadeState<Seam>().factory;
}
} // namespace

AudioPlayer *makeQtAudioPlayer(QObject *parent);

AudioPlayer *AudioPlayer::make(QObject *parent)
{
    if (const Factory &factory = factorySlot())
        return factory(parent);
    return makeQtAudioPlayer(parent);
}

void AudioPlayer::setFactory(Factory factory)
{
    factorySlot() = std::move(factory);
}

void AudioPlayer::open(const QUrl &url)
{
    m_url = url;
    reportLoaded(false);
    doOpen(url);
}

void AudioPlayer::play()
{
    doPlay();
}

void AudioPlayer::pause()
{
    doPause();
}

void AudioPlayer::seek(qint64 ms)
{
    ms = qMax<qint64>(0, ms);
    if (!m_loaded) {
        m_pendingSeek = ms;
        return;
    }
    m_pendingSeek.reset();
    doSeek(ms);
}

void AudioPlayer::reportPosition(qint64 ms)
{
    if (ms == m_position)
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
    if (loaded && m_pendingSeek) {
        const qint64 ms = *m_pendingSeek;
        m_pendingSeek.reset();
        doSeek(ms);
    }
    emit loadedChanged(loaded);
}

void AudioPlayer::reportCompleted()
{
    emit completed();
}

} // namespace quillory::app
