/*
 * Pure functions that turn a loaded session detail into what the session page shows. sessionView
 * picks the body from the status and fills actions, menu, tabs, pull-to-refresh and the poll
 * delay, using menuEntries, pollDelay, partialCount and failureKey. headLine and continuePoint
 * read a session record or its segments on their own. None of them keeps state, so they can be
 * called in any order.
 */
#include "session_rules.h"

#include "api_helpers.h"
#include "i18n.h"
#include "job_progress.h"
#include "json_numbers.h"
#include "service_text.h"

#include <QRegularExpression>

#include "shorthands.h"
#include <cmath>

namespace quillory::app {

qint64 pollDelay(SessionStatus::Status status)
{
    // Recording is checked first, so it gets 4000 even if isWorking also covers it. Any status
    // that is neither recording nor working gets 0, which arms no further load.
    if (status == SessionStatus::Recording)
        return 4000;
    return SessionStatus::isWorking(status) ? 5000 : 0;
}

QStringList menuEntries(SessionStatus::Status status, bool hasSummary)
{
    // edit always comes first and delete always comes last. Example: Done without a summary gives
    // edit, copy, resum, delete; with a summary, share and pdf follow copy.
    QStringList out{QStringLiteral("edit")};
    if (status == SessionStatus::Done) {
        out << QStringLiteral("copy");
        if (hasSummary)
            out << QStringLiteral("share") << QStringLiteral("pdf");
        out << QStringLiteral("resum");
    }
    out << QStringLiteral("delete");
    return out;
}

std::optional<int> partialCount(const QString &error)
{
    static const QString prefix = QStringLiteral("partial_");
    if (!error.startsWith(prefix))
        return std::nullopt;
    const QString rest = error.mid(prefix.size());
    bool ok = false;
    const int n = rest.toInt(&ok);
    // Only plain digits: "+3" or " 3" are not the count the service writes.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // A run of digits too large for int fails toInt and also gives 0.
    return ok && digits.match(rest).hasMatch() ? n : 0;
}

QString failureKey(const QString &error)
{
    if (error == QLatin1String("no_speech"))
        return QStringLiteral("err_no_speech");
    if (error == QLatin1String("stt_unavailable"))
        return QStringLiteral("err_stt_unavailable");
    return QStringLiteral("err_failed");
}

QString headLine(const SessionRecord &session)
{
    QStringList parts;
    // The source always leads. Speaker and duration are added only when present, so an upload with
    // no speaker and no duration shows only the source label.
    parts << app::tr(session.live() ? QStringLiteral("src_live") : QStringLiteral("src_upload"));
    // The session form writes "" for no speaker.
    if (!session.speaker.isEmpty())
        parts << isolated(session.speaker);
    if (session.durationSec > 0)
        parts << fmtTs(session.durationSec);
    return parts.join(QStringLiteral(" · "));
}

ContinuePoint continuePoint(const QJsonArray &segments)
{
    std::optional<qint64> idx, end;
    for (const QJsonValue &v : segments) {
        const QJsonObject s = v.toObject();
        // The next index is idx + 1: the largest idx leaves room for it.
        if (const auto i = integerIn(s.value(QLatin1String("idx")), INT_MIN, INT_MAX - 1))
            idx = std::max(idx.value_or(*i), *i);
        // A value that integerIn rejects leaves end as it was, so one bad segment does not reset
        // the maximum.
        if (const auto e = integerIn(s.value(QLatin1String("endSec")), INT_MIN, INT_MAX))
            end = std::max(end.value_or(*e), *e);
    }
    // Example: segments with idx 0 to 4 and endSec up to 93 give {5, 93}. An array with no usable
    // idx starts at index 0.
    return {idx ? int(*idx) + 1 : 0, end ? int(*end) : 0};
}

SessionView sessionView(const SessionDetail *detail, bool loadFailed)
{
    SessionView v;
    // Without a detail only the body is set: LoadError after a failed load, otherwise Spinner.
    // Every flag keeps its default.
    if (!detail) {
        v.body = loadFailed ? SessionView::Body::LoadError : SessionView::Body::Spinner;
        return v;
    }
    const SessionRecord &s = detail->session;
    v.ro = detail->viewer;
    v.viewOnlyChip = v.ro;
    // Viewers never get a menu, and a recording session has none for anyone.
    if (!v.ro && s.status != SessionStatus::Recording)
        v.menu = menuEntries(s.status, detail->hasSummary);
    v.pollMs = pollDelay(s.status);
    switch (s.status) {
    case SessionStatus::New:
        v.body = SessionView::Body::Draft;
        v.draftActions = !v.ro;
        break;
    case SessionStatus::Recording:
        v.body = SessionView::Body::Recording;
        // Shown whatever the access: the service decides, and its refusal is shown as an error.
        v.liveActions = true;
        break;
    case SessionStatus::Failed:
        v.body = SessionView::Body::Failed;
        v.pull = true;
        v.retry = true;
        v.failureKey = failureKey(s.error);
        break;
    case SessionStatus::Done:
        v.body = SessionView::Body::Done;
        v.tabs = true;
        v.pull = true;
        v.audioExpired = detail->audioExpired;
        v.partial = partialCount(s.error);
        // The retry for missing parts is offered only for a partial result whose audio has not
        // expired.
        v.retryMissing = v.partial && !v.audioExpired;
        break;
    // Every other status counts as the service still working, and its status text becomes the wait
    // key.
    default:
        v.body = SessionView::Body::Working;
        v.pull = true;
        v.waitKey = JobProgress::statusKey(QStringLiteral("wait_"), s.statusText);
        break;
    }
    return v;
}

} // namespace quillory::app
