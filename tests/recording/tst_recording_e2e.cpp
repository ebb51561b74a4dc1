// A live recording from end to end: App's recorder and facade, the host's
// capture service against the private PulseAudio server, and the fake
// service receiving the chunks over HTTP. The recorder's clock runs ten
// times faster than real time, so 70 s of session are 7 s of real audio.
#include "capture/desktop_audio.h"
#include "core/api.h"
#include "core/prefs.h"
#include "core/secrets_fake.h"
#include "decoded_audio.h"
#include "fake_service.h"
#include "fake_uploader.h"
#include "messenger.h"
#include "pulse_fixture.h"
#include "recording/api_chunk_uploader.h"
#include "recording/desktop_audio.h"
#include "recording/live_recorder.h"
#include "support/await_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;
using namespace quillory::test;

namespace {

constexpr int kScale = 10;

// Real timers, shortened by kScale; time reads stretched by it.
class ScaledClock final : public app::Clock {
public:
    ScaledClock() { m_elapsed.start(); }
    qint64 monotonicMs() const override { return m_elapsed.elapsed() * kScale; }
    TimerId singleShot(qint64 ms, QObject *context, std::function<void()> fn) override
    {
        return system().singleShot(ms / kScale, context, std::move(fn));
    }
    TimerId periodic(qint64 ms, QObject *context, std::function<void()> fn) override
    {
        return system().periodic(std::max<qint64>(ms / kScale, 1), context, std::move(fn));
    }
    void cancel(TimerId id) override { system().cancel(id); }

private:
    QElapsedTimer m_elapsed;
};

} // namespace

class TestRecordingE2e : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        const QString why = pulseMissing();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }

    void recordsUploadsAndDeletesChunks()
    {
        QTemporaryDir dir;
        app::Prefs::useFile(dir.filePath(QStringLiteral("prefs.ini")));

        // Host side: the real capture service on this test's messenger.
        engine::BinaryMessenger messenger;
        host::DesktopAudio::registerWith(&messenger, std::make_shared<host::DesktopAudio>(host::makePulseBackend()));
        app::DesktopAudio::useMessenger(&messenger);

        // A microphone of this test's own, chosen through the saved name.
        PrivateMic mic(48000);
        QVERIFY(mic.ok());
        const auto inputs = awaitTask(app::DesktopAudio::inputs());
        QString micName;
        for (const auto &d : inputs)
            if (d.id == qint64(mic.index()))
                micName = d.name;
        QVERIFY(!micName.isEmpty());
        app::DesktopAudio::setMicName(micName);
        app::DesktopAudio::setUseSystem(false);

        // Service side.
        fake::FakeService svc;
        app::Api::setInstance(std::make_unique<app::Api>(svc.origin(), std::make_unique<app::FakeSecretStore>()));
        const QString token
            = svc.issueToken(svc.addUser(QStringLiteral("e2e@example.com"), QStringLiteral("secret12")));
        awaitTask(app::Api::i().useToken(token));
        const QJsonObject event = svc.addEvent({{"name", "Weekly"}, {"kind", "MEETING"}});
        const QString sessionId
            = svc.addSession(event.value("id").toString(), {{"status", "RECORDING"}}).value("id").toString();

        mic.writer().play(sine(440, 0.5, 48000 * 12));
        ScaledClock clock;
        FakeWakeLock wake;
        app::ApiChunkUploader uploader;
        auto *rec = new app::LiveRecorder(sessionId, 0, 0, {&clock, &uploader, &wake, dir.path()});
        awaitTask(rec->start());
        QCOMPARE(rec->inputName(), micName);
        QVERIFY(!rec->systemAudio());
        QTRY_VERIFY_WITH_TIMEOUT(rec->elapsed() >= 70.0, 60000);
        const int seconds = awaitTask(rec->stop(), 120000);
        QVERIFY2(seconds >= 70 && seconds <= 75, qPrintable(QString::number(seconds)));
        QVERIFY(rec->levels().size() > 10);
        const QString chunkDir = rec->chunkDir();
        QPointer<app::LiveRecorder> gone = rec;
        rec->dispose();
        QTRY_VERIFY_WITH_TIMEOUT((QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete), !gone), 10000);

        const QList<fake::UploadedChunk> chunks = svc.chunks(sessionId);
        QCOMPARE(chunks.size(), 3);
        int previous = -1;
        for (int i = 0; i < 3; ++i) {
            const auto &c = chunks[i];
            QCOMPARE(c.idx, i);
            QCOMPARE(c.fileName, QStringLiteral("c%1.m4a").arg(i));
            QCOMPARE(c.contentType, QByteArray("audio/mp4"));
            // The start second is the session time when the chunk opened:
            // 30 s apart plus the close/open latency (stretched tenfold here).
            const int start = c.start.toInt();
            QVERIFY2(start >= 30 * i && start <= 30 * i + 10, qPrintable(c.start));
            QVERIFY(start > previous);
            previous = start;

            const QString copy = dir.filePath(QStringLiteral("got%1.m4a").arg(i));
            QFile f(copy);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            f.close();
            const DecodedAudio audio = decodeFile(copy);
            QVERIFY2(audio.ok, qPrintable(audio.error));
            QCOMPARE(audio.codec, QStringLiteral("aac"));
            QCOMPARE(audio.rate, 48000);
            QCOMPARE(audio.channels, 1);
            // Real seconds of audio in the chunk: its session span / kScale.
            const double span = (i < 2 ? chunks[i + 1].start.toInt() - start : seconds - start) / double(kScale);
            QVERIFY2(std::abs(audio.duration - span) < 1.0,
                qPrintable(QStringLiteral("chunk %1: %2 s, expected %3 s").arg(i).arg(audio.duration).arg(span)));
            qInfo("chunk %d: start %d s, %.2f s of audio", i, start, audio.duration);
            const std::size_t window = 9600;
            QVERIFY(audio.samples.size() > window * 2);
            QVERIFY(toneAmplitude(audio.samples, 440, 48000, audio.samples.size() / 2 - window / 2, window) > 0.15);
        }
        // Uploaded chunks are gone from the private folder.
        QTRY_VERIFY_WITH_TIMEOUT(QDir(chunkDir).entryList({QStringLiteral("c*.m4a")}, QDir::Files).isEmpty(), 10000);
        QCOMPARE(wake.on, 1);
        QCOMPARE(wake.off, 1);

        app::DesktopAudio::useMessenger(nullptr);
        app::Api::setInstance(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestRecordingE2e)
#include "tst_recording_e2e.moc"
