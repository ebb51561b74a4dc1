// Event routes: list, create/edit/delete, sessions of an event, end/reopen,
// summary and voice/text parsing.
#include "fake_impl.h"

#include <QDateTime>

namespace quillory::fake {

namespace {

// These are the only kinds applyForm accepts. guessEvent produces just MEETING, EVENT, INTERVIEW
// or STUDY.
const QStringList kKinds{QStringLiteral("MEETING"), QStringLiteral("EVENT"), QStringLiteral("INTERVIEW"),
    QStringLiteral("STUDY"), QStringLiteral("CONVERSATION"), QStringLiteral("PERSONAL"), QStringLiteral("OTHER")};

// True when any session of the event has status RECORDING. Both starting a live session and ending
// the event refuse with 409 in that case.
bool isRecording(const FakeService::Impl &d, const QString &eventId)
{
    for (const auto &s : d.sessions) {
        if (s.value(QLatin1String("eventId")).toString() == eventId
            && s.value(QLatin1String("status")).toString() == QLatin1String("RECORDING"))
            return true;
    }
    return false;
}

// Validates the event form's object into the stored record.
Reply applyForm(const Call &c, QJsonObject &e)
{
    // Every check runs before the first write, so a rejected form leaves e untouched. Success is a
    // default Reply whose empty body callers test for. The name must be a string that is not blank
    // after trimming.
    if (!c.bodyIsObject || !hasTexts(c.body, {"name"})
        || c.body.value(QLatin1String("name")).toString().trimmed().isEmpty())
        return badRequest();
    const QJsonValue kind = c.body.value(QLatin1String("kind"));
    // kind is optional. A non-string kind reads as an empty string, which is not in kKinds, so it
    // answers invalid_kind.
    if (!kind.isUndefined() && !kKinds.contains(kind.toString()))
        return badRequest(QStringLiteral("invalid_kind"));
    const QJsonValue date = c.body.value(QLatin1String("date"));
    // An absent or null date is accepted. Any other value must parse as an ISO date-time with
    // milliseconds.
    if (!date.isUndefined() && !date.isNull() && !QDateTime::fromString(date.toString(), Qt::ISODateWithMs).isValid())
        return badRequest(QStringLiteral("invalid_date"));
    for (const char *k : {"venue", "tag"}) {
        const QJsonValue v = c.body.value(QLatin1String(k));
        // A present venue or tag must be a string, so an explicit null is rejected.
        if (!v.isUndefined() && !v.isString())
            return badRequest();
    }
    e.insert(QStringLiteral("name"), c.body.value(QLatin1String("name")).toString().trimmed());
    e.insert(QStringLiteral("kind"),
        kind.isUndefined() ? e.value(QLatin1String("kind")).toString(QStringLiteral("EVENT")) : kind.toString());
    // A null date is stored as null and so clears the date. An absent date leaves it as it was.
    if (!date.isUndefined())
        e.insert(QStringLiteral("date"), date);
    for (const char *k : {"venue", "tag"}) {
        // Only the fields sent are overwritten, trimmed.
        if (c.body.contains(QLatin1String(k)))
            e.insert(QLatin1String(k), c.body.value(QLatin1String(k)).toString().trimmed());
    }
    return Reply{};
}

bool viewer(const QJsonObject &e)
{
    // Events without an access field are not viewers and stay editable.
    return e.value(QLatin1String("access")).toString() == QLatin1String("viewer");
}

QJsonObject guessEvent(const QString &text)
{
    // Keywords in Thai script and in English are tested on the lowercased text, and the first kind
    // that matches wins, in order: meeting, interview, study. The name is the trimmed original
    // text cut to 60 characters. The tomorrow keywords are tested first, so text holding both
    // tomorrow and today keywords gets tomorrow's date. With neither, no date key is set.
    const QString t = text.toLower();
    QString kind = QStringLiteral("EVENT");
    if (t.contains(QStringLiteral("ประชุม")) || t.contains(QLatin1String("meeting")))
        kind = QStringLiteral("MEETING");
    else if (t.contains(QStringLiteral("สัมภาษณ์")) || t.contains(QLatin1String("interview")))
        kind = QStringLiteral("INTERVIEW");
    else if (t.contains(QStringLiteral("เรียน")) || t.contains(QLatin1String("lecture"))
        || t.contains(QLatin1String("class")))
        kind = QStringLiteral("STUDY");
    QJsonObject e{{"name", text.trimmed().left(60)}, {"kind", kind}, {"venue", QString()}, {"tag", QString()}};
    const QDate today = QDate::currentDate();
    if (t.contains(QStringLiteral("พรุ่งนี้")) || t.contains(QLatin1String("tomorrow")))
        e.insert(QStringLiteral("date"), today.addDays(1).toString(Qt::ISODate));
    else if (t.contains(QStringLiteral("วันนี้")) || t.contains(QLatin1String("today")))
        e.insert(QStringLiteral("date"), today.toString(Qt::ISODate));
    return e;
}

} // namespace

// Each sessions-list request for an event with a held summary decrements listsLeft. When it
// reaches 0, the summary and summaryAt are written and the entry erased. Example: a delay of 2
// holds through the first list, which leaves 1, and applies on the second. If the event is gone,
// the entry is still erased.
void FakeService::Impl::countSessionsList(const QString &eventId)
{
    auto pending = pendingSummaries.find(eventId);
    if (pending == pendingSummaries.end() || --pending->listsLeft > 0)
        return;
    if (QJsonObject *e = eventById(eventId)) {
        e->insert(QStringLiteral("summary"), pending->summary);
        e->insert(QStringLiteral("summaryAt"), nowIso());
    }
    pendingSummaries.erase(pending);
}

void FakeService::delaySummaries(int sessionsRequests)
{
    // Sets how many sessions-list requests each later summarize waits for. Each held summary
    // copies the value at summarize time, and 0 or less applies at once.
    std::lock_guard lock(d->m);
    d->summaryDelay = sessionsRequests;
}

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
        // Counting runs before the reply reads *e. So the request that releases a held summary
        // already returns it in the event.
        d.countSessionsList(c.args[0]);
        QJsonArray items;
        for (auto &s : d.sessions) {
            if (s.value(QLatin1String("eventId")).toString() != c.args[0])
                continue;
            d.countRead(s);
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
        // This repeats the viewer() test inline.
        if (e->value(QLatin1String("access")).toString() == QLatin1String("viewer"))
            return fail(403, QStringLiteral("forbidden"));
        const bool draft = c.body.value(QLatin1String("draft")).toBool();
        // Drafts are never blocked; only a second RECORDING session for the event is refused.
        if (!draft && isRecording(d, c.args[0]))
            return fail(409, QStringLiteral("event_recording"));
        // The title defaults to the event name, the style to "exec" and the language to "th".
        QJsonObject s{{"id", d.newId("ss")}, {"eventId", c.args[0]},
            {"title", c.body.value(QLatin1String("title")).toString(e->value(QLatin1String("name")).toString())},
            {"status", draft ? "NEW" : "RECORDING"}, {"source", "LIVE"},
            {"style", c.body.value(QLatin1String("style")).toString(QStringLiteral("exec"))},
            {"language", c.body.value(QLatin1String("language")).toString(QStringLiteral("th"))}, {"durationSec", 0},
            {"progress", 0}, {"createdAt", nowIso()}};
        if (c.body.value(QLatin1String("speaker")).isString())
            s.insert(QStringLiteral("speaker"), c.body.value(QLatin1String("speaker")));
        d.sessions.append(s);
        // operator[] creates an empty data entry for the new id, so later lookups find it.
        d.sessionData[s.value(QLatin1String("id")).toString()];
        return ok(QJsonObject{{"session", s}});
    });

    d.route("POST", "/api/events", [](FakeService::Impl &d, Call &c) {
        // The defaults come first, so date, venue, tag, summary and endedAt exist even when the
        // form omits them. kind comes from applyForm.
        QJsonObject e{{"id", d.newId("ev")}, {"createdAt", nowIso()}, {"date", QJsonValue::Null}, {"venue", QString()},
            {"tag", QString()}, {"summary", QJsonValue::Null}, {"endedAt", QJsonValue::Null}};
        const Reply bad = applyForm(c, e);
        if (!bad.body.isEmpty())
            return bad;
        d.events.append(e);
        return ok(QJsonObject{{"event", d.eventWithCounts(e)}});
    });

    d.route("PUT", "/api/events/:id", [](FakeService::Impl &d, Call &c) {
        QJsonObject *e = d.eventById(c.args[0]);
        if (!e)
            return notFound();
        if (viewer(*e))
            return fail(403, QStringLiteral("forbidden"));
        // applyForm works on a copy that replaces the stored event only on success.
        QJsonObject edited = *e;
        const Reply bad = applyForm(c, edited);
        if (!bad.body.isEmpty())
            return bad;
        *e = edited;
        return ok(QJsonObject{{"event", d.eventWithCounts(*e)}});
    });

    d.route("DELETE", "/api/events/:id", [](FakeService::Impl &d, Call &c) {
        const int i = d.indexOf(d.events, c.args[0]);
        if (i < 0)
            return notFound();
        if (viewer(d.events[i]))
            return fail(403, QStringLiteral("forbidden"));
        d.events.removeAt(i);
        auto ofEvent = [&](const QJsonObject &o) { return o.value(QLatin1String("eventId")).toString() == c.args[0]; };
        // Session data is dropped while the sessions still list their ids. Removing the sessions
        // first would lose the keys.
        for (const auto &s : d.sessions) {
            if (ofEvent(s))
                d.sessionData.remove(s.value(QLatin1String("id")).toString());
        }
        d.sessions.removeIf(ofEvent);
        d.tasks.removeIf(ofEvent);
        // The event's documents are deleted, not turned into standalone ones.
        d.docs.removeIf(ofEvent);
        d.eventMembers.remove(c.args[0]);
        return okEmpty();
    });

    d.route("POST", "/api/events/:id/summarize", [](FakeService::Impl &d, Call &c) {
        QJsonObject *e = d.eventById(c.args[0]);
        if (!e)
            return notFound();
        QJsonArray highlights;
        QJsonArray todos;
        for (const auto &s : d.sessions) {
            if (s.value(QLatin1String("eventId")).toString() != c.args[0]
                || s.value(QLatin1String("status")).toString() != QLatin1String("DONE"))
                continue;
            const QJsonObject sum = d.sessionData.value(s.value(QLatin1String("id")).toString()).summary.toObject();
            highlights.append(QJsonObject{
                {"session", s.value(QLatin1String("title"))}, {"point", sum.value(QLatin1String("tldr")).toString()}});
            for (const auto &t : sum.value(QLatin1String("todos")).toArray())
                todos.append(t.toObject().value(QLatin1String("text")));
        }
        // Only DONE sessions count. With none, the answer is 409 and nothing is stored.
        if (highlights.isEmpty())
            return fail(409, QStringLiteral("no_done_sessions"));
        const QJsonObject summary{{"overview",
                                      QStringLiteral("ภาพรวมจาก %1 รอบของ %2")
                                          .arg(highlights.size())
                                          .arg(e->value(QLatin1String("name")).toString())},
            {"themes", QJsonArray{QStringLiteral("ความคืบหน้า"), QStringLiteral("Next steps")}},
            {"highlights", highlights}, {"todos", todos}};
        // With a delay set, the summary is held, replacing any held one for the event. The reply
        // is empty either way, so the caller sees it only through later reads.
        if (d.summaryDelay > 0) {
            d.pendingSummaries.insert(c.args[0], {summary, d.summaryDelay});
            return okEmpty();
        }
        e->insert(QStringLiteral("summary"), summary);
        e->insert(QStringLiteral("summaryAt"), nowIso());
        return okEmpty();
    });

    d.route("POST", "/api/events/:id/end", [](FakeService::Impl &d, Call &c) {
        QJsonObject *e = d.eventById(c.args[0]);
        if (!e)
            return notFound();
        if (viewer(*e))
            return fail(403, QStringLiteral("forbidden"));
        if (isRecording(d, c.args[0]))
            return fail(409, QStringLiteral("event_recording"));
        e->insert(QStringLiteral("endedAt"), nowIso());
        return okEmpty();
    });

    d.route("POST", "/api/events/:id/reopen", [](FakeService::Impl &d, Call &c) {
        QJsonObject *e = d.eventById(c.args[0]);
        if (!e)
            return notFound();
        if (viewer(*e))
            return fail(403, QStringLiteral("forbidden"));
        // Reopening needs no recording check; it only clears endedAt.
        e->insert(QStringLiteral("endedAt"), QJsonValue::Null);
        return okEmpty();
    });

    // A typed sentence (JSON) or a voice command (multipart, file part "audio").
    d.route("POST", "/api/events/parse", [](FakeService::Impl &, Call &c) {
        // The presence of any multipart part selects the voice path, even when a JSON body also
        // arrives.
        if (!c.req.parts.isEmpty()) {
            const MultipartPart *audio = nullptr;
            for (const auto &p : c.req.parts) {
                if (p.name == QLatin1String("audio") && !p.fileName.isEmpty())
                    audio = &p;
            }
            if (!audio)
                return badRequest();
            // Too little sound to hold a sentence.
            if (audio->bytes.size() < 2000)
                return fail(422, QStringLiteral("voice_not_heard"));
            // The heard sentence is fixed whatever the audio holds. It contains the first meeting
            // keyword and the first tomorrow keyword that guessEvent tests, so the result is
            // MEETING dated tomorrow. The name and venue are then set to fixed text.
            const QString heard = QStringLiteral("พรุ่งนี้ประชุมทีมการตลาดบ่ายสองโมงที่ห้องประชุมใหญ่");
            QJsonObject e = guessEvent(heard);
            e.insert(QStringLiteral("name"), QStringLiteral("ประชุมทีมการตลาด"));
            e.insert(QStringLiteral("venue"), QStringLiteral("ห้องประชุมใหญ่"));
            return ok(QJsonObject{{"event", e}, {"text", heard}});
        }
        // The text must be a non-blank string. guessEvent trims it for the name, while the reply
        // echoes it as sent.
        if (!hasTexts(c.body, {"text"}) || c.body.value(QLatin1String("text")).toString().trimmed().isEmpty())
            return badRequest();
        const QString text = c.body.value(QLatin1String("text")).toString();
        return ok(QJsonObject{{"event", guessEvent(text)}, {"text", text}});
    });
}

} // namespace quillory::fake
