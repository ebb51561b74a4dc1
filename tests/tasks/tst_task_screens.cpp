// The task views in a real scene: card buttons and taps, the closed-task
// title and the focus rule of the bulk sheet.
#include "app_main.h"
#include "i18n.h"
#include "task_views_state.h"

#include "events/events_fixture.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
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
    void initTestCase() { I18n::instance().load(QStringLiteral("en")); }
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
