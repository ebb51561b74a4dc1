// People an event or a document is shared with: /events/<id>/members and
// /docs/<id>/shares (GET list, POST emails, DELETE one).
#include "fake_impl.h"

#include <QRegularExpression>

namespace quillory::fake {

namespace {

// An account's name comes first. Next come seeded members, matched by email case-insensitively.
// Otherwise the result is empty, which addPeople turns into null.
QString nameFor(FakeService::Impl &d, const QString &email)
{
    if (UserRec *u = d.userByEmail(email))
        return u->name;
    for (const auto &m : d.members) {
        if (m.value(QLatin1String("email")).toString().compare(email, Qt::CaseInsensitive) == 0)
            return m.value(QLatin1String("name")).toString();
    }
    return {};
}

Reply addPeople(FakeService::Impl &d, QJsonArray &list, const Call &c)
{
    if (!hasTexts(c.body, {"emails"}))
        return badRequest();
    // Addresses may be separated by any mix of whitespace, commas and semicolons, so "a, b;c"
    // gives three entries.
    static const QRegularExpression sep(QStringLiteral("[\\s,;]+"));
    const QStringList emails = c.body.value(QLatin1String("emails")).toString().split(sep, Qt::SkipEmptyParts);
    // A value made only of separators gives no addresses and is reported as invalid_email.
    if (emails.isEmpty())
        return badRequest(QStringLiteral("invalid_email"));
    // Every address is validated before anything is added, so one bad address means none are
    // added.
    for (const QString &e : emails) {
        if (!isEmail(e))
            return badRequest(QStringLiteral("invalid_email"));
    }
    int added = 0;
    for (const QString &raw : emails) {
        // Addresses are stored lower-cased. An address already in the list, or repeated within the
        // same request, is skipped and not counted in added.
        const QString email = raw.toLower();
        bool known = false;
        for (const auto &m : list)
            known = known || m.toObject().value(QLatin1String("email")).toString() == email;
        if (known)
            continue;
        const QString name = nameFor(d, email);
        // joined is true when an account with this email exists at the moment of adding.
        list.append(QJsonObject{{"id", d.newId("sh")},
            {"name", name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name)}, {"email", email},
            {"joined", d.userByEmail(email) != nullptr}});
        ++added;
    }
    return ok(QJsonObject{{"added", added}});
}

// Removes the first entry with the given id; an unknown id gives 404.
Reply removePerson(QJsonArray &list, const QString &id)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].toObject().value(QLatin1String("id")).toString() == id) {
            list.removeAt(i);
            return okEmpty();
        }
    }
    return notFound();
}

// Viewers may not share, and an explicit canShare false forbids it too; a record without canShare
// is allowed.
bool mayShare(const QJsonObject &record)
{
    return record.value(QLatin1String("access")).toString() != QLatin1String("viewer")
        && record.value(QLatin1String("canShare")).toBool(true);
}

} // namespace

void addShareRoutes(FakeService::Impl &d)
{
    d.route("GET", "/api/events/:id/members", [](FakeService::Impl &d, Call &c) {
        if (!d.eventById(c.args[0]))
            return notFound();
        // An event with no list yet returns an empty items array.
        return ok(QJsonObject{{"items", d.eventMembers.value(c.args[0])}});
    });
    d.route("POST", "/api/events/:id/members", [](FakeService::Impl &d, Call &c) {
        const QJsonObject *e = d.eventById(c.args[0]);
        if (!e)
            return notFound();
        if (!mayShare(*e))
            return fail(403, QStringLiteral("forbidden"));
        // operator[] creates the event's list on the first add.
        return addPeople(d, d.eventMembers[c.args[0]], c);
    });
    d.route("DELETE", "/api/events/:id/members/:member", [](FakeService::Impl &d, Call &c) {
        if (!d.eventById(c.args[0]))
            return notFound();
        // Removing an entry needs no share right, unlike adding one.
        return removePerson(d.eventMembers[c.args[0]], c.args[1]);
    });

    d.route("GET", "/api/docs/:id/shares", [](FakeService::Impl &d, Call &c) {
        if (d.indexOf(d.docs, c.args[0]) < 0)
            return notFound();
        return ok(QJsonObject{{"items", d.docShares.value(c.args[0])}});
    });
    d.route("POST", "/api/docs/:id/shares", [](FakeService::Impl &d, Call &c) {
        const int i = d.indexOf(d.docs, c.args[0]);
        if (i < 0)
            return notFound();
        if (!mayShare(d.docs[i]))
            return fail(403, QStringLiteral("forbidden"));
        // As with events, the document's share list is created on the first add.
        return addPeople(d, d.docShares[c.args[0]], c);
    });
    d.route("DELETE", "/api/docs/:id/shares/:member", [](FakeService::Impl &d, Call &c) {
        if (d.indexOf(d.docs, c.args[0]) < 0)
            return notFound();
        return removePerson(d.docShares[c.args[0]], c.args[1]);
    });
}

} // namespace quillory::fake
