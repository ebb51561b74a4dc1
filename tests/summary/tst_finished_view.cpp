// The finished session's page as it shows in a window, against the fake
// service with fake players: plain texts, the marked line and its jumps, the
// player bar, the read-aloud button and the questions box.
#include "api_helpers.h"
#include "app_services.h"
#include "i18n.h"
#include "navigation.h"
#include "notifications/nav_harness.h"
#include "session_detail_screen_state.h"
#include "session_pages.h"

#include "session/session_fixture.h"
#include "support/await_task.h"
#include "support/fake_audio_player.h"

#include "shorthands.h"
#include <QJSValue>
#include <QJsonDocument>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using namespace quillory::test;
using quillory::fake::Step;

class TestFinishedView : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionFixture> fx;
    std::unique_ptr<NavHarness> nav;
    std::unique_ptr<FakePlayers> players;

    // Adds a DONE session titled "Weekly" of 120 s, with a one-section summary whose chip points
    // at 00:05. Entries in fields add or override session keys, so {{"durationSec", 4000}}
    // replaces the 120. Returns the new session id.
    QString addDone(const QJsonArray &segments, const QJsonValue &audio, const QJsonObject &fields = {})
    {
        QJsonObject session{{"title", "Weekly"}, {"status", "DONE"}, {"durationSec", 120}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            session.insert(it.key(), it.value());
        const QString id = fx->addSession(session);
        const QJsonObject summary{{"tldr", "Short."},
            {"sections", QJsonArray{QJsonObject{{"t", "00:05"}, {"title", "Start"}}}}, {"todos", QJsonArray{}}};
        fx->svc().setSessionDetail(id, segments, summary, audio);
        return id;
    }
    // Pushes the session page and returns its state once the first load has been applied. Returns
    // nullptr if there is no page or state, or if loadApplied does not arrive within
    // QSignalSpy::wait's default timeout.
    SessionDetailScreenState *push(const QString &id)
    {
        navKey().push(sessionPageUrl(), sessionPageArgs(id, "Weekly"));
        QQuickItem *page = NavHarness::top();
        auto *state = page ? page->property("pageState").value<SessionDetailScreenState *>() : nullptr;
        if (!state)
            return nullptr;
        if (!state->loaded()) {
            QSignalSpy applied(state, &SessionDetailScreenState::loadApplied);
            if (!applied.wait())
                return nullptr;
        }
        return state;
    }
    // Looks up a named item under the top page and returns nullptr when no page is shown.
    QQuickItem *item(const char *name) const
    {
        return NavHarness::top() ? NavHarness::top()->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
    }
    // The transcript's row items that exist, by the segment text they show.
    QList<QQuickItem *> rows() const
    {
        QList<QQuickItem *> out;
        QQuickItem *list = item("transcriptTab");
        if (!list)
            return out;
        // Delegates are visual children only.
        QQuickItem *content = list->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *child : content ? content->childItems() : QList<QQuickItem *>()) {
            // Only children whose type name starts with "LineRow" count, and every other child of
            // the content item is skipped.
            if (QByteArray(child->metaObject()->className()).startsWith("LineRow"))
                out << child;
        }
        return out;
    }
    // Returns the first visible row whose text matches exactly, skipping hidden rows, or nullptr.
    QQuickItem *row(const QString &text) const
    {
        for (QQuickItem *r : rows()) {
            if (r->property("text").toString() == text && r->isVisible())
                return r;
        }
        return nullptr;
    }
    // Returns the texts of the visible active rows, sorted so that comparisons do not depend on
    // row order.
    QStringList marked() const
    {
        QStringList out;
        for (QQuickItem *r : rows()) {
            if (r->property("active").toBool() && r->isVisible())
                out << r->property("text").toString();
        }
        out.sort();
        return out;
    }
    // Every visual descendant of `root` whose QML type is `type`.
    static QList<QQuickItem *> itemsOfType(QQuickItem *root, const char *type)
    {
        QList<QQuickItem *> out;
        for (QQuickItem *child : root->childItems()) {
            if (QByteArray(child->metaObject()->className()).startsWith(type))
                out << child;
            // Also recurses into matching children, so nested items of the same type are found
            // too.
            out << itemsOfType(child, type);
        }
        return out;
    }
    // Returns the first player the fake factory made, which in these tests is the recording's
    // player, or nullptr if none was made.
    FakeAudioPlayer *recording() const { return players->made.value(0); }
    // Grabbing the window forces a rendered frame, so items are laid out before clicks at mapped
    // points, and any image a text would load has been requested.
    void render() const { nav->view->grabWindow(); }
    // The page has slid in and the tab pages stopped sliding to the current one.
    bool settled() const
    {
        const QList<QQuickItem *> stacks = itemsOfType(nav->view->rootObject(), "NavStack");
        // Only the first NavStack found is checked, and while it is busy the page is still
        // sliding.
        if (stacks.isEmpty() || stacks[0]->property("busy").toBool())
            return false;
        QQuickItem *tabs = item("sessionTabs");
        QObject *pages = tabs ? tabs->property("contentItem").value<QObject *>() : nullptr;
        if (!pages)
            return false;
        const qreal x = pages->property("contentX").toReal();
        // The tab pages have settled when contentX equals currentIndex times the tab width. One is
        // added to both sides because qFuzzyCompare fails against zero: on tab 0, a contentX of 0
        // compares as 1 against 1.
        return qFuzzyCompare(1 + x, 1 + tabs->property("currentIndex").toInt() * tabs->width());
    }

private slots:
    // Loads English texts once, so the tr() comparisons below use known strings.
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        fx = std::make_unique<SessionFixture>();
        players = std::make_unique<FakePlayers>();
        nav = std::make_unique<NavHarness>();
        QVERIFY(nav->load());
    }
    void cleanup()
    {
        // Teardown runs in reverse order of creation: the view goes before the players it may hold
        // and the service it talks to.
        nav.reset();
        players.reset();
        fx.reset();
    }

    void serviceTextsArePlain()
    {
        // The image in this markup points at the fake service, so if any view rendered the markup
        // as rich text, a request for "probe" would reach the service.
        const QString html = QStringLiteral("<img src=\"%1/probe\"> <b>bold</b>").arg(fx->svc().origin().toString());
        const QString id = addDone(segs({{0, 0, 10, "first"}}), QJsonValue());
        QJsonArray lines = segs({{0, 0, 10, "first"}});
        lines.append(QJsonObject{{"idx", 1}, {"startSec", 10}, {"endSec", 20}, {"text", html}});
        // Replaces the detail so that a second transcript line and the summary both carry the
        // markup.
        fx->svc().setSessionDetail(id, lines, QJsonObject{{"tldr", html}}, QJsonValue());
        fx->svc().script("POST", "/api/sessions/*/ask",
            Step::reply(200, QJsonDocument(QJsonObject{{"answer", html}}).toJson(QJsonDocument::Compact)));
        auto *page = push(id);
        QVERIFY(page);
        page->finished()->askBox()->setQuestion("What?");
        awaitTask(page->finished()->askBox()->send());
        QCOMPARE(item("askAnswerText")->property("text").toString(), html);
        QCOMPARE(item("askAnswerText")->property("textFormat").toInt(), int(Qt::PlainText));
        page->setTab(1);
        QTRY_VERIFY(row(html));
        QQuickItem *body = nullptr;
        for (QQuickItem *child : row(html)->childItems()) {
            if (child->property("text").toString() == html)
                body = child;
        }
        QVERIFY(body);
        QCOMPARE(body->property("textFormat").toInt(), int(Qt::PlainText));
        // Rendered frames of both tabs would have started any image load.
        render();
        page->setTab(0);
        render();
        // The reload waits for one more round trip, which gives any image request started by the
        // renders time to arrive before the requests are checked.
        awaitTask(page->load());
        for (const auto &r : fx->svc().requests())
            QVERIFY2(!r.path.contains("probe"), r.path.constData());
    }

    void withoutAudioNothingPlays()
    {
        const QString id = addDone(segs({{0, 0, 10, "first"}, {1, 10, 20, "second"}}), QJsonValue());
        auto *page = push(id);
        QVERIFY(page);
        QVERIFY(!page->player()->exists());
        QVERIFY(players->made.isEmpty());
        QVERIFY(!item("playerBar")->isVisible());
        page->setTab(1);
        QTRY_VERIFY(row("second"));
        QCOMPARE(marked(), QStringList());
        for (QQuickItem *r : rows())
            QVERIFY(!r->property("tapAction").value<QJSValue>().isCallable());
        // The time chip and a tap on the transcript's time label do nothing.
        page->setTab(0);
        const QList<QQuickItem *> chips = itemsOfType(item("sectionsCard"), "TimeChip");
        QCOMPARE(chips.size(), 1);
        QQuickItem *chip = chips[0];
        // Clicks only once the page and its tabs have stopped moving, because a click during a
        // slide lands beside its target.
        QTRY_VERIFY(settled());
        QCOMPARE(chip->property("active").toBool(), false);
        render();
        // Clicks 8 px into the chip. Without a player nothing happens, so the tab stays 0.
        QTest::mouseClick(nav->view.get(), Qt::LeftButton, {}, chip->mapToScene(QPointF(8, 8)).toPoint());
        QCOMPARE(page->tab(), 0);
    }

    void markedLineFollowsTheRecording()
    {
        // Two segments share idx 1, so a position in either of them marks both rows.
        const QString id = addDone(
            segs({{0, 0, 10, "first"}, {1, 10, 20, "second"}, {1, 20, 30, "second again"}, {2, 30, 40, "third"}}),
            "/media/a.m4a");
        auto *page = push(id);
        QVERIFY(page);
        QVERIFY(recording());
        QVERIFY(item("playerBar")->isVisible());
        page->setTab(1);
        QTRY_VERIFY(row("third"));
        recording()->finishLoading();
        QCOMPARE(marked(), QStringList{"first"});
        // 9999 ms still lies inside the first segment's 0 to 10 s.
        recording()->moveTo(9999);
        QCOMPARE(marked(), QStringList{"first"});
        // 21500 ms falls in "second again" (20 to 30 s), and its idx 1 also marks "second".
        recording()->moveTo(21500); // both rows of idx 1
        QCOMPARE(marked(), (QStringList{"second", "second again"}));
        // A tap on a time label jumps there and plays.
        QQuickItem *third = row("third");
        QTRY_VERIFY(settled());
        render();
        // Point 45,14 inside the row is taken as its time label. The click seeks to the segment's
        // start, 30 s, which is 30000 ms.
        QTest::mouseClick(nav->view.get(), Qt::LeftButton, {}, third->mapToScene(QPointF(45, 14)).toPoint());
        QTRY_COMPARE(recording()->seeks.value(0, -1), qint64(30000));
        QVERIFY(recording()->playing());
        QCOMPARE(marked(), QStringList{"third"});
    }

    void timeLinkJumpsToTheTranscript()
    {
        // A duration of 4000 s leaves room for a link at 1:02:03.
        const QString id = addDone(segs({{0, 0, 10, "first"}}), "/media/a.m4a", {{"durationSec", 4000}});
        auto *page = push(id);
        QVERIFY(page);
        QCOMPARE(page->tab(), 0);
        // 1:02:03 is 3600 + 120 + 3 = 3723 s, so the seek is 3723000 ms, and the jump switches to
        // the transcript tab.
        page->player()->jumpToTime("1:02:03");
        QCOMPARE(page->tab(), 1);
        QTRY_COMPARE(item("sessionTabs")->property("currentIndex").toInt(), 1);
        // Playing waits for the seek, so it starts at the link's second.
        QVERIFY(!recording()->playing());
        recording()->finishLoading();
        QCOMPARE(recording()->seeks, QList<qint64>{3723000});
        QVERIFY(recording()->playing());
        // The section's time chip, clicked, does the same.
        page->setTab(0);
        QQuickItem *chip = itemsOfType(item("sectionsCard"), "TimeChip").value(0);
        QVERIFY(chip && chip->property("active").toBool());
        QTRY_VERIFY(settled());
        render();
        QTest::mouseClick(nav->view.get(), Qt::LeftButton, {}, chip->mapToScene(QPointF(8, 8)).toPoint());
        QCOMPARE(page->tab(), 1);
        // The chip's 00:05 from addDone's summary seeks to 5000 ms.
        QCOMPARE(recording()->seeks.last(), qint64(5000));
    }

    void barWithoutDurationAndWhenAudioGoes()
    {
        const QString id = addDone(segs({{0, 0, 10, "first"}}), "/media/a.m4a");
        // With a null duration the bar still shows, but the slider is disabled and the time reads
        // zero over zero.
        fx->svc().setSessionFields(id, {{"durationSec", QJsonValue()}});
        auto *page = push(id);
        QVERIFY(page);
        QVERIFY(item("playerBar")->isVisible());
        QCOMPARE(item("playerSlider")->isEnabled(), false);
        QCOMPARE(item("playerTime")->property("text").toString(), QStringLiteral("00:00 / 00:00"));
        // QPointer turns null when the player is deleted, which the reload without audio should
        // cause.
        QPointer<FakeAudioPlayer> made = recording();
        fx->svc().setSessionDetail(id, segs({{0, 0, 10, "first"}}), QJsonObject{{"tldr", "x"}}, QJsonValue());
        awaitTask(page->load());
        QVERIFY(!item("playerBar")->isVisible());
        QVERIFY(made.isNull());
    }

    void readAloudButtonAfterTheEnd()
    {
        const QString id = addDone(segs({{0, 0, 10, "first"}}), QJsonValue());
        // The start reply is already ready with a url, so listen() plays without polling.
        fx->svc().script(
            "POST", "/api/sessions/*/tts", Step::reply(200, R"({"status":"ready","url":"/media/tts/x.wav"})"));
        auto *page = push(id);
        QVERIFY(page);
        QQuickItem *button = item("listenButton");
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->property("text").toString(), quillory::app::tr("listen_summary"));
        awaitTask(page->finished()->readAloud()->listen());
        QCOMPARE(button->property("text").toString(), quillory::app::tr("pause"));
        // The session has no recording, so the first player made is the spoken summary's.
        FakeAudioPlayer *spoken = players->made.value(0);
        QVERIFY(spoken);
        spoken->finishLoading();
        spoken->moveTo(5000);
        // At the end of the media the button returns to its first label and the player rewinds to
        // 0.
        spoken->reachEnd();
        QCOMPARE(button->property("text").toString(), quillory::app::tr("listen_summary"));
        QCOMPARE(spoken->position(), qint64(0));
    }

    void answerTimeNeedsThePlayer_data()
    {
        QTest::addColumn<QJsonValue>("audio");
        QTest::newRow("with a player") << QJsonValue("/media/a.m4a");
        QTest::newRow("without") << QJsonValue();
    }
    void answerTimeNeedsThePlayer()
    {
        QFETCH(QJsonValue, audio);
        const QString id = addDone(segs({{0, 0, 10, "first"}}), audio);
        fx->svc().script("POST", "/api/sessions/*/ask", Step::reply(200, R"({"answer":"There.","t":"00:07"})"));
        auto *page = push(id);
        QVERIFY(page);
        page->finished()->askBox()->setQuestion("Where?");
        awaitTask(page->finished()->askBox()->send());
        QQuickItem *time = item("askTime");
        QVERIFY(time && time->isVisible());
        // The answer's time shows in both rows but is enabled only when the session has audio.
        QCOMPARE(time->isEnabled(), !audio.isNull());
        if (audio.isNull())
            return;
        // Invokes clicked directly instead of a mouse click, so no settling is needed. The time
        // 00:07 gives a seek to 7000 ms.
        QMetaObject::invokeMethod(time, "clicked");
        QCOMPARE(page->tab(), 1);
        recording()->finishLoading();
        QCOMPARE(recording()->seeks, QList<qint64>{7000});
    }

    void longTranscriptJumpBringsTheLineIntoView()
    {
        QJsonArray many;
        // Builds 2000 lines of 10 s each, with line i starting at i*10 s.
        for (int i = 0; i < 2000; ++i)
            many.append(QJsonObject{
                {"idx", i}, {"startSec", i * 10}, {"endSec", i * 10 + 10}, {"text", QStringLiteral("line %1").arg(i)}});
        const QString id = fx->addSession({{"title", "Long"}, {"status", "DONE"}, {"durationSec", 20000}});
        fx->svc().setSessionDetail(id, many, QJsonObject{{"tldr", "x"}}, "/media/a.m4a");
        auto *page = push(id);
        QVERIFY(page);
        page->setTab(1);
        QTRY_VERIFY(row("line 0"));
        recording()->finishLoading();
        page->player()->jump(2400); // 40:00, line 240
        QTRY_VERIFY(row("line 240"));
        QQuickItem *list = item("transcriptTab");
        QQuickItem *target = row("line 240");
        const qreal top = target->mapToItem(list, QPointF()).y();
        // After the jump, the whole target row must lie within the list's visible height.
        QVERIFY2(top >= 0 && top + target->height() <= list->height(), qPrintable(QString::number(top)));
        QCOMPARE(marked(), QStringList{"line 240"});
        // Far fewer rows exist than the transcript holds.
        QVERIFY2(rows().size() < 200, qPrintable(QString::number(rows().size())));
    }
};

QTEST_MAIN(TestFinishedView)
#include "tst_finished_view.moc"
