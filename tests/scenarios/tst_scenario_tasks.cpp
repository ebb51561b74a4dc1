// The tasks tab (its status strip, the cards, the new-task sheet and the
// editor) and the sheet that creates tasks from a summary's to-dos, in Thai
// and English, on the demo account.
#include "app_world.h"

#include "session_detail_screen_state.h"

using namespace quillory::app;
using namespace quillory::test;

class TestScenarioTasks : public QObject {
    Q_OBJECT

private slots:
    void tasksTab_data() { addLanguageRows(); }
    void tasksTab()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(w.openTab(2));
        QVERIFY(w.waitFor(QStringLiteral("taskCard")));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("tasks-") + lang);
        QVERIFY_LAYOUT(w.window());
        // The last status of the strip, then every task again.
        QQuickItem *strip = w.find(QStringLiteral("statusSegments"));
        QVERIFY(strip);
        const QVariantList segments = strip->property("options").toList();
        QVERIFY(segments.size() > 2);
        QVERIFY(w.clickText(segments.last().toMap().value("label").toString()));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("tasks-last-") + lang);
        QVERIFY_LAYOUT(w.window());
        QVERIFY(w.clickText(segments.first().toMap().value("label").toString()));
        QVERIFY(w.settle());
        // The editor of a task, then the new-task sheet.
        QVERIFY(w.click(QStringLiteral("editTask")));
        QVERIFY(w.waitFor(QStringLiteral("saveTask")));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("task-edit-") + lang);
        QVERIFY_LAYOUT(w.window());
        closePopups(*w.view);
        QVERIFY(w.click(QStringLiteral("newTask")));
        QVERIFY(w.settle());
        QVERIFY(!shownPopups(*w.view).isEmpty());
        w.snap(QStringLiteral("task-new-") + lang);
        QVERIFY_LAYOUT(w.window());
    }

    // A summary's "create tasks" opens the sheet with its to-dos; creating
    // them reaches the service.
    void createTasks_data() { addLanguageRows(); }
    void createTasks()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(w.openEvent(QStringLiteral("ประชุมทีมผลิตภัณฑ์ประจำสัปดาห์")));
        QVERIFY(w.click(QStringLiteral("openNotes")));
        QTRY_VERIFY(AppWorld::topIs("SessionDetailScreen"));
        QQuickItem *card = w.waitFor(QStringLiteral("todosCard"));
        QVERIFY(card);
        QQuickItem *create = nullptr;
        QTRY_VERIFY((create = findItem(card, QStringLiteral("createTasks"))) && create->isVisible());
        QVERIFY(w.settle());
        QVERIFY(w.click(create));
        QTRY_VERIFY(!shownPopups(*w.view).isEmpty());
        QVERIFY(w.settle());
        w.snap(QStringLiteral("create-tasks-") + lang);
        QVERIFY_LAYOUT(w.window());
        // Every to-do is a task already: add one of the user's own.
        QVERIFY(w.click(QStringLiteral("addOwn")));
        QVERIFY(w.settle());
        for (const QChar c : QStringLiteral("Book the room"))
            QTest::keyClick(w.window(), c.toLatin1());
        QVERIFY(w.settle());
        QVERIFY_LAYOUT(w.window());
        QQuickItem *send = nullptr;
        for (QObject *popup : shownPopups(*w.view))
            if (auto *content = popup->property("contentItem").value<QQuickItem *>())
                if ((send = findItem(content, QStringLiteral("createTasks"))))
                    break;
        QVERIFY(send);
        const int before = int(w.svc.requests("POST", QStringLiteral("/api/m/tasks")).size());
        QVERIFY(w.click(send));
        QVERIFY(w.svc.waitForRequestsOnLoop("POST", QStringLiteral("/api/m/tasks"), before + 1));
        QVERIFY(w.settle());
        QVERIFY_LAYOUT(w.window());
    }
};

QTEST_MAIN(TestScenarioTasks)
#include "tst_scenario_tasks.moc"
