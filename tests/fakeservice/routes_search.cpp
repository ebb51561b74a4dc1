// Transcript search: a case-insensitive substring of the transcripts. A
// session whose title matches but none of whose passages do gives one hit
// without a start second.
#include "fake_impl.h"

namespace quillory::fake {

namespace {
// The search returns as soon as this many hits are collected, even in the middle of a session.
constexpr int kMaxHits = 50;

// Fields shared by both kinds of hit; the event name is empty when the session's event is missing.
QJsonObject hit(const QJsonObject &session, const QJsonObject *event, const QString &snippet)
{
    return QJsonObject{{"title", session.value(QLatin1String("title"))},
        {"event", event ? event->value(QLatin1String("name")).toString() : QString()}, {"snippet", snippet},
        {"sessionId", session.value(QLatin1String("id"))}};
}
} // namespace

void addSearchRoute(FakeService::Impl &d)
{
    d.route("GET", "/api/search", [](FakeService::Impl &d, Call &c) {
        const QString q = c.req.queryValue(QStringLiteral("q")).trimmed();
        QJsonArray items;
        if (q.isEmpty())
            return ok(QJsonObject{{"items", items}});
        for (const auto &s : d.sessions) {
            const QString sid = s.value(QLatin1String("id")).toString();
            const QJsonObject *e = d.eventById(s.value(QLatin1String("eventId")).toString());
            // value() yields an empty SessionData for a session without stored data, so that
            // session has no passages to match.
            const QJsonArray segments = d.sessionData.value(sid).segments;
            bool found = false;
            for (const auto &v : segments) {
                const QJsonObject seg = v.toObject();
                const QString text = seg.value(QLatin1String("text")).toString();
                // Each matching passage is its own hit, so one session can give several.
                if (!text.contains(q, Qt::CaseInsensitive))
                    continue;
                found = true;
                const int start = seg.value(QLatin1String("startSec")).toInt();
                QJsonObject h = hit(s, e, text);
                h.insert(QStringLiteral("ts"), ts(start));
                h.insert(QStringLiteral("startSec"), start);
                items.append(h);
                if (items.size() >= kMaxHits)
                    return ok(QJsonObject{{"items", items}});
            }
            // The title fallback needs at least one passage: the first passage's text becomes the
            // snippet, and the hit carries ts(0) but no startSec key.
            if (!found && !segments.isEmpty()
                && s.value(QLatin1String("title")).toString().contains(q, Qt::CaseInsensitive)) {
                QJsonObject h = hit(s, e, segments.first().toObject().value(QLatin1String("text")).toString());
                h.insert(QStringLiteral("ts"), ts(0));
                items.append(h);
                if (items.size() >= kMaxHits)
                    return ok(QJsonObject{{"items", items}});
            }
        }
        return ok(QJsonObject{{"items", items}});
    });
}

} // namespace quillory::fake
