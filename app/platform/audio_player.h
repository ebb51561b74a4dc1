#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace quillory::app {

// A player for one streamed address. The media is fetched by the player
// itself, without the service's headers. A seek asked before the media is
// loaded is kept and applied once it is (the desktop backend drops earlier
// seeks), so a player can be opened and placed at once. Notices come on the
// main thread.
class AudioPlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)

public:
    using QObject::QObject;

    // A failure to open shows only as media that never loads.
    void open(const QUrl &url);
    void play();
    void pause();
    // Milliseconds from the start; negative counts as 0.
    void seek(qint64 ms);

    QUrl url() const { return m_url; }
    qint64 position() const { return m_position; }
    bool playing() const { return m_playing; }
    bool loaded() const { return m_loaded; }

    using Factory = std::function<AudioPlayer *(QObject *parent)>;
    // A new player owned by `parent`: QMediaPlayer + QAudioOutput unless a
    // test installed another factory (an empty one restores the default).
    static AudioPlayer *make(QObject *parent);
    static void setFactory(Factory factory);

signals:
    void positionChanged(qint64 ms);
    void playingChanged(bool playing);
    void loadedChanged(bool loaded);
    // Playback reached the end of the media.
    void completed();

protected:
    virtual void doOpen(const QUrl &url) = 0;
    virtual void doPlay() = 0;
    virtual void doPause() = 0;
    virtual void doSeek(qint64 ms) = 0;

    // What the backend reports.
    void reportPosition(qint64 ms);
    void reportPlaying(bool playing);
    void reportLoaded(bool loaded);
    void reportCompleted();

private:
    QUrl m_url;
    qint64 m_position = 0;
    bool m_playing = false;
    bool m_loaded = false;
    std::optional<qint64> m_pendingSeek;
};

} // namespace quillory::app
