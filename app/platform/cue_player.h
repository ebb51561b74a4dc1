#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace quillory::app {

// Plays one short sound. Emits `completed` when playback reached its end and
// `failed` when it cannot play; either may never come (a stuck backend).
class CuePlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setSource(const QUrl &url) = 0;
    virtual void play() = 0;

    using Factory = std::function<std::unique_ptr<CuePlayer>()>;
    // QMediaPlayer + QAudioOutput.
    static std::unique_ptr<CuePlayer> createDefault();

signals:
    void completed();
    void failed();
};

} // namespace quillory::app
