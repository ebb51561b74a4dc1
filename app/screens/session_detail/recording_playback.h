#pragma once

#include "audio_player.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

#include <optional>

namespace quillory::app {

// The recording's one player of a session page with its player bar, owned
// by the page's state: made for the first detail that names an audio
// address (a later address is ignored), released when a detail names none. The
// bar's slider spans the session's `durationSec` (not what the player
// says) and seeks only when the handle is let go: every seek of a streamed
// address restarts its buffering.
class RecordingPlayback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the session page")
    Q_PROPERTY(bool exists READ exists NOTIFY existsChanged)
    // The absolute address it plays; empty without a player.
    Q_PROPERTY(QString address READ address NOTIFY existsChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY positionChanged)
    // The position's whole seconds (truncated); changes once a second.
    Q_PROPERTY(int second READ second NOTIFY secondChanged)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(bool sliderEnabled READ sliderEnabled NOTIFY durationChanged)
    Q_PROPERTY(double sliderTo READ sliderTo NOTIFY durationChanged)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY sliderChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY sliderChanged)

public:
    explicit RecordingPlayback(QObject *parent = nullptr);
    ~RecordingPlayback() override;

    // Makes the player for `url` and opens it, placed at `startSec` when
    // given, paused. Nothing when a player exists already.
    void open(const QUrl &url, std::optional<qint64> startSec = std::nullopt);
    // Stops and releases the player.
    void drop();

    bool exists() const { return m_player; }
    QUrl url() const { return m_url; }
    QString address() const { return m_url.toString(); }
    AudioPlayer *player() const { return m_player; }
    bool playing() const;
    qint64 positionMs() const { return m_positionMs; }
    int second() const { return int(m_positionMs / 1000); }

    // The session's `durationSec`; absent is 0.
    double duration() const { return m_duration; }
    void setDuration(double seconds);
    bool sliderEnabled() const { return m_duration > 0; }
    double sliderTo() const { return m_duration > 0 ? m_duration : 1.0; }
    double sliderValue() const;
    QString timeText() const;

    Q_INVOKABLE void toggle();
    Q_INVOKABLE void pause();
    // Seeks to `second` and plays; `jumped` first, also without a player.
    Q_INVOKABLE void jump(double second);
    // A time link's text ("mm:ss" or "h:mm:ss"); nothing without a player.
    Q_INVOKABLE void jumpToTime(const QString &time);
    // The handle is held at `value` (seconds): the text follows it and
    // position notices leave the slider alone until let go.
    Q_INVOKABLE void hold(double value);
    // The handle was let go (or the track clicked) at `value`.
    Q_INVOKABLE void seekTo(double value);

signals:
    void existsChanged();
    void playingChanged();
    void positionChanged();
    void secondChanged();
    void durationChanged();
    void sliderChanged();
    // A jump asked for `second`: the page brings up its transcript.
    void jumped(double second);

private:
    void setPosition(qint64 ms);

    QPointer<AudioPlayer> m_player;
    QUrl m_url;
    qint64 m_positionMs = 0;
    double m_duration = 0;
    std::optional<double> m_held;
};

} // namespace quillory::app
