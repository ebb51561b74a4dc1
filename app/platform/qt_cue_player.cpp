/*
 * Plays short cues through a QMediaPlayer with its own QAudioOutput. The end of the media is
 * reported as completed, and invalid media or any player error as failed.
 */
#include "cue_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace quillory::app {
namespace {
class QtCuePlayer final : public CuePlayer {
public:
    QtCuePlayer()
    {
        m_player.setAudioOutput(&m_output);
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                emit completed();
            else if (status == QMediaPlayer::InvalidMedia)
                emit failed();
        });
        connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
            // Only real errors count; a reset to NoError emits nothing.
            if (error != QMediaPlayer::NoError)
                emit failed();
        });
    }
    void setSource(const QUrl &url) override { m_player.setSource(url); }
    void play() override { m_player.play(); }

private:
    QAudioOutput m_output;
    QMediaPlayer m_player;
};
} // namespace

std::unique_ptr<CuePlayer> CuePlayer::createDefault()
{
    // Each call makes an independent player that the caller owns.
    return std::make_unique<QtCuePlayer>();
}

} // namespace quillory::app
