/*
 * Tests the desktop-window, announcement-cue and secure-window services by swapping in fakes: a
 * backend that records window calls, a fake clock, and a factory of fake players that count how
 * many exist. init gives each test function a fresh prefs file in a new temporary directory, a
 * reset window service wired to a new FakeWindowBackend, no platform override, and a reset
 * announce service on the fake clock, so state from one function does not reach the next. Each
 * service coroutine is awaited with QCoro::waitFor before the backend's fields or call list are
 * read. The announce tests also check that every player made is destroyed and no timer is left
 * pending when a cue ends.
 */
#include "announce.h"
#include "app_services.h"
#include "desktop_window.h"
#include "fake_window_backend.h"
#include "i18n.h"
#include "messenger.h"
#include "method_channel.h"
#include "platform_info.h"
#include "prefs.h"
#include "secure_window.h"
#include "support/fake_clock.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace quillory::app;
using quillory::test::FakeClock;

// A player that completes, fails or never answers; counts live instances.
class FakePlayer final : public CuePlayer {
public:
    // Completes emits completed on a later event-loop pass, Fails emits failed inside play, and
    // Silent emits nothing, so only the service's time cap can end its cue.
    enum Mode { Completes, Fails, Silent };
    // alive and played point into the test object, which must outlive every player; the
    // constructor and destructor keep *alive equal to the number of players in existence.
    FakePlayer(Mode mode, int *alive, QUrl *played)
        : m_mode(mode)
        , m_alive(alive)
        , m_played(played)
    {
        ++*m_alive;
    }
    ~FakePlayer() override { --*m_alive; }
    void setSource(const QUrl &url) override { m_url = url; }
    void play() override
    {
        *m_played = m_url;
        // completed is queued rather than emitted directly, so it arrives after play has returned
        // to the service.
        if (m_mode == Completes)
            QMetaObject::invokeMethod(this, &CuePlayer::completed, Qt::QueuedConnection);
        else if (m_mode == Fails)
            emit failed();
    }

private:
    Mode m_mode;
    int *m_alive;
    QUrl *m_played;
    QUrl m_url;
};

class TestPlatformHelpers : public QObject {
    Q_OBJECT
private:
    // Shared with the window service, so the test reads the same backend object the service
    // drives.
    std::shared_ptr<FakeWindowBackend> window;
    std::unique_ptr<QTemporaryDir> dir;
    FakeClock clock;
    // created counts factory calls and only grows; alive drops back as players are destroyed, so
    // alive 0 after a cue means its player was released.
    int created = 0;
    int alive = 0;
    QUrl played;

    // Installs a factory that bumps created and makes a FakePlayer of the given mode, so each test
    // decides how the next cue's player behaves.
    void usePlayer(FakePlayer::Mode mode)
    {
        services().announce().setPlayerFactory([this, mode]() -> std::unique_ptr<CuePlayer> {
            ++created;
            return std::make_unique<FakePlayer>(mode, &alive, &played);
        });
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        services().usePrefsFile(dir->filePath(QStringLiteral("prefs.ini")));
        window = std::make_shared<FakeWindowBackend>();
        // The window service is reset before the new backend is set, clearing any mini state an
        // earlier test left behind.
        services().desktopWindow().reset();
        services().desktopWindow().setBackend(window);
        resetPlatformOverride();
        services().announce().reset();
        // With the fake clock, the announce service's timers fire only when the test calls
        // clock.advance.
        services().announce().setClock(&clock);
        created = alive = 0;
        played = QUrl();
        QVERIFY(services().i18n().load(QStringLiteral("en")));
    }
    void cleanup()
    {
        services().desktopWindow().reset();
        services().announce().reset();
        resetPlatformOverride();
    }

    // After init the window is locked to one size: size, minimum and maximum are all 480x892, it
    // is neither maximizable nor resizable, and it is centred.
    void initLocksTheNormalWindow()
    {
        QCoro::waitFor(services().desktopWindow().init());
        QCOMPARE(window->size, QSize(480, 892));
        QCOMPARE(window->minimum, QSize(480, 892));
        QCOMPARE(window->maximum, QSize(480, 892));
        QVERIFY(!window->maximizable);
        QVERIFY(!window->resizable);
        QVERIFY(window->centred);
        // The limits open before the size changes, and close after it.
        const QStringList lock{QStringLiteral("resizable"), QStringLiteral("min"), QStringLiteral("max"),
            QStringLiteral("size"), QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("resizable")};
        // mid(2, ...) skips the first two recorded calls and requires the next seven to match lock
        // exactly and in that order.
        QCOMPARE(window->calls.mid(2, lock.size()), lock);
    }

    void enterTwiceExitOnceIsNormal()
    {
        QCoro::waitFor(services().desktopWindow().init());
        QCoro::waitFor(services().desktopWindow().enterMini());
        QVERIFY(services().desktopWindow().mini());
        QCOMPARE(window->size, QSize(380, 112));
        QVERIFY(window->onTop && window->allWorkspaces && window->titleBarHidden && window->topRight);
        // This count is the baseline: the repeated enterMini must leave the backend with no new
        // recorded calls.
        const int callsAfterFirst = int(window->calls.size());
        QCoro::waitFor(services().desktopWindow().enterMini());
        QCOMPARE(window->calls.size(), callsAfterFirst);
        QCoro::waitFor(services().desktopWindow().exitMini());
        QVERIFY(!services().desktopWindow().mini());
        QCOMPARE(window->size, QSize(480, 892));
        QCOMPARE(window->minimum, window->maximum);
        QVERIFY(!window->onTop && !window->allWorkspaces && !window->titleBarHidden && window->centred);
    }

    void exitWhenNotMiniDoesNothing()
    {
        QCoro::waitFor(services().desktopWindow().exitMini());
        // exitMini without an earlier enterMini must not touch the backend at all.
        QVERIFY(window->calls.isEmpty());
    }

    void offTheDesktopNothingHappens()
    {
        // With a mobile, non-desktop override, neither init nor enterMini reaches the backend, and
        // mini stays false.
        setPlatformOverride({.apple = false, .mobile = true, .desktop = false});
        QCoro::waitFor(services().desktopWindow().init());
        QCoro::waitFor(services().desktopWindow().enterMini());
        QVERIFY(window->calls.isEmpty());
        QVERIFY(!services().desktopWindow().mini());
    }

    void qtBackendDrivesARealWindow()
    {
        QWindow real;
        real.show();
        // setWindow hands the service a real QWindow, so sizes and window flags are read back from
        // that QWindow rather than from the fake backend.
        services().desktopWindow().setWindow(&real);
        QCoro::waitFor(services().desktopWindow().init());
        QCOMPARE(real.size(), QSize(480, 892));
        QCOMPARE(real.minimumSize(), real.maximumSize());
        QVERIFY(!real.flags().testFlag(Qt::WindowMaximizeButtonHint));
        QCoro::waitFor(services().desktopWindow().enterMini());
        QCOMPARE(real.size(), QSize(380, 112));
        QVERIFY(real.flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(real.flags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(real.isVisible());
        QCoro::waitFor(services().desktopWindow().exitMini());
        QCOMPARE(real.size(), QSize(480, 892));
        QVERIFY(!real.flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!real.flags().testFlag(Qt::FramelessWindowHint));
        // The service is reset while real still exists, before the local QWindow is destroyed at
        // the end of the function.
        services().desktopWindow().reset();
    }

    void announceSwitchDefaultsOn()
    {
        // With init's fresh, empty prefs file there is no stored value, so the switch must read as
        // on.
        QVERIFY(services().announce().enabled());
        services().announce().setEnabled(false);
        QVERIFY(!services().announce().enabled());
    }

    void announceOffCreatesNoPlayer()
    {
        services().announce().setEnabled(false);
        usePlayer(FakePlayer::Completes);
        QCoro::waitFor(services().announce().recordingStarted());
        // While disabled, recordingStarted finishes without asking the factory for a player.
        QCOMPARE(created, 0);
    }

    void announcePlaysTheLanguagesCue()
    {
        usePlayer(FakePlayer::Completes);
        // cuePath for "en" must name an existing file; the URL checked below is the English cue as
        // a qrc resource.
        QVERIFY(QFile::exists(services().announce().cuePath(QStringLiteral("en"))));
        QCoro::waitFor(services().announce().recordingStarted());
        QCOMPARE(created, 1);
        QCOMPARE(played, QUrl(QStringLiteral("qrc:/assets/audio/rec_start_en.mp3")));
        QCOMPARE(alive, 0);
    }

    void announceEndsAndReleases_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("missingAsset");
        // Three ways a cue ends without completing: a missing asset, where the player mode does
        // not matter, a player that fails at once, and a silent player that waits for the cap.
        QTest::newRow("missing asset") << int(FakePlayer::Silent) << true;
        QTest::newRow("player fails") << int(FakePlayer::Fails) << false;
        QTest::newRow("player never completes") << int(FakePlayer::Silent) << false;
    }
    void announceEndsAndReleases()
    {
        QFETCH(int, mode);
        QFETCH(bool, missingAsset);
        if (missingAsset)
            services().announce().setAssetDir(dir->path() + QStringLiteral("/none/"));
        usePlayer(FakePlayer::Mode(mode));
        bool done = false;
        auto run = [&]() -> QCoro::Task<void> {
            co_await services().announce().recordingStarted();
            done = true;
        };
        QCoro::Task<void> task = run();
        // One processEvents pass lets the task start and lets queued events run before done is
        // checked.
        QCoreApplication::processEvents();
        // Only the silent player with an asset present waits on the cap: one millisecond short of
        // kCapMs the task must still be pending, and the final millisecond must finish it.
        if (!missingAsset && mode == FakePlayer::Silent) {
            QVERIFY(!done);
            clock.advance(Announce::kCapMs - 1);
            QVERIFY(!done);
            clock.advance(1);
        }
        QCoro::waitFor(std::move(task));
        QVERIFY(done);
        QCOMPARE(alive, 0);
        // In every row the player is gone and the fake clock holds no timer, so the cap timer does
        // not outlive the cue whichever way it ended.
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void secureWindowSwallowsAMissingHandler()
    {
        quillory::engine::BinaryMessenger messenger;
        services().secureWindow().setMessenger(&messenger);
        QCoro::waitFor(services().secureWindow().set(true)); // no handler: fails quietly

        QList<QVariant> seen;
        // A handler is registered only after the first set, so set(true) above ran with nothing
        // answering on this channel.
        quillory::engine::MethodChannel channel(&messenger, QStringLiteral("veshtal/secure"));
        channel.setMethodCallHandler([&](const quillory::engine::MethodCall &call, auto result) {
            seen << QVariant(call.method) << call.arguments;
            result->error(QStringLiteral("denied"));
        });
        QCoro::waitFor(services().secureWindow().set(false));
        // The handler records the method name and then the arguments, so the list must be
        // setSecure followed by false, and the error reply must not surface from set.
        QCOMPARE(seen, QList<QVariant>({QStringLiteral("setSecure"), false}));
        // The messenger is detached before the local messenger is destroyed at the end of the
        // function.
        services().secureWindow().setMessenger(nullptr);
    }
};

QTEST_MAIN(TestPlatformHelpers)
#include "tst_platform_helpers.moc"
