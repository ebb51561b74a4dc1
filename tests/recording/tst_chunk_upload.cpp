// The production chunk upload (Api::chunk through ApiChunkUploader) against
// the fake service over real HTTP, alone and under the recorder.
#include "app_services.h"
#include "core/api.h"
#include "core/i18n.h"
#include "core/prefs.h"
#include "fake_capture_host.h"
#include "fake_service.h"
#include "fake_uploader.h"
#include "recording/api_chunk_uploader.h"
#include "recording/chunk_queue.h"
#include "recording/desktop_audio.h"
#include "recording/live_recorder.h"
#include "state_home.h"
#include "support/await_task.h"
#include "support/test_services.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace quillory;
using namespace quillory::app;
using namespace quillory::test;

namespace {

// Each test gets its own fake service with a signed-in user and one session in the given status.
// The process services point at that service's origin and use real time.
struct Rig {
    fake::FakeService svc;
    // Gone before the fake service: the client closes its connections first.
    TestServices services{svc.origin(), TestServices::Time::Real};
    QTemporaryDir dir;
    QString sessionId;
    QString token;

    explicit Rig(const QString &status = QStringLiteral("RECORDING"))
    {
        token = svc.issueToken(svc.addUser(QStringLiteral("rec@example.com"), QStringLiteral("secret12")));
        awaitTask(app::services().api().useToken(token));
        const QJsonObject event = svc.addEvent({{"name", "Standup"}, {"kind", "MEETING"}});
        // The status defaults to RECORDING. Tests pass DONE to get the service's not_recording
        // refusal.
        sessionId = svc.addSession(event.value("id").toString(), {{"status", status}}).value("id").toString();
        // Clears the log so that setup requests such as sign-in are not counted by requests() in
        // the test.
        svc.clearLog();
    }

    QString writeChunk(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // qFatal stops the whole run, so a fixture that was not written in full can never reach an
        // assertion.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the chunk fixture");
        return path;
    }
};

// Gives 70000 fixed bytes from i*31 mod 251, not real audio. Bytes 0 to 2 are 0, 31 and 62, and
// byte 9 is 279 mod 251 = 28. The test compares them byte for byte after upload.
QByteArray someAudio()
{
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i * 31 % 251));
    return bytes;
}

} // namespace

class TestChunkUpload : public QObject {
    Q_OBJECT

private slots:
    void sendsTheMultipartRequest()
    {
        Rig r;
        const QByteArray bytes = someAudio();
        const QString path = r.writeChunk(QStringLiteral("c7.m4a"), bytes);
        ApiChunkUploader uploader(services().api());
        // idx 7 and start 212 should come back as the text form parts "7" and "212".
        const ChunkUploadOutcome outcome = awaitTask(uploader.upload(r.sessionId, 7, 212, path));
        QVERIFY(outcome.ok);

        // The wildcard matches any session id. The decoded path is then checked against this rig's
        // session exactly.
        const auto requests = r.svc.requests("POST", QStringLiteral("/api/sessions/*/chunks"));
        QCOMPARE(requests.size(), 1);
        const fake::RecordedRequest &req = requests.first();
        QCOMPARE(req.decodedPath(), QStringLiteral("/api/sessions/%1/chunks").arg(r.sessionId));
        QCOMPARE(req.header("Authorization"), "Bearer " + r.token.toUtf8());
        QCOMPARE(req.header("X-Timezone"), services().api().timeZone().toUtf8());
        // Checked as non-empty as well, so an empty timeZone() that matched an empty header would
        // not pass.
        QVERIFY(!req.header("X-Timezone").isEmpty());
        QCOMPARE(req.header("X-Lang"), services().i18n().lang().toUtf8());
        QVERIFY(req.header("Content-Type").startsWith("multipart/form-data; boundary="));
        // Exactly three parts, in the order idx, start, chunk. The file part carries the file's
        // base name and the audio/mp4 type.
        QCOMPARE(req.parts.size(), 3);
        QCOMPARE(req.parts[0].name, QStringLiteral("idx"));
        QCOMPARE(req.parts[0].bytes, QByteArray("7"));
        QCOMPARE(req.parts[1].name, QStringLiteral("start"));
        QCOMPARE(req.parts[1].bytes, QByteArray("212"));
        QCOMPARE(req.parts[2].name, QStringLiteral("chunk"));
        QCOMPARE(req.parts[2].fileName, QStringLiteral("c7.m4a"));
        QCOMPARE(req.parts[2].contentType, QByteArray("audio/mp4"));
        QCOMPARE(req.parts[2].bytes, bytes);
        QCOMPARE(r.svc.chunks(r.sessionId).size(), 1);
    }

    void failuresKeepStatusAndCode_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("code");
        // A session that is DONE is refused with 409 and not_recording. A revoked token is refused
        // with 401 and unauthorized.
        QTest::newRow("not recording") << "DONE" << true << 409 << "not_recording";
        QTest::newRow("signed out") << "RECORDING" << false << 401 << "unauthorized";
    }
    void failuresKeepStatusAndCode()
    {
        QFETCH(QString, status);
        QFETCH(bool, signedIn);
        QFETCH(int, httpStatus);
        QFETCH(QString, code);
        Rig r(status);
        if (!signedIn)
            r.svc.revokeToken(r.token);
        const QString path = r.writeChunk(QStringLiteral("c0.m4a"), someAudio());
        const ChunkUploadOutcome outcome
            = awaitTask(ApiChunkUploader(services().api()).upload(r.sessionId, 0, 0, path));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.status, httpStatus);
        QCOMPARE(outcome.code, code);
        // A refused upload leaves the chunk file on disk.
        QVERIFY(QFile::exists(path));
    }

    void missingFileIsAFailure()
    {
        Rig r;
        const ChunkUploadOutcome outcome = awaitTask(
            ApiChunkUploader(services().api()).upload(r.sessionId, 0, 0, r.dir.filePath(QStringLiteral("gone.m4a"))));
        QVERIFY(!outcome.ok);
        // Status 0 here means no HTTP status was received, because the file to send does not
        // exist.
        QCOMPARE(outcome.status, 0);
    }

    // The refusal reaches the recorder, which drops its queue and keeps files.
    void notRecordingReachesTheRecorder()
    {
        // A DONE session makes the service refuse the one chunk upload with 409.
        Rig r(QStringLiteral("DONE"));
        FakeClock clock;
        engine::BinaryMessenger messenger;
        FakeCaptureHost host(&messenger, &clock);
        // Points the process's desktop audio at this test's messenger so that the recorder talks
        // to the fake host. The last line resets it to nullptr because the messenger is local to
        // this test.
        services().desktopAudio().useMessenger(&messenger);
        FakeWakeLock wake;
        ApiChunkUploader uploader(services().api());
        QTemporaryDir tmp;
        ChunkQueue queue(clock, uploader, tmp.filePath(QStringLiteral("recordings")));
        LiveRecorder rec(
            r.sessionId, 0, 0, {&clock, &queue, &wake, &app::services().desktopAudio(), &app::services().i18n()});
        auto start = rec.start();
        clock.advance(0);
        QVERIFY(start.isReady());
        // Thirty seconds of fake time close the first chunk, so exactly one is pending before the
        // real HTTP upload answers.
        clock.advance(30000);
        QCOMPARE(rec.pendingCount(), 1);
        // The upload goes over real HTTP, so this waits up to 30 s of real time for the recorder
        // to stop flushing.
        QTRY_VERIFY_WITH_TIMEOUT(!rec.flushing(), 30000);
        QCOMPARE(rec.pendingCount(), 0);
        // The refusal leaves no error text and no chunk counted as sent.
        QCOMPARE(rec.error(), QString());
        QCOMPARE(rec.sentCount(), 0);
        // Given up: the service will never take it.
        QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("recordings/%1/c0.m4a").arg(r.sessionId))));
        // Exactly one POST: the 409 refusal is not retried.
        QCOMPARE(r.svc.requests("POST", QStringLiteral("/api/sessions/*/chunks")).size(), 1);
        services().desktopAudio().useMessenger(nullptr);
    }

    // The process's queue is made once, at a moment nobody chooses: its
    // retry waits run on the clock of the moment they begin, never on a
    // clock that was current when it was made and has gone since.
    void theRootsQueueWaitsOnTheCurrentClock()
    {
        QTemporaryDir tmp;
        // The root's queue takes its directory from XDG_STATE_HOME, so its root is checked below
        // as tmp/quillory/recordings.
        const StateHomeIn home(tmp.path());
        FakeClock now;
        FakeUploader uploader(&now);
        // Held in an optional so that this clock can be destroyed partway through the test.
        std::optional<FakeClock> first(std::in_place);
        TestServices set({}, TestServices::Time::Real);
        set.root().setClock(&*first);
        set.root().setChunkUploader(&uploader);
        // The queue is first made here, while first is still the root's clock.
        ChunkQueue &queue = set.root().chunkQueue();
        QCOMPARE(queue.root(), tmp.filePath(QStringLiteral("quillory/recordings")));
        queue.setUser(QStringLiteral("u1"));
        const QString dir = queue.sessionDir(QStringLiteral("s1"));
        QVERIFY(!dir.isEmpty());
        QFile chunk(dir + QStringLiteral("/c0.m4a"));
        QVERIFY(chunk.open(QIODevice::WriteOnly));
        chunk.write(someAudio());
        chunk.close();
        // The clock of the queue's making is gone.
        set.root().setClock(&now);
        // Destroys the clock that was current when the queue was made. Any retry wait must now run
        // on now.
        first.reset();

        // A status 0 network failure makes the queue wait and retry.
        uploader.setDefault(ChunkUploadOutcome::failure(0, QStringLiteral("network")));
        QVERIFY(queue.add({QStringLiteral("s1"), 0, 0, chunk.fileName(), QStringLiteral("u1")}));
        QTRY_COMPARE(uploader.calls.size(), 1);
        QTRY_VERIFY(queue.retrying());
        uploader.setDefault(ChunkUploadOutcome::success());
        // At 3999 ms no retry has happened yet; one more millisecond brings the second call. This
        // pins the wait at exactly 4000 ms on now.
        now.advance(3999);
        QCOMPARE(uploader.calls.size(), 1);
        now.advance(1);
        QTRY_COMPARE(uploader.calls.size(), 2);
        QTRY_COMPARE(queue.size(), 0);
        // After the successful retry the queue is empty and the chunk file is removed.
        QVERIFY(!QFile::exists(chunk.fileName()));
    }
};

QTEST_GUILESS_MAIN(TestChunkUpload)
#include "tst_chunk_upload.moc"
