#pragma once

#include "ask_box_state.h"
#include "clock.h"
#include "read_aloud_state.h"
#include "recording_playback.h"
#include "session_summary_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace quillory::app {

// What the finished view of a session page adds to the page's state: the
// summary tab, the read-aloud and the questions box, with the summary's
// exports, around the recording's player that the page's state owns. All
// are children of the page's state, so they (and both players) go when the
// page closes.
class FinishedSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of the session page's state")
    Q_PROPERTY(quillory::app::SessionSummaryState *summary READ summary CONSTANT)
    Q_PROPERTY(quillory::app::RecordingPlayback *playback READ playback CONSTANT)
    Q_PROPERTY(quillory::app::ReadAloudState *readAloud READ readAloud CONSTANT)
    Q_PROPERTY(quillory::app::AskBoxState *askBox READ askBox CONSTANT)

public:
    // `playback` is the page's recording player, a sibling of this object;
    // the parts use `services`.
    FinishedSession(AppServices &services, RecordingPlayback *playback, QObject *parent);

    SessionSummaryState *summary() const { return m_summary; }
    RecordingPlayback *playback() const { return m_playback; }
    ReadAloudState *readAloud() const { return m_readAloud; }
    AskBoxState *askBox() const { return m_askBox; }

    void setSessionId(const QString &id);
    // A newly loaded detail.
    void apply(const QJsonObject &detail);

    // The session menu's "copy", "share" and "pdf", on the detail as ticked
    // here; `page` anchors the share sheet.
    void copy() const;
    QCoro::Task<void> share(QPointer<QQuickItem> page) const;
    QCoro::Task<void> sharePdf(QPointer<QQuickItem> page) const;

signals:
    // A time link, a transcript time or an answer's time asked for a
    // second: the page brings up its transcript tab.
    void jumped(double second);

private:
    SessionSummaryState *m_summary;
    RecordingPlayback *m_playback;
    ReadAloudState *m_readAloud;
    AskBoxState *m_askBox;
    Api &m_api;
    Clipboard &m_clipboard;
    ShareSheet &m_shareSheet;
};

} // namespace quillory::app
