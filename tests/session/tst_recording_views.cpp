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
#include "recording_view_rig.h"
#include "session_detail_screen_state.h"
#include "session_pages.h"
#include "support/layout_audit.h"

#include "shorthands.h"
#include <QDir>
#include <QQmlContext>
#include <QQmlExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace quillory;
using namespace quillory::app;
using namespace quillory::test;

// Each test builds a fresh ViewRig with the real screen in a window. The state directory lives as
// long as the test object.
class TestRecordingViews : public QObject {
    Q_OBJECT

    std::unique_ptr<ViewRig> rig;

private slots:
    void initTestCase()
    {
        services().i18n().load(QStringLiteral("en"));
        QVERIFY(stateDir.isValid());
        // XDG_STATE_HOME points at the temporary directory, so anything written to the XDG state
        // location during the tests stays out of the user's home.
        qputenv("XDG_STATE_HOME", stateDir.path().toLocal8Bit());
    }
    void init() { rig = std::make_unique<ViewRig>(); }
    void cleanup() { rig.reset(); }

    void startingDisablesTheControls()
    {
        rig->cue(3000);
        QVERIFY(rig->open());
        // The 3000 ms cue is still running, so the screen shows its starting text instead of the
        // input line.
        rig->step();
        QVERIFY(rig->state()->starting());
        QVERIFY(shown(rig->item("startingText")));
        QVERIFY(!shown(rig->item("inputLine")));
        // Each control must exist and be disabled. QVERIFY2 names the item that fails.
        for (const char *name : {"pauseButton", "stopButton", "minimise"}) {
            QVERIFY2(rig->item(name), name);
            QVERIFY2(!enabled(rig->item(name)), name);
        }
        // The dot does not pulse before recording has begun.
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

        // expand() leaves the mini bar; the full view's dot takes over the pulse and the controls
        // come on.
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

    // A long input name is cut so that the line still says the computer's
    // sound is recorded too; the screen passes the layout audit.
    void inputLineKeepsTheSystemSound_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("th") << QStringLiteral("th");
        QTest::newRow("en") << QStringLiteral("en");
    }
    void inputLineKeepsTheSystemSound()
    {
        QFETCH(QString, lang);
        QVERIFY(services().i18n().load(lang));
        // The guard puts English back even when a check fails, so later tests compare against
        // English text.
        const auto back = qScopeGuard([] { services().i18n().load(QStringLiteral("en")); });
        // A single default input with a very long name, to force the line to be cut.
        rig->host.setInputs(QVariantList{QVariantMap{
            {"id", 1}, {"name", "Built-in Audio Analog Stereo Microphone Array (USB)"}, {"isDefault", true}}});
        rig->cue(-1);
        QVERIFY(rig->open());
        QVERIFY(rig->startFull());
        QQuickItem *text = rig->item("inputText");
        QVERIFY(shown(text));
        const QString frame = quillory::app::tr(QStringLiteral("rec_src_both"));
        // The tail is the text after the "{mic}" placeholder (5 characters long), which must
        // survive at the end of the line.
        const QString tail = frame.mid(frame.indexOf(QLatin1String("{mic}")) + 5);
        QVERIFY(!tail.isEmpty());
        // This waits until the text item has a real width, so that truncation is judged after
        // layout.
        QTRY_VERIFY(text->width() > 200); // laid out once shown
        QTRY_VERIFY2(!text->property("truncated").toBool(), qPrintable(text->property("text").toString()));
        QVERIFY2(text->property("text").toString().endsWith(tail), qPrintable(text->property("text").toString()));
        // x reaches 0 when the push transition is over, and only then is the layout audited.
        QTRY_COMPARE(rig->page->x(), 0.0); // the push has ended
        QVERIFY_LAYOUT(rig->nav.view.get());
    }

    void pausedHidesListeningAndStillsTheDot()
    {
        rig->cue(-1);
        rig->fx.svc().setSessionDetail(rig->sessionId, segs({{0, 0, 30, "Good morning"}}), QJsonValue());
        QVERIFY(rig->open());
        QVERIFY(rig->startFull());
        QSignalSpy loaded(rig->state(), &RecordingScreenState::segmentsLoaded);
        // One reload period brings in the single transcript row.
        rig->fx.clock.advance(RecordingScreenState::kReloadMs);
        // The signal may already have fired during the clock advance, so waiting is needed only if
        // it has not.
        QVERIFY(loaded.size() > 0 || loaded.wait());
        QTRY_VERIFY(shown(rig->item("listeningRow")));
        QCOMPARE(rig->item("fullMeter")->property("color").value<QColor>(), rig->role("live"));
        QVERIFY(rig->item("fullDot")->property("pulsing").toBool());

        rig->state()->togglePause();
        rig->step();
        // The pause runs through the recorder, so the test waits until it reports paused.
        QTRY_VERIFY(rig->state()->recorderOrNull()->paused());
        QTRY_VERIFY(!shown(rig->item("listeningRow")));
        QCOMPARE(rig->item("fullMeter")->property("color").value<QColor>(), rig->role("line"));
        QVERIFY(!rig->item("fullDot")->property("pulsing").toBool());
        // The still dot is left fully opaque, not frozen partway through a pulse.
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
        // The stop button shows its busy state while the other controls are disabled.
        QVERIFY(rig->item("stopButton")->property("busy").toBool());
        QVERIFY(rig->host.releaseOne());
        QVERIFY(rig->untilReplaced());
    }

    // Each row names a cause, the objectName of the one banner expected to show and that banner's
    // text key. The "none" row expects every banner hidden.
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
        // Refusals are scripted on the host's start. For "network", chunk uploads keep answering
        // 500 for the whole test.
        if (cause == QLatin1String("screen_denied") || cause == QLatin1String("mic_denied"))
            rig->host.script("start", HostReply{.errorCode = cause});
        if (cause == QLatin1String("network"))
            rig->fx.svc().failNext("POST", "/api/sessions/*/chunks", 1000, 500);
        QVERIFY(rig->open());
        rig->step();
        QTRY_VERIFY(!rig->state()->starting());
        // A refused microphone fails the start, so the window is never moved to the top right for
        // the mini bar. Every other cause expands to the full view, where the banners are.
        if (cause == QLatin1String("mic_denied")) {
            QCOMPARE(rig->window->calls.count(QStringLiteral("topRight")), 0);
        } else {
            rig->state()->expand();
            QTRY_VERIFY(!rig->state()->mini());
        }
        // The level reply reports the microphone error, and 150 ms of clock time lets that reply
        // be taken.
        if (cause == QLatin1String("mic")) {
            rig->host.script("level", HostReply{.errorCode = QStringLiteral("mic")});
            rig->fx.clock.advance(150);
        }
        if (cause == QLatin1String("no_space") || cause == QLatin1String("write")) {
            // The next chunk cannot be made.
            for (int i = 0; i < 3; ++i)
                rig->host.script("openFile",
                    HostReply{.errorCode = QStringLiteral("file"), .details = QVariantMap{{"reason", cause}}});
            // 30 s closes the first chunk, and opening the next one fails for the scripted reason,
            // which becomes the recorder's capture error.
            rig->run(30000);
            QTRY_COMPARE(rig->state()->recorderOrNull()->captureError(), cause);
        }

        if (cause == QLatin1String("network")) {
            rig->run(30000); // the first chunk goes to the queue
            QTRY_COMPARE(rig->state()->recorderOrNull()->error(), QStringLiteral("network"));
        }
        // Each banner must be visible exactly when it is the row's banner, so every row also
        // proves the other banners stay hidden.
        for (const char *name : {"screenDenied", "captureWarn", "diskLow", "netWarn", "startError"}) {
            QQuickItem *b = rig->item(name);
            QVERIFY2(b, name);
            QTRY_COMPARE_WITH_TIMEOUT(b->isVisible(), banner == QLatin1String(name), 2000);
        }
        if (banner == QLatin1String("screenDenied")) {
            // Nothing on this desktop grants it: no action.
            QVERIFY(!rig->item("screenDenied")->property("action").value<QQuickItem *>());
            // Refused system sound does not stop the recording; it goes on with what is left.
            QVERIFY(rig->state()->recorderOrNull()->state() == LiveRecorder::State::Recording);
        }
        if (!banner.isEmpty()) {
            QCOMPARE(rig->item(qPrintable(banner))->property("text").toString(), quillory::app::tr(text));
            // A positive height shows the banner has been laid out with its text, not just made
            // visible.
            QTRY_VERIFY(rig->item(qPrintable(banner))->height() > 0);
        }
        if (banner == QLatin1String("startError")) {
            // After a failed start, the recording panel and the minimise control are hidden.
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
        // 31 s closes the first 30 s chunk, which must reach the service before the stop.
        rig->run(31000);
        QTRY_COMPARE(rig->fx.svc().chunks(rig->sessionId).size(), 1);
        auto stopping = rig->state()->stop();
        QVERIFY(rig->untilReplaced());
        // The stop uploads the remaining chunk, giving 2 in all, and the finish reports 31
        // seconds.
        QCOMPARE(rig->fx.svc().chunks(rig->sessionId).size(), 2);
        const auto finishes = rig->fx.svc().requests("POST", "/api/sessions/*/finish");
        QCOMPARE(finishes.size(), 1);
        QCOMPARE(finishes.first().json().value("durationSec").toInt(), 31);

        QQuickItem *page = NavHarness::top();
        // The top page exposes its state object through the pageState property.
        auto *state = page->property("pageState").value<SessionDetailScreenState *>();
        QVERIFY(state);
        QTRY_VERIFY(state->loaded());
        // Right after the stop the service is still working, so the page shows the wait card and
        // no tabs.
        QCOMPARE(state->body(), QStringLiteral("working"));
        QTRY_VERIFY(shown(page->findChild<QQuickItem *>("waitCard")));
        QVERIFY(!shown(page->findChild<QQuickItem *>("sessionTabs")));

        if (fails) {
            rig->fx.svc().setSessionFields(rig->sessionId, {{"status", "FAILED"}, {"error", "stt_unavailable"}});
        }
        // Up to 4 poll rounds of 5 s each, ending early once the body leaves "working". In the
        // done case the service's sessions are moved on a step before each poll.
        for (int i = 0; i < 4 && state->body() == QLatin1String("working"); ++i) {
            if (!fails)
                rig->fx.svc().advanceSessions();
            // The spy is made before the clock moves so it catches the apply from this poll, even
            // if it happens during the advance.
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
            // A finished session shows its tabs instead of the wait card and is no longer polled.
            QVERIFY(!state->pollArmed());
        }
    }

private:
    QTemporaryDir stateDir;
};

QTEST_MAIN(TestRecordingViews)
#include "tst_recording_views.moc"
