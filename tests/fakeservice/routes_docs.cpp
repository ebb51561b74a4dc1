// Document routes: per-event and standalone lists, the files search, upload,
// import from a link, delete and the Drive connection.
#include "fake_impl.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace quillory::fake {

namespace {

// Builds the stored record that both upload and import start from; the callers then overwrite
// mime, size and source as needed. The event fields come from the given event when there is one.
// Otherwise eventId is null and the event name and kind are empty. eventKind falls back to "EVENT"
// when the event has no kind. The url ends in the new id, which is the same id used to look the
// document up later.
QJsonObject newDoc(FakeService::Impl &d, const Call &c, const QJsonObject *event, const QString &name)
{
    const UserRec *me = d.userById(c.userId);
    // This id is also the key for docBytes and docShares, so delete can clear all three with one
    // value.
    const QString id = d.newId("dc");
    return QJsonObject{{"id", id}, {"name", name}, {"mime", "application/octet-stream"}, {"size", 0},
        {"url", QStringLiteral("/media/docs/") + id}, {"createdAt", nowIso()}, {"source", "upload"},
        {"sourceUrl", QJsonValue::Null}, {"viewOnly", false}, {"view", QJsonValue::Null},
        {"eventId", event ? event->value(QLatin1String("id")) : QJsonValue(QJsonValue::Null)},
        {"event", event ? event->value(QLatin1String("name")).toString() : QString()},
        {"eventKind", event ? event->value(QLatin1String("kind")).toString(QStringLiteral("EVENT")) : QString()},
        {"shared", false}, {"sharedBy", QString()}, {"creator", me->name}, {"creatorId", me->id},
        {"sharedVia", QJsonValue::Null}, {"canShare", true}};
}

// How many people a delivery reached: the organisation for "everyone", else the addresses.
QJsonObject deliver(FakeService::Impl &d, const Call &c, bool everyone, const QString &emails)
{
    static const QRegularExpression sep(QStringLiteral("[\\s,;]+"));
    const int people = emails.split(sep, Qt::SkipEmptyParts).size();
    // Counts the other users in the caller's organisation who are neither pending nor disabled,
    // matched on the organisation's "id". A caller with an empty org counts 0. Example: three such
    // colleagues plus one pending user gives 3.
    int org = 0;
    const UserRec *me = d.userById(c.userId);
    for (const auto &u : d.users) {
        if (u.id != me->id && !u.pending && !u.disabled && !me->org.isEmpty()
            && u.org.value(QLatin1String("id")) == me->org.value(QLatin1String("id")))
            ++org;
    }
    // Only one count is ever nonzero. With everyone set, the typed addresses are not counted at
    // all, and "shared" is 0 in every reply.
    return QJsonObject{{"everyone", everyone ? org : 0}, {"people", everyone ? 0 : people}, {"shared", 0}};
}

// An empty or separator-only string passes, because no part is left to check. Both upload and
// import run this before anything is stored.
bool validEmails(const QString &emails)
{
    static const QRegularExpression sep(QStringLiteral("[\\s,;]+"));
    for (const QString &e : emails.split(sep, Qt::SkipEmptyParts)) {
        if (!isEmail(e))
            return false;
    }
    return true;
}

} // namespace

void addDocRoutes(FakeService::Impl &d)
{
    d.route("GET", "/api/docs", [](FakeService::Impl &d, Call &c) {
        const QString eventId = c.req.queryValue(QStringLiteral("eventId"));
        const bool standalone = c.req.queryValue(QStringLiteral("standalone")) == QLatin1String("1");
        // Exactly one of eventId or standalone=1 is required. Example: eventId "ev1" with no
        // standalone gives false == false? No: isEmpty() is false and !standalone is true, so they
        // differ and the request goes on. Both given, or neither given, makes the two sides equal
        // and answers 400.
        if (eventId.isEmpty() == !standalone)
            return badRequest();
        // An unknown event answers 404 before listing, so an empty list always means a known event
        // with no documents.
        if (!eventId.isEmpty() && !d.eventById(eventId))
            return notFound();
        QJsonArray items;
        for (const auto &doc : d.docs) {
            const QJsonValue ev = doc.value(QLatin1String("eventId"));
            // The standalone list takes documents whose eventId is null or empty. A null eventId
            // reads as an empty string, so it can never match a non-empty eventId.
            if (standalone ? (ev.isNull() || ev.toString().isEmpty()) : ev.toString() == eventId)
                items.append(doc);
        }
        return ok(QJsonObject{{"items", items}});
    });

    d.route("GET", "/api/docs/files", [](FakeService::Impl &d, Call &c) {
        const QString scope = c.req.queryValue(QStringLiteral("scope"));
        const QString q = c.req.queryValue(QStringLiteral("q")).trimmed();
        int offset = 0, limit = 50;
        // The scope must be all, mine or shared. Any readInt failure, or a limit above 200,
        // answers invalid_query.
        if ((scope != QLatin1String("all") && scope != QLatin1String("mine") && scope != QLatin1String("shared"))
            || !readInt(c.req.queryValue(QStringLiteral("offset")), 0, &offset)
            || !readInt(c.req.queryValue(QStringLiteral("limit")), 1, &limit) || limit > 200)
            return badRequest(QStringLiteral("invalid_query"));
        QList<QJsonObject> matching;
        for (const auto &doc : d.docs) {
            const bool mine = doc.value(QLatin1String("creatorId")).toString() == c.userId;
            // "all" filters nothing. "shared" goes by the stored flag, not by who created the
            // document.
            if ((scope == QLatin1String("mine") && !mine)
                || (scope == QLatin1String("shared") && !doc.value(QLatin1String("shared")).toBool()))
                continue;
            // A non-empty q matches either the document name or its event name, ignoring case.
            if (!q.isEmpty() && !doc.value(QLatin1String("name")).toString().contains(q, Qt::CaseInsensitive)
                && !doc.value(QLatin1String("event")).toString().contains(q, Qt::CaseInsensitive))
                continue;
            matching << doc;
        }
        // Sorting happens before paging, so offset counts into the sorted list.
        sortByKey(matching, QStringLiteral("createdAt"), false);
        QJsonArray items;
        // The page runs from offset up to min(size, offset + limit). Example: 120 matches with
        // offset 100 and limit 50 gives items 100–119, and total stays 120. An offset past the end
        // gives no items but the full total.
        for (int i = offset; i < qMin(int(matching.size()), offset + limit); ++i)
            items.append(matching[i]);
        return ok(QJsonObject{{"items", items}, {"total", int(matching.size())}});
    });

    d.route("POST", "/api/docs/upload", [](FakeService::Impl &d, Call &c) {
        QString eventId, everyone, emails;
        const MultipartPart *file = nullptr;
        // For each name the last matching part wins. A "file" part without a file name is ignored
        // and so counts as no file.
        for (const auto &p : c.req.parts) {
            if (p.name == QLatin1String("file") && !p.fileName.isEmpty())
                file = &p;
            else if (p.name == QLatin1String("eventId"))
                eventId = QString::fromUtf8(p.bytes);
            else if (p.name == QLatin1String("everyone"))
                everyone = QString::fromUtf8(p.bytes);
            else if (p.name == QLatin1String("emails"))
                emails = QString::fromUtf8(p.bytes);
        }
        if (!file)
            return badRequest();
        // Addresses are checked before the event lookup, so bad addresses with an unknown event
        // answer invalid_email, not 404.
        if (!validEmails(emails))
            return badRequest(QStringLiteral("invalid_email"));
        // An empty eventId makes a standalone document.
        const QJsonObject *e = eventId.isEmpty() ? nullptr : d.eventById(eventId);
        if (!eventId.isEmpty() && !e)
            return notFound();
        QJsonObject doc = newDoc(d, c, e, file->fileName);
        doc.insert(QStringLiteral("mime"),
            QString::fromUtf8(file->contentType.isEmpty() ? "application/octet-stream" : file->contentType));
        doc.insert(QStringLiteral("size"), qint64(file->bytes.size()));
        // The uploaded bytes are kept under the document id, so the media route for that id serves
        // them back unchanged.
        d.docBytes.insert(doc.value(QLatin1String("id")).toString(), file->bytes);
        d.docs.append(doc);
        // everyone counts as set only when the field is exactly "1".
        return ok(QJsonObject{{"delivered", deliver(d, c, everyone == QLatin1String("1"), emails)}, {"doc", doc}});
    });

    d.route("POST", "/api/docs/import", [](FakeService::Impl &d, Call &c) {
        if (!hasTexts(c.body, {"url"}))
            return badRequest();
        const QUrl url(c.body.value(QLatin1String("url")).toString().trimmed(), QUrl::StrictMode);
        // Only http or https links with a host are accepted. The url is trimmed and parsed in
        // strict mode first.
        if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
            || url.host().isEmpty())
            return badRequest(QStringLiteral("invalid_url"));
        const QJsonValue ev = c.body.value(QLatin1String("eventId"));
        // eventId is used only when it is a string. A missing, null or numeric value gives a
        // standalone document.
        const QJsonObject *e = ev.isString() ? d.eventById(ev.toString()) : nullptr;
        if (ev.isString() && !e)
            return notFound();
        const QString emails = c.body.value(QLatin1String("emails")).toString();
        if (!validEmails(emails))
            return badRequest(QStringLiteral("invalid_email"));
        // This check comes after every validation, so a bad url or bad addresses win over 409.
        // googleConnected is set only by the authorize route.
        if (url.host().endsWith(QLatin1String("google.com")) && !d.googleConnected)
            return fail(409, QStringLiteral("google_auth_required"));
        QString name = url.fileName();
        if (name.isEmpty())
            name = url.host();
        QJsonObject doc = newDoc(d, c, e, name);
        doc.insert(QStringLiteral("source"), QStringLiteral("url"));
        doc.insert(QStringLiteral("sourceUrl"), url.toString());
        doc.insert(QStringLiteral("mime"),
            name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? QStringLiteral("application/pdf")
                                                                      : QStringLiteral("text/html"));
        // No bytes are stored for an import, so the media route makes content from the mime alone.
        d.docs.append(doc);
        return ok(QJsonObject{
            {"delivered", deliver(d, c, c.body.value(QLatin1String("everyone")).toBool(), emails)}, {"doc", doc}});
    });

    d.route("DELETE", "/api/docs/:id", [](FakeService::Impl &d, Call &c) {
        const int i = d.indexOf(d.docs, c.args[0]);
        if (i < 0)
            return notFound();
        // Refuses only when the caller did not create the document and it is shared. A creator can
        // always delete, and an unshared document can be deleted by anyone.
        if (d.docs[i].value(QLatin1String("creatorId")).toString() != c.userId
            && d.docs[i].value(QLatin1String("shared")).toBool())
            return fail(403, QStringLiteral("forbidden"));
        d.docs.removeAt(i);
        d.docBytes.remove(c.args[0]);
        d.docShares.remove(c.args[0]);
        return okEmpty();
    });

    // The Drive connection page: the real service sends the browser to Google;
    // the fake connects at once and returns to the app's scheme.
    d.route("POST", "/api/google/connect", [](FakeService::Impl &d, Call &c) {
        // A missing or non-integer app reads as 0 and answers 400.
        if (c.body.value(QLatin1String("app")).toInt() != 1)
            return badRequest();
        // A random 64-bit value in base 36 serves as the state. A second connect call replaces it,
        // so only the latest URL works.
        d.googleState = QString::number(QRandomGenerator::system()->generate64(), 36);
        return ok(QJsonObject{{"url",
            QStringLiteral("http://%1:%2/api/google/authorize?app=1&state=%3")
                .arg(d.host)
                .arg(d.boundPort)
                .arg(d.googleState)}});
    });
    d.route(
        "GET", "/api/google/authorize",
        [](FakeService::Impl &d, Call &c) {
            // Only the page handed out by the connect call, once.
            if (d.googleState.isEmpty() || c.req.queryValue(QStringLiteral("state")) != d.googleState)
                return badRequest(QStringLiteral("invalid_state"));
            // Clearing the state makes the page usable once; a repeat request gets invalid_state.
            d.googleState.clear();
            // Only a result of exactly "connected" sets the flag. Any other result, including an
            // empty one, clears it, and google.com imports then answer 409 again.
            d.googleConnected = d.googleResult == QLatin1String("connected");
            const QByteArray query
                = d.googleResult.isEmpty() ? QByteArray() : "?google=" + QUrl::toPercentEncoding(d.googleResult);
            return redirectTo("lumevro://google" + query);
        },
        false);
}

} // namespace quillory::fake
