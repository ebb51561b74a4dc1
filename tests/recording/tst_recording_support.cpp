// The clock, the private temp folder and the path-safe ids.
#include "app_services.h"
#include "core/clock.h"
#include "core/temp_dir.h"
#include "support/fake_clock.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace quillory;
using namespace quillory::app;
using namespace quillory::test;

// Exercises the clock, the private temp folder helper and id encoding. The fake clock moves only
// when advance() is called, and it runs every due single shot, periodic tick and sleeping
// coroutine in time order. The system clock from services() is checked against real elapsed time.
// privateTempDirIn() must yield an owner-only folder and return an empty string for links and
// plain files. pathSafeId() keeps ordinary id characters and percent-encodes the rest.
class TestRecordingSupport : public QObject {
    Q_OBJECT

private slots:
    void fakeClockFiresInDueOrder()
    {
        FakeClock clock;
        QList<QString> log;
        const qint64 t0 = clock.monotonicMs();
        // Ticks fall at 150, 300 and 450. The expected log puts the single shot due at 300 before
        // the periodic tick due at that same time.
        clock.periodic(150, nullptr, [&] { log << QStringLiteral("p%1").arg(clock.monotonicMs() - t0); });
        clock.singleShot(300, nullptr, [&] { log << QStringLiteral("s%1").arg(clock.monotonicMs() - t0); });
        const auto cancelled = clock.singleShot(200, nullptr, [&] { log << QStringLiteral("never"); });
        // Cancelled before its due time of 200, so "never" must not appear in the log.
        clock.cancel(cancelled);
        clock.advance(450);
        QCOMPARE(log, (QList<QString>{"p150", "s300", "p300", "p450"}));
        // The clock ends exactly 450 ms on, not at the last firing or beyond it.
        QCOMPARE(clock.monotonicMs() - t0, 450);
    }

    void fakeClockDropsTimersOfDeadContexts()
    {
        FakeClock clock;
        int fired = 0;
        auto *ctx = new QObject;
        clock.singleShot(10, ctx, [&] { ++fired; });
        // The context dies before the due time of 10, so the timer bound to it must be dropped and
        // never fire.
        delete ctx;
        clock.advance(20);
        QCOMPARE(fired, 0);
    }

    void fakeClockSleepAndQueuedWork()
    {
        FakeClock clock;
        bool done = false;
        // The lambda outlives its coroutine: a temporary one would be gone
        // while the coroutine still reads its captures.
        auto body = [&]() -> QCoro::Task<void> {
            co_await clock.sleep(4000);
            // A queued step after the wake-up still runs inside advance().
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            done = true;
        };
        // The task keeps the coroutine alive; advancing 3999 ms leaves it one millisecond short of
        // its wake-up.
        auto task = body();
        clock.advance(3999);
        QVERIFY(!done);
        clock.advance(1);
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    }

    void systemClockTimers()
    {
        // This is the real clock, so every wait below is a timed retry with a generous timeout,
        // not an exact count.
        Clock &clock = services().clock();
        const qint64 before = clock.monotonicMs();
        int shots = 0;
        int ticks = 0;
        clock.singleShot(10, nullptr, [&] { ++shots; });
        const auto periodic = clock.periodic(5, nullptr, [&] { ++ticks; });
        const auto cancelled = clock.singleShot(10, nullptr, [&] { shots += 100; });
        clock.cancel(cancelled);
        // Three ticks of a 5 ms period and the 10 ms single shot both need real time to pass;
        // shots must be exactly 1 because the cancelled shot's +100 is excluded.
        QTRY_VERIFY_WITH_TIMEOUT(shots == 1 && ticks >= 3, 10000);
        clock.cancel(periodic);
        // The 10 ms single shot has fired, so at least that much monotonic time has passed.
        QVERIFY(clock.monotonicMs() - before >= 10);
        QCOMPARE(shots, 1);
        // Runs an event loop until a real 5 ms sleep completes.
        QCoro::waitFor(clock.sleep(5));
    }

    void privateTempDirIsPrivate()
    {
        QTemporaryDir base;
        const QString dir = privateTempDirIn(base.path(), QStringLiteral("q"));
        QCOMPARE(dir, base.filePath(QStringLiteral("q")));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(dir).constData(), &st), 0);
        // Only the permission bits are compared: read, write and search for the owner alone.
        QCOMPARE(st.st_mode & 0777, 0700u);
        // An existing folder with loose permissions is tightened.
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
        // Asking again for the same name returns the same path and resets the folder to 0700.
        QCOMPARE(privateTempDirIn(base.path(), QStringLiteral("q")), dir);
        QCOMPARE(::stat(QFile::encodeName(dir).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
    }

    void privateTempDirRefusesLinksAndFiles()
    {
        QTemporaryDir base;
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), base.filePath(QStringLiteral("link"))));
        // A symlink to another folder is refused with an empty path rather than followed.
        QCOMPARE(privateTempDirIn(base.path(), QStringLiteral("link")), QString());
        QFile file(base.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(privateTempDirIn(base.path(), QStringLiteral("file")), QString());
        // The default location must yield a usable, non-empty path.
        QVERIFY(!privateTempDir().isEmpty());
    }

    void pathSafeIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("safe");
        QTest::newRow("ordinary") << "cm1x_9-Ab"
                                  << "cm1x_9-Ab";
        // Dots are encoded so the id cannot name the parent folder.
        QTest::newRow("dot dot") << ".."
                                 << "%2E%2E";
        QTest::newRow("slash") << "a/b"
                               << "a%2Fb";
        // A non-ASCII character becomes its UTF-8 bytes in upper-case hex.
        QTest::newRow("utf8") << QString::fromUtf8("ก") << "%E0%B8%81";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pathSafeIds()
    {
        QFETCH(QString, id);
        QFETCH(QString, safe);
        QCOMPARE(pathSafeId(id), safe);
    }
};

QTEST_GUILESS_MAIN(TestRecordingSupport)
#include "tst_recording_support.moc"
