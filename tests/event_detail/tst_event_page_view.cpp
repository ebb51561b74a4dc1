/*
 * Qt Quick tests that push EventDetailScreen.qml onto the app's navigator in a NavHarness window,
 * backed by an EventsFixture fake service. They find items by objectName and drive them with real
 * mouse and key events, or by invoking clicked directly. openPage returns only once the push has
 * landed, the state has loaded and the slide-in has ended, and it returns null otherwise. Most
 * tests hand the page ScriptedEventDialogs so forms and confirms answer from queues; one test
 * keeps the page's own sheets. Cleanup pops back to the first screen before it destroys the
 * harness and then the fixture.
 */
#include "app_services.h"
#include "event_detail_screen_state.h"
#include "i18n.h"

#include "events/events_fixture.h"
#include "notifications/nav_harness.h"
#include "scripted_event_dialogs.h"
#include "theme.h"
#include "ui/menu_probe.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>

using namespace quillory::app;
using namespace quillory::test;

// The event page in a window with the app's navigator: what it pushes,
// pops and shows.
class TestEventPageView : public QObject {
    Q_OBJECT
    std::unique_ptr<EventsFixture> fx;
    // The window and navigator, rebuilt for each test in init.
    std::unique_ptr<NavHarness> nav;
    // Passed to the page through setDialogs. A test enqueues its answers before the action that
    // asks for them.
    std::shared_ptr<ScriptedEventDialogs> dialogs;

    // `scripted` false: the page's own sheets and dialogs.
    EventDetailScreenState *openPage(const QJsonObject &event, bool single, bool scripted = true)
    {
        // The fake service assigns the id, which is read back from the stored event.
        const QString id = fx->service.addEvent(event).value("id").toString();
        // The page gets the id, the single flag and a placeholder name. The title it shows later
        // comes from the loaded event, not from "as opened".
        auto pushing = navKey().push(QUrl("qrc:/qt/qml/Quillory/screens/event_detail/EventDetailScreen.qml"),
            {{"eventId", id}, {"name", "as opened"}, {"single", single}});
        Q_UNUSED(pushing);
        // Depth 2 means the page sits above the first screen. Each null return here makes the
        // caller's QVERIFY fail.
        if (!QTest::qWaitFor([] { return navKey().depth() == 2; }))
            return nullptr;
        // The state object is looked up among the pushed top item's children. If it is missing,
        // null is returned without any further waiting.
        auto *state = NavHarness::top()->findChild<EventDetailScreenState *>();
        if (state) {
            // The dialogs are swapped in before the load is awaited, so any dialog the test
            // triggers afterwards answers from the script.
            if (scripted)
                state->setDialogs(dialogs);
            if (!QTest::qWaitFor([state] { return state->loaded(); }))
                return nullptr;
            // The stack takes no clicks while the page slides in.
            QQuickItem *page = NavHarness::top();
            // x at 0 and full opacity mark the end of the push transition.
            if (!QTest::qWaitFor([page] { return page->x() == 0 && page->opacity() == 1; }))
                return nullptr;
        }
        return state;
    }
    // Searches the visual tree too: the tabs' contents are built by loaders.
    static QQuickItem *find(QQuickItem *root, const QString &name)
    {
        if (!root)
            return nullptr;
        // The search is depth-first: it checks the root, then its QObject descendants, then each
        // visual child in turn. The first match wins.
        if (root->objectName() == name)
            return root;
        if (auto *found = root->findChild<QQuickItem *>(name))
            return found;
        // Items built by loaders are reached here, through the visual tree, when findChild misses
        // them.
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = find(child, name))
                return found;
        return nullptr;
    }
    // Searches from the page currently on top of the navigator.
    QQuickItem *item(const char *name) const { return find(NavHarness::top(), QString::fromLatin1(name)); }
    // Emits the clicked signal directly, without checking the item's position or visibility.
    static void click(QQuickItem *button) { QMetaObject::invokeMethod(button, "clicked"); }
    // A real press and release at the item's centre, once it stands inside the window.
    void press(QQuickItem *target) const
    {
        // QPointer so the wait notices, instead of dereferencing, an item that is destroyed
        // meanwhile.
        QPointer<QQuickItem> item(target);
        const QRectF window(QPointF(0, 0), nav->view->size());
        auto centre = [&] { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
        QVERIFY(item);
        // Waits until the item is visible and its centre lies inside the window, for example after
        // a sheet has slid in, so the click lands on it.
        QTRY_VERIFY(item && item->isVisible() && window.contains(centre()));
        QTest::mouseClick(nav->view.get(), Qt::LeftButton, {}, centre().toPoint());
    }
    // The popup named `name`, once its opening transition is over.
    QObject *openPopup(const char *name) const
    {
        QObject *found = nullptr;
        // Searched again on every poll because the popup may be created late. Only a popup whose
        // opened property is true counts.
        QTest::qWaitFor([&] {
            found = nav->view->contentItem()->findChild<QObject *>(QString::fromLatin1(name));
            return found && found->property("opened").toBool();
        });
        // The wait's own result is ignored, so the state is checked again. Null means the popup
        // never opened in time.
        return found && found->property("opened").toBool() ? found : nullptr;
    }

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
        // Lets queued work from the pops run before the window is destroyed.
        QCoreApplication::processEvents();
        nav.reset();
        fx.reset();
    }

    // The page menu's Edit changes the event in place; it never makes a new one.
    void editFromTheMenuChangesTheEvent()
    {
        EventDetailScreenState *state
            = openPage({{"name", "Board"}, {"kind", "EVENT"}, {"venue", "Hall"}, {"tag", "Q3"}}, false, false);
        QVERIFY(state);
        const QString id = state->eventId();
        press(item("pageMenuButton"));
        QObject *menu = openPopup("pageMenu");
        QVERIFY(menu);
        press(find(nav->view->contentItem(), QStringLiteral("menu_edit")));

        QObject *sheet = openPopup("eventFormSheet");
        QVERIFY(sheet);
        QQuickItem *form = sheet->property("contentItem").value<QQuickItem *>();
        // The sheet is titled as an edit, not as a new event.
        QCOMPARE(sheet->property("title").toString(), services().i18n().t(QStringLiteral("edit_item")));
        QQuickItem *name = find(form, QStringLiteral("nameField"));
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), QStringLiteral("Board"));
        press(name);
        QTRY_VERIFY(name->hasActiveFocus());
        // End puts the caret after the existing text before " 2027" is typed key by key.
        QTest::keyClick(nav->view.get(), Qt::Key_End);
        for (QChar c : QStringLiteral(" 2027"))
            QTest::keyClick(nav->view.get(), c.toLatin1());
        QCOMPARE(name->property("text").toString(), QStringLiteral("Board 2027"));
        press(find(form, QStringLiteral("saveButton")));

        // Waits for the single PUT; the sheet must close after it.
        QVERIFY(fx->service.waitForRequestsOnLoop("PUT", "/api/events/*", 1));
        QTRY_VERIFY(!nav->view->contentItem()->findChild<QObject *>(QStringLiteral("eventFormSheet")));
        const auto puts = fx->service.requests("PUT", "/api/events/*");
        QCOMPARE(puts.size(), 1);
        // The decoded path holds the raw id, so the PUT targets the opened event.
        QCOMPARE(puts.first().decodedPath(), QStringLiteral("/api/events/") + id);
        const QJsonObject body = puts.first().json();
        QCOMPARE(body.value("name").toString(), QStringLiteral("Board 2027"));
        // Fields the form did not touch are still sent unchanged in the body.
        QCOMPARE(body.value("kind").toString(), QStringLiteral("EVENT"));
        QCOMPARE(body.value("venue").toString(), QStringLiteral("Hall"));
        QCOMPARE(body.value("tag").toString(), QStringLiteral("Q3"));
        // No POST and still one event, so the edit did not create a second one.
        QCOMPARE(fx->service.requests("POST", "/api/events").size(), 0);
        QCOMPARE(fx->service.events().size(), 1);
        // The page title follows the saved name.
        QTRY_COMPARE(item("pageTitle")->property("text").toString(), QStringLiteral("Board 2027"));
    }

    // In the dark theme the page menu is dark too, its rows readable and
    // "delete" in the danger colour with its icon.
    void pageMenuInTheDark()
    {
        services().theme().setMode(QStringLiteral("dark"));
        EventDetailScreenState *state = openPage({{"name", "Board"}, {"kind", "EVENT"}}, false);
        QVERIFY(state);
        press(item("pageMenuButton"));
        QObject *menu = openPopup("pageMenu");
        QVERIFY(menu);
        const MenuProbe probe = MenuProbe::of(nav->view.get(), menu);
        // The probe already holds the colours captured in dark mode, so the mode is reset before
        // the comparisons. The expected surface is read from schemeFor(true).
        services().theme().setMode(QStringLiteral("light"));
        const QColor surface = services().theme().schemeFor(true)->property("surface").value<QColor>();
        QVERIFY2(nearColour(probe.background, surface), qPrintable(probe.background.name()));
        QStringList names;
        for (const MenuRow &row : probe.rows) {
            names << row.name;
            // 4.5:1 is the WCAG AA minimum contrast for normal text.
            QVERIFY2(contrast(row.textColour, surface) >= 4.5, qPrintable(row.name + row.textColour.name()));
            QVERIFY2(row.iconShown, qPrintable(row.name));
        }
        // The menu shows exactly these four rows, in this order, with delete last.
        QCOMPARE(names, (QStringList{"menu_share", "menu_edit", "menu_end", "menu_delete"}));
        // The delete row's text and icon share the same danger colour.
        QCOMPARE(probe.rows.last().textColour, QColor(0xF0, 0x7A, 0x66));
        QCOMPARE(probe.rows.last().iconColour, QColor(0xF0, 0x7A, 0x66));
    }

    void recordPushesTheRecordingScreenOnce()
    {
        EventDetailScreenState *state = openPage({{"name", "Standup"}, {"kind", "MEETING"}}, true);
        QVERIFY(state);
        QQuickItem *record = item("recordButton");
        QVERIFY(record);
        QTRY_VERIFY(record->isVisible());
        click(record);
        // The second press arrives before the first has finished, yet only one session POST is
        // made and only one recording screen is pushed.
        click(record); // a second press while the first runs
        QTRY_VERIFY(NavHarness::topIs("RecordingScreen"));
        QCOMPARE(fx->service.requests("POST", "/api/events/*/sessions").size(), 1);
        QQuickItem *screen = NavHarness::top();
        // The recording screen starts at index 0, second 0, with the new session in RECORDING
        // status.
        QCOMPARE(screen->property("startIdx").toInt(), 0);
        QCOMPARE(screen->property("startSec").toInt(), 0);
        QCOMPARE(screen->property("session").toMap().value("status").toString(), QStringLiteral("RECORDING"));
        // Sessions lists seen so far; popping back to the page must trigger one more.
        const int before = int(fx->service.requests("GET", "/api/events/*/sessions").size());
        navKey().pop();
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/events/*/sessions", before + 1));
        QTRY_COMPARE(state->bar(), QStringLiteral("none")); // the meeting has its session now
    }

    void newSessionOpensTheDraft()
    {
        EventDetailScreenState *state = openPage({{"name", "Conference"}, {"kind", "EVENT"}}, false);
        QVERIFY(state);
        // The new session button takes this queued form answer. The draft it creates is the first
        // session in the service.
        dialogs->forms.enqueue(QJsonObject{{"title", "Panel"}, {"speaker", ""}, {"language", "th"}, {"style", "exec"}});
        click(item("newSessionButton"));
        QTRY_VERIFY(NavHarness::topIs("SessionDetailScreen"));
        const QString draft = fx->service.sessions().first().toObject().value("id").toString();
        // The pushed session page carries the draft's id and the title from the form.
        QCOMPARE(NavHarness::top()->property("sessionId").toString(), draft);
        QCOMPARE(NavHarness::top()->property("title").toString(), QStringLiteral("Panel"));
    }

    void deleteClosesThePage()
    {
        EventDetailScreenState *state = openPage({{"name", "Old"}, {"kind", "EVENT"}}, false);
        QVERIFY(state);
        // The delete confirmation answers yes.
        dialogs->confirms.enqueue(true);
        // Chooses delete without going through the menu. The page pops back to depth 1 and the
        // event is gone from the service.
        state->choose(QStringLiteral("delete"));
        QTRY_COMPARE(navKey().depth(), 1);
        QCOMPARE(fx->service.events().size(), 0);
    }

    void serviceTextIsPlain()
    {
        // The name holds markup and an image whose source points at the fake service. If the name
        // were rendered as rich text, a request whose path contains "probe" would show up in the
        // log.
        const QString name = QStringLiteral("<b>x</b><img src=\"%1/probe\">").arg(fx->service.origin().toString());
        EventDetailScreenState *state = openPage({{"name", name}, {"kind", "EVENT"}, {"venue", "<i>v</i>"}}, false);
        QVERIFY(state);
        QQuickItem *title = item("pageTitle");
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), name);
        // The title shows the raw markup as text, in plain text format.
        QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
        // A rendered frame would have started any image load by now.
        nav->view->grabWindow();
        // The load gives the event loop time to send any image request before the log is checked.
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
        // Tab index 2 is the tasks tab.
        state->setCurrentTab(2);
        // The tasks tab is built by a loader, so the test waits for it to appear.
        QTRY_VERIFY(item("eventTasks"));
        QCOMPARE(item("eventTasks")->property("readOnly").toBool(), true);
        // A viewer gets no new-task control and no task bar.
        QVERIFY(!item("newTask")->isVisible());
        QVERIFY(!item("taskBar")->isVisible());
    }
};

QTEST_MAIN(TestEventPageView)
#include "tst_event_page_view.moc"
