/*
 * Checks the calendar helpers against a fake clock that is installed as the app clock. fmtDate
 * turns a stored date value into a localized day text in the clock's zone. monthLabel turns a
 * "yyyy-MM" key into a month name with its year. noonUtcIso maps a local day to noon in the
 * clock's zone, written as UTC. init installs the clock with the real current time before each
 * test and cleanup removes it, so each row sets only the zone it needs.
 */
#include "app_services.h"
#include "core/clock.h"
#include "event_dates.h"
#include "support/fake_clock.h"

#include <QLocale>
#include <QTest>

using namespace quillory::app;

class TestEventDates : public QObject {
    Q_OBJECT

    quillory::test::FakeClock clock;

private slots:
    void init()
    {
        // The clock starts at the real current time so a test that never sets a time still gets a
        // plausible "now". The services hold a pointer to this member, which lives as long as the
        // test object.
        clock.setNow(QDateTime::currentDateTimeUtc());
        services().setClock(&clock);
    }
    // Uninstalling after each test keeps the app from reading this clock outside a test.
    void cleanup() { services().setClock(nullptr); }

    void fmtDateTexts_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");

        // Thai output uses the Buddhist era year (2025 + 543 = 2568). A date-only string with no
        // time is read as that calendar day.
        QTest::newRow("th buddhist year")
            << "Asia/Bangkok" << QVariant("2025-03-15") << "th" << QStringLiteral("15 มี.ค. 2568");
        // The same instant gives the same day in Bangkok for both English and German; only the
        // month name changes.
        QTest::newRow("en") << "Asia/Bangkok" << QVariant("2025-03-15T05:00:00.000Z") << "en"
                            << "15 Mar 2025";
        QTest::newRow("de") << "Asia/Bangkok" << QVariant("2025-03-15T05:00:00.000Z") << "de"
                            << "15 März 2025";
        // 02:00 UTC on the 15th is still the 14th in Bogota (UTC-5).
        QTest::newRow("utc to bogota") << "America/Bogota" << QVariant("2025-03-15T02:00:00Z") << "en"
                                       << "14 Mar 2025";
        // 20:00 UTC on the 14th plus 7 hours is 03:00 on the 15th in Bangkok, so the day moves
        // forward.
        QTest::newRow("utc to bangkok") << "Asia/Bangkok" << QVariant("2025-03-14T20:00:00Z") << "en"
                                        << "15 Mar 2025";
        // 23:30 at -05:00 is 04:30 UTC on the 15th, which is 11:30 in Bangkok; the offset written
        // in the string is honoured.
        QTest::newRow("offset") << "Asia/Bangkok" << QVariant("2025-03-14T23:30:00-05:00") << "en"
                                << "15 Mar 2025";
        // Null, absent, unparsable and non-string values all give an empty text rather than a
        // fallback day.
        QTest::newRow("null") << "Asia/Bangkok" << QVariant::fromValue(nullptr) << "en"
                              << "";
        QTest::newRow("absent") << "Asia/Bangkok" << QVariant() << "en"
                                << "";
        QTest::newRow("garbage") << "Asia/Bangkok" << QVariant("next tuesday") << "th"
                                 << "";
        // A number gives empty text even though its digits spell a valid day; only string input is
        // read.
        QTest::newRow("number") << "Asia/Bangkok" << QVariant(20250315) << "en"
                                << "";
        // 30 February does not exist, so the result is empty rather than rolled over into March.
        QTest::newRow("bad day") << "Asia/Bangkok" << QVariant("2025-02-30") << "en"
                                 << "";
    }
    void fmtDateTexts()
    {
        QFETCH(QString, zone);
        QFETCH(QVariant, input);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        // The zone is set per row. QTimeZone takes the IANA id as bytes, hence toLatin1.
        clock.setTimeZone(QTimeZone(zone.toLatin1()));
        QCOMPARE(fmtDate(input, lang), expected);
    }

    void monthLabels_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("th") << "2025-03"
                            << "th" << QStringLiteral("มีนาคม 2568");
        QTest::newRow("en") << "2025-03"
                            << "en"
                            << "March 2025";
        QTest::newRow("de") << "2024-12"
                            << "de"
                            << "Dezember 2024";
        // Month 13 is out of range and gives an empty label.
        QTest::newRow("bad key") << "2025-13"
                                 << "en"
                                 << "";
    }
    void monthLabels()
    {
        QFETCH(QString, key);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        QCOMPARE(monthLabel(key, lang), expected);
    }

    void noonInUtc_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("expected");
        // Noon in Bangkok (UTC+7) is 05:00 UTC. Noon in Bogota (UTC-5) is 17:00 UTC.
        QTest::newRow("bangkok +7") << "Asia/Bangkok" << QDate(2025, 3, 15) << "2025-03-15T05:00:00.000Z";
        QTest::newRow("bogota -5") << "America/Bogota" << QDate(2025, 3, 15) << "2025-03-15T17:00:00.000Z";
        // Berlin is UTC+1 in winter, giving 11:00 UTC, and UTC+2 in summer, giving 10:00 UTC. On
        // 30 March 2025 the clocks change at 02:00 local, so noon already uses +2.
        QTest::newRow("berlin winter") << "Europe/Berlin" << QDate(2025, 1, 15) << "2025-01-15T11:00:00.000Z";
        QTest::newRow("berlin summer") << "Europe/Berlin" << QDate(2025, 7, 15) << "2025-07-15T10:00:00.000Z";
        QTest::newRow("berlin dst switch day") << "Europe/Berlin" << QDate(2025, 3, 30) << "2025-03-30T10:00:00.000Z";
    }
    void noonInUtc()
    {
        QFETCH(QString, zone);
        QFETCH(QDate, day);
        QFETCH(QString, expected);
        clock.setTimeZone(QTimeZone(zone.toLatin1()));
        QCOMPARE(noonUtcIso(day), expected);
    }

    void clockFollowsZone()
    {
        // 03:00 UTC is 22:00 on the 14th in Bogota and 10:00 on the 15th in Bangkok. The check
        // reads through services().clock(), so it also proves the installed clock applies the fake
        // zone.
        const QDateTime fixed = QDateTime::fromString(QStringLiteral("2025-03-15T03:00:00Z"), Qt::ISODate);
        clock.setNow(fixed);
        clock.setTimeZone(QTimeZone("America/Bogota"));
        QCOMPARE(services().clock().now().date(), QDate(2025, 3, 14));
        clock.setTimeZone(QTimeZone("Asia/Bangkok"));
        QCOMPARE(services().clock().now().date(), QDate(2025, 3, 15));
    }
};

// No GUI is needed; only date logic and the clock are exercised.
QTEST_GUILESS_MAIN(TestEventDates)
#include "tst_event_dates.moc"
