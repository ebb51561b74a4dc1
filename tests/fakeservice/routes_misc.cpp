// Home dashboard, storage figures, push registration and notifications.
#include "fake_impl.h"

namespace quillory::fake {

namespace {

// The three states a session passes through while it is processed; DONE and every other status
// count as idle here.
bool isWorking(const QString &status)
{
    return status == QLatin1String("QUEUED") || status == QLatin1String("TRANSCRIBING")
        || status == QLatin1String("SUMMARIZING");
}

// Builds the home payload from current state: counts over all sessions and tasks, plus one card
// per session in a working state. Reading it has a side effect: every working session is flagged
// as processing, so advanceSessions steps it.
QJsonObject dashboard(FakeService::Impl &d)
{
    int done = 0, openTodos = 0;
    qint64 audio = 0;
    QJsonArray active;
    for (const auto &s : d.sessions) {
        const QString status = s.value(QLatin1String("status")).toString();
        // The bool adds as 0 or 1, so done counts the sessions whose status is exactly DONE.
        done += status == QLatin1String("DONE");
        // Durations of every session are summed whatever their status; a missing durationSec adds
        // 0.
        audio += s.value(QLatin1String("durationSec")).toInteger();
        if (isWorking(status)) {
            // A session the dashboard shows as worked on does move on (the
            // stand-in's processing steps), so that its card ends once done.
            d.sessionData[s.value(QLatin1String("id")).toString()].processing = true;
            // A session whose event is unknown still gets a card, with an empty event name.
            const QJsonObject *e = d.eventById(s.value(QLatin1String("eventId")).toString());
            active.append(QJsonObject{{"id", s.value(QLatin1String("id"))}, {"title", s.value(QLatin1String("title"))},
                {"status", status}, {"event", e ? e->value(QLatin1String("name")).toString() : QString()},
                {"progress", s.value(QLatin1String("progress")).toDouble()}});
        }
    }
    for (const auto &t : d.tasks) {
        const QString st = t.value(QLatin1String("status")).toString();
        // A task is open only if its done flag is false and its status is neither DONE nor
        // CANCELLED; for example done false with status CANCELLED is not counted.
        openTodos += !t.value(QLatin1String("done")).toBool() && st != QLatin1String("DONE")
            && st != QLatin1String("CANCELLED");
    }
    return QJsonObject{{"stats",
                           QJsonObject{{"events", int(d.events.size())}, {"done", done},
                               {"sessions", int(d.sessions.size())}, {"audioSec", audio}, {"openTodos", openTodos}}},
        {"active", active}};
}

// Number of notifications whose read flag is not true; a missing flag counts as unread.
int unread(const FakeService::Impl &d)
{
    int n = 0;
    for (const auto &x : d.notifications)
        n += !x.value(QLatin1String("read")).toBool();
    return n;
}

} // namespace

void addMiscRoutes(FakeService::Impl &d)
{
    // A home object set on the service is returned as is; only an empty one falls back to the
    // computed dashboard, and only that path marks working sessions as processing.
    d.route("GET", "/api/m/home",
        [](FakeService::Impl &d, Call &) { return ok(d.home.isEmpty() ? dashboard(d) : d.home); });

    d.route("GET", "/api/m/storage", [](FakeService::Impl &d, Call &) {
        // Without seeded figures, zero usage is reported with null quota, minutes and retention.
        if (!d.storage.isEmpty())
            return ok(d.storage);
        return ok(QJsonObject{{"used", 0}, {"quota", QJsonValue::Null}, {"sttUsedMinutes", 0},
            {"sttMinutes", QJsonValue::Null}, {"audioRetentionDays", QJsonValue::Null}});
    });

    d.route("POST", "/api/m/push/register", [](FakeService::Impl &d, Call &c) {
        // token, platform and lang must all pass hasTexts, and the token must also be non-empty.
        if (!hasTexts(c.body, {"token", "platform", "lang"})
            || c.body.value(QLatin1String("token")).toString().isEmpty())
            return badRequest();
        const QString token = c.body.value(QLatin1String("token")).toString();
        // Registering a token again replaces the earlier record, so each token appears at most
        // once, bound to the latest caller.
        d.pushTokens.removeIf(
            [&](const QJsonObject &p) { return p.value(QLatin1String("token")).toString() == token; });
        // The whole body is stored, extra fields included, with the caller's id added so push/test
        // can count per user.
        QJsonObject rec = c.body;
        rec.insert(QStringLiteral("userId"), c.userId);
        d.pushTokens.append(rec);
        return okEmpty();
    });

    d.route("POST", "/api/m/push/unregister", [](FakeService::Impl &d, Call &c) {
        if (!hasTexts(c.body, {"token"}))
            return badRequest();
        const QString token = c.body.value(QLatin1String("token")).toString();
        // An unknown token is not an error: removing nothing still answers success.
        d.pushTokens.removeIf(
            [&](const QJsonObject &p) { return p.value(QLatin1String("token")).toString() == token; });
        return okEmpty();
    });

    d.route("POST", "/api/m/push/test", [](FakeService::Impl &d, Call &c) {
        int sent = 0;
        // Only the caller's tokens are counted and nothing is delivered; with no registrations the
        // answer is sent 0.
        for (const auto &p : d.pushTokens)
            sent += p.value(QLatin1String("userId")).toString() == c.userId;
        return ok(QJsonObject{{"sent", sent}});
    });

    d.route("GET", "/api/notifications", [](FakeService::Impl &d, Call &c) {
        int limit = 40;
        const QString l = c.req.queryValue(QStringLiteral("limit"));
        // An absent limit means 40; a given one must pass readInt and be at most 100, so limit=150
        // is invalid_query.
        if (!l.isEmpty() && (!readInt(l, 1, &limit) || limit > 100))
            return badRequest(QStringLiteral("invalid_query"));
        // A copy is sorted so the stored order stays as it is; false gives descending createdAt,
        // the opposite of the asc flag in the users route, so the newest come first.
        QList<QJsonObject> sorted = d.notifications;
        sortByKey(sorted, QStringLiteral("createdAt"), false);
        QJsonArray items;
        for (int i = 0; i < qMin(limit, int(sorted.size())); ++i)
            items.append(sorted[i]);
        // unread counts every notification, not only the returned page.
        return ok(QJsonObject{{"items", items}, {"unread", unread(d)}});
    });

    d.route("GET", "/api/notifications/unread-count", [](FakeService::Impl &d, Call &) {
        return ok(QJsonObject{{"unread", unread(d)}});
    });

    d.route("POST", "/api/notifications/read", [](FakeService::Impl &d, Call &c) {
        // Only a literal JSON true selects all; the string "true" or the number 1 does not.
        const bool all = c.body.value(QLatin1String("all")) == QJsonValue(true);
        const QJsonValue ids = c.body.value(QLatin1String("ids"));
        if (all == ids.isArray()) // exactly one of the two
            return badRequest();
        QStringList wanted;
        // With all set, ids is not an array and toArray gives an empty list, so this loop is
        // skipped. A single non-string id rejects the whole request before any notification
        // changes.
        for (const auto &v : ids.toArray()) {
            if (!v.isString())
                return badRequest();
            wanted << v.toString();
        }
        for (auto &n : d.notifications) {
            // Ids that match no notification are ignored.
            if (all || wanted.contains(n.value(QLatin1String("id")).toString()))
                n.insert(QStringLiteral("read"), true);
        }
        return okEmpty();
    });

    d.route("DELETE", "/api/notifications/:id", [](FakeService::Impl &d, Call &c) {
        // An unknown id gives 404; only the first matching entry is removed.
        const int i = d.indexOf(d.notifications, c.args[0]);
        if (i < 0)
            return notFound();
        d.notifications.removeAt(i);
        return okEmpty();
    });
}

} // namespace quillory::fake
