/*
 * Tests the PulseAudio recorder against a test server whose microphone is fed through a pipe, so
 * that each test writes known samples and decodes the file the recorder produced. init skips every
 * test when the Pulse setup is missing. The tests cover a tone's recorded format and level,
 * silence, a monitor set as the default source, an unreachable server, and destroying the recorder
 * while it records. Most tests also check that none of our source outputs remain afterwards.
 */
#include "pulse_mic_recorder.h"

#include "decoded_audio.h"
#include "pulse_fixture.h"
#include "support/await_task.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace quillory::app;
using quillory::test::awaitTask;

namespace {
// The default source for as long as it lives, then the test microphone again.
struct DefaultSource {
    // ok records whether pactl succeeded; the destructor sets the source named by
    // QUILLORY_TEST_MIC back as the default in every case.
    explicit DefaultSource(const QString &name) { ok = pactl({"set-default-source", name}).has_value(); }
    ~DefaultSource() { pactl({"set-default-source", qEnvironmentVariable("QUILLORY_TEST_MIC")}); }
    bool ok = false;
};

// Upper median: with four values it takes sorted index 2; an empty list gives zero.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Reads the amplitude argument of each spy entry from index from onward; the result is empty when
// from is past the end.
std::vector<double> levels(const QSignalSpy &spy, qsizetype from)
{
    std::vector<double> out;
    for (qsizetype i = from; i < spy.size(); ++i)
        out.push_back(spy.at(i).first().toDouble());
    return out;
}
} // namespace

class TestMicRecorder : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void init()
    {
        const QString why = pulseMissing();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }

    void recordsATone()
    {
        // Samples go into the pipe at 48000 Hz, while the recorded file is expected at 44100 Hz
        // mono.
        PipeWriter feed(qEnvironmentVariable("QUILLORY_TEST_MIC_PIPE"), 48000, true);
        QVERIFY(feed.isOpen());
        // −12 dBFS peak: an RMS of about −15 dBFS.
        feed.play(sine(440, std::pow(10.0, -12.0 / 20), 48000 * 3));
        PulseMicRecorder mic;
        QVERIFY(awaitTask(mic.hasPermission()));
        QSignalSpy reports(&mic, &MicRecorder::amplitude);
        const QString path = dir.filePath("cmd_1.m4a");
        awaitTask(mic.start(path));
        // Exactly one of our source outputs exists while recording.
        QCOMPARE(ourSourceOutputs().size(), std::size_t(1));
        // About two seconds of reports, one every 120 ms.
        QTRY_VERIFY_WITH_TIMEOUT(reports.size() >= 17, 10000);
        const auto stopped = awaitTask(mic.stop());
        QCOMPARE(stopped, std::optional<QString>(path));
        QVERIFY(ourSourceOutputs().empty());

        const DecodedAudio audio = decodeFile(path);
        QVERIFY2(audio.ok, qPrintable(audio.error));
        QCOMPARE(audio.codec, QStringLiteral("aac"));
        QCOMPARE(audio.rate, 44100);
        QCOMPARE(audio.channels, 1);
        // More than one second of samples at 44100 Hz.
        QVERIFY(mic.samplesWritten() > 44100);
        // Decoded and written counts may differ by up to 1024 samples, the length of one AAC
        // frame.
        QVERIFY2(std::llabs(qint64(audio.samples.size()) - mic.samplesWritten()) <= 1024,
            qPrintable(QString("%1 decoded, %2 recorded").arg(audio.samples.size()).arg(mic.samplesWritten())));
        // The reports after the first (which may hold the stream's start).
        const double level = median(levels(reports, 3));
        QVERIFY2(std::abs(level - -15.0) < 2.0, qPrintable(QString::number(level)));
    }

    void silenceIsLow()
    {
        PipeWriter feed(qEnvironmentVariable("QUILLORY_TEST_MIC_PIPE"), 48000, true);
        // Two seconds of zeros at 48000 Hz.
        feed.play(std::vector<float>(48000 * 2, 0.0f));
        PulseMicRecorder mic;
        QSignalSpy reports(&mic, &MicRecorder::amplitude);
        awaitTask(mic.start(dir.filePath("cmd_2.m4a")));
        QTRY_VERIFY_WITH_TIMEOUT(reports.size() >= 12, 10000);
        // release() ends the recording without stop(), and the file must still decode, as checked
        // below.
        mic.release();
        // After what an earlier test left in the pipe (at most its 64 KiB).
        for (double db : levels(reports, 6))
            QVERIFY2(db <= -50, qPrintable(QString::number(db)));
        QVERIFY(ourSourceOutputs().empty());
        QVERIFY(decodeFile(dir.filePath("cmd_2.m4a")).ok);
    }

    void monitorAsDefaultFails()
    {
        // With the sink's monitor as the default source, start must throw, and no file and no
        // source output may be left.
        DefaultSource monitor(qEnvironmentVariable("QUILLORY_TEST_SINK") + ".monitor");
        QVERIFY(monitor.ok);
        PulseMicRecorder mic;
        QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(mic.start(dir.filePath("cmd_3.m4a"))));
        QVERIFY(!QFile::exists(dir.filePath("cmd_3.m4a")));
        QVERIFY(ourSourceOutputs().empty());
    }

    void noServerFails()
    {
        const QByteArray server = qgetenv("PULSE_SERVER");
        // Points the client at a socket that does not exist, so connecting fails.
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath("no-such-socket")));
        {
            PulseMicRecorder mic;
            QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(mic.start(dir.filePath("cmd_4.m4a"))));
        }
        // The old server address is restored only after the recorder's scope has closed.
        qputenv("PULSE_SERVER", server);
    }

    void releaseWhileRecordingFinishesTheFile()
    {
        PipeWriter feed(qEnvironmentVariable("QUILLORY_TEST_MIC_PIPE"), 48000, true);
        feed.play(sine(440, 0.25, 48000));
        const QString path = dir.filePath("cmd_5.m4a");
        {
            PulseMicRecorder mic;
            QSignalSpy reports(&mic, &MicRecorder::amplitude);
            awaitTask(mic.start(path));
            QTRY_VERIFY_WITH_TIMEOUT(reports.size() >= 4, 10000);
        } // released with the sheet
        QVERIFY(ourSourceOutputs().empty());
        const DecodedAudio audio = decodeFile(path);
        QVERIFY2(audio.ok, qPrintable(audio.error));
        // More than a tenth of a second at 44100 Hz survives destruction mid-recording.
        QVERIFY(audio.samples.size() > 4410);
    }
};

QTEST_MAIN(TestMicRecorder)
#include "tst_mic_recorder.moc"
