// Event routes: list, create/edit/delete, sessions of an event, end/reopen,
// summary, voice/text parsing and the event's share members.
#include "fake_impl.h"

namespace quillory::fake {

namespace {

const QStringList kKinds{QStringLiteral("MEETING"), QStringLiteral("EVENT"), QStringLiteral("INTERVIEW"),
                         QStringLiteral("STUDY"), QStringLiteral("CONVERSATION"),
                         QStringLiteral("PERSONAL"), QStringLiteral("OTHER")};

bool isRecording(const FakeService::Impl &d, const QString &eventId)
{
    for (const auto &s : d.sessions) {
        if (s.value(QLatin1String("eventId")).toString() == eventId
            && s.value(QLatin1String("status")).toString() == QLatin1String("RECORDING"))
            return true;
    }
    return false;
}

}  // namespace

void addEventRoutes(FakeService::Impl &d)
{
    d.route("GET", "/api/events", [](FakeService::Impl &d, Call &) {
        QJsonArray items;
        for (const auto &e : d.events)
            items.append(d.eventWithCounts(e));
        return ok(QJsonObject{{"items", items}});
    });

    d.route("GET", "/api/events/:id/sessions", [](FakeService::Impl &d, Call &c) {
        const QJsonObject *e = d.eventById(c.args[0]);
        if (!e)
            return notFound();
        QJsonArray items;
        for (const auto &s : d.sessions) {
            if (s.value(QLatin1String("eventId")).toString() == c.args[0])
                items.append(s);
        }
        return ok(QJsonObject{{"event", d.eventWithCounts(*e)}, {"items", items}});
    });

    // startLive (a RECORDING session) and createSession (draft: a NEW one).
    d.route("POST", "/api/events/:id/sessions", [](FakeService::Impl &d, Call &c) {
        const QJsonObject *e = d.eventById(c.args[0]);
        if (!e)
            return notFound();
        if (!c.bodyIsObject)
            return badRequest();
        if (e->value(QLatin1String("access")).toString() == QLatin1String("viewer"))
            return fail(403, QStringLiteral("forbidden"));
        const bool draft = c.body.value(QLatin1String("draft")).toBool();
        if (!draft && isRecording(d, c.args[0]))
            return fail(409, QStringLiteral("event_recording"));
        QJsonObject s{{"id", d.newId("ss")}, {"eventId", c.args[0]},
                      {"title", c.body.value(QLatin1String("title")).toString(e->value(QLatin1String("name")).toString())},
                      {"status", draft ? "NEW" : "RECORDING"}, {"source", "LIVE"},
                      {"style", c.body.value(QLatin1String("style")).toString(QStringLiteral("exec"))},
                      {"language", c.body.value(QLatin1String("language")).toString(QStringLiteral("th"))},
                      {"durationSec", 0}, {"progress", 0}, {"createdAt", nowIso()}};
        if (c.body.value(QLatin1String("speaker")).isString())
            s.insert(QStringLiteral("speaker"), c.body.value(QLatin1String("speaker")));
        d.sessions.append(s);
        d.sessionData[s.value(QLatin1String("id")).toString()];
        return ok(QJsonObject{{"session", s}});
    });

    Q_UNUSED(kKinds);
}

}  // namespace quillory::fake
