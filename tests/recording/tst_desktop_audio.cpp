/*
 * Tests DesktopAudio against a FakeCaptureHost that answers over an engine::BinaryMessenger. The
 * tests cover listing and choosing microphones, the start, stop, level and chunk-file calls, and
 * the stored preferences. Each test builds its own Rig, which ties the fake host and the audio
 * object to one messenger and drives every coroutine through Rig::run. The data-driven cases pin
 * down how a device is classed by name and the order pickFrom uses; the rest pin down what callers
 * get back from good replies, malformed replies, missing handlers and error codes.
 */
#include "app_services.h"
#include "core/prefs.h"
#include "fake_capture_host.h"
#include "recording/desktop_audio.h"
#include "support/await_task.h"
#include "support/test_services.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillory;
using namespace quillory::app;
using namespace quillory::test;
using Reply = FakeCaptureHost::Reply;

// Registers the device list type so that QTest::addColumn and QFETCH can carry it in pickOrder.
Q_DECLARE_METATYPE(QList<quillory::app::MicDevice>)

namespace {

// Members are built in declaration order, so the messenger exists before the fake host and
// DesktopAudio take its address, and the fake host shares the fake clock that run advances.
struct Rig {
    quillory::test::TestServices services{{}, quillory::test::TestServices::Time::Real};
    FakeClock clock;
    engine::BinaryMessenger messenger;
    FakeCaptureHost host{&messenger, &clock};
    DesktopAudio audio{services.root().prefs(), &messenger};

    template <typename T> T run(QCoro::Task<T> task)
    {
        // Advancing the fake clock by zero runs whatever is already due on it before the task is
        // awaited.
        clock.advance(0);
        return awaitTask(std::move(task));
    }
};

MicDevice dev(qint64 id, const QString &name, bool isDefault = false)
{
    return MicDevice{id, name, isDefault};
}

} // namespace

class TestDesktopAudio : public QObject {
    Q_OBJECT

private slots:
    // Matching ignores case, as the mixed-case row shows, but not spacing: the same words run
    // together are not a conference device.
    void conferenceNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("conference");
        QTest::newRow("jabra") << "Jabra SPEAK 510 USB" << true;
        QTest::newRow("poly") << "Poly Sync 20" << true;
        QTest::newRow("logitech group") << "Logitech Group" << true;
        QTest::newRow("yealink") << "Yealink CP900" << true;
        QTest::newRow("case") << "eMeet luna" << true;
        QTest::newRow("no space") << "LogitechGroup" << false;
        QTest::newRow("laptop") << "MacBook Pro Microphone" << false;
    }
    void conferenceNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, conference);
        QCOMPARE(dev(1, name).conference(), conference);
    }

    // The rows fix the order pickFrom follows: a device with exactly the saved name, then a
    // conference device, then the default, then the first entry; an empty list gives nothing. In
    // mixed, ids 3 and 4 share the saved name and the first, id 3, wins. The lowercase name
    // matches neither, so the conference device, id 2, is picked over the default, id 1.
    void pickOrder_data()
    {
        QTest::addColumn<QList<MicDevice>>("devices");
        QTest::addColumn<QString>("saved"); // "-" = none
        QTest::addColumn<qint64>("expected"); // -1 = none
        const QList<MicDevice> mixed{
            dev(1, "Built-in", true), dev(2, "Jabra SPEAK 510"), dev(3, "USB Mic"), dev(4, "USB Mic")};
        QTest::newRow("empty") << QList<MicDevice>{} << "USB Mic" << qint64(-1);
        QTest::newRow("saved name") << mixed << "USB Mic" << qint64(3);
        QTest::newRow("saved is case-sensitive") << mixed << "usb mic" << qint64(2);
        QTest::newRow("saved missing -> conference") << mixed << "Gone" << qint64(2);
        QTest::newRow("no saved -> conference over default") << mixed << "-" << qint64(2);
        QTest::newRow("default") << QList<MicDevice>{dev(5, "A"), dev(6, "B", true)} << "-" << qint64(6);
        QTest::newRow("first") << QList<MicDevice>{dev(7, "A"), dev(8, "B")} << "-" << qint64(7);
    }
    void pickOrder()
    {
        QFETCH(QList<MicDevice>, devices);
        QFETCH(QString, saved);
        QFETCH(qint64, expected);
        const auto picked
            = DesktopAudio::pickFrom(devices, saved == "-" ? std::nullopt : std::optional<QString>(saved));
        QCOMPARE(picked ? picked->id : -1, expected);
    }

    // With no saved name pickMic takes the host's default, id 1; after setMicName("Desk") it takes
    // id 9; clearing with an empty optional leaves micName unset.
    void pickMicUsesHostAndPreference()
    {
        Rig r;
        r.host.setInputs(QVariantList{QVariantMap{{"id", 1}, {"name", "Built-in"}, {"isDefault", true}},
            QVariantMap{{"id", 9}, {"name", "Desk"}, {"isDefault", false}}});
        QCOMPARE(r.run(r.audio.pickMic())->id, 1);
        r.audio.setMicName(QStringLiteral("Desk"));
        QCOMPARE(r.run(r.audio.pickMic())->id, 9);
        r.audio.setMicName(std::nullopt);
        QVERIFY(!r.audio.micName());
    }

    // Fields are converted loosely but not all alike: the number 42 as a name becomes the text
    // "42", the text "true" as isDefault reads as false, and an id of 2^33 comes back whole, so
    // ids keep 64 bits.
    void inputsParsing()
    {
        Rig r;
        r.host.setInputs(QVariantList{QVariantMap{{"id", 3}, {"name", 42}, {"isDefault", "true"}},
            QVariantMap{{"id", qint64(1) << 33}, {"name", "Big"}, {"isDefault", true}}});
        const auto list = r.run(r.audio.inputs());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0], dev(3, "42", false));
        QCOMPARE(list[1], dev(qint64(1) << 33, "Big", true));
    }

    // Every row must give an empty list. The "id text" row opens with a valid entry, so one bad
    // entry empties the whole reply rather than being skipped.
    void malformedInputs_data()
    {
        QTest::addColumn<QVariant>("reply");
        QTest::newRow("null") << QVariant();
        QTest::newRow("id text") << QVariant(
            QVariantList{QVariantMap{{"id", 1}, {"name", "A"}}, QVariantMap{{"id", "3"}, {"name", "B"}}});
        QTest::newRow("id real") << QVariant(QVariantList{QVariantMap{{"id", 3.5}, {"name", "A"}}});
        QTest::newRow("id missing") << QVariant(QVariantList{QVariantMap{{"name", "A"}}});
        QTest::newRow("entry not a map") << QVariant(QVariantList{QStringLiteral("mic")});
        QTest::newRow("not a list") << QVariant(QStringLiteral("mics"));
    }
    void malformedInputs()
    {
        QFETCH(QVariant, reply);
        Rig r;
        r.host.setInputs(reply);
        QVERIFY(r.run(r.audio.inputs()).isEmpty());
        QVERIFY(!r.run(r.audio.pickMic()));
    }

    // Both a null messenger and a fresh messenger on which the fake host never registered give an
    // empty list instead of an exception.
    void inputsWithoutHandler()
    {
        Rig r;
        r.audio.useMessenger(nullptr);
        QVERIFY(r.run(r.audio.inputs()).isEmpty());
        engine::BinaryMessenger empty;
        r.audio.useMessenger(&empty);
        QVERIFY(r.run(r.audio.inputs()).isEmpty());
    }

    // start reports success as an empty optional and a platform error code as its text, while a
    // not-implemented reply is thrown. The first call shows that an absent microphone is still
    // sent under "mic", as null, beside "system": false.
    void startArgumentsAndCodes()
    {
        Rig r;
        QCOMPARE(r.run(r.audio.start(std::nullopt, false)), std::nullopt);
        r.host.script(QStringLiteral("start"), Reply{.errorCode = QStringLiteral("screen_denied")});
        QCOMPARE(r.run(r.audio.start(12, true)), std::optional<QString>(QStringLiteral("screen_denied")));
        const auto calls = r.host.calls(QStringLiteral("start"));
        const QVariantMap first = calls[0].args.toMap();
        QVERIFY(first.contains("mic") && first.value("mic").isNull());
        QCOMPARE(first.value("system"), QVariant(false));
        QCOMPARE(calls[1].args.toMap().value("mic"), QVariant(12));
        r.host.script(QStringLiteral("start"), Reply{.notImplemented = true});
        QVERIFY_THROWS_EXCEPTION(engine::NotImplementedError, r.run(r.audio.start(1, true)));
    }

    // kind 0 scripts a platform error, 1 a not-implemented reply, and 2 removes the messenger.
    void stopSwallowsEverything_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("platform error") << 0;
        QTest::newRow("not implemented") << 1;
        QTest::newRow("no handler") << 2;
    }
    void stopSwallowsEverything()
    {
        QFETCH(int, kind);
        Rig r;
        if (kind == 0)
            r.host.script(QStringLiteral("stop"), Reply{.errorCode = QStringLiteral("x")});
        else if (kind == 1)
            r.host.script(QStringLiteral("stop"), Reply{.notImplemented = true});
        else
            r.audio.useMessenger(nullptr);
        // The row passes only if stop returns; any of the three failures escaping as an exception
        // fails it.
        r.run(r.audio.stop());
    }

    // Unlike start, level throws engine::PlatformError on an error code; a null value reads as 0.0
    // and a set number comes back unchanged.
    void levelReplies()
    {
        Rig r;
        r.host.script(QStringLiteral("level"), Reply{.value = QVariant()});
        QCOMPARE(r.run(r.audio.level()), 0.0);
        r.host.setLevel(0.25);
        QCOMPARE(r.run(r.audio.level()), 0.25);
        r.host.script(QStringLiteral("level"), Reply{.errorCode = QStringLiteral("x")});
        QVERIFY_THROWS_EXCEPTION(engine::PlatformError, r.run(r.audio.level()));
    }

    // openFile sends the path and the gapless flag as one map; the fake host returns the open path
    // on the first closeFile and nothing on the second.
    void fileCalls()
    {
        Rig r;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("c0.m4a"));
        r.run(r.audio.openFile(path, true));
        QCOMPARE(r.host.calls(QStringLiteral("openFile")).last().args.toMap(),
            (QVariantMap{{"path", path}, {"gapless", true}}));
        QCOMPARE(r.run(r.audio.closeFile()), std::optional<QString>(path));
        QCOMPARE(r.run(r.audio.closeFile()), std::nullopt);
        r.host.script(QStringLiteral("openFile"), Reply{.errorCode = QStringLiteral("file")});
        QVERIFY_THROWS_EXCEPTION(engine::PlatformError, r.run(r.audio.openFile(path, false)));
    }

    // A fresh Rig starts with no saved microphone and system audio on.
    void preferences()
    {
        Rig r;
        QVERIFY(!r.audio.micName());
        QVERIFY(r.audio.useSystem());
        r.audio.setUseSystem(false);
        QVERIFY(!r.audio.useSystem());
        r.audio.setMicName(QStringLiteral("Jabra"));
        QCOMPARE(r.audio.micName(), std::optional<QString>(QStringLiteral("Jabra")));
    }
};

QTEST_GUILESS_MAIN(TestDesktopAudio)
#include "tst_desktop_audio.moc"
