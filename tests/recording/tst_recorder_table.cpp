// What reaches the service, and what stays on disk, whatever happens around
// a recording: the window closing, the screen going away, a stop after a
// pause or during a rotation, a killed program, an hour-long outage, a bad
// chunk file, a refusal and a sign-out; and where the finish request goes
// when chunks still wait, and what the user is told. The recorder and its
// queue run on the fake clock against the fake capture host, and the chunks
// go over real HTTP to the fake service.
#include "announce.h"
#include "app_main.h"
#include "app_services.h"
#include "core/api.h"
#include "core/desktop_window.h"
#include "core/i18n.h"
#include "core/prefs.h"
#include "desktop_window.h"
#include "fake_capture_host.h"
#include "fake_service.h"
#include "fake_uploader.h"
#include "recording/api_chunk_uploader.h"
#include "recording/chunk_queue.h"
#include "recording/chunk_store.h"
#include "recording/desktop_audio.h"
#include "recording/live_recorder.h"
#include "recording/queue_notices.h"
#include "recording/quit_guard.h"
#include "recording_screen_state.h"
#include "support/await_task.h"
#include "support/fake_secret_store.h"
#include "tasks/toast_probe.h"
#include "ui/fake_window_backend.h"

#include "shorthands.h"
#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace quillory;
using namespace quillory::app;
using namespace quillory::test;

namespace {

constexpr int kNetWait = 15000;

struct World {
    FakeClock clock;
    fake::FakeService svc;
    QTemporaryDir dir;
    engine::BinaryMessenger messenger;
    FakeCaptureHost host{&messenger, &clock};
    FakeWakeLock wake;
    QString userId;
    QString sessionId;
    std::unique_ptr<ApiChunkUploader> uploader;
    std::unique_ptr<ChunkQueue> queue;
    QPointer<LiveRecorder> rec;
    std::shared_ptr<FakeWindowBackend> window = std::make_shared<FakeWindowBackend>();
    ToastProbe toasts;
    std::unique_ptr<RecordingScreenState> screen;
    QString shown; // what the scenario's user was told
    qint64 freeBytes = qint64(1) << 40; // what the chunk folder's disk has free

    World()
    {
        services().usePrefsFile(dir.filePath(QStringLiteral("prefs.ini")));
        services().setApi(
            quillory::app::services().makeApi(svc.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
        userId = svc.addUser(QStringLiteral("ann@example.com"), QStringLiteral("secret12"));
        awaitTask(services().api().useToken(svc.issueToken(userId)));
        const QJsonObject event = svc.addEvent({{"name", "Weekly"}, {"kind", "MEETING"}});
        sessionId = svc.addSession(event.value("id").toString(), {{"status", "RECORDING"}}).value("id").toString();
        services().desktopAudio().useMessenger(&messenger);
        uploader = std::make_unique<ApiChunkUploader>(services().api());
        toasts.reset();
        restart();
    }
    ~World()
    {
        screen.reset();
        delete rec.data();
        services().announce().reset();
        services().desktopWindow().reset();
        queue.reset();
        services().desktopAudio().useMessenger(nullptr);
        services().setApi(nullptr);
    }

    // A program start: a fresh queue over the same folder, following sign-in.
    void restart()
    {
        queue = std::make_unique<ChunkQueue>(clock, *uploader, dir.filePath(QStringLiteral("state/recordings")));
        followSignIn(*queue, services().api());
        toastGivenUpChunks(*queue, services().toasts(), services().i18n());
    }
    LiveRecorder *record()
    {
        rec = new LiveRecorder(sessionId, 0, 0,
            {&clock, queue.get(), &wake, &services().desktopAudio(), &services().i18n(),
                [this](const QString &) { return freeBytes; }});
        auto start = rec->start();
        clock.advance(0);
        if (!start.isReady())
            qFatal("the recorder did not start");
        awaitTask(std::move(start));
        return rec;
    }
    // Records through the recording screen's state, as the app does (no
    // page: stop replaces nothing; the cue off, the window faked).
    LiveRecorder *recordOnScreen()
    {
        services().announce().setEnabled(false);
        services().desktopWindow().setBackend(window);
        screen = std::make_unique<RecordingScreenState>(services());
        screen->setRecorderDeps({&clock, queue.get(), &wake});
        screen->setSession({{"id", sessionId}, {"title", "Weekly"}});
        screen->open();
        for (int i = 0; i < 100 && screen->starting(); ++i) {
            clock.advance(0);
            QTest::qWait(1);
        }
        rec = screen->recorderOrNull();
        if (!rec || rec->state() != LiveRecorder::State::Recording)
            qFatal("the recorder did not start");
        return rec;
    }
    // Presses stop on the screen and runs time until it has ended; returns
    // the last "n of m sent" the screen showed during the drain.
    QString stopOnScreen()
    {
        QString drain;
        auto stop = screen->stop();
        for (int i = 0; i < 2000 && !stop.isReady(); ++i) {
            idle();
            if (!screen->drainText().isEmpty())
                drain = screen->drainText();
            QTest::qWait(1); // the finish request
            clock.advance(100);
        }
        if (!stop.isReady())
            qFatal("stop did not end");
        awaitTask(std::move(stop));
        if (!screen->drainText().isEmpty())
            drain = screen->drainText();
        return drain;
    }
    QString told() const { return toasts.message(); }
    QString sessionDir() const { return dir.filePath(QStringLiteral("state/recordings/") + sessionId); }
    QStringList filesLeft() const { return QDir(sessionDir()).entryList(QDir::Files, QDir::Name); }
    // "idx:start" (and ":bytes") of every chunk the service received, in
    // arrival order; the bytes must be whole fragments as the host wrote them.
    QString received(bool withBytes = false) const
    {
        QStringList out;
        for (const fake::UploadedChunk &c : svc.chunks(sessionId)) {
            if (c.bytes != FakeCaptureHost::contentOf(QStringLiteral("c%1.m4a").arg(c.idx), c.bytes.size()))
                out.append(QStringLiteral("bad bytes"));
            out.append(withBytes ? QStringLiteral("%1:%2:%3").arg(c.idx).arg(c.start).arg(c.bytes.size())
                                 : QStringLiteral("%1:%2").arg(c.idx).arg(c.start));
        }
        return out.join(QLatin1Char(' '));
    }
    // Each finish request as "<durationSec> after <chunk indices asked for
    // before it>", and " then <indices>" for chunk requests after it.
    QString finishPlace() const
    {
        QStringList out;
        QStringList before;
        for (const fake::RecordedRequest &r : svc.requests()) {
            const QString path = r.decodedPath();
            if (r.method == "POST" && path.endsWith(QLatin1String("/chunks")) && !r.cut) {
                for (const fake::MultipartPart &p : r.parts)
                    if (p.name == QLatin1String("idx") && !before.contains(QString::fromUtf8(p.bytes)))
                        before.append(QString::fromUtf8(p.bytes));
            } else if (r.method == "POST" && path.endsWith(QLatin1String("/finish"))) {
                out.append(QStringLiteral("%1 after %2")
                               .arg(r.json().value("durationSec").toInteger())
                               .arg(before.isEmpty() ? QStringLiteral("none") : before.join(QLatin1Char(','))));
                before.clear();
            }
        }
        if (out.isEmpty())
            return QStringLiteral("none");
        if (!before.isEmpty())
            out.append(QStringLiteral("then ") + before.join(QLatin1Char(',')));
        return out.join(QLatin1Char(' '));
    }
    int chunkRequests() const { return int(svc.requests("POST", QStringLiteral("/api/sessions/*/chunks")).size()); }
    void networkDown() { svc.script("POST", QStringLiteral("/api/sessions/*/chunks"), fake::Step::cutUpload()); }
    // Advances virtual time in `stepMs` steps, waiting after each for the
    // queue to finish what the network was doing.
    void advanceIdle(qint64 ms, qint64 stepMs = 500)
    {
        for (qint64 done = 0; done < ms; done += stepMs) {
            clock.advance(std::min(stepMs, ms - done));
            idle();
        }
    }
    // The queue is empty, or waits for the clock (a retry) or a sign-in.
    void idle() { QTRY_VERIFY_WITH_TIMEOUT(!queue->running() || queue->retrying(), kNetWait); }
    // The network is back: retries go on until the queue is empty (the
    // fake service also cuts resends that follow a cut at once).
    void untilSent()
    {
        svc.clearScripts();
        for (int i = 0; i < 200 && queue->size() > 0; ++i) {
            idle();
            clock.advance(500);
        }
        idle();
    }
    qint64 finishedSeconds() const
    {
        const auto finishes = svc.requests("POST", QStringLiteral("/api/sessions/*/finish"));
        return finishes.isEmpty() ? -1 : finishes.last().json().value("durationSec").toInteger(-1);
    }
};

// The recording screen's panel in a real window, bound to the recorder.
struct PanelView {
    QQuickView view;
    std::unique_ptr<QQuickItem> panel;

    explicit PanelView(LiveRecorder *rec)
    {
        initAppLibrary(view.engine());
        view.resize(480, 800);
        QQmlComponent c(view.engine());
        c.setData("import QtQuick\nimport Quillory\nRecordingPanel { width: 440 }",
            QUrl(QStringLiteral("qrc:/table/Panel.qml")));
        const QVariantMap state{{"recorder", QVariant::fromValue<QObject *>(rec)}, {"starting", false},
            {"stopping", false}, {"clockText", QStringLiteral("00:00")}};
        panel.reset(qobject_cast<QQuickItem *>(c.createWithInitialProperties({{"screenState", state}})));
        if (!panel)
            qFatal("%s", qPrintable(c.errorString()));
        panel->setParentItem(view.contentItem());
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("the panel's window is not shown");
    }
    // The text keys of the warnings drawn, top to bottom; "-" for none.
    QString banners() const
    {
        QStringList out;
        // Banners open and close with a short animation: as they rest.
        (void)QTest::qWaitFor([this] {
            for (const char *name : {"captureWarn", "diskLow", "netWarn"}) {
                auto *b = panel->findChild<QQuickItem *>(QLatin1String(name));
                if (b && b->property("reveal").toReal() != (b->property("shown").toBool() ? 1.0 : 0.0))
                    return false;
            }
            return true;
        });
        for (const char *name : {"captureWarn", "diskLow", "netWarn"}) {
            auto *b = panel->findChild<QQuickItem *>(QLatin1String(name));
            if (!b || !b->isVisible() || b->height() <= 0)
                continue;
            const QString text = b->property("text").toString();
            QString key = QStringLiteral("?");
            for (const char *k : {"rec_mic_lost", "rec_no_space", "rec_write_failed", "rec_net_warn"})
                if (text == tr(QLatin1String(k)))
                    key = QLatin1String(k);
            if (text == tr(QStringLiteral("rec_disk_low"), {{QStringLiteral("n"), LiveRecorder::lowDiskMinutes()}}))
                key = QStringLiteral("rec_disk_low");
            out.append(key);
        }
        return out.isEmpty() ? QStringLiteral("-") : out.join(QLatin1Char('+'));
    }
};

} // namespace

class TestRecorderTable : public QObject {
    Q_OBJECT

    // Runs virtual time until `task` is ready, letting HTTP replies in.
    template <typename T> static void runUntilReady(World &w, QCoro::Task<T> &task)
    {
        for (int i = 0; i < 5000 && !task.isReady(); ++i) {
            w.idle();
            w.clock.advance(100);
        }
        QVERIFY(task.isReady());
    }

    void closeWindowMidChunk(World &w) { closeWindow(w, false); }
    // The question never opens inside the small bar: the window is back to
    // its normal size and focused first, and the dialog's buttons are in it.
    void closeWindowInTheMiniBar(World &w) { closeWindow(w, true); }

    void closeWindow(World &w, bool mini)
    {
        QQuickView view;
        initAppLibrary(view.engine());
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Quillory/ui/Spinner.qml")));
        view.resize(480, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        struct WindowReset {
            ~WindowReset() { services().desktopWindow().reset(); }
        } windowReset;
        QSize normal;
        if (mini) {
            services().desktopWindow().setWindow(&view);
            awaitTask(services().desktopWindow().init());
            normal = view.size();
            awaitTask(services().desktopWindow().enterMini());
            QCOMPARE(view.size(), DesktopWindow::kMini);
        }
        auto *guard = new QuitGuard(*w.queue, services().api(), w.clock, services().i18n(), &view);
        w.record();
        w.advanceIdle(45000);
        QVERIFY(guard->busy());
        // Another window has the focus, as while the bar floats over other work.
        QWindow other;
        if (mini) {
            other.resize(200, 200);
            other.show();
            other.requestActivate();
            QTRY_VERIFY(other.isActive());
        }
        view.close();
        QVERIFY(view.isVisible()); // asked first
        QObject *dialog = nullptr;
        QTRY_VERIFY((dialog = view.contentItem()->findChild<QObject *>(QStringLiteral("confirmDialog"))));
        auto *confirm = dialog->findChild<QQuickItem *>(QStringLiteral("confirmButton"));
        QVERIFY(confirm);
        if (mini) {
            // Already so when the dialog came into being.
            QVERIFY(!services().desktopWindow().mini());
            QCOMPARE(view.size(), normal);
            QTRY_VERIFY(view.isActive());
            QTRY_VERIFY(dialog->property("opened").toBool());
            const QRectF window(QPointF(0, 0), view.size());
            for (const char *name : {"keepButton", "confirmButton"}) {
                auto *button = dialog->findChild<QQuickItem *>(QString::fromLatin1(name));
                QVERIFY(button && button->isVisible() && button->width() > 0 && button->height() > 0);
                QVERIFY2(
                    window.contains(button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))), name);
            }
        }
        QSignalSpy finished(guard, &QuitGuard::finished);
        if (mini)
            QTest::mouseClick(&view, Qt::LeftButton, {},
                confirm->mapToScene(QPointF(confirm->width() / 2, confirm->height() / 2)).toPoint());
        else
            QMetaObject::invokeMethod(confirm, "clicked");
        QTRY_VERIFY(w.rec->stopped());
        // The user sees that the last chunks are being sent.
        QTRY_VERIFY(view.contentItem()->findChild<QObject *>(QStringLiteral("quitProgress")));
        QVERIFY(guard->quitting());
        for (int i = 0; i < 5000 && finished.isEmpty(); ++i) {
            w.idle();
            QTest::qWait(1); // the finish request
            w.clock.advance(100);
        }
        QCOMPARE(finished.size(), 1);
        QVERIFY(!view.isVisible());
        QCOMPARE(w.finishedSeconds(), 45);
        QCOMPARE(w.host.count(QStringLiteral("stop")), 1);
    }

    // Logout or shutdown: the same stop path, without asking.
    void sessionEndMidChunk(World &w)
    {
        QuitGuard guard(*w.queue, services().api(), w.clock, services().i18n(), nullptr);
        w.record();
        w.advanceIdle(45000);
        QSignalSpy finished(&guard, &QuitGuard::finished);
        const qint64 endAt = w.clock.monotonicMs();
        guard.terminate();
        QVERIFY(w.rec->stopped());
        for (int i = 0; i < 100 && finished.isEmpty(); ++i) {
            w.idle();
            QTest::qWait(1); // the finish request
            w.clock.advance(100);
        }
        QCOMPARE(finished.size(), 1);
        QVERIFY(w.clock.monotonicMs() - endAt <= QuitGuard::terminateLimitMs);
        QCOMPARE(w.finishedSeconds(), 45);
    }

    void disposeMidChunk(World &w)
    {
        w.record();
        w.advanceIdle(45000);
        w.rec->dispose();
        w.clock.advance(0);
        w.idle();
        QTRY_VERIFY(!w.rec);
        QCOMPARE(w.host.count(QStringLiteral("stop")), 1);
    }

    void stopAfterPause(World &w)
    {
        w.record();
        w.advanceIdle(40000);
        w.host.script(QStringLiteral("closeFile"), FakeCaptureHost::Reply{.hold = true});
        auto pause = w.rec->pause();
        w.clock.advance(0);
        auto stop = w.rec->stop();
        w.advanceIdle(2000);
        QVERIFY(!stop.isReady()); // waits for the pause's close
        QVERIFY(w.host.releaseOne());
        runUntilReady(w, stop);
        // The last chunk was sent before stop returned.
        QCOMPARE(w.svc.chunks(w.sessionId).size(), 2);
        QCOMPARE(awaitTask(std::move(stop)), 40);
    }

    void stopDuringRotation(World &w)
    {
        w.record();
        w.advanceIdle(29000);
        w.host.script(QStringLiteral("closeFile"), FakeCaptureHost::Reply{.hold = true});
        w.advanceIdle(1000);
        QCOMPARE(w.host.heldCount(), 1);
        w.clock.advance(700);
        auto stop = w.rec->stop();
        w.advanceIdle(1000);
        QVERIFY(w.host.releaseOne());
        runUntilReady(w, stop);
        QCOMPARE(awaitTask(std::move(stop)), 31); // read before the wait
        QCOMPARE(w.host.count(QStringLiteral("openFile")), 1);
    }

    void killAfterTwoChunksThenRestart(World &w)
    {
        for (int i = 0; i < 100; ++i)
            w.networkDown();
        w.record();
        w.advanceIdle(61000);
        QCOMPARE(w.queue->size(), 2);
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const QString &folder : {w.sessionDir(), w.queue->root(), QFileInfo(w.queue->root()).absolutePath()})
            QVERIFY2(!(QFileInfo(folder).permissions() & others), qPrintable(folder)); // owner-only
        // Killed 20 s into c2: nothing the program does reaches the host any
        // more, so c2 is never closed; its whole fragments are on disk.
        w.advanceIdle(20000);
        w.host.writeOpenFile(20000);
        services().desktopAudio().useMessenger(nullptr);
        delete w.rec.data();
        w.clock.advance(0);
        w.restart();
        w.untilSent();
    }

    void networkDownTenMinutes(World &w)
    {
        w.svc.setMaxLoggedBody(0);
        for (int i = 0; i < 1000; ++i)
            w.networkDown();
        w.record();
        QSignalSpy failed(w.queue.get(), &ChunkQueue::failed);
        w.advanceIdle(30000);
        // Ten virtual minutes of failures, one attempt every 4 s.
        for (int t = 0; t < 600000; t += 4000) {
            QTRY_VERIFY_WITH_TIMEOUT(failed.size() > t / 4000, kNetWait);
            w.clock.advance(4000);
        }
        QCOMPARE(w.rec->error(), QStringLiteral("network"));
        QCOMPARE(w.svc.chunks(w.sessionId).size(), 0);
        w.untilSent();
        auto stop = w.rec->stop();
        runUntilReady(w, stop);
        QCOMPARE(w.rec->error(), QString());
        QCOMPARE(w.rec->sentCount(), 22);
    }

    void deletedChunkInTheMiddle(World &w)
    {
        for (int i = 0; i < 100; ++i)
            w.networkDown();
        w.record();
        w.advanceIdle(91000, 1000);
        QCOMPARE(w.queue->size(), 3);
        QVERIFY(QFile::remove(w.sessionDir() + QStringLiteral("/c1.m4a")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("chunk 1 .*cannot be read")));
        w.untilSent();
        QCOMPARE(w.queue->size(), 0);
        QCOMPARE(w.rec->error(), QString());
        auto stop = w.rec->stop();
        runUntilReady(w, stop);
    }

    // The chunk's record cannot be written beside it: the chunk goes anyway.
    void recordNotWritten(World &w)
    {
        QVERIFY(QDir().mkpath(w.queue->sessionDir(w.sessionId) + QStringLiteral("/c1.json")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("chunk 1 record not written")));
        w.record();
        w.advanceIdle(45000);
        auto stop = w.rec->stop();
        runUntilReady(w, stop);
        QVERIFY(QDir().rmdir(w.sessionDir() + QStringLiteral("/c1.json")));
    }

    void notRecordingReply(World &w)
    {
        w.record();
        w.advanceIdle(31000);
        w.svc.setSessionFields(w.sessionId, {{"status", "DONE"}});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no longer records .* 1 chunks")));
        w.advanceIdle(30000);
        QCOMPARE(w.queue->size(), 0);
        // The refused chunk is given up (c2 is open), and the user is told.
        QCOMPARE(w.filesLeft(), (QStringList{"c2.m4a", "c2.m4a.open"}));
        QCOMPARE(w.told(), app::tr("rec_refused", {{"n", 1}}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no longer records .* 1 chunks")));
        auto stop = w.rec->stop();
        runUntilReady(w, stop);
        // Nothing is left to try again at the next start.
        delete w.rec.data();
        w.restart();
        w.idle();
        QCOMPARE(w.chunkRequests(), 3);
    }

    void unauthorized(World &w)
    {
        w.record();
        w.advanceIdle(31000);
        w.svc.revokeToken(services().api().token());
        w.advanceIdle(30000);
        QVERIFY(!services().api().signedIn());
        QCOMPARE(w.filesLeft(), (QStringList{"c1.json", "c1.m4a", "c2.m4a", "c2.m4a.open", "session.json"}));
        w.advanceIdle(8000);
        QCOMPARE(w.chunkRequests(), 2); // not asked again while signed out
        // The same user signs in again: the chunk goes.
        awaitTask(services().api().useToken(w.svc.issueToken(w.userId)));
        w.idle();
        auto stop = w.rec->stop();
        runUntilReady(w, stop);
    }

    // --- where the finish goes, and what the user is told ------------------

    // Uploads answer 503 from now on, until untilSent().
    static void outage(World &w) { w.svc.failNext("POST", QStringLiteral("/api/sessions/*/chunks"), 100000, 503); }

    // Stopped offline: the drain ends with every chunk waiting; the finish
    // is kept and goes right after the last chunk once the network is back.
    void offlineStop(World &w)
    {
        outage(w);
        w.recordOnScreen();
        w.advanceIdle(75000);
        const QString drain = w.stopOnScreen();
        QCOMPARE(w.svc.requests("POST", QStringLiteral("/api/sessions/*/finish")).size(), 0);
        QCOMPARE(w.filesLeft(),
            (QStringList{
                "c0.json", "c0.m4a", "c1.json", "c1.m4a", "c2.json", "c2.m4a", "finish.json", "session.json"}));
        const QString told = w.told();
        w.untilSent();
        w.advanceIdle(1000);
        w.shown = drain + QStringLiteral(" | ") + told;
    }

    // The drain ends while the last chunk is still on its way: the finish
    // waits for it.
    void stopAtDrainEnd(World &w)
    {
        w.recordOnScreen();
        w.advanceIdle(61000);
        QCOMPARE(w.svc.chunks(w.sessionId).size(), 2);
        outage(w);
        w.advanceIdle(14000);
        const QString drain = w.stopOnScreen();
        QCOMPARE(w.queue->finishesKept(), 1);
        const QString told = w.told();
        w.untilSent();
        w.advanceIdle(1000);
        w.shown = drain + QStringLiteral(" | ") + told;
    }

    // The desktop session ends (logout) with a backlog: three seconds are
    // not enough; chunks and the finish stay on disk for the next start.
    void logoutWithBacklog(World &w)
    {
        outage(w);
        QuitGuard guard(*w.queue, services().api(), w.clock, services().i18n(), nullptr);
        w.record();
        w.advanceIdle(75000);
        QSignalSpy finished(&guard, &QuitGuard::finished);
        guard.terminate();
        for (int i = 0; i < 100 && finished.isEmpty(); ++i) {
            w.idle();
            QTest::qWait(1);
            w.clock.advance(100);
        }
        QCOMPARE(finished.size(), 1);
        w.shown = QStringLiteral("-");
    }

    // The same, and the program starts again with the network back: the
    // kept finish goes right after the chunks of the earlier run.
    void restartWithPendingFinish(World &w)
    {
        logoutWithBacklog(w);
        delete w.rec.data();
        w.svc.clearScripts();
        w.restart();
        w.untilSent();
        w.advanceIdle(1000);
        w.shown = QStringLiteral("-");
    }

    // A backlog, a 401 (signed out), a stop while signed out, and the same
    // user signs in again: the chunks go in index order, then the finish.
    void unauthorizedThenSameUser(World &w)
    {
        outage(w);
        w.recordOnScreen();
        w.advanceIdle(61000);
        w.svc.clearScripts();
        w.svc.revokeToken(services().api().token());
        w.advanceIdle(8000);
        QVERIFY2(!services().api().signedIn(), "signed out by the 401");
        w.advanceIdle(6000);
        const QString drain = w.stopOnScreen();
        const QString told = w.told();
        QCOMPARE(w.svc.chunks(w.sessionId).size(), 0);
        awaitTask(services().api().useToken(w.svc.issueToken(w.userId)));
        w.untilSent();
        w.advanceIdle(1000);
        w.shown = drain + QStringLiteral(" | ") + told;
    }

    // Finished on another device while this one still had a backlog: the
    // only chunks the queue gives up, and it says so.
    void finishedElsewhere(World &w)
    {
        outage(w);
        w.recordOnScreen();
        w.advanceIdle(61000);
        w.svc.setSessionFields(w.sessionId, {{"status", "QUEUED"}});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no longer records .* 2 chunks")));
        w.untilSent();
        const QString told = w.told();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no longer records .* 1 chunks")));
        w.stopOnScreen();
        w.untilSent();
        w.shown = told;
    }

    // What a crash or a full disk left, found at the next start: a record
    // without its audio and a chunk too short to hold any are removed, a
    // chunk that lost its record is sent (its start reckoned from the next
    // one), and a folder left empty goes.
    void leftoversAtStart(World &w)
    {
        const QString dir = w.queue->sessionDir(w.sessionId);
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile f(dir + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        const auto audio
            = [](int idx) { return FakeCaptureHost::contentOf(QStringLiteral("c%1.m4a").arg(idx), 50000); };
        chunk_store::mark(dir, w.sessionId, w.userId);
        QVERIFY(chunk_store::writeJson(dir + QStringLiteral("/c0.json"),
            {{"session", w.sessionId}, {"idx", 0}, {"start", 0}, {"user", w.userId}}));
        write(QStringLiteral("c1.m4a"), audio(1));
        write(QStringLiteral("c2.m4a"), audio(2));
        QVERIFY(chunk_store::writeJson(dir + QStringLiteral("/c2.json"),
            {{"session", w.sessionId}, {"idx", 2}, {"start", 60}, {"user", w.userId}}));
        write(QStringLiteral("c3.m4a"), QByteArray(44, 'h'));
        const QString empty = w.queue->sessionDir(QStringLiteral("other"));
        QVERIFY(QFileInfo(empty).isDir());
        w.restart();
        w.untilSent();
        QVERIFY(!QFileInfo::exists(empty));
        w.shown = QStringLiteral("-");
    }

    // Closing with no recording but chunks of an earlier one waiting: the
    // dialog says what waits, and the window closes at once.
    void closeWithLeftovers(World &w)
    {
        outage(w);
        w.record();
        w.advanceIdle(61000);
        auto stop = w.rec->stop(0);
        runUntilReady(w, stop);
        QQuickView view;
        initAppLibrary(view.engine());
        view.resize(480, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *guard = new QuitGuard(*w.queue, services().api(), w.clock, services().i18n(), &view);
        QVERIFY(guard->busy());
        QVERIFY(!guard->recording());
        view.close();
        QVERIFY(view.isVisible());
        QObject *dialog = nullptr;
        QTRY_VERIFY((dialog = view.contentItem()->findChild<QObject *>(QStringLiteral("confirmDialog"))));
        QString told;
        for (QQuickItem *item : dialog->findChildren<QQuickItem *>())
            if (item->isVisible() && item->property("text").toString().contains(QLatin1String("earlier recording")))
                told = item->property("text").toString();
        const qint64 at = w.clock.monotonicMs();
        auto *quit = dialog->findChild<QQuickItem *>(QStringLiteral("confirmButton"));
        QVERIFY(quit);
        QTRY_VERIFY(quit->isVisible() && quit->width() > 0);
        QTest::mouseClick(
            &view, Qt::LeftButton, {}, quit->mapToScene(QPointF(quit->width() / 2, quit->height() / 2)).toPoint());
        QTRY_VERIFY(!view.isVisible());
        QCOMPARE(w.clock.monotonicMs(), at); // no drain
        w.shown = told;
    }

    // Capture faults: what the service received, the files left and the
    // warning the panel drew at each step.
    QStringList diskFullThenSpaceBack(World &w)
    {
        QStringList seen;
        const qint64 began = w.clock.monotonicMs();
        w.record();
        PanelView panel(w.rec);
        w.advanceIdle(20000);
        seen << panel.banners();
        w.freeBytes = LiveRecorder::lowDiskBytes / 2; // the next chunk opens on a nearly full disk
        w.advanceIdle(10000);
        seen << panel.banners();
        const FakeCaptureHost::Reply full{
            .errorCode = QStringLiteral("file"), .details = QVariantMap{{"reason", "no_space"}}};
        for (int i = 0; i < 100; ++i)
            w.host.script(QStringLiteral("openFile"), full); // from the rotation at 60 s on
        w.networkDown(); // c1's first upload fails too
        w.advanceIdle(30000);
        seen << panel.banners();
        if (std::abs(w.rec->elapsed() - 60.0) > 0.01)
            seen << QStringLiteral("clock ran: %1").arg(w.rec->elapsed());
        w.untilSent(); // an upload that goes clears the network warning only
        w.advanceIdle(5000); // a retry fails
        seen << panel.banners();
        w.freeBytes = qint64(1) << 40;
        w.host.clearScript(QStringLiteral("openFile")); // space is back
        while (w.host.openPath().isEmpty())
            w.advanceIdle(500);
        const qint64 reopened = w.host.calls(QStringLiteral("openFile")).last().at;
        w.advanceIdle(LiveRecorder::writeProvenMs + 500);
        seen << panel.banners();
        w.advanceIdle(20000);
        const double ran = double(w.clock.monotonicMs() - began) / 1000.0;
        auto stop = w.rec->stop();
        runUntilReady(w, stop);
        // The clock counted only what was written: the time without a chunk is not in it.
        const int seconds = awaitTask(std::move(stop));
        const double without = double(reopened - began) / 1000.0 - 60.0;
        seen << (std::lround(ran - without) == seconds
                ? QStringLiteral("seconds written")
                : QStringLiteral("%1 s of %2 s, %3 s without a chunk").arg(seconds).arg(ran).arg(without));
        return seen;
    }

    QStringList closeFailsAndIsRepaired(World &w, qint64 bytes)
    {
        QStringList seen;
        w.record();
        PanelView panel(w.rec);
        w.advanceIdle(29000);
        w.host.script(
            QStringLiteral("closeFile"), FakeCaptureHost::Reply{.bytes = bytes, .unfinished = QStringLiteral("write")});
        w.advanceIdle(1000);
        seen << panel.banners();
        w.advanceIdle(3000);
        seen << panel.banners();
        w.advanceIdle(12000);
        auto stop = w.rec->stop();
        runUntilReady(w, stop);
        seen << QString::number(awaitTask(std::move(stop)));
        return seen;
    }
    QStringList closeFailsWithFragments(World &w) { return closeFailsAndIsRepaired(w, 30000); }
    QStringList closeFailsWithNothingReadable(World &w) { return closeFailsAndIsRepaired(w, 20); }

private slots:
    void initTestCase() { QVERIFY(services().i18n().load(QStringLiteral("en"))); }

    void chunksReceivedAndFilesLeft_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QStringList>("filesLeft");
        // A folder whose session was not finished from here remembers that
        // it was recorded on this computer (session.json).
        const QStringList marker{QStringLiteral("session.json")};
        QTest::newRow("close window mid-chunk") << "close"
                                                << "0:0 1:30" << QStringList();
        QTest::newRow("close window in the mini bar") << "close mini"
                                                      << "0:0 1:30" << QStringList();
        QTest::newRow("desktop session ends mid-chunk") << "session end"
                                                        << "0:0 1:30" << QStringList();
        QTest::newRow("dispose mid-chunk") << "dispose"
                                           << "0:0 1:30" << marker;
        QTest::newRow("stop after pause") << "pause"
                                          << "0:0 1:30" << marker;
        QTest::newRow("stop during a rotation") << "rotation"
                                                << "0:0" << marker;
        // The chunk open at the kill is cut after its last whole fragment
        // and sent in its place.
        QTest::newRow("kill mid-chunk after two chunks, restart") << "kill"
                                                                  << "0:0 1:30 2:60" << marker;
        QString all;
        for (int i = 0; i <= 21; ++i)
            all += QStringLiteral("%1%2:%3").arg(i ? " " : "").arg(i).arg(i * 30);
        QTest::newRow("network down 10 virtual minutes") << "outage" << all << marker;
        QTest::newRow("deleted chunk file mid-queue") << "deleted"
                                                      << "0:0 2:60 3:90" << marker;
        QTest::newRow("chunk record cannot be written") << "no record"
                                                        << "0:0 1:30" << marker;
        QTest::newRow("not_recording reply") << "refused"
                                             << "0:0" << QStringList();
        QTest::newRow("401 then sign-in again") << "401"
                                                << "0:0 1:30 2:60" << marker;
    }

    void chunksReceivedAndFilesLeft()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, received);
        QFETCH(QStringList, filesLeft);
        using Scenario = void (TestRecorderTable::*)(World &);
        const QHash<QString, Scenario> scenarios{{"close", &TestRecorderTable::closeWindowMidChunk},
            {"close mini", &TestRecorderTable::closeWindowInTheMiniBar},
            {"session end", &TestRecorderTable::sessionEndMidChunk}, {"dispose", &TestRecorderTable::disposeMidChunk},
            {"pause", &TestRecorderTable::stopAfterPause}, {"rotation", &TestRecorderTable::stopDuringRotation},
            {"kill", &TestRecorderTable::killAfterTwoChunksThenRestart},
            {"outage", &TestRecorderTable::networkDownTenMinutes},
            {"deleted", &TestRecorderTable::deletedChunkInTheMiddle},
            {"refused", &TestRecorderTable::notRecordingReply}, {"no record", &TestRecorderTable::recordNotWritten},
            {"401", &TestRecorderTable::unauthorized}};
        World w;
        (this->*scenarios.value(scenario))(w);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w.received(), received);
        QCOMPARE(w.filesLeft(), filesLeft);
    }

    void finishAndWhatTheUserIsTold_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("received"); // idx:start:bytes, in arrival order
        QTest::addColumn<QString>("finish"); // durationSec after the chunks asked for before it
        QTest::addColumn<QStringList>("filesLeft");
        QTest::addColumn<QString>("told"); // the drain's last line | the toast; the dialog's text

        const QString three = QStringLiteral("0:0:50000 1:30:50000 2:60:50000");
        const QString finishLater3 = QStringLiteral("Sending the rest of the audio: 0 of 3 sent | 3 chunks are "
                                                    "still being sent; the session is finished once they are.");
        QTest::newRow("offline stop") << "offline" << three << "75 after 0,1,2" << QStringList() << finishLater3;
        QTest::newRow("stop at the drain's end")
            << "drain end" << three << "75 after 0,1,2" << QStringList()
            << QStringLiteral("Sending the rest of the audio: 0 of 1 sent | 1 chunks are still being sent; the "
                              "session is finished once they are.");
        QTest::newRow("logout with a backlog")
            << "logout" << QString() << "none"
            << QStringList{"c0.json", "c0.m4a", "c1.json", "c1.m4a", "c2.json", "c2.m4a", "finish.json", "session.json"}
            << "-";
        QTest::newRow("restart with a pending finish")
            << "restart" << three << "75 after 0,1,2" << QStringList() << "-";
        QTest::newRow("401, stop signed out, same user again")
            << "401 again" << three << "75 after 0,1,2" << QStringList() << finishLater3;
        // The stop's own finish still goes (and is refused: finished already).
        QTest::newRow("finished elsewhere") << "elsewhere" << QString() << "63 after 0,2" << QStringList()
                                            << QStringLiteral("The session was already finished elsewhere: 2 chunks "
                                                              "of its recording could not be sent.");
        QTest::newRow("leftovers of a crash at the next start") << "crash leftovers"
                                                                << "1:30:50000 2:60:50000"
                                                                << "none" << QStringList{"session.json"} << "-";
        QTest::newRow("close with only leftovers")
            << "leftovers" << QString() << "none"
            << QStringList{"c0.json", "c0.m4a", "c1.json", "c1.m4a", "c2.json", "c2.m4a", "session.json"}
            << QStringLiteral("3 chunks of an earlier recording have not been sent yet. They stay on this "
                              "computer and are sent the next time Quillory starts.");
    }

    void finishAndWhatTheUserIsTold()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, received);
        QFETCH(QString, finish);
        QFETCH(QStringList, filesLeft);
        QFETCH(QString, told);
        using Scenario = void (TestRecorderTable::*)(World &);
        const QHash<QString, Scenario> scenarios{{"offline", &TestRecorderTable::offlineStop},
            {"drain end", &TestRecorderTable::stopAtDrainEnd}, {"logout", &TestRecorderTable::logoutWithBacklog},
            {"restart", &TestRecorderTable::restartWithPendingFinish},
            {"401 again", &TestRecorderTable::unauthorizedThenSameUser},
            {"elsewhere", &TestRecorderTable::finishedElsewhere}, {"leftovers", &TestRecorderTable::closeWithLeftovers},
            {"crash leftovers", &TestRecorderTable::leftoversAtStart}};
        World w;
        (this->*scenarios.value(scenario))(w);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w.received(true), received);
        QCOMPARE(w.finishPlace(), finish);
        QCOMPARE(w.filesLeft(), filesLeft);
        QCOMPARE(w.shown, told);
    }

    void captureFaults_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("received"); // idx:start:bytes
        QTest::addColumn<QStringList>("filesLeft");
        QTest::addColumn<QStringList>("seen"); // warnings at each step, then the seconds stop returned
        // session.json: the session was recorded here and not finished from here.
        const QStringList marker{QStringLiteral("session.json")};
        QTest::newRow("disk nearly full, full, then space back")
            << "disk full"
            << "0:0:50000 1:30:50000 2:60:50000" << marker
            << QStringList{"-", "rec_disk_low", "rec_no_space+rec_net_warn", "rec_no_space", "-", "seconds written"};
        // The host could not finish c0: cut after its last whole fragment.
        QTest::newRow("close fails, chunk repaired")
            << "close fails"
            << "0:0:30000 1:30:50000" << marker << QStringList{"rec_write_failed", "-", "45"};
        // Nothing in it can be read: kept on disk, never sent as if whole.
        QTest::newRow("close fails, nothing readable")
            << "close fails, unreadable"
            << "1:30:50000" << (QStringList{"c0.m4a", "session.json"}) << QStringList{"rec_write_failed", "-", "45"};
    }

    void captureFaults()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, received);
        QFETCH(QStringList, filesLeft);
        QFETCH(QStringList, seen);
        using Scenario = QStringList (TestRecorderTable::*)(World &);
        const QHash<QString, Scenario> scenarios{{"disk full", &TestRecorderTable::diskFullThenSpaceBack},
            {"close fails", &TestRecorderTable::closeFailsWithFragments},
            {"close fails, unreadable", &TestRecorderTable::closeFailsWithNothingReadable}};
        World w;
        if (scenario == QLatin1String("close fails, unreadable"))
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("chunk 0 was not finished and holds")));
        const QStringList got = (this->*scenarios.value(scenario))(w);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(got, seen);
        QCOMPARE(w.received(true), received);
        QCOMPARE(w.filesLeft(), filesLeft);
    }
};

QTEST_MAIN(TestRecorderTable)
#include "tst_recorder_table.moc"
