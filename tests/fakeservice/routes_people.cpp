// Team administration (/users, approval of pending members) and e-mail suggestions.
#include "fake_impl.h"

namespace quillory::fake {

namespace {

// Returns the caller's record only if it exists, has role OWNER and belongs to an organisation;
// otherwise null, which the admin routes turn into 403.
const UserRec *owner(FakeService::Impl &d, const Call &c)
{
    const UserRec *me = d.userById(c.userId);
    return me && me->role == QLatin1String("OWNER") && !me->org.isEmpty() ? me : nullptr;
}

// A user without an org never counts as in the same org from a's side, even when b has no org
// either.
bool sameOrg(const UserRec &a, const UserRec &b)
{
    return !a.org.isEmpty() && a.org.value(QLatin1String("id")) == b.org.value(QLatin1String("id"));
}

// Accounts of the caller's organisation plus seeded members without an account.
QList<QJsonObject> team(FakeService::Impl &d, const UserRec &me)
{
    // Disabled accounts are left out and pending ones appear with status pending. The seeded
    // members are appended without any org filter, so every owner sees them.
    QList<QJsonObject> out;
    for (const auto &u : d.users) {
        if (u.disabled || !sameOrg(u, me))
            continue;
        out << QJsonObject{{"id", u.id}, {"name", u.name}, {"email", u.email}, {"role", u.role},
            {"status", u.pending ? "pending" : "active"}, {"createdAt", u.createdAt}};
    }
    out.append(d.members);
    return out;
}

} // namespace

void addPeopleRoutes(FakeService::Impl &d)
{
    d.route("GET", "/api/users", [](FakeService::Impl &d, Call &c) {
        const UserRec *me = owner(d, c);
        if (!me)
            return fail(403, QStringLiteral("forbidden"));
        // page and pageSize have no defaults: both must be present and pass readInt, and pageSize
        // may be at most 100.
        int page = 0, pageSize = 0;
        const QString sort = c.req.queryValue(QStringLiteral("sort"));
        const QString dir = c.req.queryValue(QStringLiteral("direction"));
        // sort must be one of these keys and direction exactly asc or desc; anything else, absence
        // included, is invalid_query.
        static const QStringList sorts{QStringLiteral("name"), QStringLiteral("email"), QStringLiteral("role"),
            QStringLiteral("status"), QStringLiteral("createdAt")};
        if (!readInt(c.req.queryValue(QStringLiteral("page")), 1, &page)
            || !readInt(c.req.queryValue(QStringLiteral("pageSize")), 1, &pageSize) || pageSize > 100
            || !sorts.contains(sort) || (dir != QLatin1String("asc") && dir != QLatin1String("desc")))
            return badRequest(QStringLiteral("invalid_query"));
        QList<QJsonObject> all = team(d, *me);
        // Sorting comes before paging, so pages follow one order over the whole team.
        sortByKey(all, sort, dir == QLatin1String("asc"));
        return ok(pageOf(all, page, pageSize));
    });

    d.route("GET", "/api/users/suggest", [](FakeService::Impl &d, Call &c) {
        // A blank or whitespace-only q returns empty items without looking at any list.
        const QString q = c.req.queryValue(QStringLiteral("q")).trimmed();
        QJsonArray items;
        if (q.isEmpty())
            return ok(QJsonObject{{"items", items}});
        const UserRec *me = d.userById(c.userId);
        // The caller's own address starts as seen, so it is never suggested.
        QStringList seen{me->email};
        auto consider = [&](const QJsonValue &name, const QString &email, const char *source) {
            // At most 8 suggestions. Duplicates are detected by lower-cased email, so the first
            // source to offer an address wins, team before shared.
            if (items.size() >= 8 || email.isEmpty() || seen.contains(email.toLower()))
                return;
            // q may match either the email or the name, case-insensitively.
            if (!email.contains(q, Qt::CaseInsensitive) && !name.toString().contains(q, Qt::CaseInsensitive))
                return;
            seen << email.toLower();
            // A name that is not a string, such as an absent or null one, is sent as null.
            items.append(QJsonObject{{"name", name.isString() ? name : QJsonValue(QJsonValue::Null)}, {"email", email},
                {"source", QLatin1String(source)}});
        };
        for (const auto &m : team(d, *me))
            consider(m.value(QLatin1String("name")), m.value(QLatin1String("email")).toString(), "team");
        // Walks every event's member list and every document's share list, whichever event or
        // document they belong to.
        for (const auto *lists : {&d.eventMembers, &d.docShares}) {
            for (const auto &list : *lists) {
                for (const auto &v : list)
                    consider(v.toObject().value(QLatin1String("name")),
                        v.toObject().value(QLatin1String("email")).toString(), "shared");
            }
        }
        return ok(QJsonObject{{"items", items}});
    });

    d.route("POST", "/api/users", [](FakeService::Impl &d, Call &c) {
        const UserRec *me = owner(d, c);
        if (!me)
            return fail(403, QStringLiteral("forbidden"));
        if (!hasTexts(c.body, {"name", "email", "password"})
            || c.body.value(QLatin1String("name")).toString().trimmed().isEmpty())
            return badRequest();
        // The email is trimmed and lower-cased before both the format check and the duplicate
        // lookup.
        const QString email = c.body.value(QLatin1String("email")).toString().trimmed().toLower();
        // The role defaults to MEMBER when it is absent or not a string.
        const QString role = c.body.value(QLatin1String("role")).toString(QStringLiteral("MEMBER"));
        if (!isEmail(email))
            return badRequest(QStringLiteral("invalid_email"));
        if (role != QLatin1String("MEMBER") && role != QLatin1String("OWNER"))
            return badRequest(QStringLiteral("invalid_role"));
        // At least eight characters, counted as UTF-16 code units.
        if (c.body.value(QLatin1String("password")).toString().size() < 8)
            return badRequest(QStringLiteral("weak_password"));
        if (d.userByEmail(email)) // the service answers a duplicate with a bare failure
            return fail(500, QStringLiteral("request_failed"));
        UserRec u;
        u.id = d.newId("us");
        u.email = email;
        u.name = c.body.value(QLatin1String("name")).toString().trimmed();
        u.password = c.body.value(QLatin1String("password")).toString();
        u.role = role;
        // The new account joins the owner's organisation.
        u.org = me->org;
        u.createdAt = nowIso();
        d.users.append(u);
        return okEmpty();
    });

    d.route("DELETE", "/api/users/:id", [](FakeService::Impl &d, Call &c) {
        const UserRec *me = owner(d, c);
        if (!me)
            return fail(403, QStringLiteral("forbidden"));
        // Owners cannot remove their own account; this is checked before any lookup.
        if (c.args[0] == me->id)
            return badRequest(QStringLiteral("cannot_delete_self"));
        UserRec *u = d.userById(c.args[0]);
        // Accounts are disabled rather than removed. Already disabled or other-org accounts fall
        // through to the seeded members list.
        if (u && sameOrg(*u, *me) && !u->disabled) {
            u->disabled = true;
            // Every login token mapped to this user is erased, so the user's existing logins stop
            // working.
            for (auto it = d.tokens.begin(); it != d.tokens.end();)
                it = it.value() == u->id ? d.tokens.erase(it) : std::next(it);
            return ok(QJsonObject{{"disabled", true}});
        }
        // Seeded members are removed outright; both branches give the same disabled answer.
        const int i = d.indexOf(d.members, c.args[0]);
        if (i < 0)
            return notFound();
        d.members.removeAt(i);
        return ok(QJsonObject{{"disabled", true}});
    });

    d.route("POST", "/api/org/members/:id/approve", [](FakeService::Impl &d, Call &c) {
        const UserRec *me = owner(d, c);
        if (!me)
            return fail(403, QStringLiteral("forbidden"));
        UserRec *u = d.userById(c.args[0]);
        // Pending is not checked first: approving an active account just leaves it active.
        if (u && sameOrg(*u, *me)) {
            u->pending = false;
            return okEmpty();
        }
        // Unknown or other-org accounts fall through to the seeded members, where a match has its
        // status set to active.
        const int i = d.indexOf(d.members, c.args[0]);
        if (i < 0)
            return notFound();
        d.members[i].insert(QStringLiteral("status"), QStringLiteral("active"));
        return okEmpty();
    });
}

} // namespace quillory::fake
