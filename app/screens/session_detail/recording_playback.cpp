/*
 * Wraps the page's recording player for the player bar. open() makes the one player and forwards
 * its position and playing notices; drop() releases it. Position notices update the milliseconds,
 * the whole second and the slider. While the handle is held the slider shows the held value, and
 * seekTo() seeks once on release. The slider's range comes from setDuration(), not from the
 * player.
 */
#include "recording_playback.h"

#include "api_helpers.h"
#include "app_services.h"
#include "audio_player.h"

#include <algorithm>
#include <cmath>

namespace quillory::app {

RecordingPlayback::RecordingPlayback(QObject *parent)
    : QObject(parent)
{
}

RecordingPlayback::~RecordingPlayback() = default;

void RecordingPlayback::open(const QUrl &url, std::optional<qint64> startSec)
{
    // Only the first open has effect, so a later address keeps the current player.
    if (m_player)
        return;
    m_player = services().makeAudioPlayer(this);
    m_url = url;
    connect(m_player, &AudioPlayer::positionChanged, this, &RecordingPlayback::setPosition);
    connect(m_player, &AudioPlayer::playingChanged, this, &RecordingPlayback::playingChanged);
    m_player->open(url);
    if (startSec)
        m_player->seek(*startSec * 1000);
    emit existsChanged();
}

void RecordingPlayback::drop()
{
    if (!m_player)
        return;
    AudioPlayer *player = m_player;
    m_player = nullptr;
    m_url = QUrl();
    // Disconnected first, so notices raised while it pauses or is deleted never reach setPosition;
    // the reset and both signals come from here instead.
    player->disconnect(this);
    player->pause();
    delete player;
    setPosition(0);
    emit playingChanged();
    emit existsChanged();
}

bool RecordingPlayback::playing() const
{
    return m_player && m_player->playing();
}

void RecordingPlayback::setPosition(qint64 ms)
{
    if (ms == m_positionMs)
        return;
    // Taken before the update, so secondChanged fires only across a whole second: 1999 to 2000 ms
    // fires it, 2000 to 2500 ms does not.
    const int before = second();
    m_positionMs = ms;
    emit positionChanged();
    if (second() != before)
        emit secondChanged();
    // While the handle is held, the slider stays where the hand put it.
    if (!m_held)
        emit sliderChanged();
}

namespace {
// A position in seconds from the service (a time link, a duration) as the
// player's milliseconds, within 2^31 s as fmtTs shows it: the product of a
// larger one would not fit the integer.
qint64 millisecondsOf(double seconds)
{
    // Negative values become 0, NaN and infinities become 0, and the value is capped at 2^31 s;
    // 12.3456 s gives 12346 ms.
    return qRound64((std::isfinite(seconds) ? std::clamp(seconds, 0.0, 2147483648.0) : 0.0) * 1000);
}
} // namespace

void RecordingPlayback::setDuration(double seconds)
{
    // An invalid or negative duration counts as none, which disables the slider.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    if (seconds == m_duration)
        return;
    m_duration = seconds;
    emit durationChanged();
    emit sliderChanged();
}

double RecordingPlayback::sliderValue() const
{
    if (m_duration <= 0)
        return 0;
    const double value = m_held ? *m_held : double(m_positionMs) / 1000.0;
    // Clamped to the session's length: held at 75 with a duration of 60, the slider shows 60.
    return qBound(0.0, value, m_duration);
}

QString RecordingPlayback::timeText() const
{
    const double shown = m_held ? *m_held : double(m_positionMs) / 1000.0;
    return fmtTs(shown) + QStringLiteral(" / ") + fmtTs(m_duration);
}

void RecordingPlayback::toggle()
{
    if (!m_player)
        return;
    if (m_player->playing())
        m_player->pause();
    else
        m_player->play();
}

void RecordingPlayback::pause()
{
    if (m_player)
        m_player->pause();
}

void RecordingPlayback::jump(double second)
{
    // Raised before the player check, so the transcript comes up even when there is no recording
    // to play.
    emit jumped(second);
    if (!m_player)
        return;
    m_player->seek(millisecondsOf(second));
    m_player->play();
}

void RecordingPlayback::jumpToTime(const QString &time)
{
    if (m_player)
        jump(double(parseTs(time)));
}

void RecordingPlayback::hold(double value)
{
    m_held = value;
    emit sliderChanged();
}

void RecordingPlayback::seekTo(double value)
{
    m_held.reset();
    // Releasing always ends the hold; it seeks only with a player and a known duration.
    if (m_player && m_duration > 0)
        m_player->seek(millisecondsOf(qBound(0.0, value, m_duration)));
    emit sliderChanged();
}

} // namespace quillory::app
