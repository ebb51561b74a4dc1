/*
 * Checks the due-date helpers against a fake clock set to a wall time in a named zone: day counts
 * and states, the stored form of a picked day, the picker's range, and the badge text and tone.
 * Each test calls useClock first, which sets both the clock's instant and its zone. init installs
 * a fresh clock in the app services, and cleanup detaches it before freeing it, so no test sees
 * another's time.
 */
#include "app_services.h"
#include "core/clock.h"
#include "due.h"
#include "i18n.h"
#include "pick_due.h"
#include "support/fake_clock.h"

#include <QTest>
#include <QTimeZone>

using namespace quillory::app;

namespace {
// A wall-clock time in `zone`, as the fake clock's "now".
QDateTime at(const char *zone, const QString &local)
{
    // The string must match this exact pattern; any other text gives an invalid wall time.
    const QDateTime wall = QDateTime::fromString(local, QStringLiteral("yyyy-MM-dd HH:mm"));
    // The parsed date and time are read as wall time in the zone, so 10:00 in Asia/Bangkok is
    // 03:00 UTC.
    return QDateTime(wall.date(), wall.time(), QTimeZone(zone));
}

// Lets the helpers outside the class reach the running test's clock; it is null between tests.
quillory::test::FakeClock *fakeClock = nullptr;

void useClock(const char *zone, const QString &local)
{
    fakeClock->setNow(at(zone, local));
    fakeClock->setTimeZone(QTimeZone(zone));
}
} // namespace

class TestDue : public QObject {
    Q_OBJECT

    std::unique_ptr<quillory::test::FakeClock> clock;

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        clock = std::make_unique<quillory::test::FakeClock>();
        fakeClock = clock.get();
        services().setClock(fakeClock);
    }
    void cleanup()
    {
        // The services are pointed away from the clock before it is freed, so they never hold a
        // freed clock.
        services().setClock(nullptr);
        fakeClock = nullptr;
        clock.reset();
    }

    // The expected day count is invalid when there is none. States run: below zero overdue, zero
    // today, one to three soon, four later, and unreadable none.
    void days_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QVariant>("dueAt");
        QTest::addColumn<QVariant>("days");
        QTest::addColumn<QString>("state");
        const QVariant none;
        // Bangkok is UTC+7, so 17:30Z is 00:30 on the 6th there. That is one day from the 5th,
        // although it is under an hour away.
        QTest::newRow("bangkok: 00:30 tomorrow is one day")
            << "Asia/Bangkok"
            << "2026-03-05 23:59" << QVariant("2026-03-05T17:30:00.000Z") << QVariant(1) << "soon";
        QTest::newRow("bangkok: earlier today")
            << "Asia/Bangkok"
            << "2026-03-05 23:59" << QVariant("2026-03-05T00:00:00+07:00") << QVariant(0) << "today";
        // One minute past local midnight, the previous evening's due time is already a day
        // overdue.
        QTest::newRow("bangkok: turns at local midnight")
            << "Asia/Bangkok"
            << "2026-03-06 00:01" << QVariant("2026-03-05T23:59:00+07:00") << QVariant(-1) << "overdue";
        QTest::newRow("bangkok: three days")
            << "Asia/Bangkok"
            << "2026-03-05 10:00" << QVariant("2026-03-08T05:00:00.000Z") << QVariant(3) << "soon";
        QTest::newRow("bangkok: four days")
            << "Asia/Bangkok"
            << "2026-03-05 10:00" << QVariant("2026-03-09T05:00:00.000Z") << QVariant(4) << "later";
        // 17:00 UTC is already the next day in Bangkok, still today in UTC.
        QTest::newRow("bangkok: not at utc midnight")
            << "Asia/Bangkok"
            << "2026-03-05 10:00" << QVariant("2026-03-05T17:00:00Z") << QVariant(1) << "soon";
        // Days are counted by date, not by 24-hour spans, so the shortened day at the clock change
        // still counts as one.
        QTest::newRow("new york: a 23-hour day counts as one")
            << "America/New_York"
            << "2026-03-08 09:00" << QVariant("2026-03-09T12:00:00-04:00") << QVariant(1) << "soon";
        QTest::newRow("new york: yesterday across the change")
            << "America/New_York"
            << "2026-03-09 09:00" << QVariant("2026-03-08T12:00:00-04:00") << QVariant(-1) << "overdue";
        QTest::newRow("santiago: a day without midnight")
            << "America/Santiago"
            << "2026-09-05 10:00" << QVariant("2026-09-06T12:00:00-03:00") << QVariant(1) << "soon";
        // 05:00Z on the 5th is 21:00 on the 4th in Los Angeles, so the picked day reads as today.
        QTest::newRow("los angeles: a picked day reads as the day before")
            << "America/Los_Angeles"
            << "2026-03-04 10:00" << QVariant("2026-03-05T05:00:00.000Z") << QVariant(0) << "today";
        // A value with no time part is taken as that day's local midnight.
        QTest::newRow("bare date: local midnight")
            << "Asia/Bangkok"
            << "2026-03-05 10:00" << QVariant("2026-03-06") << QVariant(1) << "soon";
        // Text that is no date, an empty string and null all give no count and the state none.
        QTest::newRow("not a date") << "Asia/Bangkok"
                                    << "2026-03-05 10:00" << QVariant("soon") << none << "none";
        QTest::newRow("empty") << "Asia/Bangkok"
                               << "2026-03-05 10:00" << QVariant("") << none << "none";
        QTest::newRow("null") << "Asia/Bangkok"
                              << "2026-03-05 10:00" << QVariant::fromValue(nullptr) << none << "none";
    }
    void days()
    {
        QFETCH(QString, zone);
        QFETCH(QString, now);
        QFETCH(QVariant, dueAt);
        QFETCH(QVariant, days);
        QFETCH(QString, state);
        useClock(qPrintable(zone), now);
        // Only the date is passed on, so the zone set above decides which day is today.
        const QDate today = fakeClock->now().date();
        const auto counted = calendarDays(today, dueAt);
        QCOMPARE(counted.has_value(), days.isValid());
        if (counted)
            QCOMPARE(*counted, days.toInt());
        QCOMPARE(dueState(dueAt, false, today), state);
        // With the flag set, every row gives none, whatever the date.
        QCOMPARE(dueState(dueAt, true, today), QStringLiteral("none"));
    }

    // A picked day is stored as 05:00 UTC of its date, so 5 Mar 2026 becomes
    // 2026-03-05T05:00:00.000Z. No value or null picks nothing.
    void storedForm()
    {
        QCOMPARE(dueStoredForm(QDate(2026, 3, 5)), QStringLiteral("2026-03-05T05:00:00.000Z"));
        QCOMPARE(pickedDue(QVariantMap{{"year", 2026}, {"month", 3}, {"day", 5}}),
            std::optional<QString>(QStringLiteral("2026-03-05T05:00:00.000Z")));
        QCOMPARE(pickedDue(QVariant()), std::nullopt);
        QCOMPARE(pickedDue(QVariant::fromValue(nullptr)), std::nullopt);
    }

    void range_data()
    {
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<QDate>("start");
        QTest::newRow("none opens on today") << QVariant() << QDate(2026, 3, 5);
        QTest::newRow("present date") << QVariant("2026-04-01T05:00:00.000Z") << QDate(2026, 4, 1);
        QTest::newRow("long past opens on the first day") << QVariant("2020-01-01T05:00:00.000Z") << QDate(2025, 3, 5);
        QTest::newRow("far ahead opens on the last day") << QVariant("2031-01-01T05:00:00.000Z") << QDate(2029, 3, 4);
        QTest::newRow("unreadable opens on today") << QVariant("later") << QDate(2026, 3, 5);
    }
    void range()
    {
        QFETCH(QVariant, current);
        QFETCH(QDate, start);
        useClock("Asia/Bangkok", QStringLiteral("2026-03-05 10:00"));
        const DueRange r = dueRange(current, fakeClock->now());
        // With today as 5 Mar 2026, the range runs from one year back (5 Mar 2025) to a day short
        // of three years ahead (4 Mar 2029). A value outside the range opens on the nearer end; no
        // value or an unreadable one opens on today.
        QCOMPARE(r.first, QDate(2025, 3, 5));
        QCOMPARE(r.last, QDate(2029, 3, 4));
        QCOMPARE(r.start, start);
    }

    // Overdue and today put a word before the date. A closed task shows the date alone, muted. An
    // unreadable value keeps a badge with empty text, and null hides the badge.
    void badge_data()
    {
        QTest::addColumn<QVariant>("dueAt");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tone");
        QTest::newRow("overdue") << QVariant("2026-03-04T05:00:00.000Z") << false << true << "Overdue · 4 Mar 2026"
                                 << "live";
        QTest::newRow("today") << QVariant("2026-03-05T05:00:00.000Z") << false << true << "Today · 5 Mar 2026"
                               << "warn";
        QTest::newRow("soon") << QVariant("2026-03-07T05:00:00.000Z") << false << true << "7 Mar 2026"
                              << "info";
        QTest::newRow("later") << QVariant("2026-03-20T05:00:00.000Z") << false << true << "20 Mar 2026"
                               << "muted";
        QTest::newRow("closed shows the date, neutral")
            << QVariant("2026-03-04T05:00:00.000Z") << true << true << "4 Mar 2026"
            << "muted";
        QTest::newRow("unreadable: empty text, neutral") << QVariant("someday") << false << true << ""
                                                         << "muted";
        QTest::newRow("none: no badge") << QVariant::fromValue(nullptr) << false << false << ""
                                        << "";
    }
    void badge()
    {
        QFETCH(QVariant, dueAt);
        QFETCH(bool, closed);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(QString, tone);
        // 05:00Z is midday in Bangkok, so each row's stamp falls on its own date there.
        useClock("Asia/Bangkok", QStringLiteral("2026-03-05 10:00"));
        const DueBadgeLook look
            = dueBadge(services().i18n(), dueAt, closed, QStringLiteral("en"), fakeClock->now().date());
        QCOMPARE(look.shown, shown);
        QCOMPARE(look.text, text);
        QCOMPARE(look.tone, tone);
    }

    void badgeThaiYear()
    {
        useClock("Asia/Bangkok", QStringLiteral("2026-03-05 10:00"));
        const DueBadgeLook look = dueBadge(services().i18n(), QStringLiteral("2026-03-20T05:00:00.000Z"), false,
            QStringLiteral("th"), fakeClock->now().date());
        // The year prints as 2569 rather than 2026, so under the th locale years follow that
        // locale's calendar.
        QVERIFY2(look.text.endsWith(QStringLiteral(" 2569")), qPrintable(look.text));
    }

    void losAngelesShowsDayBefore()
    {
        // The stored 05:00Z of the 5th is 21:00 on the 4th here, so the badge shows 4 Mar and
        // calls it today.
        useClock("America/Los_Angeles", QStringLiteral("2026-03-04 10:00"));
        const DueBadgeLook look = dueBadge(services().i18n(), QStringLiteral("2026-03-05T05:00:00.000Z"), false,
            QStringLiteral("en"), fakeClock->now().date());
        QCOMPARE(look.text, QStringLiteral("Today · 4 Mar 2026"));
    }
};

QTEST_GUILESS_MAIN(TestDue)
#include "tst_due.moc"
