// Chunk files their writer did not finish, as the host's writer leaves them,
// cut after their last whole fragment; and the chunks a dead run left marked
// as being written, given their record at the next start.
#include "aac_writer.h"
#include "decoded_audio.h"
#include "recording/chunk_repair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;
using Outcome = app::ChunkRepair::Outcome;

namespace {
// The bytes a writer left on disk after `seconds` of a tone, unfinished.
QByteArray unfinished(const QTemporaryDir &dir, double seconds)
{
    const QString path = dir.filePath(QStringLiteral("writing.m4a"));
    QString error;
    auto writer = audio::AacWriter::create(path, &error);
    if (!writer)
        return {};
    writer->write(sine(440, 0.5, std::size_t(seconds * 48000)));
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString put(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}
} // namespace

class TestChunkRepair : public QObject {
    Q_OBJECT
private slots:
    void cutAfterTheLastWholeFragment_data()
    {
        QTest::addColumn<int>("chop"); // bytes of the unfinished file lost as well
        QTest::newRow("at a fragment's end") << 0;
        QTest::newRow("inside the last fragment") << 2000;
        QTest::newRow("across two fragments") << 8500;
    }
    void cutAfterTheLastWholeFragment()
    {
        QFETCH(int, chop);
        QTemporaryDir dir;
        QByteArray bytes = unfinished(dir, 10.5);
        QVERIFY(bytes.size() > 50000);
        bytes.chop(chop);
        const QString path = put(dir, QStringLiteral("c3.m4a"), bytes);
        const app::ChunkRepair r = app::repairChunk(path);
        QCOMPARE(r.outcome, chop ? Outcome::Trimmed : Outcome::Whole);
        QCOMPARE(r.bytes, QFileInfo(path).size());
        QVERIFY(!topLevelBoxes(path).isEmpty()); // whole boxes, end to end
        QCOMPARE(topLevelBoxes(path).last(), QStringLiteral("mdat"));
        const DecodedAudio audio = decodeFile(path);
        QVERIFY2(audio.ok, qPrintable(audio.error));
        const double got = double(audio.samples.size()) / 48000.0;
        QVERIFY2(got >= 7.5 && got <= 10.5, qPrintable(QString::number(got)));
        QCOMPARE(app::repairChunk(path).outcome, Outcome::Whole); // once is enough
    }

    void nothingToSendOrNothingToRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("empty") << QByteArray() << Outcome::NoAudio;
        QTest::newRow("header only") << QByteArray::fromHex("0000001c667479706973").append(18, '\0')
                                     << Outcome::NoAudio;
        QTest::newRow("not an MP4 file") << QByteArray(5000, 'x') << Outcome::Unreadable;
        // An unfragmented file cut off: audio that no header describes.
        QTest::newRow("data without its header") << QByteArray::fromHex("0000001c667479706973")
                                                        .append(18, '\0')
                                                        .append(QByteArray::fromHex("00000000"))
                                                        .append("mdat")
                                                        .append(20000, 'a')
                                                 << Outcome::Unreadable;
    }
    void nothingToSendOrNothingToRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Outcome, outcome);
        QTemporaryDir dir;
        const QString path = put(dir, QStringLiteral("c0.m4a"), bytes);
        QCOMPARE(app::repairChunk(path).outcome, outcome);
        QCOMPARE(QFileInfo(path).size(), bytes.size()); // left as it was
    }

    // The next start: a chunk still marked as being written gets its record;
    // one with no audio goes; one that cannot be read stays, unsent.
    void interruptedChunksGetTheirRecord()
    {
        QTemporaryDir dir;
        const QString session = dir.filePath(QStringLiteral("s1"));
        QVERIFY(QDir().mkpath(session));
        QTemporaryDir work;
        QByteArray cut = unfinished(work, 5.5);
        cut.chop(300);
        const QString c4 = put(dir, QStringLiteral("s1/c4.m4a"), cut);
        const QString c5
            = put(dir, QStringLiteral("s1/c5.m4a"), QByteArray::fromHex("0000001c667479706973").append(18, '\0'));
        const QString c6 = put(dir, QStringLiteral("s1/c6.m4a"), QByteArray(5000, 'x'));
        for (const auto &[path, idx] : {std::pair{c4, 4}, {c5, 5}, {c6, 6}})
            QVERIFY(app::markOpen({QStringLiteral("s1"), idx, idx * 30, path, QStringLiteral("u1")}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("c6.m4a.* cannot be read")));
        QCOMPARE(app::recoverInterrupted(dir.path()), 1);
        QCOMPARE(QDir(session).entryList(QDir::Files, QDir::Name), (QStringList{"c4.json", "c4.m4a", "c6.m4a"}));
        QFile record(session + QStringLiteral("/c4.json"));
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(record.readAll()).object(),
            (QJsonObject{{"session", "s1"}, {"idx", 4}, {"start", 120}, {"user", "u1"}}));
        QVERIFY(decodeFile(c4).ok);
        QCOMPARE(app::recoverInterrupted(dir.path()), 0); // nothing is marked any more
    }
};

QTEST_GUILESS_MAIN(TestChunkRepair)
#include "tst_chunk_repair.moc"
