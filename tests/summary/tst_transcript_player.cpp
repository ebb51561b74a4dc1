/*
 * Tests the transcript's active-line lookup (startsNeverDecrease and activeIdxAt) and
 * RecordingPlayback, which creates an audio player on open and exposes its position, slider, time
 * text and jump state. FakePlayers keeps each FakeAudioPlayer it makes. player() returns the
 * newest one, or null before any open. Tests drive the fake by moving its position and finishing
 * its loading, then check which calls and millisecond seeks reached it.
 */
#include "active_line.h"
#include "api_helpers.h"
#include "recording_playback.h"

#include "support/fake_audio_player.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::FakeAudioPlayer;
using quillory::test::FakePlayers;

using Starts = QList<QPair<int, int>>; // (idx, startSec) in list order
// Registers the list type so it can be carried through QTest data columns.
Q_DECLARE_METATYPE(Starts)

namespace {
// Holds the two fields activeIdxAt reads from each row.
struct Row {
    qint64 idx = 0;
    qint64 startSec = 0;
};
} // namespace

class TestTranscriptPlayer : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlayers> players;
    std::unique_ptr<RecordingPlayback> playback;

    FakeAudioPlayer *player() const { return players->made.isEmpty() ? nullptr : players->made.last().data(); }

private slots:
    void init()
    {
        players = std::make_unique<FakePlayers>();
        playback = std::make_unique<RecordingPlayback>();
    }
    void cleanup()
    {
        playback.reset();
        players.reset();
    }

    void activeLine_data()
    {
        QTest::addColumn<Starts>("segments");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("active"); // -1: none
        const Starts sorted{{0, 5}, {1, 10}, {2, 20}};
        QTest::newRow("before the first start") << sorted << 4 << -1;
        QTest::newRow("exactly at a start") << sorted << 10 << 1;
        QTest::newRow("between two") << sorted << 19 << 1;
        QTest::newRow("after the last") << sorted << 5000 << 2;
        QTest::newRow("empty") << Starts{} << 3 << -1;
        // Two rows start at 5, and at second 6 the later of them, idx 1, is active.
        QTest::newRow("equal starts: the last of them") << Starts{{0, 5}, {1, 5}, {2, 9}} << 6 << 1;
        QTest::newRow("duplicate idx") << Starts{{4, 0}, {4, 8}, {5, 12}} << 9 << 4;
        // At 35 the rows starting at 0, 30 and 10 all qualify. The last of them in list order is
        // idx 2, even though idx 1 starts later.
        QTest::newRow("out of order: last in list order") << Starts{{0, 0}, {1, 30}, {2, 10}, {3, 40}} << 35 << 2;
        // At 10 only the row starting at 5 qualifies, although it comes after a row starting at
        // 20.
        QTest::newRow("out of order: before a later start") << Starts{{0, 20}, {1, 5}} << 10 << 1;
        QTest::newRow("out of order: none yet") << Starts{{0, 20}, {1, 5}} << 4 << -1;
    }
    void activeLine()
    {
        QFETCH(Starts, segments);
        QFETCH(int, second);
        QFETCH(int, active);
        std::vector<Row> rows;
        for (const auto &[idx, start] : segments)
            rows.push_back({idx, start});
        const bool sorted = startsNeverDecrease(rows);
        QCOMPARE(activeIdxAt(rows, sorted, second).value_or(-1), active);

        // The scan gives the search's answer on every second: a first row
        // that never qualifies makes the list unsorted without changing it.
        std::vector<Row> unsorted{{99, 100000}};
        unsorted.insert(unsorted.end(), rows.begin(), rows.end());
        // The prepended row starts at 100000, above every later start, so any non-empty list
        // becomes unsorted while never being active below that second.
        QVERIFY(rows.empty() || !startsNeverDecrease(unsorted));
        // Seconds -1 to 59 cover before, at and after every start in each row.
        for (int s = -1; s < 60; ++s)
            QCOMPARE(activeIdxAt(unsorted, false, s), activeIdxAt(rows, sorted, s));
    }

    void secondChangesOnlyOnWholeSeconds()
    {
        playback->open(QUrl("http://127.0.0.1:1/a.m4a"));
        QSignalSpy seconds(playback.get(), &RecordingPlayback::secondChanged);
        player()->moveTo(1999); // 1.999 s is second 1, truncated
        QCOMPARE(playback->second(), 1);
        // 1.2 s and 1.7 s both stay in second 1, so the only signal so far is the change from 0 to
        // 1.
        player()->moveTo(1200);
        player()->moveTo(1700);
        QCOMPARE(seconds.size(), 1);
        player()->moveTo(2000);
        QCOMPARE(playback->second(), 2);
        QCOMPARE(seconds.size(), 2);
    }

    void startSecondAppliedOnceLoaded()
    {
        // The 95 s start is held until loading finishes. It is then sent as 95000 ms without
        // starting playback.
        playback->open(QUrl("http://127.0.0.1:1/a.m4a"), 95);
        QVERIFY(playback->exists());
        QCOMPARE(player()->calls, QStringList{"open"});
        QVERIFY(player()->seeks.isEmpty());
        player()->finishLoading();
        QCOMPARE(player()->seeks, QList<qint64>{95000});
        QVERIFY(!player()->calls.contains("play"));
        QVERIFY(!playback->playing());
    }

    void jumpBeforeLoadingNotLost()
    {
        QSignalSpy jumped(playback.get(), &RecordingPlayback::jumped);
        playback->open(QUrl("http://127.0.0.1:1/a.m4a"));
        // parseTs gives 3723 s for 1:02:03. The signal fires at once and play is asked for, but
        // the seek waits for loading.
        playback->jump(double(parseTs("1:02:03")));
        QCOMPARE(jumped.size(), 1);
        QCOMPARE(jumped[0][0].toDouble(), 3723.0);
        QVERIFY(player()->calls.contains("play"));
        QVERIFY(player()->seeks.isEmpty());
        player()->finishLoading();
        QCOMPARE(player()->seeks, QList<qint64>{3723000});
        QVERIFY(playback->playing());
    }

    void jumpWithoutPlayerOnlyAsks()
    {
        QSignalSpy jumped(playback.get(), &RecordingPlayback::jumped);
        // Without an open player a jump only emits the signal and creates no player.
        playback->jump(12);
        QCOMPARE(jumped.size(), 1);
        QVERIFY(players->made.isEmpty());
    }

    void openedOnce()
    {
        playback->open(QUrl("http://127.0.0.1:1/a.m4a"));
        // A second open while a player exists is ignored, and the first URL is kept.
        playback->open(QUrl("http://127.0.0.1:1/b.m4a"));
        QCOMPARE(players->made.size(), 1);
        QCOMPARE(playback->url(), QUrl("http://127.0.0.1:1/a.m4a"));
    }

    void dropReleasesThePlayer()
    {
        playback->open(QUrl("http://127.0.0.1:1/a.m4a"));
        QPointer<FakeAudioPlayer> made = player();
        QSignalSpy exists(playback.get(), &RecordingPlayback::existsChanged);
        // drop destroys the player and emits existsChanged once, and a later open makes a new
        // player.
        playback->drop();
        QVERIFY(!playback->exists());
        QVERIFY(made.isNull());
        QCOMPARE(exists.size(), 1);
        playback->open(QUrl("http://127.0.0.1:1/c.m4a"));
        QCOMPARE(players->made.size(), 2);
    }

    void slider_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // With no duration the slider is disabled with a range of 1.0 and a value of 0. The time
        // text still shows the position.
        QTest::newRow("no duration") << 0.0 << qint64(0) << false << 1.0 << 0.0 << "00:00 / 00:00";
        QTest::newRow("no duration, playing") << 0.0 << qint64(7000) << false << 1.0 << 0.0 << "00:07 / 00:00";
        QTest::newRow("inside") << 120.0 << qint64(61500) << true << 120.0 << 61.5 << "01:02 / 02:00";
        // The slider value is capped at the 120 s duration, while the text shows the real 02:10.
        QTest::newRow("past the end") << 120.0 << qint64(130000) << true << 120.0 << 120.0 << "02:10 / 02:00";
    }
    void slider()
    {
        QFETCH(double, duration);
        QFETCH(qint64, positionMs);
        QFETCH(bool, enabled);
        QFETCH(double, to);
        QFETCH(double, value);
        QFETCH(QString, text);
        playback->setDuration(duration);
        playback->open(QUrl("http://127.0.0.1:1/a.m4a"));
        player()->moveTo(positionMs);
        QCOMPARE(playback->sliderEnabled(), enabled);
        QCOMPARE(playback->sliderTo(), to);
        QCOMPARE(playback->sliderValue(), value);
        QCOMPARE(playback->timeText(), text);
    }

    void heldHandleSeeksOnRelease()
    {
        playback->setDuration(120);
        playback->open(QUrl("http://127.0.0.1:1/a.m4a"));
        player()->finishLoading();
        player()->moveTo(5000);
        // While the handle is held the slider and text show the held 40 s. Position notices from
        // the player are ignored and no seek is made.
        playback->hold(40);
        player()->moveTo(6000); // a notice while held moves nothing
        QCOMPARE(playback->sliderValue(), 40.0);
        QCOMPARE(playback->timeText(), QStringLiteral("00:40 / 02:00"));
        QVERIFY(player()->seeks.isEmpty());
        playback->hold(12.3456);
        // 12.3456 s is 12345.6 ms, rounded to 12346, and the slider then reads 12.346 s.
        playback->seekTo(12.3456);
        QCOMPARE(player()->seeks, QList<qint64>{12346});
        QCOMPARE(playback->sliderValue(), 12.346);
    }

    // Times from the service beyond 2^31 s seek no further than that: their
    // milliseconds would not fit the player's integer.
    void hugeTimesStayInRange()
    {
        playback->setDuration(1e300);
        playback->open(QUrl("http://127.0.0.1:1/a.m4a"));
        player()->finishLoading();
        playback->jumpToTime(QStringLiteral("9223372036854775807"));
        playback->seekTo(1e300);
        playback->jumpToTime(QStringLiteral("1:02:03"));
        // 2^31 s is 2147483648 s, or 2147483648000 ms. Both huge values stop there, and the
        // ordinary 1:02:03 still seeks to 3723000.
        QCOMPARE(player()->seeks, (QList<qint64>{2147483648000, 2147483648000, 3723000}));
    }

    void toggleAndPause()
    {
        playback->open(QUrl("http://127.0.0.1:1/a.m4a"));
        QSignalSpy playing(playback.get(), &RecordingPlayback::playingChanged);
        // Each toggle flips playing and emits playingChanged once, giving two signals for two
        // toggles.
        playback->toggle();
        QVERIFY(playback->playing());
        playback->toggle();
        QVERIFY(!playback->playing());
        QCOMPARE(playing.size(), 2);
    }
};

// No GUI application is needed, because the player is a fake.
QTEST_GUILESS_MAIN(TestTranscriptPlayer)
#include "tst_transcript_player.moc"
