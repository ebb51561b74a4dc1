#include "core/prefs.h"
#include "fake_capture_host.h"
#include "support/await_task.h"
#include "fake_uploader.h"
#include "recording/desktop_audio.h"
#include "recording/live_recorder.h"

#include <QCoroTask>
#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillory;
using namespace quillory::app;
using namespace quillory::test;
using Reply = FakeCaptureHost::Reply;

namespace {

// One fresh world per test function: fake clock, host, uploader, wake lock,
// preferences and temp root.
struct Rig {
    FakeClock clock;
    engine::BinaryMessenger messenger;
    FakeCaptureHost host{&messenger, &clock};
    FakeUploader uploader{&clock};
    FakeWakeLock wake;
    QTemporaryDir tmp;
    QTemporaryDir prefsDir;
    std::unique_ptr<LiveRecorder> rec;
    qint64 t0 = clock.monotonicMs();

    Rig()
    {
        DesktopAudio::useMessenger(&messenger);
        Prefs::useFile(prefsDir.filePath(QStringLiteral("prefs.ini")));
    }
    ~Rig()
    {
        rec.reset();
        DesktopAudio::useMessenger(nullptr);
    }

    LiveRecorder *make(int startIdx = 0, double startSec = 0, const QString &sessionId = QStringLiteral("s1"))
    {
        rec = std::make_unique<LiveRecorder>(sessionId, startIdx, startSec,
                                             LiveRecorder::Deps{&clock, &uploader, &wake, tmp.path()});
        return rec.get();
    }
    qint64 now() const { return clock.monotonicMs() - t0; }
    QString chunk(int idx) const
    {
        return tmp.path() + QStringLiteral("/live_s1/c%1.m4a").arg(idx);
    }
    QList<qint64> callTimes(const QString &method) const
    {
        QList<qint64> out;
        for (const auto &c : host.calls(method))
            out.append(c.at - t0);
        return out;
    }
    QStringList openedPaths() const
    {
        QStringList out;
        for (const auto &c : host.calls(QStringLiteral("openFile")))
            out.append(c.args.toMap().value(QStringLiteral("path")).toString());
        return out;
    }
    QList<QPair<int, int>> uploads() const
    {
        QList<QPair<int, int>> out;
        for (const auto &c : uploader.calls)
            out.append({c.idx, c.start});
        return out;
    }
    // Starts the recorder and waits (in fake time) until start() ends.
    void startOk()
    {
        auto t = rec->start();
        clock.advance(0);
        QVERIFY(t.isReady());
        awaitTask(std::move(t));
    }
};

template<typename T>
T resultOf(QCoro::Task<T> &t)
{
    return awaitTask(std::move(t));
}

FakeUploader::Step refused(int status, const QString &code, bool hold = false)
{
    return {ChunkUploadOutcome::failure(status, code), hold};
}

} // namespace

class TestLiveRecorder : public QObject {
    Q_OBJECT

private slots:
    // 1
    void recordsAndUploadsInOrder()
    {
        Rig r;
        r.make();
        r.startOk();
        r.clock.advance(95000);
        auto stop = r.rec->stop();
        r.clock.advance(500);
        QVERIFY(stop.isReady());
        QCOMPARE(resultOf(stop), 95);
        QCOMPARE(r.callTimes(QStringLiteral("openFile")), (QList<qint64>{0, 30000, 60000, 90000}));
        QCOMPARE(r.openedPaths(), (QStringList{r.chunk(0), r.chunk(1), r.chunk(2), r.chunk(3)}));
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}, {1, 30}, {2, 60}, {3, 90}}));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(r.uploader.calls[i].size, 50000);
            QVERIFY(!QFile::exists(r.chunk(i)));
        }
        QCOMPARE(r.rec->sentCount(), 4);
        QCOMPARE(r.host.count(QStringLiteral("stop")), 1);
        QCOMPARE(r.wake.on, 1);
        QCOMPARE(r.wake.off, 1);
        QCOMPARE(r.clock.pendingTimers(), 0);
    }

    // 2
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

    // 3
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
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{7, 212}}));
    }

    // 4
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

    // 5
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

    // 6
    void oneUploadAtATime()
    {
        Rig r;
        r.uploader.script({ChunkUploadOutcome::success(), true});
        r.make();
        r.startOk();
        r.clock.advance(95000);
        QCOMPARE(r.uploader.calls.size(), 1);
        QCOMPARE(r.rec->pendingCount(), 3);
        QVERIFY(r.uploader.releaseOne());
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}, {1, 30}, {2, 60}}));
        QCOMPARE(r.uploader.maxInFlight, 1);
        QCOMPARE(r.rec->pendingCount(), 0);
    }

    // 7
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

    // 8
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
        for (int i = 0; i < 3; ++i)
            QVERIFY(QFile::exists(r.chunk(i)));
        QCOMPARE(r.uploader.calls.size(), 1);
        r.clock.advance(30000); // c3 closes at 120 s
        QCOMPARE(r.uploads().last(), (QPair<int, int>{3, 90}));
        QVERIFY(!QFile::exists(r.chunk(3)));
        QCOMPARE(r.rec->sentCount(), 1);
    }

    // 9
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

    // 10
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

    // 11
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

    // 12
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
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}, {1, 13}}));
    }

    // 13
    void failedRotationStopsFilesUntilResume()
    {
        Rig r;
        r.host.script(QStringLiteral("openFile"), Reply{});
        r.host.script(QStringLiteral("openFile"), Reply{.errorCode = QStringLiteral("file")});
        r.uploader.script({ChunkUploadOutcome::success(), true});
        r.make();
        r.startOk();
        r.clock.advance(30000);
        QCOMPARE(r.rec->error(), QStringLiteral("mic"));
        QVERIFY(r.uploader.releaseOne());
        QCOMPARE(r.rec->sentCount(), 1);
        QCOMPARE(r.rec->error(), QStringLiteral("mic")); // F2
        const int opens = r.host.count(QStringLiteral("openFile"));
        const int closes = r.host.count(QStringLiteral("closeFile"));
        const int levels = r.host.count(QStringLiteral("level"));
        r.clock.advance(90000);
        QCOMPARE(r.host.count(QStringLiteral("openFile")), opens);
        QCOMPARE(r.host.count(QStringLiteral("closeFile")), closes);
        QVERIFY(r.host.count(QStringLiteral("level")) > levels + 500);
        r.rec->pause();
        r.clock.advance(0);
        r.rec->resume();
        r.clock.advance(0);
        QCOMPARE(r.openedPaths().last(), r.chunk(2));
        QCOMPARE(r.rec->error(), QString());
    }

    // 13b (F6)
    void failedResumeReportsMic()
    {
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
        QCOMPARE(r.rec->error(), QStringLiteral("mic"));
    }

    // 14
    void fatalStartCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("mic_denied") << QStringLiteral("mic_denied");
        QTest::newRow("mic") << QStringLiteral("mic");
    }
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
        QVERIFY(!QDir(r.tmp.filePath(QStringLiteral("live_s1"))).exists());
        QCOMPARE(r.clock.pendingTimers(), 0);
        QCOMPARE(r.wake.on, 0);
        QCOMPARE(r.host.count(QStringLiteral("openFile")), 0);
    }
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
        QPointer<LiveRecorder> rec = r.rec.release();
        rec->dispose();
        r.clock.advance(0);
        QCOMPARE(r.host.count(QStringLiteral("stop")), 1);
        QCOMPARE(r.wake.off, 1);
        QCOMPARE(r.clock.pendingTimers(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!rec);
    }

    // 15
    void stopDuringStart_data()
    {
        QTest::addColumn<bool>("dispose");
        QTest::newRow("stop") << false;
        QTest::newRow("dispose") << true;
    }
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

    // 16
    void levelHistory()
    {
        Rig r;
        r.make();
        r.startOk();
        QSignalSpy spy(r.rec.get(), &LiveRecorder::changed);
        for (int i = 1; i <= 121; ++i) {
            r.host.setLevel(i / 1000.0);
            r.clock.advance(150);
        }
        QCOMPARE(r.rec->levels().size(), 120);
        QCOMPARE(r.rec->levels().first(), 0.002);
        QCOMPARE(r.rec->levels().last(), 0.121);
        QCOMPARE(r.rec->level(), 0.121);
        QVERIFY(spy.count() >= 121);
        r.host.script(QStringLiteral("level"), Reply{.errorCode = QStringLiteral("x")});
        r.clock.advance(150);
        QCOMPARE(r.rec->levels().last(), 0.121);
        QCOMPARE(r.rec->levels().first(), 0.002);
        r.rec->pause();
        r.clock.advance(0);
        const int polls = r.host.count(QStringLiteral("level"));
        r.clock.advance(150);
        QCOMPARE(r.host.count(QStringLiteral("level")), polls);
        QCOMPARE(r.rec->levels().last(), 0.0);
        QCOMPARE(r.rec->level(), 0.0);
    }

    // 17 (F4)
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

    // 18 (F3)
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

    // F5
    void continuedRecordingSkipsExistingChunks()
    {
        Rig r;
        QVERIFY(QDir().mkpath(r.tmp.filePath(QStringLiteral("live_s1"))));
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
        Rig r;
        r.make(0, 0, QStringLiteral("../x/y"));
        r.startOk();
        const QString path = r.openedPaths().first();
        QCOMPARE(QFileInfo(path).dir().dirName(), QStringLiteral("live_%2E%2E%2Fx%2Fy"));
        QCOMPARE(QFileInfo(path).dir().absolutePath(), r.tmp.filePath(QStringLiteral("live_%2E%2E%2Fx%2Fy")));
    }

    // The upload loop outlives dispose(); the recorder frees itself after.
    void loopOutlivesDispose()
    {
        Rig r;
        r.uploader.script({ChunkUploadOutcome::success(), true});
        r.make();
        r.startOk();
        r.clock.advance(60000);
        QPointer<LiveRecorder> rec = r.rec.release();
        rec->dispose();
        r.clock.advance(0);
        QCOMPARE(r.host.count(QStringLiteral("stop")), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(rec);
        QVERIFY(r.uploader.releaseOne());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!rec);
        QCOMPARE(r.uploads(), (QList<QPair<int, int>>{{0, 0}, {1, 30}}));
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
        component.setData("import QtQml\nQtObject { property string text: rec.elapsed.toFixed(1) + ' ' + rec.levels.length"
                          " + ' ' + rec.paused + ' ' + rec.pendingCount + ' ' + rec.inputName + ' ' + rec.error }",
                          QUrl());
        std::unique_ptr<QObject> obj(component.create());
        QVERIFY2(obj, qPrintable(component.errorString()));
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
        r.rec->resume();
        r.clock.advance(0);
        QCOMPARE(r.host.count(QStringLiteral("openFile")), 1);
        QVERIFY(!stop.isReady());
    }
};

QTEST_GUILESS_MAIN(TestLiveRecorder)
#include "tst_live_recorder.moc"
