/*
 * Pins down the rules behind notification rows: the translation key and English text a type and
 * its data produce, and how an age is worded against a given now and time zone. They also cover
 * the icon and colour role of each type, the route that opening a notification takes, and how a
 * record is read from JSON. initTestCase loads English once, so every expected text depends on
 * that translation. Ages are measured against the fixed kNow rather than the clock, and the route
 * test compares each NotifRoute field separately.
 */
#include "app_services.h"
#include "i18n.h"
#include "notif_rules.h"

#include <QTest>

using namespace quillory::app;

Q_DECLARE_METATYPE(quillory::app::NotifRoute)

namespace {
NotifRoute filesRoute(const QString &q, const QString &scope)
{
    NotifRoute r;
    r.kind = NotifRoute::Files;
    r.q = q;
    r.scope = scope;
    return r;
}

// In the rows below, single is true only for the event kinds INTERVIEW and MEETING.
NotifRoute eventRoute(const QString &id, const QString &name, bool single)
{
    NotifRoute r;
    r.kind = NotifRoute::Event;
    r.id = id;
    r.name = name;
    r.single = single;
    return r;
}

// A session route carries the session's title in its name field.
NotifRoute sessionRoute(const QString &id, const QString &title)
{
    NotifRoute r;
    r.kind = NotifRoute::Session;
    r.id = id;
    r.name = title;
    return r;
}

// A fixed now in UTC, so that ages don't depend on when the test runs.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-05-10T12:00:00Z"), Qt::ISODate);

// Gives the ISO time lying secs seconds before kNow; a negative secs lands after it, so -30 is
// thirty seconds in the future.
QString before(qint64 secs)
{
    return kNow.addSecs(-secs).toString(Qt::ISODate);
}
} // namespace

class TestNotifRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }

    void text_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // One map with every parameter, shared by the rows in which only the type changes.
        const QVariantMap all{{"byName", "Pim"}, {"eventName", "Weekly"}, {"docName", "plan.pdf"}, {"title", "Q&A"}};
        QTest::newRow("file_added") << "file_added" << all << "notif_file_added"
                                    << QStringLiteral("Pim added “plan.pdf” to “Weekly”");
        // With eventName missing, or present but empty, file_added switches to the _solo key,
        // whose text leaves the event out.
        QTest::newRow("file_added, no event")
            << "file_added" << QVariantMap{{"byName", "Pim"}, {"docName", "plan.pdf"}} << "notif_file_added_solo"
            << QStringLiteral("Pim added the file “plan.pdf”");
        QTest::newRow("file_added, empty event")
            << "file_added" << QVariantMap{{"byName", "Pim"}, {"docName", "a"}, {"eventName", ""}}
            << "notif_file_added_solo" << QStringLiteral("Pim added the file “a”");
        QTest::newRow("file_shared") << "file_shared" << all << "notif_file_shared"
                                     << QStringLiteral("Pim shared the file “plan.pdf” with you");
        QTest::newRow("event_shared") << "event_shared" << all << "notif_event_shared"
                                      << QStringLiteral("Pim shared “Weekly” with you");
        QTest::newRow("session_failed") << "session_failed" << all << "notif_session_failed"
                                        << QStringLiteral("Processing “Q&A” failed");
        // session_failed takes its name from title and falls back to eventName when title is
        // absent.
        QTest::newRow("session_failed, title from event")
            << "session_failed" << QVariantMap{{"eventName", "Weekly"}} << "notif_session_failed"
            << QStringLiteral("Processing “Weekly” failed");
        // Missing parameters become empty strings inside the text rather than an error.
        QTest::newRow("missing parameters")
            << "event_shared" << QVariantMap{} << "notif_event_shared" << QStringLiteral(" shared “” with you");
        // An unknown type gets notif_ plus its type as the key, and with no translation for it the
        // text is the key itself.
        QTest::newRow("unknown type") << "task_assigned" << all << "notif_task_assigned"
                                      << QStringLiteral("notif_task_assigned");
    }
    void text()
    {
        QFETCH(QString, type);
        QFETCH(QVariantMap, data);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(notifKey(type, data), key);
        Notification n;
        n.type = type;
        n.data = data;
        QCOMPARE(notifText(n), expected);
    }

    void age_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("expected");
        // Bounds: under 60 s reads Just now, then whole minutes through 3599 s, whole hours
        // through 86399 s, then days; 3599 s is 59 whole minutes.
        QTest::newRow("0 s") << before(0) << "Just now";
        QTest::newRow("59 s") << before(59) << "Just now";
        QTest::newRow("60 s") << before(60) << "1 min ago";
        QTest::newRow("3599 s") << before(3599) << "59 min ago";
        QTest::newRow("3600 s") << before(3600) << "1 h ago";
        QTest::newRow("86399 s") << before(86399) << "23 h ago";
        QTest::newRow("86400 s") << before(86400) << "1 d ago";
        // A time after now also reads Just now, never a negative age.
        QTest::newRow("in the future") << before(-30) << "Just now";
        // 11:59:00.100 is 59.9 s before noon, which cuts toward zero to 59 s and so stays Just
        // now.
        QTest::newRow("59.9 s cut toward zero") << QStringLiteral("2026-05-10T11:59:00.100Z") << "Just now";
        QTest::newRow("milliseconds") << QStringLiteral("2026-05-10T11:00:00.000Z") << "1 h ago";
        // 18:00 at +07:00 is 11:00 UTC, one hour before kNow, so the written offset is honoured.
        QTest::newRow("offset") << QStringLiteral("2026-05-10T18:00:00+07:00") << "1 h ago";
        // Unparseable or empty times give an empty age, not an error.
        QTest::newRow("unreadable") << QStringLiteral("yesterday") << "";
        QTest::newRow("empty") << QString() << "";
    }
    void age()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, expected);
        QCOMPARE(notifAge(createdAt, kNow, QTimeZone("UTC")), expected);
    }

    void ageAcrossDaylightSaving()
    {
        // Clocks in New York jump from 02:00 EST to 03:00 EDT on 8 March
        // 2026: 01:30 to 04:30 on the wall is two hours, not three.
        const QTimeZone ny("America/New_York");
        const QDateTime now(QDate(2026, 3, 8), QTime(4, 30), ny);
        // Written without an offset, the time is read in the zone passed in, so it lands on the
        // same instant as the explicit -05:00 form below.
        QCOMPARE(notifAge(QStringLiteral("2026-03-08T01:30:00"), now, ny), QStringLiteral("2 h ago"));
        QCOMPARE(notifAge(QStringLiteral("2026-03-08T01:30:00-05:00"), now, ny), QStringLiteral("2 h ago"));
    }

    void icons_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("role");
        QTest::newRow("event_shared") << "event_shared"
                                      << "event"
                                      << "accent";
        QTest::newRow("file_shared") << "file_shared"
                                     << "description"
                                     << "accent";
        QTest::newRow("file_added") << "file_added"
                                    << "description"
                                    << "accent";
        // In these rows only session_failed uses the live role; unknown types fall back to
        // check_circle in the accent role.
        QTest::newRow("session_failed") << "session_failed"
                                        << "error"
                                        << "live";
        QTest::newRow("unknown") << "task_assigned"
                                 << "check_circle"
                                 << "accent";
    }
    void icons()
    {
        QFETCH(QString, type);
        QFETCH(QString, icon);
        QFETCH(QString, role);
        QCOMPARE(notifIcon(type), icon);
        QCOMPARE(notifIconRole(type), role);
    }

    void route_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<NotifRoute>("expected");
        // file_shared opens a file search for the document name in the shared scope and ignores
        // eventId; file_added searches all files, with an empty query when the name is missing.
        QTest::newRow("file_shared") << "file_shared" << QVariantMap{{"docName", "report.pdf"}, {"eventId", "e1"}}
                                     << filesRoute("report.pdf", "shared");
        QTest::newRow("file_added") << "file_added" << QVariantMap{{"docName", "report.pdf"}}
                                    << filesRoute("report.pdf", "all");
        QTest::newRow("file_added without a name") << "file_added" << QVariantMap{} << filesRoute("", "all");
        // Both eventKind and kind are read, and INTERVIEW or MEETING make the event route single.
        QTest::newRow("event_shared, eventKind")
            << "event_shared" << QVariantMap{{"eventId", "e1"}, {"eventName", "Pitch"}, {"eventKind", "INTERVIEW"}}
            << eventRoute("e1", "Pitch", true);
        QTest::newRow("event_shared, kind")
            << "event_shared" << QVariantMap{{"eventId", "e1"}, {"kind", "MEETING"}} << eventRoute("e1", "", true);
        // Any other kind gives an event route that is not single, even when a sessionId is
        // present.
        QTest::newRow("event_shared, other kind")
            << "event_shared" << QVariantMap{{"eventId", "e1"}, {"eventKind", "STUDY"}, {"sessionId", "s1"}}
            << eventRoute("e1", "", false);
        // A numeric id is turned into its decimal string, so 42 becomes "42".
        QTest::newRow("event_shared, numeric id")
            << "event_shared" << QVariantMap{{"eventId", 42}} << eventRoute("42", "", false);
        QTest::newRow("session_failed, interview")
            << "session_failed"
            << QVariantMap{{"eventId", "e1"}, {"sessionId", "s1"}, {"eventKind", "INTERVIEW"}, {"eventName", "Pitch"}}
            << eventRoute("e1", "Pitch", true);
        // For session_failed a single kind opens the event, while other kinds open the session,
        // named by title.
        QTest::newRow("session_failed, other kind")
            << "session_failed"
            << QVariantMap{{"eventId", "e1"}, {"sessionId", "s1"}, {"eventKind", "EVENT"}, {"title", "Opening"}}
            << sessionRoute("s1", "Opening");
        // Without an eventId, even a single kind cannot reach an event, so the route falls back to
        // the session.
        QTest::newRow("session_failed, single without event")
            << "session_failed" << QVariantMap{{"sessionId", "s1"}, {"kind", "MEETING"}} << sessionRoute("s1", "");
        QTest::newRow("event_shared without eventId")
            << "event_shared" << QVariantMap{{"sessionId", "s1"}, {"title", "Opening"}}
            << sessionRoute("s1", "Opening");
        // For unknown types an event id alone opens the event, but when a session id is present
        // too the session wins.
        QTest::newRow("unknown type, event only")
            << "task_assigned" << QVariantMap{{"eventId", "e1"}, {"eventName", "Weekly"}}
            << eventRoute("e1", "Weekly", false);
        QTest::newRow("unknown type, session")
            << "task_assigned" << QVariantMap{{"eventId", "e1"}, {"sessionId", 7}} << sessionRoute("7", "");
        // With no usable id the default route comes back, and empty strings count as missing ids.
        QTest::newRow("no ids") << "session_failed" << QVariantMap{{"title", "x"}} << NotifRoute{};
        QTest::newRow("empty ids") << "event_shared" << QVariantMap{{"eventId", ""}, {"sessionId", ""}} << NotifRoute{};
    }
    void route()
    {
        QFETCH(QString, type);
        QFETCH(QVariantMap, data);
        QFETCH(NotifRoute, expected);
        // Each field is compared on its own, so a failure names exactly which part of the route
        // differs.
        const NotifRoute got = notificationRoute(type, data);
        QCOMPARE(got.kind, expected.kind);
        QCOMPARE(got.id, expected.id);
        QCOMPARE(got.name, expected.name);
        QCOMPARE(got.single, expected.single);
        QCOMPARE(got.q, expected.q);
        QCOMPARE(got.scope, expected.scope);
    }

    void recordReadsIdsAndFlags()
    {
        // A JSON number id 12 becomes the string "12", the string "true" does not count as read,
        // and null data gives an empty map.
        const Notification n = Notification::fromJson(
            QJsonObject{{"id", 12}, {"type", "file_added"}, {"read", "true"}, {"data", QJsonValue::Null}});
        QCOMPARE(n.id, QStringLiteral("12"));
        QVERIFY(!n.read); // only a JSON true counts
        QVERIFY(n.data.isEmpty());
        // detailText writes a whole double without decimals, 7.0 as "7", and gives an empty string
        // for a fractional value such as 3.5.
        QCOMPARE(detailText(QVariant(3.5)), QString());
        QCOMPARE(detailText(QVariant(7.0)), QStringLiteral("7"));
    }
};

// The slots need no window, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestNotifRules)
#include "tst_notif_rules.moc"
