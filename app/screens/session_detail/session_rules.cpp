#include "session_rules.h"

#include "api_helpers.h"
#include "i18n.h"

#include <QRegularExpression>

#include <cmath>

namespace quillory::app {

namespace {
QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

bool isWorking(const QString &status)
{
    return status == QLatin1String("QUEUED") || status == QLatin1String("TRANSCRIBING")
        || status == QLatin1String("SUMMARIZING");
}

bool isSet(const QJsonValue &v)
{
    return !v.isNull() && !v.isUndefined() && !(v.isString() && v.toString().isEmpty());
}
} // namespace

qint64 pollDelay(const QString &status)
{
    if (status == QLatin1String("RECORDING"))
        return 4000;
    return isWorking(status) ? 5000 : 0;
}

QStringList menuEntries(const QString &status, bool hasSummary)
{
    QStringList out{QStringLiteral("edit")};
    if (status == QLatin1String("DONE")) {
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

QString headLine(const QJsonObject &session)
{
    QStringList parts;
    parts << app::tr(
        text(session, "source") == QLatin1String("LIVE") ? QStringLiteral("src_live") : QStringLiteral("src_upload"));
    // The session form writes "" for no speaker.
    const QString speaker = text(session, "speaker");
    if (!speaker.isEmpty())
        parts << speaker;
    const double duration = session.value(QLatin1String("durationSec")).toDouble();
    if (duration > 0)
        parts << fmtTs(duration);
    return parts.join(QStringLiteral(" · "));
}

ContinuePoint continuePoint(const QJsonArray &segments)
{
    std::optional<double> idx, end;
    for (const QJsonValue &v : segments) {
        const QJsonObject s = v.toObject();
        const QJsonValue i = s.value(QLatin1String("idx"));
        const QJsonValue e = s.value(QLatin1String("endSec"));
        if (i.isDouble() && std::isfinite(i.toDouble()))
            idx = std::max(idx.value_or(i.toDouble()), i.toDouble());
        if (e.isDouble() && std::isfinite(e.toDouble()))
            end = std::max(end.value_or(e.toDouble()), e.toDouble());
    }
    return {idx ? int(*idx) + 1 : 0, end ? int(*end) : 0};
}

SessionView sessionView(const QJsonObject *detail, bool loadFailed)
{
    SessionView v;
    if (!detail) {
        v.body = loadFailed ? SessionView::Body::LoadError : SessionView::Body::Spinner;
        return v;
    }
    const QJsonObject s = detail->value(QLatin1String("session")).toObject();
    const QString status = text(s, "status");
    v.ro = detail->value(QLatin1String("access")).toString() == QLatin1String("viewer");
    v.viewOnlyChip = v.ro;
    if (!v.ro && status != QLatin1String("RECORDING"))
        v.menu = menuEntries(status, isSet(detail->value(QLatin1String("summary"))));
    v.pollMs = pollDelay(status);
    if (status == QLatin1String("NEW")) {
        v.body = SessionView::Body::Draft;
        v.draftActions = !v.ro;
    } else if (status == QLatin1String("RECORDING")) {
        v.body = SessionView::Body::Recording;
        // A viewer may only look: continuing or finishing records into the session.
        v.liveActions = !v.ro;
    } else if (status == QLatin1String("FAILED")) {
        v.body = SessionView::Body::Failed;
        v.pull = true;
        v.retry = !v.ro;
        v.failureKey = failureKey(text(s, "error"));
    } else if (status == QLatin1String("DONE")) {
        v.body = SessionView::Body::Done;
        v.tabs = true;
        v.pull = true;
        v.audioExpired = isSet(detail->value(QLatin1String("audioExpiredAt")));
        v.partial = partialCount(text(s, "error"));
        v.retryMissing = v.partial && !v.audioExpired && !v.ro;
    } else {
        v.body = SessionView::Body::Working;
        v.pull = true;
        v.waitKey = QStringLiteral("wait_") + status;
    }
    return v;
}

} // namespace quillory::app
