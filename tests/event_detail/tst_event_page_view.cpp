#include "app_services.h"
#include "event_detail_screen_state.h"
#include "i18n.h"

#include "events/events_fixture.h"
#include "notifications/nav_harness.h"
#include "scripted_event_dialogs.h"

#include <QQuickItem>
#include <QTest>

using namespace quillory::app;
using namespace quillory::test;

// The event page in a window with the app's navigator: what it pushes,
// pops and shows.
class TestEventPageView : public QObject {
    Q_OBJECT
    std::unique_ptr<EventsFixture> fx;
    std::unique_ptr<NavHarness> nav;
    std::shared_ptr<ScriptedEventDialogs> dialogs;

    EventDetailScreenState *openPage(const QJsonObject &event, bool single)
    {
        const QString id = fx->service.addEvent(event).value("id").toString();
        auto pushing = navKey().push(QUrl("qrc:/qt/qml/Quillory/screens/event_detail/EventDetailScreen.qml"),
            {{"eventId", id}, {"name", "as opened"}, {"single", single}});
        Q_UNUSED(pushing);
        if (!QTest::qWaitFor([] { return navKey().depth() == 2; }))
            return nullptr;
        auto *state = NavHarness::top()->findChild<EventDetailScreenState *>();
        if (state) {
            state->setDialogs(dialogs);
            if (!QTest::qWaitFor([state] { return state->loaded(); }))
                return nullptr;
        }
        return state;
    }
    // Searches the visual tree too: the tabs' contents are built by loaders.
    static QQuickItem *find(QQuickItem *root, const QString &name)
    {
        if (!root)
            return nullptr;
        if (root->objectName() == name)
            return root;
        if (auto *found = root->findChild<QQuickItem *>(name))
            return found;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = find(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *item(const char *name) const { return find(NavHarness::top(), QString::fromLatin1(name)); }
    static void click(QQuickItem *button) { QMetaObject::invokeMethod(button, "clicked"); }

private slots:
    void initTestCase() { QVERIFY(services().i18n().load(QStringLiteral("en"))); }
    void init()
    {
        fx = std::make_unique<EventsFixture>();
        nav = std::make_unique<NavHarness>();
        QVERIFY(nav->load());
        dialogs = std::make_shared<ScriptedEventDialogs>();
    }
    void cleanup()
    {
        // Awaited pushes end while the window's engine still lives.
        navKey().popToFirst();
        QTest::qWaitFor([] { return navKey().depth() <= 1; });
        QCoreApplication::processEvents();
        nav.reset();
        fx.reset();
    }

    void recordPushesTheRecordingScreenOnce()
    {
        EventDetailScreenState *state = openPage({{"name", "Standup"}, {"kind", "MEETING"}}, true);
        QVERIFY(state);
        QQuickItem *record = item("recordButton");
        QVERIFY(record);
        QTRY_VERIFY(record->isVisible());
        click(record);
        click(record); // a second press while the first runs
        QTRY_VERIFY(NavHarness::topIs("RecordingScreen"));
        QCOMPARE(fx->service.requests("POST", "/api/events/*/sessions").size(), 1);
        QQuickItem *screen = NavHarness::top();
        QCOMPARE(screen->property("startIdx").toInt(), 0);
        QCOMPARE(screen->property("startSec").toInt(), 0);
        QCOMPARE(screen->property("session").toMap().value("status").toString(), QStringLiteral("RECORDING"));
        const int before = int(fx->service.requests("GET", "/api/events/*/sessions").size());
        navKey().pop();
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/events/*/sessions", before + 1));
        QTRY_COMPARE(state->bar(), QStringLiteral("none")); // the meeting has its session now
    }

    void newSessionOpensTheDraft()
    {
        EventDetailScreenState *state = openPage({{"name", "Conference"}, {"kind", "EVENT"}}, false);
        QVERIFY(state);
        dialogs->forms.enqueue(QJsonObject{{"title", "Panel"}, {"speaker", ""}, {"language", "th"}, {"style", "exec"}});
        click(item("newSessionButton"));
        QTRY_VERIFY(NavHarness::topIs("SessionDetailScreen"));
        const QString draft = fx->service.sessions().first().toObject().value("id").toString();
        QCOMPARE(NavHarness::top()->property("sessionId").toString(), draft);
        QCOMPARE(NavHarness::top()->property("title").toString(), QStringLiteral("Panel"));
    }

    void deleteClosesThePage()
    {
        EventDetailScreenState *state = openPage({{"name", "Old"}, {"kind", "EVENT"}}, false);
        QVERIFY(state);
        dialogs->confirms.enqueue(true);
        state->choose(QStringLiteral("delete"));
        QTRY_COMPARE(navKey().depth(), 1);
        QCOMPARE(fx->service.events().size(), 0);
    }

    void serviceTextIsPlain()
    {
        const QString name = QStringLiteral("<b>x</b><img src=\"%1/probe\">").arg(fx->service.origin().toString());
        EventDetailScreenState *state = openPage({{"name", name}, {"kind", "EVENT"}, {"venue", "<i>v</i>"}}, false);
        QVERIFY(state);
        QQuickItem *title = item("pageTitle");
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), name);
        QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
        // A rendered frame would have started any image load by now.
        nav->view->grabWindow();
        awaitTask(state->load());
        for (const auto &r : fx->service.requests())
            QVERIFY2(!r.path.contains("probe"), r.path.constData());
    }

    void viewerSeesAReadOnlyPage()
    {
        EventDetailScreenState *state
            = openPage({{"name", "Shared"}, {"kind", "EVENT"}, {"access", "viewer"}, {"sharedBy", "Ann"}}, false);
        QVERIFY(state);
        QVERIFY(item("viewOnlyChip")->isVisible());
        QVERIFY(!item("pageMenuButton")->isVisible());
        state->setCurrentTab(2);
        QTRY_VERIFY(item("eventTasks"));
        QCOMPARE(item("eventTasks")->property("readOnly").toBool(), true);
        QVERIFY(!item("newTask")->isVisible());
        QVERIFY(!item("taskBar")->isVisible());
    }
};

QTEST_MAIN(TestEventPageView)
#include "tst_event_page_view.moc"
