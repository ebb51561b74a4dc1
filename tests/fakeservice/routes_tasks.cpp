// Task routes: the plain and the paged list, bulk create, edit, delete, the
// per-event catalog and the members a task can be assigned to.
#include "fake_impl.h"

#include <QDateTime>

namespace quillory::fake {

namespace {

// The only status values that applyFields accepts and that taskPage filters and counts by. A query
// status outside this list, other than "all", is rejected.
const QStringList kStatuses{
    QStringLiteral("TODO"), QStringLiteral("IN_PROGRESS"), QStringLiteral("DONE"), QStringLiteral("CANCELLED")};

QString effectiveStatus(const QJsonObject &t)
{
    if (t.value(QLatin1String("done")).toBool())
        return QStringLiteral("DONE");
    const QString s = t.value(QLatin1String("status")).toString();
    return s.isEmpty() ? QStringLiteral("TODO") : s;
}

bool isClosed(const QJsonObject &t)
{
    const QString s = effectiveStatus(t);
    return s == QLatin1String("DONE") || s == QLatin1String("CANCELLED");
}

// Returns an empty string when the user is unknown or has no org id. teamOf reads empty as having
// no organisation.
QString orgId(FakeService::Impl &d, const QString &userId)
{
    const UserRec *u = d.userById(userId);
    return u ? u->org.value(QLatin1String("id")).toString() : QString();
}

// Members of the caller's organisation (or the caller alone).
QList<const UserRec *> teamOf(FakeService::Impl &d, const QString &userId)
{
    // Disabled and pending users are skipped, even when one of them is the caller.
    QList<const UserRec *> team;
    const QString org = orgId(d, userId);
    for (const auto &u : d.users) {
        if (u.disabled || u.pending)
            continue;
        // With an empty org only the caller matches, so users without an organisation each get a
        // team of one instead of matching every other user without one.
        if (u.id == userId || (!org.isEmpty() && u.org.value(QLatin1String("id")).toString() == org))
            team << &u;
    }
    return team;
}

// Applies the task editor's fields; an empty Reply body means valid.
Reply applyFields(FakeService::Impl &d, const QJsonObject &in, QJsonObject &t)
{
    // Text must be a string that is not blank after trimming, and it is stored trimmed, e.g. "
    // Call back " becomes "Call back".
    if (in.contains(QLatin1String("text"))) {
        if (!in.value(QLatin1String("text")).isString()
            || in.value(QLatin1String("text")).toString().trimmed().isEmpty())
            return badRequest();
        t.insert(QStringLiteral("text"), in.value(QLatin1String("text")).toString().trimmed());
    }
    // Status and the done flag are written together so effectiveStatus agrees with the stored
    // status. For example, setting IN_PROGRESS on a done task clears done.
    if (in.contains(QLatin1String("status"))) {
        const QString s = in.value(QLatin1String("status")).toString();
        if (!kStatuses.contains(s))
            return badRequest(QStringLiteral("invalid_status"));
        t.insert(QStringLiteral("status"), s);
        t.insert(QStringLiteral("done"), s == QLatin1String("DONE"));
    }
    // Null clears the due date. A string must parse either as an ISO timestamp with milliseconds
    // or as a plain ISO date, and the value is stored exactly as sent.
    if (in.contains(QLatin1String("dueAt"))) {
        const QJsonValue due = in.value(QLatin1String("dueAt"));
        if (!due.isNull() && !QDateTime::fromString(due.toString(), Qt::ISODateWithMs).isValid()
            && !QDate::fromString(due.toString(), Qt::ISODate).isValid())
            return badRequest(QStringLiteral("invalid_date"));
        t.insert(QStringLiteral("dueAt"), due);
    }
    // The note is converted with QJsonValue::toString, so a value that is not a string is stored
    // as an empty string.
    if (in.contains(QLatin1String("note")))
        t.insert(QStringLiteral("note"), in.value(QLatin1String("note")).toString());
    if (in.contains(QLatin1String("assigneeId"))) {
        const QJsonValue a = in.value(QLatin1String("assigneeId"));
        // Null or an empty string unassigns the task and clears both the id and the stored display
        // name.
        if (a.isNull() || a.toString().isEmpty()) {
            t.insert(QStringLiteral("assigneeId"), QJsonValue::Null);
            t.insert(QStringLiteral("assignee"), QJsonValue::Null);
        } else {
            // The user's name is copied into the task next to the id, so "assignee" keeps the name
            // it had at assignment time.
            const UserRec *u = d.userById(a.toString());
            if (!u)
                return badRequest(QStringLiteral("invalid_assignee"));
            t.insert(QStringLiteral("assigneeId"), u->id);
            t.insert(QStringLiteral("assignee"), u->name);
        }
    }
    // An early return leaves t partly changed. Each caller therefore passes a copy and keeps it
    // only when the returned body is empty.
    return Reply{};
}

// Narrows by the optional eventId query. "mine" keeps tasks the caller is assigned to or created,
// and any other value of who keeps everything.
QList<QJsonObject> visibleTasks(FakeService::Impl &d, const Call &c, const QString &who)
{
    const QString eventId = c.req.queryValue(QStringLiteral("eventId"));
    QList<QJsonObject> out;
    for (const auto &t : d.tasks) {
        if (!eventId.isEmpty() && t.value(QLatin1String("eventId")).toString() != eventId)
            continue;
        if (who == QLatin1String("mine") && t.value(QLatin1String("assigneeId")).toString() != c.userId
            && t.value(QLatin1String("creatorId")).toString() != c.userId)
            continue;
        out << t;
    }
    return out;
}

// Serves the paged, filtered and sorted list with per-status counts. Every query parameter is
// required, because an empty value matches none of the allowed sets.
Reply taskPage(FakeService::Impl &d, const Call &c)
{
    int page = 0, pageSize = 0;
    const QString who = c.req.queryValue(QStringLiteral("who"));
    const QString status = c.req.queryValue(QStringLiteral("status"));
    QString sort = c.req.queryValue(QStringLiteral("sort"));
    const QString dir = c.req.queryValue(QStringLiteral("direction"));
    static const QStringList sorts{QStringLiteral("createdAt"), QStringLiteral("dueAt"), QStringLiteral("status"),
        QStringLiteral("text"), QStringLiteral("event"), QStringLiteral("assignee")};
    // Page and pageSize must pass readInt, and pageSize may be at most 200. who, status, sort and
    // direction must each be one of the listed values. Any failure gives invalid_query.
    if (!readInt(c.req.queryValue(QStringLiteral("page")), 1, &page)
        || !readInt(c.req.queryValue(QStringLiteral("pageSize")), 1, &pageSize) || pageSize > 200
        || (who != QLatin1String("all") && who != QLatin1String("mine"))
        || (status != QLatin1String("all") && !kStatuses.contains(status)) || !sorts.contains(sort)
        || (dir != QLatin1String("asc") && dir != QLatin1String("desc")))
        return badRequest(QStringLiteral("invalid_query"));

    const QList<QJsonObject> scope = visibleTasks(d, c, who);
    QJsonObject counts{{"all", scope.size()}};
    for (const QString &s : kStatuses)
        counts.insert(s, 0);
    QList<QJsonObject> matching;
    // t is a copy, so writing the resolved status changes only the reply, not d.tasks.
    for (QJsonObject t : scope) {
        const QString s = effectiveStatus(t);
        counts.insert(s, counts.value(s).toInt() + 1);
        t.insert(QStringLiteral("status"), s);
        if (status == QLatin1String("all") || status == s)
            matching << t;
    }
    // Sorting happens before paging so each page is a slice of one ordered list.
    sortByKey(matching, sort, dir == QLatin1String("asc"));
    QJsonObject reply = pageOf(matching, page, pageSize);
    reply.insert(QStringLiteral("counts"), counts);
    return ok(reply);
}

} // namespace

void addTaskRoutes(FakeService::Impl &d)
{
    // A page parameter switches to the paged form. Without one, every task, optionally narrowed to
    // one eventId, is returned unpaged with its stored status untouched.
    d.route("GET", "/api/m/tasks", [](FakeService::Impl &d, Call &c) {
        if (!c.req.queryValue(QStringLiteral("page")).isEmpty())
            return taskPage(d, c);
        QJsonArray items;
        for (const auto &t : visibleTasks(d, c, QStringLiteral("all")))
            items.append(t);
        return ok(QJsonObject{{"items", items}});
    });

    // Creates tasks in bulk for one event. Every item is checked before anything is stored: tasks
    // collect in `made` and are appended only after the loop, so one bad item rejects the whole
    // request and nothing is added.
    d.route("POST", "/api/m/tasks", [](FakeService::Impl &d, Call &c) {
        if (!hasTexts(c.body, {"eventId", "source"}) || !c.body.value(QLatin1String("items")).isArray())
            return badRequest();
        const QJsonObject *e = d.eventById(c.body.value(QLatin1String("eventId")).toString());
        if (!e)
            return notFound();
        const QJsonValue sid = c.body.value(QLatin1String("sessionId"));
        // sessionId is optional. If it is a string it must name an existing session, and a value
        // that is not a string is ignored.
        const QJsonObject *s = sid.isString() ? d.sessionById(sid.toString()) : nullptr;
        if (sid.isString() && !s)
            return notFound();
        const UserRec *me = d.userById(c.userId);
        QList<QJsonObject> made;
        for (const auto &v : c.body.value(QLatin1String("items")).toArray()) {
            const QJsonObject item = v.toObject();
            if (!item.value(QLatin1String("text")).isString()
                || item.value(QLatin1String("text")).toString().trimmed().isEmpty())
                return badRequest();
            // Defaults come first and applyFields then overlays the item, so an item can also set
            // status, dueAt, note or an assignee at creation. eventKind falls back to EVENT.
            QJsonObject t{{"id", d.newId("tk")}, {"note", QString()}, {"status", "TODO"}, {"done", false},
                {"dueAt", QJsonValue::Null}, {"assigneeId", QJsonValue::Null}, {"assignee", QJsonValue::Null},
                {"creator", me->name}, {"creatorId", me->id}, {"createdAt", nowIso()},
                {"source", c.body.value(QLatin1String("source"))},
                {"session", s ? s->value(QLatin1String("title")) : QJsonValue(QJsonValue::Null)},
                {"event", e->value(QLatin1String("name"))}, {"eventId", e->value(QLatin1String("id"))},
                {"eventKind", e->value(QLatin1String("kind")).toString(QStringLiteral("EVENT"))}};
            const Reply bad = applyFields(d, item, t);
            if (!bad.body.isEmpty())
                return bad;
            made << t;
        }
        d.tasks.append(made);
        return ok(QJsonObject{{"created", int(made.size())}});
    });

    d.route("PATCH", "/api/m/tasks/:id", [](FakeService::Impl &d, Call &c) {
        // c.args[0] is the :id path segment.
        const int i = d.indexOf(d.tasks, c.args[0]);
        if (i < 0)
            return notFound();
        if (!c.bodyIsObject)
            return badRequest();
        // The edit works on a copy, so a rejected field leaves the stored task as it was.
        QJsonObject t = d.tasks[i];
        const Reply bad = applyFields(d, c.body, t);
        if (!bad.body.isEmpty())
            return bad;
        d.tasks[i] = t;
        return ok(QJsonObject{{"task", t}});
    });

    d.route("DELETE", "/api/m/tasks/:id", [](FakeService::Impl &d, Call &c) {
        const int i = d.indexOf(d.tasks, c.args[0]);
        if (i < 0)
            return notFound();
        d.tasks.removeAt(i);
        return okEmpty();
    });

    // Texts include every task of the event, closed ones too, while open counts only those that
    // are not closed.
    d.route("GET", "/api/m/tasks/catalog", [](FakeService::Impl &d, Call &c) {
        const QString eventId = c.req.queryValue(QStringLiteral("eventId"));
        if (eventId.isEmpty())
            return badRequest();
        if (!d.eventById(eventId))
            return notFound();
        int open = 0;
        QJsonArray texts;
        for (const auto &t : d.tasks) {
            if (t.value(QLatin1String("eventId")).toString() != eventId)
                continue;
            open += isClosed(t) ? 0 : 1;
            texts.append(t.value(QLatin1String("text")));
        }
        return ok(QJsonObject{{"open", open}, {"texts", texts}});
    });

    // canAssign is true when the caller's org object is not empty.
    d.route("GET", "/api/m/task-members", [](FakeService::Impl &d, Call &c) {
        QJsonArray items;
        for (const UserRec *u : teamOf(d, c.userId))
            items.append(QJsonObject{{"id", u->id}, {"name", u->name}, {"email", u->email}});
        const UserRec *me = d.userById(c.userId);
        return ok(QJsonObject{{"items", items}, {"canAssign", !me->org.isEmpty()}});
    });
}

} // namespace quillory::fake
