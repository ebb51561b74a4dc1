/*
 * Drives LiveRecorder through failures and awkward orderings: chunks that cannot be opened or
 * written, fatal and non-fatal start codes, and stop, pause, resume and dispose arriving while a
 * host call is outstanding. It also covers level polling, signals, states, QML access and
 * lifetime. Most tests share the Rig, script host or uploader replies first and then advance the
 * fake clock so that timers and replies run; held replies and releaseOne let a test act while a
 * call is pending. The last test builds its own services to check what happens when a recorder is
 * still alive as they are torn down.
 */
#include "recorder_rig.h"
#include "state_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

using namespace quillory;
using namespace quillory::app;
using namespace quillory::test;

// Failures, start and stop interleavings, levels and lifetime.
class TestLiveRecorderLifecycle : public QObject {
    Q_OBJECT

private slots:
    // A chunk that cannot be opened is tried again every few seconds; the
    // clock stands meanwhile, and uploads neither set nor clear the error.
    void failedRotationRetriesUntilAChunkOpens()
    {
        Rig r;
        // The reason in details, not the "file" code, is what captureError shows and what the key
        // is built from: no_space gives rec_no_space.
        const Reply full{.errorCode = QStringLiteral("file"), .details = QVariantMap{{"reason", "no_space"}}};
        // Scripted replies are used in turn: the first open succeeds and the next two fail.
        r.host.script(QStringLiteral("openFile"), Reply{});
        r.host.script(QStringLiteral("openFile"), full);
        r.host.script(QStringLiteral("openFile"), full);
        // The first upload is held until releaseOne, so its success can be checked against the
        // capture error.
        r.uploader.script({ChunkUploadOutcome::success(), true});
        r.make();
        r.startOk();
        // The rotation at 30 s closes c0, and its open fails.
        r.clock.advance(30000);
        QCOMPARE(r.rec->captureError(), QStringLiteral("no_space"));
        QCOMPARE(r.rec->error(), QStringLiteral("no_space"));
        QCOMPARE(r.rec->captureErrorKey(), QStringLiteral("rec_no_space"));
        QVERIFY(r.uploader.releaseOne());
        QCOMPARE(r.rec->sentCount(), 1);
        QCOMPARE(r.rec->captureError(), QStringLiteral("no_space")); // a success does not clear it
        // Retries come every 5 s in this run: the open that failed at 30 s is tried again at 35 s
        // and succeeds at 40 s.
        r.clock.advance(4000);
        QCOMPARE(r.rec->elapsed(), 30.0); // nothing is written, nothing counted
        QCOMPARE(r.host.count(QStringLiteral("openFile")), 2);
        r.clock.advance(1000); // the first retry fails too
        QCOMPARE(r.host.count(QStringLiteral("openFile")), 3);
        r.clock.advance(5000); // the second opens
        QCOMPARE(r.host.count(QStringLiteral("openFile")), 4);
        // The failed opens took no index and the chunk starts where audio stopped.
        QCOMPARE(r.openedPaths().last(), r.chunk(1));
        QCOMPARE(r.openedGapless().last(), false);
        QCOMPARE(r.rec->state(), LiveRecorder::State::Recording);
        // Shown until the new chunk is seen being written.
        QCOMPARE(r.rec->captureError(), QStringLiteral("no_space"));
        // The error clears within writeProvenMs plus 150 ms of the successful open.
        r.clock.advance(LiveRecorder::writeProvenMs + 150);
        QCOMPARE(r.rec->captureError(), QString());
        // This completes 30 s after that open. c1 is uploaded with start 30 because elapsed stood
        // still through the 10 s of failed attempts, so it reaches about 60 rather than 70.
        r.clock.advance(30000 - LiveRecorder::writeProvenMs - 150);
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}, {1, 30}}));
        QVERIFY(std::abs(r.rec->elapsed() - 60.0) < 0.01);
    }

    void failedResumeIsTriedAgain()
    {
        // The pause comes before any time passes, and the resume's open fails without details:
        // resume still completes normally, and the error falls back to "write" with key
        // rec_write_failed.
        Rig r;
        r.make();
        r.startOk();
        r.rec->pause();
        r.clock.advance(1000);
        r.host.script(QStringLiteral("openFile"), Reply{.errorCode = QStringLiteral("file")});
        auto resume = r.rec->resume();
        r.clock.advance(0);
        QVERIFY(resume.isReady());
        awaitTask(std::move(resume)); // does not throw
        QCOMPARE(r.rec->captureError(), QStringLiteral("write"));
        QCOMPARE(r.rec->captureErrorKey(), QStringLiteral("rec_write_failed"));
        // openedPaths lists failed attempts as well, so c1 appears twice: once failed, once after
        // reopenMs.
        r.clock.advance(LiveRecorder::reopenMs);
        // The failed open took no index.
        QCOMPARE(r.openedPaths(), (QStringList{r.chunk(0), r.chunk(1), r.chunk(1)}));
        QVERIFY(std::abs(r.rec->elapsed()) < 0.01); // counting from the open that worked
    }

    // The host cannot write the open chunk: it is closed (and what reached
    // the disk kept), the clock stands, and the next chunk is tried.
    void writeFailureClosesTheChunk()
    {
        Rig r;
        r.make();
        r.startOk();
        r.clock.advance(10000);
        // The write failure arrives through a level poll; the close that follows reports 20000
        // bytes and the reason, and the next open fails too.
        r.host.script(QStringLiteral("level"),
            Reply{.errorCode = QStringLiteral("file"), .details = QVariantMap{{"reason", "no_space"}}});
        r.host.script(QStringLiteral("closeFile"), Reply{.bytes = 20000, .unfinished = QStringLiteral("no_space")});
        r.host.script(QStringLiteral("openFile"),
            Reply{.errorCode = QStringLiteral("file"), .details = QVariantMap{{"reason", "no_space"}}});
        r.clock.advance(150);
        QCOMPARE(r.rec->captureError(), QStringLiteral("no_space"));
        const double frozen = r.rec->elapsed();
        // The failing poll lands within 150 ms of the 10 s mark, so the frozen value lies between
        // 10.0 and 10.2.
        QVERIFY(frozen >= 10.0 && frozen <= 10.2);
        QCOMPARE(r.host.count(QStringLiteral("closeFile")), 1);
        // Cut after its last whole fragment and queued.
        QTRY_COMPARE(r.uploader.calls.size(), 1);
        QCOMPARE(r.uploader.calls[0].size, 20000);
        // Two reopenMs waits: elapsed stays frozen through the first, and by the end of the second
        // the third open has been made and succeeds on c1.
        r.clock.advance(LiveRecorder::reopenMs);
        QCOMPARE(r.rec->elapsed(), frozen);
        r.clock.advance(LiveRecorder::reopenMs);
        QCOMPARE(r.host.count(QStringLiteral("openFile")), 3);
        QCOMPARE(r.openedPaths().last(), r.chunk(1));
        r.clock.advance(1000);
        QVERIFY(r.rec->elapsed() - frozen > 0.9 && r.rec->elapsed() - frozen < 1.3);
    }

    // A pause that comes while the resume's open is on its way waits for it,
    // so the chunk it opened is closed and queued.
    void pauseDuringTheResumesOpen()
    {
        Rig r;
        r.make();
        r.startOk();
        r.clock.advance(5000);
        r.rec->pause();
        r.clock.advance(1000);
        r.host.script(QStringLiteral("openFile"), Reply{.hold = true});
        auto resume = r.rec->resume();
        r.clock.advance(0);
        auto pause = r.rec->pause();
        r.clock.advance(0);
        QVERIFY(!pause.isReady());
        QVERIFY(r.host.releaseOne());
        r.clock.advance(2000);
        QVERIFY(pause.isReady());
        QCOMPARE(r.rec->state(), LiveRecorder::State::Paused);
        // Two closes: c0 by the first pause, and c1, which the held open created, by the second.
        QCOMPARE(r.host.count(QStringLiteral("closeFile")), 2);
        // c1's start is 5 s, the elapsed time frozen by the first pause.
        QTRY_COMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}, {1, 5}}));
    }

    void fatalStartCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("mic_denied") << QStringLiteral("mic_denied");
        QTest::newRow("mic") << QStringLiteral("mic");
    }
    // mic_denied and mic are fatal: start throws RecorderError with the code in both its code
    // field and its message. Nothing is left behind: no session directory, timer, wake lock or
    // opened file.
    void fatalStartCodes()
    {
        QFETCH(QString, code);
        Rig r;
        r.host.script(QStringLiteral("start"), Reply{.errorCode = code});
        r.make();
        auto start = r.rec->start();
        r.clock.advance(0);
        QVERIFY(start.isReady());
        try {
            awaitTask(std::move(start));
            QFAIL("start did not fail");
        } catch (const RecorderError &e) {
            QCOMPARE(e.code, code);
            QVERIFY(QString::fromUtf8(e.what()).contains(code));
        }
        QVERIFY(!QDir(r.sessionDir()).exists());
        QCOMPARE(r.clock.pendingTimers(), 0);
        QCOMPARE(r.wake.on, 0);
        QCOMPARE(r.host.count(QStringLiteral("openFile")), 0);
    }
    // screen_denied only costs system audio: recording goes on with the microphone, systemAudio
    // reads false and the code is kept as startWarning. The start call still asked for system
    // audio with the host's default mic, id 4, whose name becomes inputName.
    void screenDeniedIsAWarning()
    {
        Rig r;
        r.host.setInputs(QVariantList{QVariantMap{{"id", 4}, {"name", "Built-in"}, {"isDefault", true}}});
        r.host.script(QStringLiteral("start"), Reply{.errorCode = QStringLiteral("screen_denied")});
        r.make();
        r.startOk();
        QVERIFY(!r.rec->systemAudio());
        QCOMPARE(r.rec->startWarning(), QStringLiteral("screen_denied"));
        QCOMPARE(r.rec->inputName(), QStringLiteral("Built-in"));
        const QVariantMap args = r.host.calls(QStringLiteral("start")).first().args.toMap();
        QCOMPARE(args.value("mic").toInt(), 4);
        QCOMPARE(args.value("system").toBool(), true);
        QCOMPARE(r.host.count(QStringLiteral("openFile")), 1);
    }
    // A failed first open makes start throw engine::PlatformError, yet capture and the wake lock
    // stay on until dispose. Dispose stops the host, releases the lock, leaves no timers and
    // schedules deletion.
    void firstOpenFailureKeepsCaptureUntilDispose()
    {
        Rig r;
        r.host.script(QStringLiteral("openFile"), Reply{.errorCode = QStringLiteral("file")});
        r.make();
        auto start = r.rec->start();
        r.clock.advance(0);
        QVERIFY(start.isReady());
        QVERIFY_THROWS_EXCEPTION(engine::PlatformError, awaitTask(std::move(start)));
        r.clock.advance(1000);
        QCOMPARE(r.host.count(QStringLiteral("stop")), 0);
        QCOMPARE(r.wake.on, 1);
        // Ownership leaves the rig, so only the recorder's own deferred deletion can free it; the
        // QPointer shows when that happens.
        QPointer<LiveRecorder> rec = r.rec.release();
        rec->dispose();
        r.clock.advance(0);
        QCOMPARE(r.host.count(QStringLiteral("stop")), 1);
        QCOMPARE(r.wake.off, 1);
        QCOMPARE(r.clock.pendingTimers(), 0);
        // Processes pending deleteLater requests now instead of waiting for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!rec);
    }

    void stopDuringStart_data()
    {
        QTest::addColumn<bool>("dispose");
        QTest::newRow("stop") << false;
        QTest::newRow("dispose") << true;
    }
    // With start's host call held, neither stop nor dispose reaches the host at once. After the
    // reply the recorder still opens the first chunk and only then stops capture, leaving the wake
    // lock balanced and no timers.
    void stopDuringStart()
    {
        QFETCH(bool, dispose);
        Rig r;
        r.host.script(QStringLiteral("start"), Reply{.hold = true});
        r.make();
        auto start = r.rec->start();
        r.clock.advance(0);
        QCoro::Task<int> stop;
        QPointer<LiveRecorder> rec = r.rec.get();
        if (dispose)
            r.rec.release()->dispose();
        else
            stop = r.rec->stop();
        r.clock.advance(1000);
        QCOMPARE(r.host.count(QStringLiteral("stop")), 0);
        QVERIFY(r.host.releaseOne());
        r.clock.advance(1000);
        QVERIFY(start.isReady());
        QCOMPARE(r.host.count(QStringLiteral("openFile")), 1);
        QCOMPARE(r.host.count(QStringLiteral("stop")), 1);
        QVERIFY(r.callTimes(QStringLiteral("stop")).first() >= r.callTimes(QStringLiteral("openFile")).first());
        QCOMPARE(r.wake.on, r.wake.off);
        QCOMPARE(r.clock.pendingTimers(), 0);
        if (dispose) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!rec);
        } else {
            QVERIFY(stop.isReady());
        }
    }
    // A stop before any start makes a later start do nothing: no host calls and no wake lock.
    void startAfterStopDoesNothing()
    {
        Rig r;
        r.make();
        auto stop = r.rec->stop();
        r.clock.advance(0);
        QVERIFY(stop.isReady());
        const auto before = r.host.calls().size();
        auto start = r.rec->start();
        r.clock.advance(1000);
        QVERIFY(start.isReady());
        QCOMPARE(r.host.calls().size(), before);
        QCOMPARE(r.host.count(QStringLiteral("start")), 0);
        QCOMPARE(r.wake.on, 0);
    }

    // Levels are polled every 150 ms and the history keeps the latest 120: after 121 polls of
    // 0.001 up to 0.121, the oldest, 0.001, has dropped out.
    void levelHistory()
    {
        Rig r;
        r.make();
        r.startOk();
        QSignalSpy spy(r.rec.get(), &LiveRecorder::levelChanged);
        for (int i = 1; i <= 121; ++i) {
            r.host.setLevel(i / 1000.0);
            r.clock.advance(150);
        }
        QCOMPARE(r.rec->levels().size(), 120);
        QCOMPARE(r.rec->levels().first(), 0.002);
        QCOMPARE(r.rec->levels().last(), 0.121);
        QCOMPARE(r.rec->level(), 0.121);
        QVERIFY(spy.count() >= 121);
        // A failed poll with an unrecognised code adds nothing to the history, unlike the mic code
        // tested further down.
        r.host.script(QStringLiteral("level"), Reply{.errorCode = QStringLiteral("x")});
        r.clock.advance(150);
        QCOMPARE(r.rec->levels().last(), 0.121);
        QCOMPARE(r.rec->levels().first(), 0.002);
        // While paused no polls are made, and both the level and the newest history entry read 0.
        r.rec->pause();
        r.clock.advance(0);
        const int polls = r.host.count(QStringLiteral("level"));
        r.clock.advance(150);
        QCOMPARE(r.host.count(QStringLiteral("level")), polls);
        QCOMPARE(r.rec->levels().last(), 0.0);
        QCOMPARE(r.rec->level(), 0.0);
    }

    // A 401 stops the upload loop for good: there is no retry after 4 s, and stop returns at once
    // instead of draining. Unlike the 404 and 409 refusals the chunks are kept, so c0 and the c1
    // closed by stop both stay pending on disk.
    void unauthorizedEndsTheLoop()
    {
        Rig r;
        r.uploader.setDefault(ChunkUploadOutcome::failure(401, QStringLiteral("unauthorized")));
        r.make();
        r.startOk();
        r.clock.advance(30000);
        QCOMPARE(r.uploader.calls.size(), 1);
        QVERIFY(!r.rec->flushing());
        r.clock.advance(4000);
        QCOMPARE(r.uploader.calls.size(), 1);
        auto stop = r.rec->stop();
        r.clock.advance(0);
        QVERIFY(stop.isReady());
        r.clock.advance(10000);
        QCOMPARE(r.uploader.calls.size(), 1);
        QCOMPARE(r.rec->pendingCount(), 2);
        QVERIFY(QFile::exists(r.chunk(0)));
        QVERIFY(QFile::exists(r.chunk(1)));
    }

    // With the rotation's close held, a stop arriving meanwhile prevents the next open: the host
    // ends with no open path, only c0 is uploaded, and stop reports 30 s.
    void stopDuringRotationOpensNothing()
    {
        Rig r;
        r.make();
        r.startOk();
        r.host.script(QStringLiteral("closeFile"), Reply{.hold = true});
        r.clock.advance(30000);
        QCOMPARE(r.host.heldCount(), 1);
        auto stop = r.rec->stop();
        r.clock.advance(0);
        QVERIFY(r.host.releaseOne());
        r.clock.advance(1000);
        QVERIFY(stop.isReady());
        QCOMPARE(r.host.count(QStringLiteral("openFile")), 1);
        QCOMPARE(r.host.openPath(), QString());
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}}));
        QCOMPARE(resultOf(stop), 30);
    }

    // c3 already exists for the session, so continuing at index 3 opens c4 and leaves c3's 2000
    // bytes as they were.
    void continuedRecordingSkipsExistingChunks()
    {
        Rig r;
        QVERIFY(QDir().mkpath(r.sessionDir()));
        QFile waiting(r.chunk(3));
        QVERIFY(waiting.open(QIODevice::WriteOnly));
        waiting.write(QByteArray(2000, 'w'));
        waiting.close();
        r.make(3, 90.0);
        r.startOk();
        QCOMPARE(r.openedPaths(), QStringList{r.chunk(4)});
        QCOMPARE(QFileInfo(r.chunk(3)).size(), 2000);
    }

    // The session id from the service is one path component.
    void sessionIdIsSanitised()
    {
        // Each '.' becomes %2E and each '/' %2F, so "../x/y" stays one directory under the session
        // root.
        Rig r;
        r.make(0, 0, QStringLiteral("../x/y"));
        r.startOk();
        const QString path = r.openedPaths().first();
        QCOMPARE(QFileInfo(path).dir().dirName(), QStringLiteral("%2E%2E%2Fx%2Fy"));
        QCOMPARE(QFileInfo(path).dir().absolutePath(), r.sessionDir(QStringLiteral("%2E%2E%2Fx%2Fy")));
    }

    // The upload queue outlives dispose(); the recorder closes and queues its
    // open chunk, and frees itself once that is done.
    void loopOutlivesDispose()
    {
        // At 60 s two rotations have closed c0 and c1; dispose closes c2, making three closes,
        // while the first upload is still held.
        Rig r;
        r.uploader.script({ChunkUploadOutcome::success(), true});
        r.make();
        r.startOk();
        r.clock.advance(60000);
        QPointer<LiveRecorder> rec = r.rec.release();
        rec->dispose();
        r.clock.advance(0);
        QCOMPARE(r.host.count(QStringLiteral("closeFile")), 3);
        QCOMPARE(r.host.count(QStringLiteral("stop")), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!rec);
        // The queue still runs after the recorder is gone; releasing the held upload lets all
        // three chunks go out in order.
        QVERIFY(r.queue.running());
        QVERIFY(r.uploader.releaseOne());
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}, {1, 30}, {2, 60}}));
        QCOMPARE(r.queue.size(), 0);
    }

    // A recorder deleted with a chunk open (its screen's state went away
    // without dispose): the host's close still reaches the queue.
    void deletingQueuesTheOpenChunk()
    {
        Rig r;
        r.make();
        r.startOk();
        r.clock.advance(10000);
        // Resetting the unique_ptr deletes the recorder directly, without dispose.
        r.rec.reset();
        r.clock.advance(0);
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}}));
        QCOMPARE(r.host.count(QStringLiteral("stop")), 1);
        QCOMPARE(r.wake.off, 1);
    }

    // Views bound to the state are not re-evaluated with every level and tick.
    void levelsAndTicksHaveTheirOwnSignals()
    {
        Rig r;
        r.make();
        r.startOk();
        QSignalSpy changed(r.rec.get(), &LiveRecorder::changed);
        QSignalSpy levels(r.rec.get(), &LiveRecorder::levelChanged);
        QSignalSpy ticks(r.rec.get(), &LiveRecorder::elapsedChanged);
        // 1500 ms of recording gives ten level signals, one per 150 ms poll, three elapsed ticks
        // and no changed signal.
        r.clock.advance(1500);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(levels.count(), 10);
        QCOMPARE(ticks.count(), 3);
        // A poll that loses the microphone changes the error: that is a change.
        r.host.script(QStringLiteral("level"), Reply{.errorCode = QStringLiteral("mic")});
        r.clock.advance(150);
        QCOMPARE(r.rec->error(), QStringLiteral("mic"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ticks.count(), 4);
        // The clock follows a pause at once, not with the next tick.
        r.rec->pause();
        r.clock.advance(0);
        QVERIFY(changed.count() > 1);
        QVERIFY(ticks.count() > 4);
    }

    void statesFollowTheRecording()
    {
        Rig r;
        r.make();
        QList<LiveRecorder::State> seen{r.rec->state()};
        // The recorder is also the context object, so the lambda is disconnected when the recorder
        // is destroyed.
        connect(r.rec.get(), &LiveRecorder::changed, r.rec.get(), [&] {
            if (seen.last() != r.rec->state())
                seen.append(r.rec->state());
        });
        r.startOk();
        r.clock.advance(30000);
        r.rec->pause();
        r.clock.advance(1000);
        r.rec->resume();
        r.clock.advance(1000);
        auto stop = r.rec->stop();
        r.clock.advance(1000);
        QVERIFY(stop.isReady());
        using S = LiveRecorder::State;
        // The single 30 s rotation passes through Rotating; stop then goes through Stopping and
        // Draining to Done.
        QCOMPARE(seen,
            (QList<S>{S::Idle, S::Starting, S::Recording, S::Rotating, S::Recording, S::Paused, S::Recording,
                S::Stopping, S::Draining, S::Done}));
    }

    // The host lost the microphone: the level shows 0 and the problem is
    // "mic" until the host has it again.
    void lostMicrophoneIsAMicProblem()
    {
        Rig r;
        r.make();
        r.startOk();
        r.clock.advance(300);
        QCOMPARE(r.rec->level(), 0.5);
        r.host.script(QStringLiteral("level"), Reply{.errorCode = QStringLiteral("mic")});
        r.clock.advance(150);
        QCOMPARE(r.rec->error(), QStringLiteral("mic"));
        QCOMPARE(r.rec->level(), 0.0);
        QCOMPARE(r.rec->levels().last(), 0.0);
        // The next successful poll clears the error and brings the level back.
        r.clock.advance(150);
        QCOMPARE(r.rec->error(), QString());
        QCOMPARE(r.rec->level(), 0.5);
    }

    // What the recording screen binds to.
    void readableFromQml()
    {
        Rig r;
        r.make(0, 12.0);
        r.startOk();
        r.clock.advance(300);
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("rec"), r.rec.get());
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml\nQtObject { property string text: rec.elapsed.toFixed(1) + ' ' + rec.levels.length"
            " + ' ' + rec.paused + ' ' + rec.pendingCount + ' ' + rec.inputName + ' ' + rec.error }",
            QUrl());
        std::unique_ptr<QObject> obj(component.create());
        QVERIFY2(obj, qPrintable(component.errorString()));
        // elapsed starts at 12.0 and 300 ms adds 0.3; two 150 ms polls give two levels;
        // pendingCount is 0; and the empty inputName and error leave two trailing spaces.
        QCOMPARE(obj->property("text").toString(), QStringLiteral("12.3 2 false 0  "));
    }

    // A resume during stop must not open a chunk nothing will close.
    void resumeAfterStopIsIgnored()
    {
        Rig r;
        r.uploader.setDefault(ChunkUploadOutcome::failure(0, QStringLiteral("network")));
        r.make();
        r.startOk();
        r.clock.advance(5000);
        auto stop = r.rec->stop();
        r.clock.advance(1000);
        // Network failures keep stop draining, so this resume arrives while stop is unfinished;
        // the open count stays at the first chunk.
        r.rec->resume();
        r.clock.advance(0);
        QCOMPARE(r.host.count(QStringLiteral("openFile")), 1);
        QVERIFY(!stop.isReady());
    }

    // A recorder of the root's queue that is still there when the services
    // go (the deletion after its disposal never came) goes first, while what
    // it uses is still there: the host closes its chunk, which stays on disk
    // for the next start, and the capture and the wake lock stop.
    void aRecorderLeftBehindGoesBeforeItsServices()
    {
        // Everything the recorder talks to, apart from the services, is declared before the inner
        // scope and so outlives it.
        QTemporaryDir state;
        const StateHomeIn home(state.path());
        FakeClock clock;
        engine::BinaryMessenger messenger;
        FakeCaptureHost host{&messenger, &clock};
        FakeUploader uploader{&clock};
        FakeWakeLock wake;
        QPointer<LiveRecorder> rec;
        QString chunk;
        {
            TestServices set({}, TestServices::Time::Real);
            AppServices &root = set.root();
            root.setChunkUploader(&uploader);
            root.desktopAudio().useMessenger(&messenger);
            ChunkQueue &queue = root.chunkQueue();
            queue.setUser(QStringLiteral("u1"));
            rec = new LiveRecorder(
                QStringLiteral("s1"), 0, 0, {&clock, &queue, &wake, &root.desktopAudio(), &root.i18n()});
            auto start = rec->start();
            clock.advance(0);
            QVERIFY(start.isReady());
            awaitTask(std::move(start));
            QCOMPARE(rec->state(), LiveRecorder::State::Recording);
            chunk = queue.sessionDir(QStringLiteral("s1")) + QStringLiteral("/c0.m4a");
        }
        // The QPointer is null once the scope closes, so the recorder went with the services, and
        // the wake lock was already released.
        QVERIFY(!rec);
        QCOMPARE(wake.off, 1);
        // The comma operator advances the fake clock on each QTRY retry before checking, so the
        // host calls that are due get to run.
        QTRY_VERIFY((clock.advance(0), host.count(QStringLiteral("closeFile")) == 1));
        QTRY_VERIFY((clock.advance(0), host.count(QStringLiteral("stop")) == 1));
        QTRY_VERIFY((clock.advance(0), QFileInfo(chunk).size() > 1000));
    }
};

QTEST_GUILESS_MAIN(TestLiveRecorderLifecycle)
#include "tst_live_recorder_lifecycle.moc"
