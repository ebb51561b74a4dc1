/*
 * Tests AacWriter by writing sine tones of 48 kHz mono float samples into temporary files and
 * decoding them back with decodeFile, checking codec, container, rate, channel count, duration and
 * the tone's amplitude. Further cases inspect the file itself: the order of its top-level boxes,
 * what a copy cut short while the writer is still open decodes to, and the size cost of fragments
 * against a remux without them. The last cases check how create, write and finish report a full
 * device, a missing folder, and a file name that FFmpeg would otherwise read as a protocol.
 */
#include "aac_writer.h"
#include "decoded_audio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace quillory::audio;

class TestAacWriter : public QObject {
    Q_OBJECT
private slots:
    void decodesBackToWhatWasWritten_data()
    {
        // Each row is a sample count at 48 kHz, chosen around the 1024-sample AAC frame: 1000 is
        // under one frame and 1024 is exactly one.
        QTest::addColumn<int>("count");
        QTest::newRow("one sample") << 1;
        QTest::newRow("under one frame") << 1000;
        QTest::newRow("exactly one frame") << 1024;
        QTest::newRow("one second") << 48000;
        // 3 * 48000 + 77 = 144077 samples, so after 30 writes of 4800 the loop ends with a last
        // write of just 77 samples.
        QTest::newRow("odd length") << 3 * 48000 + 77;
        QTest::newRow("thirty seconds") << 30 * 48000;
    }

    void decodesBackToWhatWasWritten()
    {
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chunk.m4a"));
        QString error;
        auto writer = AacWriter::create(path, &error);
        QVERIFY2(writer, qPrintable(error));
        const auto tone = sine(440, 0.5, std::size_t(count));
        // In mixer-sized steps, as the capture thread writes.
        for (std::size_t at = 0; at < tone.size(); at += 4800)
            QVERIFY(writer->write(tone.data() + at, std::min<std::size_t>(4800, tone.size() - at)));
        // finish writes the trailer, so it has to come before decodeFile reads the file.
        QVERIFY(writer->finish());

        const DecodedAudio audio = decodeFile(path);
        QVERIFY2(audio.ok, qPrintable(audio.error));
        QCOMPARE(audio.codec, QStringLiteral("aac"));
        QVERIFY(audio.format.contains(QStringLiteral("mp4")));
        QCOMPARE(audio.rate, 48000);
        QCOMPARE(audio.channels, 1);
        // The container's duration must match to within 0.001 s, which is 48 samples. For example,
        // 1000 samples must give about 0.0208 s, even though the decoded count below may differ by
        // up to a whole frame.
        QVERIFY2(std::abs(audio.duration - count / 48000.0) <= 0.001,
            qPrintable(QStringLiteral("duration %1 s for %2 samples").arg(audio.duration).arg(count)));
        // The edit list hides the encoder's priming: at most one frame off.
        QVERIFY2(std::abs(int(audio.samples.size()) - count) <= 1024,
            qPrintable(QStringLiteral("%1 decoded for %2").arg(audio.samples.size()).arg(count)));
        // toneAmplitude is given 4800 and 38400, so it is checked only on tones long enough to
        // hold those samples.
        if (count >= 48000)
            QVERIFY(std::abs(toneAmplitude(audio.samples, 440, 48000, 4800, 38400) - 0.5) < 0.05);
    }

    void emptyChunkIsTiny()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.m4a"));
        QString error;
        auto writer = AacWriter::create(path, &error);
        QVERIFY2(writer, qPrintable(error));
        QVERIFY(writer->finish());
        // An empty chunk still holds a header, so it is expected to be between 1 and 1000 bytes.
        const qint64 size = QFileInfo(path).size();
        QVERIFY2(size > 0 && size <= 1000, qPrintable(QString::number(size)));
        const DecodedAudio audio = decodeFile(path);
        // This checks opened rather than ok: the file must parse even though it holds no audio
        // frames to decode.
        QVERIFY2(audio.opened, qPrintable(audio.error));
        QVERIFY(audio.samples.empty());
    }

    void droppedWriterIsStillFinished()
    {
        // A writer replaced without an explicit finish still gets its trailer.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("replaced.m4a"));
        {
            QString error;
            auto writer = AacWriter::create(path, &error);
            QVERIFY(writer);
            QVERIFY(writer->write(sine(440, 0.5, 48000)));
        }
        // The writer's scope has ended by now, so a duration of 1.0 s shows that the destructor
        // finished the file.
        const DecodedAudio audio = decodeFile(path);
        QVERIFY2(audio.ok, qPrintable(audio.error));
        QVERIFY(std::abs(audio.duration - 1.0) <= 0.001);
    }

    // Fragments of about a second each, behind a header that describes none.
    void writesFragments()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chunk.m4a"));
        QString error;
        auto writer = AacWriter::create(path, &error);
        QVERIFY2(writer, qPrintable(error));
        const auto tone = sine(440, 0.5, 30 * 48000);
        for (std::size_t at = 0; at < tone.size(); at += 4800)
            QVERIFY(writer->write(tone.data() + at, 4800));
        QVERIFY(writer->finish());
        // topLevelBoxes gives the type names of the file's top-level boxes, in order.
        const QStringList boxes = topLevelBoxes(path);
        QVERIFY(boxes.size() > 4);
        // The moov box sits right after ftyp and before any fragment, even though it describes
        // none of them.
        QCOMPARE(boxes.mid(0, 2), (QStringList{"ftyp", "moov"}));
        const auto fragments = boxes.count(QStringLiteral("moof"));
        // Thirty seconds at about a second per fragment gives 30 moof boxes; 28 to 32 allows for
        // fragment boundaries that do not fall on whole seconds.
        QVERIFY2(fragments >= 28 && fragments <= 32, qPrintable(boxes.join(' ')));
        // Each moof must be followed by exactly one mdat carrying its samples.
        QCOMPARE(boxes.count(QStringLiteral("mdat")), fragments);
    }

    // What a killed writer leaves: every fragment cut before the kill
    // decodes; only the last second or so is missing.
    void cutOffFileDecodes_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("cutBytes"); // bytes of the last fragment lost as well
        // A cutBytes of 0 keeps every byte written so far; other values tear the last flushed
        // fragment.
        QTest::newRow("twenty seconds, at a fragment's end") << 20 << 0;
        QTest::newRow("twenty seconds, in a fragment") << 20 << 3000;
        QTest::newRow("two and a half seconds") << 2 << 100;
    }
    void cutOffFileDecodes()
    {
        QFETCH(int, seconds);
        QFETCH(int, cutBytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chunk.m4a"));
        QString error;
        auto writer = AacWriter::create(path, &error);
        QVERIFY2(writer, qPrintable(error));
        // The extra 24000 samples are half a second: 20 s gives 984000 samples (20.5 s), so about
        // the last second is still held in a fragment not yet written out.
        const auto tone = sine(440, 0.5, std::size_t(seconds) * 48000 + 24000);
        for (std::size_t at = 0; at < tone.size(); at += 4800)
            QVERIFY(writer->write(tone.data() + at, std::min<std::size_t>(4800, tone.size() - at)));
        // The writer is still open: the file is what a kill would leave.
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray bytes = original.readAll();
        // chop drops the tail of the copy, as a kill in the middle of writing a fragment would.
        bytes.chop(cutBytes);
        const QString cut = dir.filePath(QStringLiteral("cut.m4a"));
        QFile copy(cut);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
        copy.close();
        const DecodedAudio audio = decodeFile(cut);
        QVERIFY2(audio.ok, qPrintable(audio.error));
        QCOMPARE(audio.codec, QStringLiteral("aac"));
        QCOMPARE(audio.rate, 48000);
        const double written = double(tone.size()) / 48000.0;
        const double got = double(audio.samples.size()) / 48000.0;
        // Up to 1.2 s may be lost when only the unflushed fragment is missing, and 2.2 s when the
        // cut also breaks the last flushed one. For example, 20.5 s written must decode to at
        // least 18.3 s with a cut. Nothing may decode beyond what was written.
        QVERIFY2(got >= written - (cutBytes ? 2.2 : 1.2) && got <= written,
            qPrintable(QStringLiteral("%1 s decoded of %2 s written").arg(got).arg(written)));
        QVERIFY(std::abs(toneAmplitude(audio.samples, 440, 48000, 4800, 38400) - 0.5) < 0.05);
    }

    // Fragments cost little: a finished chunk is at most a few percent larger
    // than the same audio in an unfragmented file.
    void fragmentsCostLittle()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chunk.m4a"));
        QString error;
        auto writer = AacWriter::create(path, &error);
        QVERIFY2(writer, qPrintable(error));
        QVERIFY(writer->write(sine(440, 0.5, 30 * 48000)));
        QVERIFY(writer->finish());
        const QString plain = dir.filePath(QStringLiteral("plain.m4a"));
        // Both files hold the same encoded audio, so the ratio measures only the container's
        // overhead.
        QVERIFY2(remuxUnfragmented(path, plain, &error), qPrintable(error));
        const double ratio = double(QFileInfo(path).size()) / double(QFileInfo(plain).size());
        qInfo("fragmented %lld bytes, unfragmented %lld bytes", qlonglong(QFileInfo(path).size()),
            qlonglong(QFileInfo(plain).size()));
        QVERIFY2(ratio < 1.03, qPrintable(QString::number(ratio)));
    }

    // A file that can no longer be written reports it, and is not whole.
    void fullDiskIsReported()
    {
        // On Linux, /dev/full opens normally, but every write to it fails with ENOSPC.
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        QString error;
        int errnum = 0;
        auto writer = AacWriter::create(QStringLiteral("/dev/full"), &error, 48000, &errnum);
        // If create already writes the header, it may fail right here and report the error through
        // errnum.
        if (!writer) {
            // The header itself did not fit.
            QCOMPARE(errnum, ENOSPC);
            return;
        }
        QCOMPARE(writer->lastError(), 0);
        // Up to 30 writes of 0.1 s each, stopping at the first error, since buffered output may
        // take several writes before the failure shows.
        for (int i = 0; i < 30 && !writer->lastError(); ++i)
            writer->write(sine(440, 0.5, 4800));
        QCOMPARE(writer->lastError(), ENOSPC);
        // Once a write error is recorded, finish returns false. The second call shows that the
        // failure persists.
        QVERIFY(!writer->finish());
        QVERIFY(!writer->finish()); // and stays so
    }

    void failsWithTheSystemText_data()
    {
        QTest::addColumn<QString>("relative");
        // An empty path is expected to fail with the same system text as a missing folder.
        QTest::newRow("empty path") << QString();
        QTest::newRow("missing folder") << QStringLiteral("no/such/folder/chunk.m4a");
    }
    void failsWithTheSystemText()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
        QString error;
        QVERIFY(!AacWriter::create(path, &error));
        QCOMPARE(error, QStringLiteral("No such file or directory"));
    }

    void pathIsNeverAProtocol()
    {
        // "pipe:1" would be standard output to FFmpeg; here it is a file name.
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        // Changing into the temporary folder makes the relative name "pipe:1" land there.
        QVERIFY(QDir::setCurrent(dir.path()));
        QString error;
        auto writer = AacWriter::create(QStringLiteral("pipe:1"), &error);
        // The old directory is restored before any QVERIFY, which returns early on failure, so
        // later tests do not inherit the temporary folder.
        QDir::setCurrent(old);
        QVERIFY2(writer, qPrintable(error));
        QVERIFY(writer->write(sine(440, 0.5, 4800)));
        QVERIFY(writer->finish());
        // A file literally named pipe:1 must exist and decode, proving nothing was sent to
        // standard output.
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("pipe:1"))));
        QVERIFY(decodeFile(dir.filePath(QStringLiteral("pipe:1"))).ok);
    }
};

QTEST_GUILESS_MAIN(TestAacWriter)
#include "tst_aac_writer.moc"
