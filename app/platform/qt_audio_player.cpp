/*
 * Drives a QMediaPlayer that plays through its own QAudioOutput and turns its signals into the
 * base player's reports. The do* calls map to setSource, play, pause and setPosition.
 */
#include "audio_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace quillory::app {
namespace {
class QtAudioPlayer final : public AudioPlayer {
public:
    explicit QtAudioPlayer(QObject *parent)
        : AudioPlayer(parent)
    {
        m_player.setAudioOutput(&m_output);
        connect(&m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) { reportPosition(ms); });
        connect(&m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) { reportPlaying(state == QMediaPlayer::PlayingState); });
        connect(&m_player, &QMediaPlayer::seekableChanged, this, [this](bool on) { reportSeekable(on); });
        // Seekability is reported before loaded, so that once loaded turns true, applyPendingSeek
        // already sees the current seekable value.
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            switch (status) {
            case QMediaPlayer::LoadedMedia:
            case QMediaPlayer::BufferingMedia:
            case QMediaPlayer::BufferedMedia:
                reportSeekable(m_player.isSeekable());
                reportLoaded(true);
                break;
            // Reaching the end keeps the media loaded, so a later seek needs no new load before it
            // reaches the backend.
            case QMediaPlayer::EndOfMedia:
                reportLoaded(true);
                reportCompleted();
                break;
            case QMediaPlayer::StalledMedia: // still loaded, waiting for data
                break;
            // Any status meaning there is no usable media clears loaded, which makes later seeks
            // wait.
            case QMediaPlayer::NoMedia:
            case QMediaPlayer::LoadingMedia:
            case QMediaPlayer::InvalidMedia:
                reportLoaded(false);
                break;
            }
        });
    }
    // Stops playback before the members are destroyed.
    ~QtAudioPlayer() override { m_player.stop(); }

protected:
    void doOpen(const QUrl &url) override { m_player.setSource(url); }
    void doPlay() override { m_player.play(); }
    void doPause() override { m_player.pause(); }
    void doSeek(qint64 ms) override { m_player.setPosition(ms); }

private:
    QAudioOutput m_output;
    QMediaPlayer m_player;
};
} // namespace

AudioPlayer *makeQtAudioPlayer(QObject *parent)
{
    return new QtAudioPlayer(parent);
}

} // namespace quillory::app
