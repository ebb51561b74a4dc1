#include "finished_session.h"

#include "summary_share.h"

namespace quillory::app {

FinishedSession::FinishedSession(RecordingPlayback *playback, QObject *parent)
    : QObject(parent)
    , m_summary(new SessionSummaryState(this))
    , m_playback(playback)
    , m_readAloud(new ReadAloudState(this))
    , m_askBox(new AskBoxState(this))
{
    m_readAloud->setRecording(m_playback);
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
    m_playback->setDuration(session.value(QLatin1String("durationSec")).toDouble());
}

void FinishedSession::copy() const
{
    copySummary(m_summary->detail());
}

QCoro::Task<void> FinishedSession::share(QPointer<QQuickItem> page) const
{
    auto sharing = shareSummary(m_summary->detail(), page);
    co_await std::move(sharing);
}

QCoro::Task<void> FinishedSession::sharePdf(QPointer<QQuickItem> page) const
{
    auto sharing = shareSummaryPdf(m_summary->detail(), page);
    co_await std::move(sharing);
}

} // namespace quillory::app
