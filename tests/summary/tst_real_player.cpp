#include "audio_player.h"
#include "navigation.h"
#include "recording_playback.h"
#include "screen_urls.h"
#include "session_detail_screen_state.h"
#include "session_pages.h"

#include "events/events_fixture.h"
#include "fake_service.h"
#include "notifications/nav_harness.h"
#include "support/find_item.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::EventsFixture;
using quillory::test::findItem;
using quillory::test::NavHarness;

namespace {
// A finished, live-recorded session of two minutes whose audio is the fake
// service's own (served with ranges, as a media server does).
QString addRecording(EventsFixture &fx)
{
    const QString event = fx.service.addEvent({{"name", "Team"}, {"kind", "EVENT"}}).value("id").toString();
    const QString id
        = fx.service
              .addSession(
                  event, {{"title", "Budget review"}, {"status", "DONE"}, {"source", "LIVE"}, {"durationSec", 120}})
              .value("id")
              .toString();
    const QJsonArray segments{QJsonObject{{"idx", 0}, {"startSec", 0}, {"endSec", 40}, {"text", "Welcome, everyone."}},
        QJsonObject{{"idx", 1}, {"startSec", 40}, {"endSec", 80}, {"text", "First the open points."}},
        QJsonObject{{"idx", 2}, {"startSec", 80}, {"endSec", 120}, {"text", "Now the budget for next year."}}};
    const QJsonObject summary{{"tldr", "Short."}, {"sections", QJsonArray{}}, {"todos", QJsonArray{}}};
    fx.service.setSessionDetail(id, segments, summary, "/media/audio/" + id + ".wav");
    return id;
}

// Clicks `item` once it stands still inside its window: pages and tab pages
// slide in, and a press during the slide lands beside its target.
void clickCentre(QQuickItem *item)
{
    QQuickWindow *window = item->window();
    QPointF at(-1, -1);
    (void)QTest::qWaitFor([&] {
        const QPointF now = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        const bool still
            = now == at && now.x() >= 0 && now.x() < window->width() && now.y() >= 0 && now.y() < window->height();
        at = now;
        if (!still)
            QTest::qWait(50);
        return still;
    });
    QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
}

SessionDetailScreenState *shownSession()
{
    QQuickItem *page = NavHarness::topIs("SessionDetailScreen") ? NavHarness::top() : nullptr;
    auto *state = page ? page->property("pageState").value<SessionDetailScreenState *>() : nullptr;
    return state && state->loaded() ? state : nullptr;
}

// The player asked the service for parts of the file (it seeks by ranges).
bool rangesAsked(EventsFixture &fx)
{
    for (const auto &r : fx.service.requests("GET", "/media/audio/*"))
        if (r.hasHeader("Range"))
            return true;
    return false;
}
} // namespace

// The desktop player against real HTTP: it fetches the address itself,
// without the service's headers, and plays it to the end.
class TestRealPlayer : public QObject {
    Q_OBJECT

private slots:
    void playsTheRecordingToItsEnd()
    {
        quillory::fake::FakeService service;
        std::unique_ptr<QObject> owner = std::make_unique<QObject>();
        AudioPlayer *player = AudioPlayer::createDefault(owner.get());
        QSignalSpy loaded(player, &AudioPlayer::loadedChanged);
        QSignalSpy completed(player, &AudioPlayer::completed);
        player->open(QUrl(service.origin().toString() + QStringLiteral("/media/spoken.m4a")));
        // A seek before loading is kept: start 9 s in, so the test hears the
        // last sentence only.
        player->seek(9000);
        player->play();
        QVERIFY(completed.wait(60000));
        QVERIFY(player->loaded());
        QVERIFY(player->position() >= 9000);
        QVERIFY(!player->playing());

        const auto fetched = service.requests("GET", "/media/spoken.m4a");
        QVERIFY(!fetched.isEmpty());
        for (const auto &request : fetched)
            QVERIFY(!request.hasHeader("Authorization"));
        owner.reset();
        service.stop();
    }

    // From a search hit at second 80: the session opens on its transcript
    // with the bar at 01:20, paused; Play plays from there.
    void searchHitPlaysFromItsSecond()
    {
        EventsFixture fx;
        addRecording(fx);
        NavHarness nav;
        QVERIFY(nav.load());
        navKey().push(screenUrl(Screen::Search));
        QTRY_VERIFY(NavHarness::topIs("SearchScreen"));
        QQuickItem *field = findItem(NavHarness::top(), QStringLiteral("searchField"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        for (char c : QByteArray("budget"))
            QTest::keyClick(nav.view.get(), c);
        QQuickItem *hit = nullptr;
        QTRY_VERIFY((hit = findItem(NavHarness::top(), QStringLiteral("searchHit"))) != nullptr);
        clickCentre(hit);
        SessionDetailScreenState *page = nullptr;
        QTRY_VERIFY((page = shownSession()) != nullptr);
        QCOMPARE(page->tab(), 1);
        QTRY_VERIFY(page->player()->exists());
        QQuickItem *time = nullptr;
        QTRY_VERIFY((time = findItem(NavHarness::top(), QStringLiteral("playerTime"))) != nullptr);
        QTRY_COMPARE(time->property("text").toString(), QStringLiteral("01:20 / 02:00"));
        QVERIFY(!page->player()->playing());

        clickCentre(findItem(NavHarness::top(), QStringLiteral("playToggle")));
        QTRY_VERIFY_WITH_TIMEOUT(page->player()->playing() && page->player()->positionMs() > 80200, 30000);
        QVERIFY(page->player()->positionMs() < 100000);
        QTRY_VERIFY(time->property("text").toString().startsWith(QStringLiteral("01:2")));
        QVERIFY(rangesAsked(fx));
        page->player()->pause();
    }

    // A time label pressed before the recording ever played: it plays from
    // that second instead of sticking.
    void timeLinkBeforeTheFirstPlayPlaysFromItsSecond()
    {
        EventsFixture fx;
        const QString id = addRecording(fx);
        NavHarness nav;
        QVERIFY(nav.load());
        navKey().push(sessionPageUrl(), sessionPageArgs(id, QStringLiteral("Budget review")));
        SessionDetailScreenState *page = nullptr;
        QTRY_VERIFY((page = shownSession()) != nullptr);
        QTRY_VERIFY(page->player()->exists());
        page->setTab(1);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findItem(NavHarness::top(), QStringLiteral("lineTime_40"))) != nullptr && row->isVisible()
            && row->width() > 0);
        clickCentre(row);
        QTRY_VERIFY_WITH_TIMEOUT(page->player()->playing() && page->player()->positionMs() > 40200, 30000);
        QVERIFY(page->player()->positionMs() < 60000);
        QVERIFY(rangesAsked(fx));
        page->player()->pause();
    }
};

QTEST_MAIN(TestRealPlayer)
#include "tst_real_player.moc"
