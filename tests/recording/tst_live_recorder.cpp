// Chunk files, rotation, the in-order upload loop and the bounded drain.
#include "recorder_rig.h"

#include <QDir>
#include <QFile>

using namespace quillory;
using namespace quillory::app;
using namespace quillory::test;

// Covers the normal recording path: chunks rotated every 30 s, uploads made one at a time in index
// order, retries and refusals, and the bounded wait when stopping.
class TestLiveRecorder : public QObject {
    Q_OBJECT

private slots:
    void recordsAndUploadsInOrder()
    {
        Rig r;
        r.make();
        r.startOk();
        r.clock.advance(95000);
        auto stop = r.rec->stop();
        r.clock.advance(500);
        QVERIFY(stop.isReady());
        // 95 s of recording gives 95; stop is ready 500 ms after it is called.
        QCOMPARE(resultOf(stop), 95);
        // Rotations fall every 30 s from the first open: 0, 30000, 60000 and 90000 ms.
        QCOMPARE(r.callTimes(QStringLiteral("openFile")), (QList<qint64>{0, 30000, 60000, 90000}));
        QCOMPARE(r.openedPaths(), (QStringList{r.chunk(0), r.chunk(1), r.chunk(2), r.chunk(3)}));
        // Start and rotations keep what the host captured while a file was being opened.
        QCOMPARE(r.openedGapless(), (QList<bool>{true, true, true, true}));
        // Each pair is the chunk index and its start in whole seconds of recorded time.
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}, {1, 30}, {2, 60}, {3, 90}}));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(r.uploader.calls[i].size, 50000);
            // An uploaded chunk's file is removed.
            QVERIFY(!QFile::exists(r.chunk(i)));
        }
        QCOMPARE(r.rec->sentCount(), 4);
        QCOMPARE(r.host.count(QStringLiteral("stop")), 1);
        QCOMPARE(r.wake.on, 1);
        QCOMPARE(r.wake.off, 1);
        // The wake lock is taken and released once, and no timer is left after stop.
        QCOMPARE(r.clock.pendingTimers(), 0);
    }

    // Every host call takes 600 ms here, and that delay is not made up, so chunk starts slip by
    // about a second per rotation: 31, 62 and 94 instead of 30, 60 and 90.
    void rotationLatencyDrifts()
    {
        Rig r;
        r.host.setDelay(600);
        r.make();
        auto start = r.rec->start();
        r.clock.advance(1800);
        QVERIFY(start.isReady());
        r.clock.advance(100000 - 1800);
        auto stop = r.rec->stop();
        r.clock.advance(3000);
        QVERIFY(stop.isReady());
        QList<int> starts;
        for (const auto &c : r.uploader.calls)
            starts.append(c.start);
        QCOMPARE(starts, (QList<int>{0, 31, 62, 94}));
    }

    // make(7, 212.4) continues at chunk index 7 with 212.4 s already counted, so the first open is
    // c7 and elapsed keeps rising from there.
    void continuedRecording()
    {
        Rig r;
        r.make(7, 212.4);
        QCOMPARE(r.rec->elapsed(), 212.4);
        r.startOk();
        QCOMPARE(r.openedPaths(), QStringList{r.chunk(7)});
        r.clock.advance(1000);
        QCOMPARE(r.rec->elapsed(), 213.4);
        auto stop = r.rec->stop();
        r.clock.advance(500);
        QCOMPARE(resultOf(stop), 213);
        // c7 starts at 212.4 s, reported as 212.
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{7, 212}}));
    }

    // The fake host reports 1000 bytes for c0 and 1001 for c1: c0 is neither uploaded nor deleted,
    // c1 is sent, and rotation still moves on to c2.
    void shortChunksAreKeptAndSkipped()
    {
        Rig r;
        r.host.script(QStringLiteral("closeFile"), Reply{.bytes = 1000});
        r.host.script(QStringLiteral("closeFile"), Reply{.bytes = 1001});
        r.make();
        r.startOk();
        r.clock.advance(60000);
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{1, 30}}));
        QVERIFY(QFile::exists(r.chunk(0)));
        QCOMPARE(QFileInfo(r.chunk(0)).size(), 1000);
        QCOMPARE(r.openedPaths().last(), r.chunk(2));
    }

    // The path closeFile returns is used only when it names a chunk of this recording not yet
    // queued; otherwise the recorder queues its own chunk for that index, and a file it never
    // opened is left alone.
    void hostPathsAreCheckedAndQueuedOnce()
    {
        Rig r;
        const QString foreign = r.tmp.filePath(QStringLiteral("foreign.bin"));
        QFile f(foreign);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
        f.close();
        r.make();
        r.host.script(QStringLiteral("closeFile"), Reply{.value = QVariant()});
        r.startOk();
        r.clock.advance(30000); // none: falls back to c0
        r.host.script(QStringLiteral("closeFile"), Reply{.value = r.chunk(0)});
        r.clock.advance(30000); // c0 again: App's own c1 is used
        r.host.script(QStringLiteral("closeFile"), Reply{.value = foreign});
        r.clock.advance(30000); // a file App never opened
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}, {1, 30}, {2, 60}}));
        QStringList paths;
        for (const auto &c : r.uploader.calls)
            paths.append(c.path);
        QCOMPARE(paths, (QStringList{r.chunk(0), r.chunk(1), r.chunk(2)}));
        QVERIFY(QFile::exists(foreign));
    }

    // The first upload is held, so by 95 s the three closed chunks wait behind it and no second
    // upload has started.
    void oneUploadAtATime()
    {
        Rig r;
        r.uploader.script({ChunkUploadOutcome::success(), true});
        r.make();
        r.startOk();
        r.clock.advance(95000);
        QCOMPARE(r.uploader.calls.size(), 1);
        // pendingCount includes the chunk in flight: c0, c1 and c2 make 3.
        QCOMPARE(r.rec->pendingCount(), 3);
        QVERIFY(r.uploader.releaseOne());
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}, {1, 30}, {2, 60}}));
        QCOMPARE(r.uploader.maxInFlight, 1);
        QCOMPARE(r.rec->pendingCount(), 0);
    }

    // A status-0 network refusal sets error to network and retries the same chunk exactly 4000 ms
    // later; the success then clears the error.
    void networkErrorRetriesAfterFourSeconds()
    {
        Rig r;
        r.uploader.script(refused(0, QStringLiteral("network")));
        r.make();
        r.startOk();
        r.clock.advance(30000);
        QCOMPARE(r.uploader.calls.size(), 1);
        QCOMPARE(r.rec->error(), QStringLiteral("network"));
        r.clock.advance(3999);
        QCOMPARE(r.uploader.calls.size(), 1);
        r.clock.advance(1);
        QCOMPARE(r.uploader.calls.size(), 2);
        QCOMPARE(r.uploader.calls[1].idx, 0);
        QCOMPARE(r.uploader.calls[1].at - r.uploader.calls[0].at, 4000);
        QCOMPARE(r.rec->error(), QString());
        QCOMPARE(r.rec->sentCount(), 1);
    }

    // A 409 not_recording or any 404 makes the recorder drop every queued chunk and delete its
    // file, without recording an error.
    void refusalDropsTheQueue_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("not_recording") << 409 << QStringLiteral("not_recording");
        QTest::newRow("404 other code") << 404 << QStringLiteral("x");
    }
    void refusalDropsTheQueue()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        Rig r;
        r.uploader.script(refused(status, code, true));
        r.make();
        r.startOk();
        r.clock.advance(95000);
        QCOMPARE(r.rec->pendingCount(), 3);
        QVERIFY(r.uploader.releaseOne());
        QCOMPARE(r.rec->pendingCount(), 0);
        QVERIFY(!r.rec->flushing());
        QCOMPARE(r.rec->error(), QString());
        QCOMPARE(r.rec->sentCount(), 0);
        // Given up: the service will never take them.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!QFile::exists(r.chunk(i)));
        QCOMPARE(r.uploader.calls.size(), 1);
        r.clock.advance(30000); // c3 closes at 120 s
        // The chunk closed after the refusal is handled normally.
        QCOMPARE(r.uploads().last(), (QPair<int, int>{3, 90}));
        QVERIFY(!QFile::exists(r.chunk(3)));
        QCOMPARE(r.rec->sentCount(), 1);
    }

    // Every upload fails with a network error, so stop waits its full 60000 ms for the queue to
    // drain before stopping the host, then returns 10. The error stays, retries go on every 4000
    // ms after stop, and c0 stays on disk.
    void stopDrainIsBounded()
    {
        Rig r;
        r.uploader.setDefault(ChunkUploadOutcome::failure(0, QStringLiteral("network")));
        r.make();
        r.startOk();
        r.clock.advance(10000);
        const qint64 stopAt = r.now();
        auto stop = r.rec->stop();
        r.clock.advance(59999);
        QVERIFY(!stop.isReady());
        QCOMPARE(r.host.count(QStringLiteral("stop")), 0);
        r.clock.advance(1);
        QVERIFY(stop.isReady());
        QCOMPARE(resultOf(stop), 10);
        QCOMPARE(r.callTimes(QStringLiteral("stop")), QList<qint64>{stopAt + 60000});
        QCOMPARE(r.wake.off, 1);
        QCOMPARE(r.rec->sentCount(), 0);
        QCOMPARE(r.rec->error(), QStringLiteral("network"));
        const auto tries = r.uploader.calls.size();
        r.clock.advance(4000);
        QCOMPARE(r.uploader.calls.size(), tries + 1);
        QVERIFY(QFile::exists(r.chunk(0)));
    }

    // With nothing failing, stop needs 500 ms: not ready at 499, ready at 500.
    void stopWaitsOnePass()
    {
        Rig r;
        r.make();
        r.startOk();
        r.clock.advance(5000);
        auto stop = r.rec->stop();
        r.clock.advance(499);
        QVERIFY(!stop.isReady());
        r.clock.advance(1);
        QVERIFY(stop.isReady());
        QCOMPARE(resultOf(stop), 5);
    }

    // The pause at 20.4 s has already closed c0, so stop closes nothing more, stops the host once,
    // is ready without waiting and reports 20.
    void stopWhilePaused()
    {
        Rig r;
        r.make();
        r.startOk();
        r.clock.advance(20400);
        auto pause = r.rec->pause();
        r.clock.advance(10000);
        QVERIFY(pause.isReady());
        QCOMPARE(r.host.count(QStringLiteral("closeFile")), 1);
        auto stop = r.rec->stop();
        r.clock.advance(0);
        QVERIFY(stop.isReady());
        QCOMPARE(resultOf(stop), 20);
        QCOMPARE(r.host.count(QStringLiteral("closeFile")), 1);
        QCOMPARE(r.host.count(QStringLiteral("stop")), 1);
    }

    // elapsed freezes at 12.6 for the 5 s pause and grows again after resume, which opens c1.
    void pauseAndResume()
    {
        Rig r;
        r.make();
        r.startOk();
        r.clock.advance(12600);
        r.rec->pause();
        r.clock.advance(0);
        QVERIFY(r.rec->paused());
        QCOMPARE(r.rec->elapsed(), 12.6);
        r.clock.advance(5000);
        QCOMPARE(r.rec->elapsed(), 12.6);
        r.rec->resume();
        r.clock.advance(0);
        QCOMPARE(r.openedPaths().last(), r.chunk(1));
        r.clock.advance(1000);
        QCOMPARE(r.rec->elapsed(), 13.6);
        r.clock.advance(29000); // rotation 30 s after the resume
        // c1 starts at 12.6 s of recorded time, shown as 13.
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}, {1, 13}}));
        // What was captured during the pause stays out of the recording; the
        // rotation after the resume is gapless again.
        QCOMPARE(r.openedGapless(), (QList<bool>{true, false, true}));
    }
};

QTEST_GUILESS_MAIN(TestLiveRecorder)
#include "tst_live_recorder.moc"
