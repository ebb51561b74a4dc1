// Resumable upload against the fake service: part boundaries, partial
// commits, time-outs with a probe, retry limits and their waits, sign-out,
// and a service that never advances. The committed bytes must equal the file.
#include "api_fixture.h"

#include <QRandomGenerator>

using namespace quillory;
using namespace quillory::test;
using fake::Step;
using namespace std::chrono_literals;

namespace {
// Part size the upload splits files at: the boundary rows expect a file of exactly this many bytes
// to go in one part, and one byte more to add a second part of size 1.
constexpr qint64 kPart = 41943040;
// Wildcard route matching the part endpoint of any session. Real parts and probes both post here,
// so scripted steps and logged requests for this route interleave the two.
const QString kPartRoute = QStringLiteral("/api/sessions/*/upload/part");

// Turns whole seconds into milliseconds so expectations can be compared with the fixture's
// recorded waits and time-outs; {2, 4} gives 2000 ms and 4000 ms.
std::vector<milliseconds> secondsList(std::initializer_list<int> s)
{
    std::vector<milliseconds> out;
    for (int x : s)
        out.push_back(std::chrono::seconds(x));
    return out;
}
} // namespace

// Drives uploadIntoSession and uploadChunked against the fake service with a fresh fixture per
// test, then checks the logged requests, waits, time-outs and committed bytes.
class TstApiUpload : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiFixture> f;
    // The session and event that init creates for each test: uploadIntoSession targets the
    // session, and uploadChunked creates a new session under the event.
    QString m_sessionId;
    QString m_eventId;

    // Writes a file of pseudo-random bytes seeded with its own size, so a given size always yields
    // the same content. When asked, it also hands back the bytes so tests can compare them with
    // what the service committed.
    QString makeFile(qint64 size, QByteArray *content = nullptr)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator gen{quint32(size)};
        // Each draw fills four bytes and the last draw copies only what is left: 3000 bytes take
        // exactly 750 draws, while kPart + 1 ends with a draw that copies a single byte.
        for (qint64 i = 0; i < size; i += 4) {
            const quint32 v = gen.generate();
            memcpy(bytes.data() + i, &v, size_t(std::min<qint64>(4, size - i)));
        }
        // The size is part of the file name, so files of different sizes in the fixture directory
        // never overwrite one another.
        const QString path = f->dir.filePath(QStringLiteral("rec-%1.m4a").arg(size));
        QFile out(path);
        // A short write would make every later content comparison meaningless, so the run stops
        // here.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != size)
            qFatal("cannot write the test file");
        if (content)
            *content = bytes;
        return path;
    }

    // Every POST to the part route in arrival order, probes included.
    QList<fake::RecordedRequest> parts() const { return f->svc->requests("POST", kPartRoute); }

    // The offset query value of each part request. Probes appear as -1 in the expected lists, so
    // {0, -1, 0} reads as part at 0, probe, part again at 0.
    QList<qint64> partOffsets() const
    {
        QList<qint64> out;
        for (const auto &r : parts())
            out << r.queryValue(QStringLiteral("offset")).toLongLong();
        return out;
    }

    // Scripts `n` part failures, each followed by a probe answered normally.
    void failParts(int n, const QString &codePrefix = QStringLiteral("e"))
    {
        // Each failure uses one scripted step, and the probe after it uses the delay(0) step, so n
        // failures take 2n steps. Codes run prefix1, prefix2 and so on, so the error that ends an
        // upload shows which attempt it was.
        for (int i = 1; i <= n; ++i) {
            f->svc->script("POST", kPartRoute, Step::error(500, codePrefix + QString::number(i)));
            f->svc->script("POST", kPartRoute, Step::delay(0));
        }
    }

    // Runs an upload into the test session to completion; progress fractions are collected only
    // when a list is passed.
    QJsonObject upload(const QString &path, QList<double> *progress = nullptr)
    {
        return awaitTask(f->api().uploadIntoSession(m_sessionId, path, QStringLiteral("rec.m4a"), [progress](double p) {
            if (progress)
                progress->append(p);
        }));
    }

private slots:
    // Each test starts signed in with one event and one empty session. Clearing the log afterwards
    // keeps the setup requests out of the counts and offsets the tests check.
    void init()
    {
        f = std::make_unique<ApiFixture>();
        f->svc->setMaxLoggedBody(1024);
        f->signIn();
        m_eventId = f->svc->addEvent(QJsonObject{{"name", "Weekly"}, {"kind", "EVENT"}}).value("id").toString();
        m_sessionId
            = f->svc->addSession(m_eventId, QJsonObject{{"title", "Draft"}, {"status", "NEW"}}).value("id").toString();
        f->svc->clearLog();
    }
    void cleanup() { f.reset(); }

    void partBoundaries_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QList<qint64>>("offsets");
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::newRow("exactly 40 MiB") << kPart << QList<qint64>{0} << QList<qint64>{kPart};
        QTest::newRow("40 MiB + 1") << kPart + 1 << QList<qint64>{0, kPart} << QList<qint64>{kPart, 1};
        // An empty file sends no part at all, only init and complete, and reports no progress.
        QTest::newRow("empty file") << qint64(0) << QList<qint64>{} << QList<qint64>{};
    }
    // Checks the whole request sequence for a file: init with filename and size, each part with
    // its offset, size and headers, then complete, followed by the progress reports, the committed
    // bytes and the time-outs used.
    void partBoundaries()
    {
        QFETCH(qint64, size);
        QFETCH(QList<qint64>, offsets);
        QFETCH(QList<qint64>, sizes);
        QByteArray content;
        const QString path = makeFile(size, &content);
        QList<double> progress;
        const QJsonObject session = upload(path, &progress);
        QCOMPARE(session.value("id").toString(), m_sessionId);

        const auto all = f->svc->requests();
        QCOMPARE(all.first().path, "/api/sessions/" + m_sessionId.toUtf8() + "/upload/init");
        QCOMPARE(all.first().jsonValue(), QJsonValue(QJsonObject{{"filename", "rec.m4a"}, {"size", size}}));
        QCOMPARE(all.last().path, "/api/sessions/" + m_sessionId.toUtf8() + "/upload/complete");
        // Init and complete plus one request per part; kPart + 1 bytes gives 4 requests.
        QCOMPARE(all.size(), 2 + offsets.size());
        QCOMPARE(partOffsets(), offsets);
        QList<qint64> sent;
        for (const auto &r : parts()) {
            sent << r.bodySize;
            QCOMPARE(r.header("Content-Type"), QByteArray("application/octet-stream"));
            QVERIFY(r.header("Authorization").startsWith("Bearer "));
        }
        QCOMPARE(sent, sizes);
        QCOMPARE(progress.size(), offsets.size());
        if (!progress.isEmpty())
            QCOMPARE(progress.last(), 1.0);
        QVERIFY(f->svc->uploadCompleted(m_sessionId));
        QVERIFY(f->svc->committedBytes(m_sessionId) == content);
        // Expected time-outs in order: 60 s for init, 600 s for each part, 60 s for complete. For
        // kPart + 1 bytes that is 60, 600, 600, 60 seconds.
        std::vector<milliseconds> expected = secondsList({60});
        for (int i = 0; i < offsets.size(); ++i)
            expected.push_back(600s);
        expected.push_back(60s);
        QCOMPARE(f->timeouts, expected);
    }

    // The service commits only 1000 of the 3000 bytes, so the client resumes at offset 1000 with
    // the remaining 2000 bytes. Nothing failed, so no wait is recorded.
    void partialCommitResumesAtTheRepliedOffset()
    {
        QByteArray content;
        const QString path = makeFile(3000, &content);
        f->svc->script("POST", kPartRoute, Step::commit(1000));
        upload(path);
        QCOMPARE(partOffsets(), (QList<qint64>{0, 1000}));
        QCOMPARE(parts().at(1).bodySize, 2000);
        QVERIFY(f->svc->committedBytes(m_sessionId) == content);
        QVERIFY(f->waits.empty());
    }

    void timeoutThenProbeSkipsCommittedBytes()
    {
        QByteArray content;
        const QString path = makeFile(3000, &content);
        // The service commits the part only after the client gave up on it;
        // the probe is answered after that commit.
        f->svc->script("POST", kPartRoute, Step::delay(800));
        f->svc->script("POST", kPartRoute, Step::delay(1500));
        auto task = f->api().uploadIntoSession(m_sessionId, path, QStringLiteral("rec.m4a"));
        QVERIFY(f->svc->waitForRequestsOnLoop("POST", kPartRoute, 1));
        // Advancing by the 600 s part time-out makes the client give up on the first part. The
        // probe then reports all 3000 bytes committed, so no part is resent and complete follows.
        f->clock.advance(600s);
        awaitTask(std::move(task));
        QCOMPARE(partOffsets(), (QList<qint64>{0, -1}));
        const auto probe = parts().at(1);
        QCOMPARE(probe.bodySize, 1);
        QCOMPARE(f->svc->requests().last().path.endsWith("/upload/complete"), true);
        QCOMPARE(probe.header("Content-Type"), QByteArray("application/octet-stream"));
        QVERIFY(probe.hasHeader("Authorization"));
        QVERIFY(f->svc->committedBytes(m_sessionId) == content);
        QCOMPARE(f->waits, secondsList({2}));
        // Time-outs in order: init, the abandoned part, the probe with 60 s, and complete.
        QCOMPARE(f->timeouts, (std::vector<milliseconds>{60s, 600s, 60s, 60s}));
    }

    // Each retryable failure of a part, on the client as the program sets it
    // up: wait 2 s, probe, resume; each attempt goes out exactly once.
    void recoversFromEachRetryableFailure_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<qint64>>("offsets");
        // The order of these values matches the steps array in the test body, which is indexed by
        // kind.
        enum { Busy, Dropped, CutReply, TimedOut };
        QTest::newRow("503") << int(Busy) << QList<qint64>{0, -1, 0};
        QTest::newRow("connection closed without a reply") << int(Dropped) << QList<qint64>{0, -1, 0};
        // The part was committed; only its reply was cut halfway.
        QTest::newRow("reply cut mid-body") << int(CutReply) << QList<qint64>{0, -1};
        QTest::newRow("time-out") << int(TimedOut) << QList<qint64>{0, -1, 0};
    }
    void recoversFromEachRetryableFailure()
    {
        QFETCH(int, kind);
        QFETCH(QList<qint64>, offsets);
        QByteArray content;
        const QString path = makeFile(3000, &content);
        const Step steps[] = {Step::error(503, QStringLiteral("busy")), Step::drop(), Step::cutReply(), Step::stall()};
        f->svc->script("POST", kPartRoute, steps[kind]);
        auto task = f->api().uploadIntoSession(m_sessionId, path, QStringLiteral("rec.m4a"));
        // Kind 3 is the stall. After 599 s there is still a single part request, which shows the
        // client does not give up early; the last second reaches the 600 s time-out.
        if (kind == 3) {
            QVERIFY(f->svc->waitForRequestsOnLoop("POST", kPartRoute, 1));
            f->clock.advance(599s);
            QCOMPARE(parts().size(), 1);
            f->clock.advance(1s);
        }
        awaitTask(std::move(task));
        QCOMPARE(partOffsets(), offsets);
        QCOMPARE(f->waits, secondsList({2}));
        QVERIFY(f->svc->uploadCompleted(m_sessionId));
        QVERIFY(f->svc->committedBytes(m_sessionId) == content);
    }

    // Each of the two parts fails five times, and the waits grow by 2 s per failure up to 10 s.
    // The count starts over after the first part succeeds, so the second part's waits begin at 2 s
    // again and the upload still completes.
    void failureCountResetsOnSuccess()
    {
        QByteArray content;
        const QString path = makeFile(kPart + 1, &content);
        failParts(5);
        f->svc->script("POST", kPartRoute, Step::delay(0)); // the first part goes through
        failParts(5);
        upload(path);
        QCOMPARE(f->waits, secondsList({2, 4, 6, 8, 10, 2, 4, 6, 8, 10}));
        QVERIFY(f->svc->uploadCompleted(m_sessionId));
        QVERIFY(f->svc->committedBytes(m_sessionId) == content);
    }

    // The sixth failure in a row ends the upload with no probe after it: six parts and five probes
    // make eleven requests, after five waits. The sixth error surfaces with code e6, complete is
    // never sent, and the user stays signed in.
    void sixthFailureEndsTheUpload()
    {
        const QString path = makeFile(3000);
        failParts(6);
        const auto error
            = apiErrorOf(failureOf(f->api().uploadIntoSession(m_sessionId, path, QStringLiteral("rec.m4a"))));
        QVERIFY(error);
        QCOMPARE(error->status(), 500);
        QCOMPARE(error->code(), QStringLiteral("e6"));
        QCOMPARE(partOffsets(), (QList<qint64>{0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0}));
        QCOMPARE(f->waits, secondsList({2, 4, 6, 8, 10}));
        QVERIFY(!f->svc->uploadCompleted(m_sessionId));
        QCOMPARE(f->svc->requests("POST", QStringLiteral("/api/sessions/*/upload/complete")).size(), 0);
        QVERIFY(f->api().signedIn());
    }

    // A 401 on a part ends the upload with no wait and no probe, signs the client out, and runs
    // the unauthorized handler exactly once.
    void unauthorizedEndsAtOnceAndSignsOut()
    {
        const QString path = makeFile(3000);
        int runs = 0;
        f->api().setOnUnauthorized([&] { ++runs; });
        f->svc->script("POST", kPartRoute, Step::error(401, QStringLiteral("session_expired")));
        const auto error
            = apiErrorOf(failureOf(f->api().uploadIntoSession(m_sessionId, path, QStringLiteral("rec.m4a"))));
        QVERIFY(error);
        QCOMPARE(error->status(), 401);
        QCOMPARE(partOffsets(), QList<qint64>{0});
        QVERIFY(f->waits.empty());
        QVERIFY(!f->api().signedIn());
        QCOMPARE(runs, 1);
    }

    // Every part reply claims offset 0, so the upload never advances. The same limit applies as
    // for errors: five waits, then a failure that is not an API error. The sixth scripted probe
    // step is never used.
    void nonAdvancingServiceCannotLoopForEver()
    {
        const QString path = makeFile(3000);
        for (int i = 0; i < 6; ++i) {
            f->svc->script("POST", kPartRoute, Step::reply(200, R"({"offset":0})"));
            f->svc->script("POST", kPartRoute, Step::delay(0));
        }
        const auto failure = failureOf(f->api().uploadIntoSession(m_sessionId, path, QStringLiteral("rec.m4a")));
        QVERIFY(failure);
        QVERIFY(!apiErrorOf(failure));
        QCOMPARE(parts().size(), 11); // six parts, five probes
        QCOMPARE(f->waits, secondsList({2, 4, 6, 8, 10}));
    }

    // An offset beyond the 3000-byte file, negative, fractional, missing or given as text ends the
    // upload at once as a non-API failure, with no probe and no wait.
    void invalidOffsetFailsAtOnce_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("beyond the file") << QByteArray(R"({"offset":3001})");
        QTest::newRow("negative") << QByteArray(R"({"offset":-4})");
        QTest::newRow("fraction") << QByteArray(R"({"offset":10.5})");
        QTest::newRow("missing") << QByteArray(R"({"ok":true})");
        QTest::newRow("text") << QByteArray(R"({"offset":"3000"})");
    }
    void invalidOffsetFailsAtOnce()
    {
        QFETCH(QByteArray, reply);
        const QString path = makeFile(3000);
        f->svc->script("POST", kPartRoute, Step::reply(200, reply));
        const auto failure = failureOf(f->api().uploadIntoSession(m_sessionId, path, QStringLiteral("rec.m4a")));
        QVERIFY(failure);
        QVERIFY(!apiErrorOf(failure));
        QCOMPARE(parts().size(), 1);
        QVERIFY(f->waits.empty());
    }

    void unusableProbeKeepsTheOffset_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("probeReply");
        QTest::newRow("out of range") << 200 << QByteArray(R"({"offset":99999})");
        QTest::newRow("not json") << 200 << QByteArray("<html>");
        QTest::newRow("failed probe") << 503 << QByteArray(R"({"error":"busy"})");
    }
    // After a 1000-byte commit and a 500 error, the probe's reply cannot be used. The client
    // resends from the last offset it knew, 1000, and neither restarts at zero nor takes the
    // probe's value.
    void unusableProbeKeepsTheOffset()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, probeReply);
        QByteArray content;
        const QString path = makeFile(3000, &content);
        f->svc->script("POST", kPartRoute, Step::commit(1000));
        f->svc->script("POST", kPartRoute, Step::error(500, QStringLiteral("x")));
        f->svc->script("POST", kPartRoute, Step::reply(status, probeReply));
        upload(path);
        QCOMPARE(partOffsets(), (QList<qint64>{0, 1000, -1, 1000}));
        QVERIFY(f->svc->committedBytes(m_sessionId) == content);
    }

    // Init goes to the event route and merges the caller's fields with filename and size. The
    // session it returns is the one that receives and completes the bytes.
    void uploadChunkedCreatesTheSession()
    {
        QByteArray content;
        const QString path = makeFile(5000, &content);
        const QJsonObject fields{{"title", "Board"}, {"language", "en"}, {"style", "detailed"}};
        const QJsonObject session
            = awaitTask(f->api().uploadChunked(m_eventId, path, QStringLiteral("board.m4a"), fields));
        const QString id = session.value("id").toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(session.value("title").toString(), QStringLiteral("Board"));
        const auto init = f->svc->requests().first();
        QCOMPARE(init.path, "/api/events/" + m_eventId.toUtf8() + "/upload/init");
        QCOMPARE(init.jsonValue(),
            QJsonValue(QJsonObject{{"title", "Board"}, {"language", "en"}, {"style", "detailed"},
                {"filename", "board.m4a"}, {"size", 5000}}));
        QVERIFY(f->svc->uploadCompleted(id));
        QVERIFY(f->svc->committedBytes(id) == content);
    }

    // A failed init surfaces its error code, and it is the only request the service sees.
    void failedInitSendsNothingElse()
    {
        const QString path = makeFile(100);
        f->svc->script(
            "POST", QStringLiteral("/api/events/*/upload/init"), Step::error(413, QStringLiteral("too_large")));
        const auto error = apiErrorOf(failureOf(f->api().uploadChunked(m_eventId, path, QStringLiteral("a.m4a"), {})));
        QVERIFY(error);
        QCOMPARE(error->code(), QStringLiteral("too_large"));
        QCOMPARE(f->svc->requestCount(), 1);
    }

    void fileErrorEndsTheUploadAtOnce_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("file cut short") << false;
        QTest::newRow("file removed") << true;
    }
    // The progress callback runs after the first part and removes the file or shortens it below
    // kPart, so reading the second part fails. The result is a local failure, not an API error.
    void fileErrorEndsTheUploadAtOnce()
    {
        QFETCH(bool, removed);
        const QString path = makeFile(kPart + 100);
        QList<double> progress;
        // After the first part the rest of the file can no longer be read.
        const auto failure
            = failureOf(f->api().uploadIntoSession(m_sessionId, path, QStringLiteral("rec.m4a"), [&](double p) {
                  progress << p;
                  if (removed)
                      QFile::remove(path);
                  else
                      QFile::resize(path, kPart - 10);
              }));
        QVERIFY(failure);
        QVERIFY(!apiErrorOf(failure));
        QCOMPARE(progress.size(), 1);
        // No retry, no wait, no probe: the service is not at fault.
        QCOMPARE(partOffsets(), QList<qint64>{0});
        QVERIFY(f->waits.empty());
        QVERIFY(!f->svc->uploadCompleted(m_sessionId));
    }

    // A path that does not exist fails before any request reaches the service.
    void missingFileFailsBeforeInit()
    {
        QVERIFY(failureOf(
            f->api().uploadIntoSession(m_sessionId, f->dir.filePath(QStringLiteral("gone")), QStringLiteral("x"))));
        QCOMPARE(f->svc->requestCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TstApiUpload)
#include "tst_api_upload.moc"
