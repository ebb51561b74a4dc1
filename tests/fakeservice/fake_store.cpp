// In-memory records: the seeding API for tests and the record helpers of the routes.
#include "fake_impl.h"

namespace quillory::fake {

// --- Impl record helpers (m held) ---------------------------------------------------

QJsonObject FakeService::Impl::userJson(const UserRec &u) const
{
    // The reply carries only whether a password is set, never the password itself, and it gets an
    // "org" key only when the stored org object has fields, so a user with no org has no "org" key
    // at all.
    QJsonObject o{
        {"id", u.id}, {"name", u.name}, {"email", u.email}, {"role", u.role}, {"hasPassword", !u.password.isEmpty()}};
    if (!u.org.isEmpty())
        o.insert(QStringLiteral("org"), u.org);
    return o;
}

// Linear scan that returns a pointer into users, or nullptr when no record has the id. An append
// to or removal from users may move the records, so the pointer is used before the list changes.
UserRec *FakeService::Impl::userById(const QString &id)
{
    for (auto &u : users) {
        if (u.id == id)
            return &u;
    }
    return nullptr;
}

UserRec *FakeService::Impl::userByEmail(const QString &email)
{
    const QString e = email.trimmed().toLower();
    for (auto &u : users) {
        if (u.email.toLower() == e)
            return &u;
    }
    return nullptr;
}

// Matches on the string value of each record's "id" key and returns the first hit, or -1 when
// nothing matches.
int FakeService::Impl::indexOf(const QList<QJsonObject> &list, const QString &id) const
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].value(QLatin1String("id")).toString() == id)
            return i;
    }
    return -1;
}

QJsonObject *FakeService::Impl::eventById(const QString &id)
{
    const int i = indexOf(events, id);
    // The pointer refers into events, so it is only good until events is appended to or shrunk.
    return i < 0 ? nullptr : &events[i];
}

QJsonObject *FakeService::Impl::sessionById(const QString &id)
{
    const int i = indexOf(sessions, id);
    return i < 0 ? nullptr : &sessions[i];
}

QJsonObject FakeService::Impl::eventWithCounts(const QJsonObject &e) const
{
    // sessionCount is worked out on each call and never stored. Each session adds its bool
    // comparison as 0 or 1, so three sessions of which two have this eventId give 2.
    QJsonObject out = e;
    int n = 0;
    for (const auto &s : sessions)
        n += s.value(QLatin1String("eventId")).toString() == e.value(QLatin1String("id")).toString();
    out.insert(QStringLiteral("sessionCount"), n);
    return out;
}

// --- seeding API ---------------------------------------------------------------------------

QString FakeService::addUser(
    const QString &email, const QString &password, const QString &name, const QString &role, const QJsonObject &org)
{
    // Every seeding method holds d->m for its whole body, because the Impl helpers it calls expect
    // the lock to be held already.
    std::lock_guard lock(d->m);
    UserRec u;
    u.id = d->newId("us");
    // The address is stored normalised so that the lowercase comparison in userByEmail finds it.
    u.email = email.trimmed().toLower();
    u.password = password;
    u.name = name.isEmpty() ? email.section(QLatin1Char('@'), 0, 0) : name;
    u.role = role;
    u.org = org;
    // The account is dated 30 days in the past.
    u.createdAt = nowIso(-86400 * 30);
    d->users.append(u);
    // The first user added becomes the desktop user unless setDesktopUser has already chosen one.
    if (d->desktopUserId.isEmpty())
        d->desktopUserId = u.id;
    return u.id;
}

QString FakeService::issueToken(const QString &userId)
{
    std::lock_guard lock(d->m);
    return d->newToken(userId);
}

void FakeService::revokeToken(const QString &token)
{
    std::lock_guard lock(d->m);
    // Removing a token that is not present changes nothing.
    d->tokens.remove(token);
}

QString FakeService::userIdForToken(const QString &token) const
{
    std::lock_guard lock(d->m);
    // An unknown token gives an empty string.
    return d->tokens.value(token);
}

QString FakeService::userIdForEmail(const QString &email) const
{
    std::lock_guard lock(d->m);
    const UserRec *u = d->userByEmail(email);
    return u ? u->id : QString();
}

QJsonObject FakeService::user(const QString &userId) const
{
    std::lock_guard lock(d->m);
    const UserRec *u = d->userById(userId);
    return u ? d->userJson(*u) : QJsonObject();
}

void FakeService::setUserField(const QString &userId, const QString &key, const QJsonValue &value)
{
    std::lock_guard lock(d->m);
    UserRec *u = d->userById(userId);
    if (!u)
        return;
    // Unknown keys are ignored. Values are stored exactly as given, so an email set here is not
    // trimmed or lowercased.
    if (key == QLatin1String("name"))
        u->name = value.toString();
    else if (key == QLatin1String("email"))
        u->email = value.toString();
    else if (key == QLatin1String("password"))
        u->password = value.toString();
    else if (key == QLatin1String("role"))
        u->role = value.toString();
    else if (key == QLatin1String("org"))
        u->org = value.toObject();
    else if (key == QLatin1String("pending"))
        u->pending = value.toBool();
    else if (key == QLatin1String("disabled"))
        u->disabled = value.toBool();
}

void FakeService::setAuthConfig(const QJsonObject &config)
{
    std::lock_guard lock(d->m);
    d->authConfig = config;
}

void FakeService::setVerificationCode(const QString &code)
{
    std::lock_guard lock(d->m);
    d->verificationCode = code;
}

void FakeService::setDesktopUser(const QString &userId)
{
    std::lock_guard lock(d->m);
    d->desktopUserId = userId;
}

// Assigns a fresh prefixed id only when "id" is missing or is not a non-empty string, so ids that
// tests choose themselves are kept. The caller already holds the lock.
static void ensureId(FakeService::Impl &d, QJsonObject &o, const char *prefix)
{
    if (o.value(QLatin1String("id")).toString().isEmpty())
        o.insert(QStringLiteral("id"), d.newId(prefix));
}

QJsonObject FakeService::addEvent(const QJsonObject &event)
{
    std::lock_guard lock(d->m);
    QJsonObject e = event;
    ensureId(*d, e, "ev");
    // Defaults fill only keys that are absent, so an explicit null or a value from the caller
    // stays as given.
    if (!e.contains(QLatin1String("createdAt")))
        e.insert(QStringLiteral("createdAt"), nowIso());
    if (!e.contains(QLatin1String("date")))
        e.insert(QStringLiteral("date"), QJsonValue::Null);
    for (const char *k : {"venue", "tag"}) {
        if (!e.contains(QLatin1String(k)))
            e.insert(QLatin1String(k), QString());
    }
    for (const char *k : {"summary", "endedAt"}) {
        if (!e.contains(QLatin1String(k)))
            e.insert(QLatin1String(k), QJsonValue::Null);
    }
    d->events.append(e);
    // The stored record has no sessionCount; the copy returned to the caller gets one.
    return d->eventWithCounts(e);
}

QJsonObject FakeService::addSession(const QString &eventId, const QJsonObject &session)
{
    std::lock_guard lock(d->m);
    QJsonObject s = session;
    ensureId(*d, s, "ss");
    // The argument always overwrites any eventId in the given object, and no check is made that
    // the event exists.
    s.insert(QStringLiteral("eventId"), eventId);
    // Each default applies only when its key is missing; createdAt is taken once per call.
    const std::initializer_list<std::pair<const char *, QJsonValue>> defaults{{"title", QString()},
        {"status", QStringLiteral("NEW")}, {"source", QStringLiteral("LIVE")}, {"style", QStringLiteral("exec")},
        {"language", QStringLiteral("th")}, {"createdAt", nowIso()}};
    for (const auto &[k, v] : defaults) {
        if (!s.contains(QLatin1String(k)))
            s.insert(QLatin1String(k), v);
    }
    d->sessions.append(s);
    // operator[] default-constructs an empty SessionData entry, so every seeded session has detail
    // data even before setSessionDetail runs.
    d->sessionData[s.value(QLatin1String("id")).toString()];
    return s;
}

// A shallow merge: each top-level key in fields replaces the record's key, and nested objects are
// not combined. Returns false only when the record was not found.
static bool merge(QJsonObject *record, const QJsonObject &fields)
{
    if (!record)
        return false;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        record->insert(it.key(), it.value());
    return true;
}

bool FakeService::setEventFields(const QString &eventId, const QJsonObject &fields)
{
    std::lock_guard lock(d->m);
    return merge(d->eventById(eventId), fields);
}

bool FakeService::setSessionFields(const QString &sessionId, const QJsonObject &fields)
{
    std::lock_guard lock(d->m);
    return merge(d->sessionById(sessionId), fields);
}

void FakeService::setSessionDetail(
    const QString &sessionId, const QJsonArray &segments, const QJsonValue &summary, const QJsonValue &audioUrl)
{
    std::lock_guard lock(d->m);
    // operator[] creates the entry when it is missing, so this also works for ids that addSession
    // never saw.
    SessionData &data = d->sessionData[sessionId];
    data.segments = segments;
    // An undefined value is stored as JSON null, so the stored fields always hold a real JSON
    // value.
    data.summary = summary.isUndefined() ? QJsonValue(QJsonValue::Null) : summary;
    data.audioUrl = audioUrl.isUndefined() ? QJsonValue(QJsonValue::Null) : audioUrl;
}

void FakeService::setAudioExpiredAt(const QString &sessionId, const QJsonValue &at)
{
    std::lock_guard lock(d->m);
    // An undefined value becomes null, as in setSessionDetail, and the entry is created if it is
    // missing.
    d->sessionData[sessionId].audioExpiredAt = at.isUndefined() ? QJsonValue(QJsonValue::Null) : at;
}

void FakeService::setGrowOnRead(const QString &sessionId, bool grow)
{
    std::lock_guard lock(d->m);
    d->sessionData[sessionId].growOnRead = grow;
}

// Shared tail of the add methods: it ensures an id and a createdAt, appends the copy and returns
// that same copy. The caller holds the lock.
static QJsonObject addTo(FakeService::Impl &d, QList<QJsonObject> &list, const QJsonObject &rec, const char *prefix)
{
    QJsonObject o = rec;
    ensureId(d, o, prefix);
    if (!o.contains(QLatin1String("createdAt")))
        o.insert(QStringLiteral("createdAt"), nowIso());
    list.append(o);
    return o;
}

QJsonObject FakeService::addTask(const QJsonObject &task)
{
    std::lock_guard lock(d->m);
    QJsonObject t = task;
    // New tasks default to status OPEN.
    if (!t.contains(QLatin1String("status")))
        t.insert(QStringLiteral("status"), QStringLiteral("OPEN"));
    return addTo(*d, d->tasks, t, "tk");
}

QJsonObject FakeService::addDoc(const QJsonObject &doc)
{
    std::lock_guard lock(d->m);
    QJsonObject o = doc;
    // The id is settled first so that the default url uses it: id "d1" gives "/media/docs/d1".
    // When addTo calls ensureId again it finds the id already set.
    ensureId(*d, o, "dc");
    // Served by the media routes unless the record says it has no file (null).
    if (!o.contains(QLatin1String("url")))
        o.insert(QStringLiteral("url"), QStringLiteral("/media/docs/") + o.value(QLatin1String("id")).toString());
    else if (o.value(QLatin1String("url")).isNull())
        o.remove(QStringLiteral("url"));
    return addTo(*d, d->docs, o, "dc");
}

QJsonObject FakeService::addNotification(const QJsonObject &notification)
{
    std::lock_guard lock(d->m);
    QJsonObject n = notification;
    // Notifications start unread unless the caller says otherwise.
    if (!n.contains(QLatin1String("read")))
        n.insert(QStringLiteral("read"), false);
    return addTo(*d, d->notifications, n, "nt");
}

QJsonObject FakeService::addMember(const QJsonObject &member)
{
    std::lock_guard lock(d->m);
    // Members get only the generic defaults, an id and a createdAt.
    return addTo(*d, d->members, member, "mb");
}

void FakeService::setStorage(const QJsonObject &storage)
{
    std::lock_guard lock(d->m);
    d->storage = storage;
}

void FakeService::setHome(const QJsonObject &dashboard)
{
    std::lock_guard lock(d->m);
    d->home = dashboard;
}

void FakeService::setGoogleResult(const QString &result)
{
    std::lock_guard lock(d->m);
    d->googleResult = result;
}

bool FakeService::googleConnected() const
{
    std::lock_guard lock(d->m);
    return d->googleConnected;
}

// Takes d.m itself, so a caller that already holds d.m must not call it, because std::mutex is not
// recursive. Returns a copy of the record, or an empty object when the id is unknown.
static QJsonObject byId(FakeService::Impl &d, const QList<QJsonObject> &list, const QString &id)
{
    std::lock_guard lock(d.m);
    const int i = d.indexOf(list, id);
    return i < 0 ? QJsonObject() : list[i];
}

QJsonObject FakeService::event(const QString &id) const
{
    std::lock_guard lock(d->m);
    const int i = d->indexOf(d->events, id);
    // Like events(), this adds the sessionCount, which session() and task() do not.
    return i < 0 ? QJsonObject() : d->eventWithCounts(d->events[i]);
}

QJsonObject FakeService::session(const QString &id) const
{
    // Returns only the stored session fields; the SessionData entry is not included.
    return byId(*d, d->sessions, id);
}

QJsonObject FakeService::task(const QString &id) const
{
    return byId(*d, d->tasks, id);
}

// Locks m and copies each record into a fresh array, so the caller never sees later changes.
static QJsonArray toArray(std::mutex &m, const QList<QJsonObject> &list)
{
    std::lock_guard lock(m);
    QJsonArray a;
    for (const auto &o : list)
        a.append(o);
    return a;
}

QJsonArray FakeService::events() const
{
    std::lock_guard lock(d->m);
    QJsonArray a;
    for (const auto &e : d->events)
        a.append(d->eventWithCounts(e));
    return a;
}

QJsonArray FakeService::sessions() const
{
    return toArray(d->m, d->sessions);
}

QJsonArray FakeService::tasks() const
{
    return toArray(d->m, d->tasks);
}

QJsonArray FakeService::docs() const
{
    return toArray(d->m, d->docs);
}

QJsonArray FakeService::notifications() const
{
    return toArray(d->m, d->notifications);
}

} // namespace quillory::fake
