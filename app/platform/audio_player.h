#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace quillory::app {

// A player for one streamed address. The media is fetched by the player
// itself, without the service's headers. A seek asked before the media can
// seek is kept and applied once it can (the desktop backend drops earlier
// seeks), so a player can be opened and placed at once; meanwhile the
// position reads as the kept second, and a play asked meanwhile starts right
// after the seek, from there. Notices come on the main thread.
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
    bool seekable() const { return m_seekable; }
    // A seek is kept until the media can seek.
    bool seekPending() const { return m_pendingSeek.has_value(); }

    // Makes a player owned by `parent` (the root holds the one in use).
    using Factory = std::function<AudioPlayer *(QObject *parent)>;
    // The platform's player owned by `parent`: QMediaPlayer + QAudioOutput.
    static AudioPlayer *createDefault(QObject *parent);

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
    // The media can be positioned (for a streamed address: its server
    // answers ranges, and the player has read enough to know).
    void reportSeekable(bool seekable);
    void reportCompleted();

private:
    QUrl m_url;
    qint64 m_position = 0;
    bool m_playing = false;
    bool m_loaded = false;
    bool m_seekable = false;
    std::optional<qint64> m_pendingSeek;
    // play() came while a seek was kept.
    bool m_playAfterSeek = false;

    void applyPendingSeek();
};

} // namespace quillory::app
