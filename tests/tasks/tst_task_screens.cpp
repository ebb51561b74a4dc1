// The task views in a real scene: card buttons and taps, the closed-task
// title and the focus rule of the bulk sheet.
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "i18n.h"
#include "task_views_state.h"

#include "events/events_fixture.h"
#include "fake_service.h"
#include "navigation.h"
#include "support/fake_clock.h"
#include "support/find_item.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;

namespace {
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    if (root->objectName() == name)
        out << root;
    for (QQuickItem *child : root->childItems())
        out << itemsNamed(child, name);
    return out;
}

bool shown(QQuickItem *item)
{
    return item->isVisible() && item->width() > 0 && item->height() > 0;
}

QQuickItem *focusedTextArea(QQuickItem *root)
{
    if (root->hasActiveFocus() && root->inherits("QQuickTextEdit"))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = focusedTextArea(child))
            return found;
    return nullptr;
}

int openPopups(QQuickView &view)
{
    int n = 0;
    for (QObject *o : view.contentItem()->findChildren<QObject *>())
        n += o->inherits("QQuickPopup") && o->property("visible").toBool() ? 1 : 0;
    return n;
}

// The open popup whose opening transition is over, or null.
QObject *openedPopup(QQuickView &view)
{
    for (QObject *o : view.contentItem()->findChildren<QObject *>())
        if (o->inherits("QQuickPopup") && o->property("opened").toBool())
            return o;
    return nullptr;
}

QRectF sceneRect(QQuickItem *item)
{
    return QRectF(item->mapToScene(QPointF(0, 0)), item->size());
}
} // namespace

class TestTaskScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    std::unique_ptr<QQuickView> view;
    QString eventId;

    void load(const char *file)
    {
        view->setSource(QUrl::fromLocalFile(QStringLiteral(TASKS_TEST_DIR "/") + file));
        QCOMPARE(view->status(), QQuickView::Ready);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    TaskViewsState *listState()
    {
        QObject *list = view->rootObject()->property("list").value<QObject *>();
        return list ? list->property("state").value<TaskViewsState *>() : nullptr;
    }

    // Shows the seeded tasks of the event in a list with `readOnly`.
    void showList(bool readOnly)
    {
        load("task_list_harness.qml");
        if (QTest::currentTestFailed())
            return;
        QObject *list = view->rootObject()->property("list").value<QObject *>();
        QVERIFY(list);
        list->setProperty("readOnly", readOnly);
        list->setProperty("eventId", eventId);
        TaskViewsState *state = listState();
        QVERIFY(state);
        QTRY_VERIFY(!state->loading() && state->model()->rowCount() == 2);
        QTest::qWait(50);
    }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        fx = std::make_unique<EventsFixture>();
        eventId = fx->service.addEvent({{"name", "Weekly"}}).value("id").toString();
        fx->service.addTask({{"text", "Open task"}, {"eventId", eventId}, {"status", "TODO"}});
        fx->service.addTask({{"text", "Closed task"}, {"eventId", eventId}, {"status", "TODO"}, {"done", true},
            {"dueAt", "2020-01-01T05:00:00.000Z"}});
        view = std::make_unique<QQuickView>();
        initAppLibrary(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(480, 860);
    }
    void cleanup()
    {
        view.reset();
        fx.reset();
    }

    void readOnlyCardsHaveNoActions()
    {
        showList(true);
        if (QTest::currentTestFailed())
            return;
        for (QQuickItem *b :
            itemsNamed(view->contentItem(), "editTask") + itemsNamed(view->contentItem(), "deleteTask"))
            QVERIFY(!b->isVisible());
        QList<QQuickItem *> titles = itemsNamed(view->contentItem(), "taskTitle");
        QCOMPARE(titles.size(), 2);
        const QPointF at = titles.first()->mapToScene(QPointF(10, 5));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at.toPoint());
        QTest::qWait(300);
        QCOMPARE(openPopups(*view), 0);
    }

    void editableCardsOpenTheEditor()
    {
        showList(false);
        int visibleButtons = 0;
        for (QQuickItem *b : itemsNamed(view->contentItem(), "editTask"))
            visibleButtons += shown(b) ? 1 : 0;
        QCOMPARE(visibleButtons, 2);
        const QPointF at = itemsNamed(view->contentItem(), "taskTitle").first()->mapToScene(QPointF(10, 5));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at.toPoint());
        QTRY_COMPARE(openPopups(*view), 1);
    }

    // A click on the edit sheet, or on the dimmed layer beside it, at the
    // place of a card below: the card does not react, no second sheet opens.
    void sheetTakesClicksOverCards_data()
    {
        QTest::addColumn<bool>("onSheet");
        QTest::addColumn<int>("height");
        QTest::newRow("on the sheet") << true << 420;
        QTest::newRow("on the dimmed layer") << false << 860;
    }
    void sheetTakesClicksOverCards()
    {
        QFETCH(bool, onSheet);
        QFETCH(int, height);
        view->resize(480, height);
        showList(false);
        QList<QQuickItem *> cards = itemsNamed(view->contentItem(), "taskCard");
        QCOMPARE(cards.size(), 2);
        QList<QSignalSpy *> spies;
        for (QQuickItem *card : cards)
            spies << new QSignalSpy(card, SIGNAL(editRequested()));
        auto freeSpies = qScopeGuard([&] { qDeleteAll(spies); });
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(cards.first()).center().toPoint());
        QObject *sheet = nullptr;
        QTRY_VERIFY((sheet = openedPopup(*view)));
        QCOMPARE(spies.first()->count(), 1);
        const QRectF sheetRect = sceneRect(sheet->property("background").value<QQuickItem *>());

        // A point of a card that lies on the sheet, or off it.
        QPoint at(-1, -1);
        for (QQuickItem *card : cards) {
            const QRectF r = sceneRect(card);
            for (qreal y = r.top() + 4; y < std::min(r.bottom(), qreal(view->height())) - 4 && at.y() < 0; y += 4) {
                const QPointF p(r.left() + 12, y);
                if (sheetRect.contains(p) == onSheet)
                    at = p.toPoint();
            }
        }
        QVERIFY2(at.y() >= 0, "no card lies at the chosen side of the sheet");
        // Once the moment after the opening has passed.
        QTRY_VERIFY_WITH_TIMEOUT(quillory::test::scrimsQuiet(view.get()), 3000);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(openPopups(*view), onSheet ? 1 : 0);
        QCOMPARE(spies.first()->count(), 1);
        QCOMPARE(spies.last()->count(), 0);
    }

    // Tab walks the tasks tab: each card in turn takes a focus ring and is
    // scrolled into view, Enter on one opens its editor, Escape closes it.
    void keyboardWalksTheTasksTab()
    {
        for (int i = 0; i < 6; ++i)
            fx->service.addTask({{"text", QStringLiteral("Task %1").arg(i)}, {"eventId", eventId}, {"status", "TODO"}});
        view->resize(480, 420);
        load("tasks_harness.qml");
        if (QTest::currentTestFailed())
            return;
        QQuickItem *tab = view->rootObject()->property("screen").value<QQuickItem *>();
        QVERIFY(tab);
        tab->property("screenState").value<QObject *>()->setProperty("who", QStringLiteral("all"));
        // Cards exist for what is in view; the walk below meets all eight.
        QObject *views = tab->findChild<QObject *>(QStringLiteral("taskViews"));
        QVERIFY(views);
        auto *listState = views->property("state").value<TaskViewsState *>();
        QVERIFY(listState);
        QTRY_COMPARE(listState->model()->rowCount(), 8);
        QTRY_VERIFY(!itemsNamed(tab, "taskCard").isEmpty());
        QTest::qWait(50);
        auto *scroller = tab->findChild<QQuickItem *>(QStringLiteral("tasksScroller"));
        QVERIFY(scroller);

        // One round of Tab up to the new-task button: the cards focused on
        // the way (by their task), each checked to show its ring inside the
        // scrolled view. Cards come and go with the scrolling, so a card is
        // known by its title.
        auto titleOf = [](QQuickItem *card) {
            const QList<QQuickItem *> titles = itemsNamed(card, "taskTitle");
            return titles.isEmpty() ? QString() : titles.first()->property("text").toString();
        };
        auto round = [&] {
            QStringList cards;
            for (int i = 0; i < 80; ++i) {
                QTest::keyClick(view.get(), Qt::Key_Tab);
                QQuickItem *focused = view->activeFocusItem();
                if (!focused || focused->objectName() == QLatin1String("newTask"))
                    break;
                if (focused->objectName() != QLatin1String("taskCard"))
                    continue;
                const QRectF inView = QRectF(focused->mapToItem(scroller, QPointF(0, 0)), focused->size());
                if (focused->property("visualFocus").toBool() && inView.top() >= 0
                    && inView.bottom() <= scroller->height() && !cards.contains(titleOf(focused)))
                    cards << titleOf(focused);
            }
            return cards;
        };
        const QStringList cardsSeen = round();
        QCOMPARE(cardsSeen.size(), 8);
        QCOMPARE(view->activeFocusItem()->objectName(), QStringLiteral("newTask"));
        // The second round stops at each card again, not at the button
        // focused inside it the first time.
        QCOMPARE(round(), cardsSeen);

        // Round again to the card furthest down; Enter edits it.
        auto focusedTitle = [&] {
            QQuickItem *focused = view->activeFocusItem();
            return focused && focused->objectName() == QLatin1String("taskCard") ? titleOf(focused) : QString();
        };
        for (int i = 0; i < 80 && focusedTitle() != cardsSeen.last(); ++i)
            QTest::keyClick(view.get(), Qt::Key_Tab);
        QCOMPARE(focusedTitle(), cardsSeen.last());
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTRY_VERIFY(openedPopup(*view));
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_COMPARE(openPopups(*view), 0);
    }

    void closedTaskLooksDone()
    {
        showList(true);
        QQuickItem *closed = nullptr;
        for (QQuickItem *t : itemsNamed(view->contentItem(), "taskTitle"))
            if (t->property("text").toString() == "Closed task")
                closed = t;
        QVERIFY(closed);
        QVERIFY(closed->property("font").value<QFont>().strikeOut());
        bool donePill = false;
        for (QQuickItem *p : itemsNamed(view->contentItem(), "statusPill"))
            donePill = donePill || p->property("label").toString() == "Done";
        QVERIFY(donePill);
        // An old due date of a closed task: the date alone, no "Overdue".
        bool neutral = false;
        for (QQuickItem *b : itemsNamed(view->contentItem(), "dueBadge"))
            neutral = neutral || b->property("text").toString() == "1 Jan 2020";
        QVERIFY(neutral);
    }

    // A page of thousands of tasks (a service that ignores the page size):
    // cards exist for the part on screen only, down to the last task.
    void longPageMakesCardsForTheScreenOnly()
    {
        constexpr int kTasks = 3000;
        QJsonArray items;
        for (int i = 0; i < kTasks; ++i)
            items.append(QJsonObject{{"id", QStringLiteral("tk_%1").arg(i)}, {"text", QStringLiteral("Task %1").arg(i)},
                {"status", "TODO"}, {"createdAt", "2026-03-01T09:00:00.000Z"}, {"source", "manual"},
                {"eventId", eventId}});
        const QJsonObject page{{"items", items}, {"total", kTasks}, {"totalPages", 1}, {"page", 1},
            {"counts", QJsonObject{{"all", kTasks}, {"TODO", kTasks}}}};
        fx->service.script("GET", "/api/m/tasks", quillory::fake::Step::reply(200, QJsonDocument(page).toJson()));
        load("task_list_harness.qml");
        if (QTest::currentTestFailed())
            return;
        TaskViewsState *state = listState();
        QVERIFY(state);
        QTRY_COMPARE(state->model()->rowCount(), kTasks);
        QTRY_VERIFY(!itemsNamed(view->contentItem(), "taskCard").isEmpty());
        QVERIFY(itemsNamed(view->contentItem(), "taskCard").size() < 40);

        auto *scroller = view->rootObject()->findChild<QQuickItem *>(QStringLiteral("listScroller"));
        QVERIFY(scroller);
        // Down to the end, as a reader scrolls: the end moves as rows are measured.
        for (int i = 0; i < 200; ++i) {
            const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
            if (scroller->property("contentY").toReal() >= end - 1)
                break;
            scroller->setProperty("contentY", end);
            QTest::qWait(20);
        }
        QQuickItem *last = nullptr;
        QTRY_VERIFY([&] {
            for (QQuickItem *t : itemsNamed(view->contentItem(), "taskTitle"))
                if (t->property("text").toString() == QStringLiteral("Task %1").arg(kTasks - 1) && t->isVisible())
                    last = t;
            return last != nullptr;
        }());
        const QRectF inWindow = sceneRect(last);
        QVERIFY(inWindow.top() >= 0 && inWindow.bottom() <= view->height());
        QVERIFY(itemsNamed(view->contentItem(), "taskCard").size() < 40);
    }

    // A due date of tomorrow shows the date alone; past midnight, on the
    // app's clock, the same badge says "Today".
    void dueBadgeRewordsAfterMidnight()
    {
        quillory::test::FakeClock clock;
        clock.setTimeZone(QTimeZone("Asia/Bangkok"));
        clock.setNow(QDateTime(QDate(2026, 3, 4), QTime(23, 58), QTimeZone("Asia/Bangkok")));
        view.reset();
        fx.reset(); // one set of services at a time
        fx = std::make_unique<EventsFixture>(&clock);
        eventId = fx->service.addEvent({{"name", "Weekly"}}).value("id").toString();
        fx->service.addTask({{"text", "Due tomorrow"}, {"eventId", eventId}, {"status", "TODO"},
            {"dueAt", "2026-03-05T05:00:00.000Z"}});
        view = std::make_unique<QQuickView>();
        initAppLibrary(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(480, 860);
        load("task_list_harness.qml");
        if (QTest::currentTestFailed())
            return;
        view->rootObject()->property("list").value<QObject *>()->setProperty("eventId", eventId);
        // Found anew each time: the card may be rebuilt when the day changes.
        const auto badgeText = [this] {
            const QList<QQuickItem *> badges = itemsNamed(view->contentItem(), "dueBadge");
            return badges.isEmpty() ? QString() : badges.first()->property("text").toString();
        };
        QTRY_COMPARE(badgeText(), QStringLiteral("5 Mar 2026"));
        clock.advance(3 * 60 * 1000);
        QTRY_COMPARE(badgeText(), QStringLiteral("Today · 5 Mar 2026"));
        view.reset();
        fx.reset();
    }

    // An event opened from a task card may change its tasks: once its page
    // closes, the tab asks for the list again and shows what the service has.
    void eventPageClosedReloadsTheTasks()
    {
        const QString gone = fx->service
                                 .addTask({{"text", "Deleted on the event page"}, {"eventId", eventId},
                                     {"status", "TODO"}, {"event", "Weekly"}, {"creatorId", fx->userId}})
                                 .value("id")
                                 .toString();
        load("tasks_harness.qml");
        if (QTest::currentTestFailed())
            return;
        QQuickItem *tab = view->rootObject()->property("screen").value<QQuickItem *>();
        QVERIFY(tab);
        tab->property("screenState").value<QObject *>()->setProperty("who", QStringLiteral("all"));
        QTRY_COMPARE(itemsNamed(tab, "taskCard").size(), 3);
        QTest::qWait(50);
        QQuickItem *link = nullptr;
        for (QQuickItem *t : itemsNamed(tab, "taskEvent"))
            if (t->isVisible() && t->width() > 0)
                link = t;
        QVERIFY(link);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(link).center().toPoint());
        QTRY_COMPARE(navKey().depth(), 2);
        QTRY_VERIFY(QByteArray(navKey().current()->metaObject()->className()).startsWith("EventDetailScreen"));
        // What the event page did, as the service now has it.
        awaitTask(services().api().deleteTask(gone));
        fx->service.clearLog();
        navKey().back();
        QTRY_COMPARE(navKey().depth(), 1);
        QTRY_VERIFY(!fx->service.requests("GET", "/api/m/tasks").isEmpty());
        QTRY_COMPARE(itemsNamed(tab, "taskCard").size(), 2);
        for (QQuickItem *t : itemsNamed(tab, "taskTitle"))
            QVERIFY(t->property("text").toString() != QStringLiteral("Deleted on the event page"));
    }

    // A status the client does not know reads as the default one, never as
    // a raw key.
    void unknownStatusIsNoRawKey()
    {
        fx->service.addTask({{"text", "Odd status"}, {"eventId", eventId}, {"status", "OPEN"}});
        load("task_list_harness.qml");
        if (QTest::currentTestFailed())
            return;
        view->rootObject()->property("list").value<QObject *>()->setProperty("eventId", eventId);
        QTRY_COMPARE(itemsNamed(view->contentItem(), "statusPill").size(), 3);
        for (QQuickItem *p : itemsNamed(view->contentItem(), "statusPill"))
            QVERIFY2(!p->property("label").toString().startsWith(QStringLiteral("task_status_")),
                qPrintable(p->property("label").toString()));
    }

    void bulkSheetFocusRule()
    {
        load("tasks_harness.qml");
        if (QTest::currentTestFailed())
            return;
        view->rootObject()->setProperty("showTab", false);
        QMetaObject::invokeMethod(view->rootObject(), "openCreate", Q_ARG(QVariant, eventId),
            Q_ARG(QVariant, QStringLiteral("manual")), Q_ARG(QVariant, QVariantList()), Q_ARG(QVariant, QVariantMap()));
        QTRY_COMPARE(openPopups(*view), 1);
        QTest::qWait(300);
        // The only row does not take the focus by itself.
        QVERIFY(!focusedTextArea(view->contentItem()));
        QList<QQuickItem *> add = itemsNamed(view->contentItem(), "addOwn");
        QCOMPARE(add.size(), 1);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, add.first()->mapToScene(QPointF(20, 10)).toPoint());
        // A row added by the user does.
        QTRY_VERIFY(focusedTextArea(view->contentItem()));
        for (char c : QByteArray("Call Dana"))
            QTest::keyClick(view.get(), c);
        QList<QQuickItem *> create = itemsNamed(view->contentItem(), "createTasks");
        QCOMPARE(create.size(), 1);
        QTRY_VERIFY(create.first()->property("text").toString().contains("1"));
    }
};

QTEST_MAIN(TestTaskScreens)
#include "tst_task_screens.moc"
