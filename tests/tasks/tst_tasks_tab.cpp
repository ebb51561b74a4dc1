/*
 * Tests TasksTabState: the progress figures it computes from per-status counts, its reload counter
 * and default who, and the newTasks flow. That flow chooses a target event, by form, picker or the
 * single writable event, before opening the create sheet. ScriptedDialogs records each dialog
 * opened in its asked list, in order, while the fixture's fake service supplies the events and the
 * toast probe captures messages. Each test starts from init with a fake clock set to the present
 * in a fixed time zone, and the fixture is built with that clock.
 */
#include "app_services.h"
#include "core/clock.h"
#include "i18n.h"
#include "tasks_tab_state.h"
#include "toast_queue.h"

#include "events/events_fixture.h"
#include "scripted_dialogs.h"
#include "support/fake_clock.h"
#include "toast_probe.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;
using quillory::test::ScriptedDialogs;

class TestTasksTab : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    std::unique_ptr<TasksTabState> tab;
    std::shared_ptr<ScriptedDialogs> dialogs;
    quillory::test::ToastProbe toasts;
    quillory::test::FakeClock clock;

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        // The zone is fixed, so dates formatted from event times come out the same wherever the
        // tests run.
        clock.setNow(QDateTime::currentDateTimeUtc());
        clock.setTimeZone(QTimeZone("Asia/Bangkok"));
        fx = std::make_unique<EventsFixture>(&clock);
        tab = std::make_unique<TasksTabState>();
        dialogs = std::make_shared<ScriptedDialogs>();
        toasts.reset();
        tab->setDialogs(dialogs);
    }
    void cleanup()
    {
        tab.reset();
        fx.reset();
    }

    void progress_data()
    {
        QTest::addColumn<QVariantMap>("counts");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<double>("fraction");
        // Cancelled tasks leave the denominator: 10 − 2 = 8, and 3 / 8 = 0.375 is shown as 38%.
        QTest::newRow("10 tasks, 2 cancelled, 3 done")
            << QVariantMap{{"all", 10}, {"CANCELLED", 2}, {"DONE", 3}} << true << 3 << 8 << "38%" << 0.375;
        QTest::newRow("all cancelled") << QVariantMap{{"all", 4}, {"CANCELLED", 4}} << true << 0 << 0 << "0%" << 0.0;
        // 23 / 40 = 0.575, which rounds half up to 58%.
        QTest::newRow("23 of 40 rounds half up")
            << QVariantMap{{"all", 40}, {"DONE", 23}} << true << 23 << 40 << "58%" << 0.575;
        QTest::newRow("all done") << QVariantMap{{"all", 2}, {"DONE", 2}} << true << 2 << 2 << "100%" << 1.0;
        // A zero or missing total hides the bar and gives zero for every figure.
        QTest::newRow("no tasks") << QVariantMap{{"all", 0}} << false << 0 << 0 << "0%" << 0.0;
        QTest::newRow("absent") << QVariantMap{} << false << 0 << 0 << "0%" << 0.0;
    }
    void progress()
    {
        QFETCH(QVariantMap, counts);
        QFETCH(bool, shown);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, percent);
        QFETCH(double, fraction);
        tab->setCounts(counts);
        QCOMPARE(tab->showProgress(), shown);
        QCOMPARE(tab->doneCount(), a);
        QCOMPARE(tab->openCount(), b);
        QCOMPARE(tab->percentText(), percent);
        QCOMPARE(tab->fraction(), fraction);
    }

    void reloadAndWho()
    {
        // who starts as mine, and each reload raises the counter by one and signals once.
        QCOMPARE(tab->who(), QStringLiteral("mine"));
        QSignalSpy bumped(tab.get(), &TasksTabState::reloadCountChanged);
        tab->reload();
        tab->reload();
        QCOMPARE(tab->reloadCount(), 2);
        QCOMPARE(bumped.size(), 2);
    }

    void noEventLeadsToTheForm()
    {
        // A viewer's event is no target.
        fx->service.addEvent({{"name", "Shared"}, {"access", "viewer"}});
        // The event form returns a new event, which becomes the create target, and the sheet
        // reports 3 tasks made.
        dialogs->events.enqueue(QVariantMap{{"id", "ev-new"}, {"name", "New"}});
        dialogs->creates.enqueue(3);
        awaitTask(tab->newTasks());
        QCOMPARE(dialogs->asked, (QStringList{"event", "create:ev-new"}));
        QCOMPARE(toasts.message(), QStringLiteral("3 tasks created"));
        // A sheet that created tasks bumps the reload counter once.
        QCOMPARE(tab->reloadCount(), 1);
    }

    void formDismissedStops()
    {
        // Nothing is queued, so the event form is dismissed and nothing follows.
        awaitTask(tab->newTasks());
        QCOMPARE(dialogs->asked, QStringList{"event"});
        QCOMPARE(tab->reloadCount(), 0);
    }

    void oneEventOpensTheSheet()
    {
        const QString id = fx->service.addEvent({{"name", "Weekly"}}).value("id").toString();
        fx->service.addEvent({{"name", "Shared"}, {"access", "viewer"}});
        awaitTask(tab->newTasks());
        // A single writable event skips both the form and the picker and goes straight to the
        // sheet.
        QCOMPARE(dialogs->asked, QStringList{"create:" + id});
        // Closed without creating: no toast, no reload.
        QCOMPARE(tab->reloadCount(), 0);
    }

    void manyEventsArePicked()
    {
        QStringList ids;
        for (int i = 0; i < 16; ++i)
            ids << fx->service
                       .addEvent({{"name", QString("Event %1").arg(i)},
                           {"date", i == 0 ? QJsonValue("2026-03-05T05:00:00.000Z") : QJsonValue()}})
                       .value("id")
                       .toString();
        // The service's own listing order, used below to check that the options keep it.
        const QJsonArray listed = awaitTask(services().api().events());
        dialogs->picks.enqueue(QVariant(ids.at(4)));
        dialogs->creates.enqueue(1);
        awaitTask(tab->newTasks());
        QCOMPARE(dialogs->asked, (QStringList{"pick:Choose an event", "create:" + ids.at(4)}));
        const QVariantList options = dialogs->pickCalls.first().options;
        // 16 events exist, but the picker offers only kPickLimit of them.
        QCOMPARE(options.size(), TasksTabState::kPickLimit);
        // In the order the service listed them; the date joined when present.
        QStringList labels;
        for (const QVariant &o : options)
            labels << o.toMap().value("label").toString();
        QVERIFY2(labels.contains("Event 0 · 5 Mar 2026"), qPrintable(labels.join(", ")));
        QVERIFY(labels.contains("Event 1"));
        for (int i = 0; i < options.size(); ++i)
            QCOMPARE(options.at(i).toMap().value("value").toString(), listed.at(i).toObject().value("id").toString());
        QCOMPARE(tab->reloadCount(), 1);
        QCOMPARE(toasts.message(), QStringLiteral("1 task created"));
    }

    void failedEventsToast()
    {
        // The events request fails, so no dialog opens and an error toast is shown.
        fx->service.failNext("GET", "/api/events", 1, 500, "server_error");
        awaitTask(tab->newTasks());
        QVERIFY(dialogs->asked.isEmpty());
        QVERIFY(toasts.error());
    }
};

QTEST_GUILESS_MAIN(TestTasksTab)
#include "tst_tasks_tab.moc"
