// The real recording screen and session page in a window, over the process's
// own upload queue, the fake capture host, the fake clock and the fake
// service: what the views show and allow while starting, recording, paused
// and stopping, the banners, and a stopped recording's page following its
// session to the end.
#include "app_services.h"
#include "desktop_window.h"
#include "i18n.h"
#include "live_recorder.h"
#include "platform_info.h"
#include "recording_rig.h"
#include "session_detail_screen_state.h"
#include "session_pages.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTest>

using namespace quillory;
using namespace quillory::app;
using namespace quillory::test;
using HostReply = FakeCaptureHost::Reply;

namespace {

// The screen as the app makes it: its recorder on the process's queue, clock
// and wake lock, the capture host and the window faked at their boundaries.
struct ViewRig {
    SessionFixture fx;
    engine::BinaryMessenger messenger;
    FakeCaptureHost host{&messenger, &fx.clock};
    FakeWakeLock wake;
    std::shared_ptr<FakeWindowBackend> window = std::make_shared<FakeWindowBackend>();
    // The cue's 8 s cap never comes first in these tests: its clock stays.
    FakeClock cap;
    NavHarness nav;
    QString sessionId;
    QPointer<QQuickItem> page;

    ViewRig()
    {
        DesktopAudio::useMessenger(&messenger);
        DesktopWindow::setBackend(window);
        Announce::setClock(&cap);
        services().setWakeLock(&wake);
        services().chunkQueue().setUser(fx.api.userId);
        host.setInputs(QVariantList{QVariantMap{{"id", 1}, {"name", "Desk Mic"}, {"isDefault", true}}});
        sessionId = fx.addSession({{"title", "Weekly"}, {"status", "RECORDING"}, {"source", "LIVE"}});
    }
    ~ViewRig()
    {
        while (host.releaseOne()) {}
        nav.view.reset();
        (void)QTest::qWaitFor([] { return services().chunkQueue().recorders().isEmpty(); });
        // Chunks of this test leave the queue with their user, and their
        // files go: the next test's session has the same id.
        services().chunkQueue().setUser({});
        // A retry wait or an upload in flight ends on this test's clock.
        for (int i = 0; i < 100 && services().chunkQueue().running(); ++i)
            run(500);
        QDir(services().chunkQueue().root()).removeRecursively();
        Announce::reset();
        DesktopWindow::reset();
        DesktopAudio::useMessenger(nullptr);
        services().setWakeLock(nullptr);
    }

    void cue(qint64 ms)
    {
        Announce::setEnabled(ms >= 0);
        Announce::setPlayerFactory([ms] { return std::make_unique<TimedCue>(std::max<qint64>(0, ms)); });
    }
    bool open()
    {
        if (!nav.load())
            return false;
        navKey().push(recordingScreenUrl(), recordingScreenArgs({{"id", sessionId}, {"title", "Weekly"}}, 0, 0));
        page = NavHarness::top();
        return page && state();
    }
    RecordingScreenState *state() const
    {
        return page ? page->property("screenState").value<RecordingScreenState *>() : nullptr;
    }
    QQuickItem *item(const char *name) const
    {
        return page ? page->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
    }
    // A colour role of the theme, as the views read it.
    QColor role(const char *name) const
    {
        QQmlExpression e(qmlContext(page), page, QStringLiteral("C.") + QLatin1String(name));
        return e.evaluate().value<QColor>();
    }
    void step() { fx.clock.advance(0); }
    // Moves the fake clock in small steps, letting requests over real HTTP
    // answer on the way (their time-outs run on the same clock).
    void run(qint64 ms)
    {
        for (qint64 done = 0; done < ms; done += 250) {
            fx.clock.advance(std::min<qint64>(250, ms - done));
            QTest::qWait(2);
        }
    }
    // Runs the clock until the stopped screen was replaced by the session page.
    bool untilReplaced()
    {
        for (int i = 0; i < 600 && !NavHarness::topIs("SessionDetailScreen"); ++i)
            run(250);
        return NavHarness::topIs("SessionDetailScreen");
    }
    // Started and shown in the full view.
    bool startFull()
    {
        step();
        if (!QTest::qWaitFor([this] { return !state()->starting(); }))
            return false;
        state()->expand();
        return QTest::qWaitFor([this] { return !state()->mini(); });
    }
};

bool shown(QQuickItem *item)
{
    return item && item->isVisible();
}
bool enabled(QQuickItem *item)
{
    return item && item->isEnabled();
}

} // namespace

class TestRecordingViews : public QObject {
    Q_OBJECT

    std::unique_ptr<ViewRig> rig;

private slots:
    void initTestCase()
    {
        services().i18n().load(QStringLiteral("en"));
        QVERIFY(stateDir.isValid());
        qputenv("XDG_STATE_HOME", stateDir.path().toLocal8Bit());
    }
    void init() { rig = std::make_unique<ViewRig>(); }
    void cleanup() { rig.reset(); }

    void startingDisablesTheControls()
    {
        rig->cue(3000);
        QVERIFY(rig->open());
        rig->step();
        QVERIFY(rig->state()->starting());
        QVERIFY(shown(rig->item("startingText")));
        QVERIFY(!shown(rig->item("inputLine")));
        for (const char *name : {"pauseButton", "stopButton", "minimise"}) {
            QVERIFY2(rig->item(name), name);
            QVERIFY2(!enabled(rig->item(name)), name);
        }
        QVERIFY(!rig->item("fullDot")->property("pulsing").toBool());

        rig->fx.clock.advance(3000);
        // Started: the desktop's window shrinks to the mini bar.
        QTRY_VERIFY(rig->state()->mini());
        QVERIFY(shown(rig->item("miniBar")));
        QVERIFY(!shown(rig->item("fullView")));
        // Only the dot on screen pulses.
        QVERIFY(rig->item("miniDot")->property("pulsing").toBool());
        QVERIFY(!rig->item("fullDot")->property("pulsing").toBool());
        QVERIFY(enabled(rig->item("miniPause")));
        QVERIFY(enabled(rig->item("miniStop")));

        rig->state()->expand();
        QTRY_VERIFY(!rig->state()->mini());
        QVERIFY(rig->item("fullDot")->property("pulsing").toBool());
        QVERIFY(!rig->item("miniDot")->property("pulsing").toBool());
        for (const char *name : {"pauseButton", "stopButton", "minimise"})
            QVERIFY2(enabled(rig->item(name)), name);
        QVERIFY(!shown(rig->item("startingText")));
        QVERIFY(shown(rig->item("inputLine")));

        // Nor does it pulse in a minimised window.
        rig->nav.view->showMinimized();
        QTRY_VERIFY(!rig->item("fullDot")->property("pulsing").toBool());
        rig->nav.view->showNormal();
        QTRY_VERIFY(rig->item("fullDot")->property("pulsing").toBool());
    }

    void pausedHidesListeningAndStillsTheDot()
    {
        rig->cue(-1);
        rig->fx.svc().setSessionDetail(rig->sessionId, segs({{0, 0, 30, "Good morning"}}), QJsonValue());
        QVERIFY(rig->open());
        QVERIFY(rig->startFull());
        QSignalSpy loaded(rig->state(), &RecordingScreenState::segmentsLoaded);
        rig->fx.clock.advance(RecordingScreenState::kReloadMs);
        QVERIFY(loaded.size() > 0 || loaded.wait());
        QTRY_VERIFY(shown(rig->item("listeningRow")));
        QCOMPARE(rig->item("fullMeter")->property("color").value<QColor>(), rig->role("live"));
        QVERIFY(rig->item("fullDot")->property("pulsing").toBool());

        rig->state()->togglePause();
        rig->step();
        QTRY_VERIFY(rig->state()->recorderOrNull()->paused());
        QTRY_VERIFY(!shown(rig->item("listeningRow")));
        QCOMPARE(rig->item("fullMeter")->property("color").value<QColor>(), rig->role("line"));
        QVERIFY(!rig->item("fullDot")->property("pulsing").toBool());
        QCOMPARE(rig->item("fullDot")->opacity(), 1.0);
        QCOMPARE(rig->item("pauseButton")->property("text").toString(), quillory::app::tr("resume"));

        rig->state()->togglePause();
        rig->step();
        QTRY_VERIFY(!rig->state()->recorderOrNull()->paused());
        QTRY_VERIFY(shown(rig->item("listeningRow")));
        QCOMPARE(rig->item("fullMeter")->property("color").value<QColor>(), rig->role("live"));
        QCOMPARE(rig->item("pauseButton")->property("text").toString(), quillory::app::tr("pause"));
    }

    void stoppingDisablesTheControls()
    {
        rig->cue(-1);
        QVERIFY(rig->open());
        QVERIFY(rig->startFull());
        // The last chunk's close is held: the screen stays in its stopping state.
        rig->host.script("closeFile", HostReply{.hold = true});
        auto stopping = rig->state()->stop();
        rig->step();
        QTRY_VERIFY(rig->state()->stopping());
        for (const char *name : {"pauseButton", "stopButton", "minimise", "back", "miniPause", "miniStop"})
            QVERIFY2(!enabled(rig->item(name)), name);
        QVERIFY(rig->item("stopButton")->property("busy").toBool());
        QVERIFY(rig->host.releaseOne());
        QVERIFY(rig->untilReplaced());
    }

    void banners_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("banner"); // objectName of the banner that shows
        QTest::addColumn<QString>("text"); // its text key
        QTest::newRow("system sound refused") << "screen_denied"
                                              << "screenDenied"
                                              << "rec_screen_denied";
        // Nothing is recorded: not the network's "kept and sent again".
        QTest::newRow("microphone lost") << "mic"
                                         << "captureWarn"
                                         << "rec_mic_lost";
        QTest::newRow("disk full") << "no_space"
                                   << "captureWarn"
                                   << "rec_no_space";
        QTest::newRow("chunk cannot be written") << "write"
                                                 << "captureWarn"
                                                 << "rec_write_failed";
        QTest::newRow("uploads failing") << "network"
                                         << "netWarn"
                                         << "rec_net_warn";
        QTest::newRow("microphone refused") << "mic_denied"
                                            << "startError"
                                            << "err_mic_denied";
        QTest::newRow("none") << ""
                              << ""
                              << "";
    }
    void banners()
    {
        QFETCH(QString, cause);
        QFETCH(QString, banner);
        QFETCH(QString, text);
        rig->cue(-1);
        if (cause == QLatin1String("screen_denied") || cause == QLatin1String("mic_denied"))
            rig->host.script("start", HostReply{.errorCode = cause});
        if (cause == QLatin1String("network"))
            rig->fx.svc().failNext("POST", "/api/sessions/*/chunks", 1000, 500);
        QVERIFY(rig->open());
        rig->step();
        QTRY_VERIFY(!rig->state()->starting());
        if (cause == QLatin1String("mic_denied")) {
            QCOMPARE(rig->window->calls.count(QStringLiteral("topRight")), 0);
        } else {
            rig->state()->expand();
            QTRY_VERIFY(!rig->state()->mini());
        }
        if (cause == QLatin1String("mic")) {
            rig->host.script("level", HostReply{.errorCode = QStringLiteral("mic")});
            rig->fx.clock.advance(150);
        }
        if (cause == QLatin1String("no_space") || cause == QLatin1String("write")) {
            // The next chunk cannot be made.
            for (int i = 0; i < 3; ++i)
                rig->host.script("openFile",
                    HostReply{.errorCode = QStringLiteral("file"), .details = QVariantMap{{"reason", cause}}});
            rig->run(30000);
            QTRY_COMPARE(rig->state()->recorderOrNull()->captureError(), cause);
        }

        if (cause == QLatin1String("network")) {
            rig->run(30000); // the first chunk goes to the queue
            QTRY_COMPARE(rig->state()->recorderOrNull()->error(), QStringLiteral("network"));
        }
        for (const char *name : {"screenDenied", "captureWarn", "diskLow", "netWarn", "startError"}) {
            QQuickItem *b = rig->item(name);
            QVERIFY2(b, name);
            QTRY_COMPARE_WITH_TIMEOUT(b->isVisible(), banner == QLatin1String(name), 2000);
        }
        if (banner == QLatin1String("screenDenied")) {
            // Nothing on this desktop grants it: no action.
            QVERIFY(!rig->item("screenDenied")->property("action").value<QQuickItem *>());
            QVERIFY(rig->state()->recorderOrNull()->state() == LiveRecorder::State::Recording);
        }
        if (!banner.isEmpty()) {
            QCOMPARE(rig->item(qPrintable(banner))->property("text").toString(), quillory::app::tr(text));
            QVERIFY(rig->item(qPrintable(banner))->height() > 0);
        }
        if (banner == QLatin1String("startError")) {
            QVERIFY(!shown(rig->item("panel")));
            QVERIFY(!shown(rig->item("minimise")));
        }
    }

    // Record, stop, and the page that replaces the screen follows the session
    // through the service's work to its end (or its failure).
    void pageFollowsTheStoppedRecording_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("done") << false;
        QTest::newRow("failed") << true;
    }
    void pageFollowsTheStoppedRecording()
    {
        QFETCH(bool, fails);
        rig->cue(-1);
        QVERIFY(rig->open());
        QVERIFY(rig->startFull());
        rig->run(31000);
        QTRY_COMPARE(rig->fx.svc().chunks(rig->sessionId).size(), 1);
        auto stopping = rig->state()->stop();
        QVERIFY(rig->untilReplaced());
        QCOMPARE(rig->fx.svc().chunks(rig->sessionId).size(), 2);
        const auto finishes = rig->fx.svc().requests("POST", "/api/sessions/*/finish");
        QCOMPARE(finishes.size(), 1);
        QCOMPARE(finishes.first().json().value("durationSec").toInt(), 31);

        QQuickItem *page = NavHarness::top();
        auto *state = page->property("pageState").value<SessionDetailScreenState *>();
        QVERIFY(state);
        QTRY_VERIFY(state->loaded());
        QCOMPARE(state->body(), QStringLiteral("working"));
        QTRY_VERIFY(shown(page->findChild<QQuickItem *>("waitCard")));
        QVERIFY(!shown(page->findChild<QQuickItem *>("sessionTabs")));

        if (fails) {
            rig->fx.svc().setSessionFields(rig->sessionId, {{"status", "FAILED"}, {"error", "stt_unavailable"}});
        }
        for (int i = 0; i < 4 && state->body() == QLatin1String("working"); ++i) {
            if (!fails)
                rig->fx.svc().advanceSessions();
            QSignalSpy applied(state, &SessionDetailScreenState::loadApplied);
            rig->fx.clock.advance(5000);
            QVERIFY(applied.size() > 0 || applied.wait());
        }
        if (fails) {
            QCOMPARE(state->body(), QStringLiteral("failed"));
            QTRY_VERIFY(shown(page->findChild<QQuickItem *>("failedCard")));
            QVERIFY(shown(page->findChild<QQuickItem *>("failedRetry")));
            QCOMPARE(state->failureText(), quillory::app::tr("err_stt_unavailable"));
            // A failed session is not polled.
            QVERIFY(!state->pollArmed());
            rig->fx.clock.advance(60000);
            QCOMPARE(state->body(), QStringLiteral("failed"));
        } else {
            QCOMPARE(state->body(), QStringLiteral("done"));
            QTRY_VERIFY(shown(page->findChild<QQuickItem *>("sessionTabs")));
            QVERIFY(!shown(page->findChild<QQuickItem *>("waitCard")));
            QVERIFY(!state->pollArmed());
        }
    }

private:
    QTemporaryDir stateDir;
};

QTEST_MAIN(TestRecordingViews)
#include "tst_recording_views.moc"
