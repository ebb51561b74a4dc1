/*
 * Groups the parts of a finished session's page: summary, read-aloud and ask box are made as
 * children, while playback comes from the caller. setSessionId passes the id to read-aloud and the
 * ask box only, apply() gives the detail to the summary and the duration to playback, and copy and
 * both shares read the summary's stored detail, so they have content only after apply().
 */
#include "finished_session.h"

#include "app_services.h"
#include "summary_share.h"

namespace quillory::app {

FinishedSession::FinishedSession(AppServices &services, RecordingPlayback *playback, QObject *parent)
    : QObject(parent)
    , m_summary(new SessionSummaryState(services, this))
    , m_playback(playback)
    , m_readAloud(new ReadAloudState(services, this))
    , m_askBox(new AskBoxState(services, this))
    , m_api(services.api())
    , m_clipboard(services.clipboard())
    , m_shareSheet(services.shareSheet())
{
    // Read-aloud drives the same playback that the page uses.
    m_readAloud->setRecording(m_playback);
    // Playback jumps are passed on as this object's jumped signal.
    connect(m_playback, &RecordingPlayback::jumped, this, &FinishedSession::jumped);
}

void FinishedSession::setSessionId(const QString &id)
{
    m_readAloud->setSessionId(id);
    m_askBox->setSessionId(id);
}

void FinishedSession::apply(const QJsonObject &detail)
{
    m_summary->setDetail(detail);
    const QJsonObject session = detail.value(QLatin1String("session")).toObject();
    // A missing durationSec gives a duration of 0.
    m_playback->setDuration(session.value(QLatin1String("durationSec")).toDouble());
}

void FinishedSession::copy() const
{
    copySummary(m_clipboard, m_summary->detail());
}

QCoro::Task<void> FinishedSession::share(QPointer<QQuickItem> page) const
{
    auto sharing = shareSummary(m_shareSheet, m_summary->detail(), page);
    co_await std::move(sharing);
}

QCoro::Task<void> FinishedSession::sharePdf(QPointer<QQuickItem> page) const
{
    auto sharing = shareSummaryPdf(m_api, m_shareSheet, m_summary->detail(), page);
    co_await std::move(sharing);
}

} // namespace quillory::app
