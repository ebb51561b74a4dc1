// Screenshot harness of the tasks area (not a test): the tasks tab over a
// fake service seeded with the demo account, the edit sheet with the
// due-date picker open and the bulk sheet with an already created row, in
// Thai and English, light and dark.
//   tasks-shots <out dir>   (run under Xvfb)
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "fake_service.h"
#include "i18n.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_secret_store.h"
#include "support/screen_shots.h"
#include "theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

namespace {
// Returns the first task with the given status whose dueAt is a string (withDue) or is not one
// (!withDue). When no task matches, it falls back to the first task, so the list must not be
// empty.
QJsonObject findTask(const QJsonArray &tasks, const QString &status, bool withDue)
{
    for (const QJsonValue &v : tasks) {
        const QJsonObject t = v.toObject();
        if (t.value("status").toString() == status && t.value("dueAt").isString() == withDue)
            return t;
    }
    return tasks.first().toObject();
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The output directory is the first argument, else the working directory; mkpath also makes
    // any missing parents.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    // Preferences go to a file in a temporary directory that is removed when main returns.
    QTemporaryDir prefs;
    app::services().usePrefsFile(prefs.filePath(QStringLiteral("prefs.ini")));

    fake::FakeService service;
    const QString user = fake::seedDemo(service, QStringLiteral("demo1234"));
    // A fresh Api over the fake service gets the demo user's token before the harness loads, so
    // the tab's first requests reach the fake service with that token.
    app::services().setApi(
        app::services().makeApi(service.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
    test::awaitTask(app::services().api().useToken(service.issueToken(user)));
    // An in-progress task with a due date, so the edit sheet and the due picker open with values;
    // its event id also feeds the bulk sheet.
    const QJsonObject task = findTask(service.tasks(), QStringLiteral("IN_PROGRESS"), true);
    const QString eventId = task.value("eventId").toString();

    QQuickView view;
    app::initAppLibrary(view.engine());
    app::services().i18n().load(QStringLiteral("th"));
    if (!test::loadHarness(view, QStringLiteral(TASKS_HARNESS_QML), QSize(480, 860)))
        return 1;
    view.show();
    // Waits at least half a second for the first replies before properties are read off the tab.
    test::stillFrame(view, 500);
    QObject *root = view.rootObject();
    // Either object may be missing; the steps that need it are then skipped.
    QObject *tab = root->property("screen").value<QObject *>();
    QObject *tabState = tab ? tab->property("screenState").value<QObject *>() : nullptr;

    for (const QString &mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
        app::services().theme().setMode(mode);
        for (const QString &lang : {QStringLiteral("th"), QStringLiteral("en")}) {
            test::awaitTask(app::services().i18n().setLang(lang));
            // Sets the tab's filter back to all on each pass, so every language and theme shows
            // the same list.
            if (tabState)
                tabState->setProperty("who", QStringLiteral("all"));
            test::stillFrame(view);
            test::shot(view, out, QStringLiteral("tasks-tab-%1-%2.png").arg(lang, mode));
            // Sets contentY to 640 for a second shot further down the list, then back to 0 so that
            // the next pass starts at the top.
            if (QObject *scroller = tab ? tab->findChild<QObject *>(QStringLiteral("tasksScroller")) : nullptr) {
                scroller->setProperty("contentY", 640);
                test::shot(view, out, QStringLiteral("tasks-tab-more-%1-%2.png").arg(lang, mode));
                scroller->setProperty("contentY", 0);
            }
            QMetaObject::invokeMethod(root, "openEdit", Q_ARG(QVariant, task.toVariantMap()));
            test::shot(view, out, QStringLiteral("task-edit-%1-%2.png").arg(lang, mode));
            // The due picker opens over the edit sheet, which is still open; closePopups then
            // closes both, the picker first.
            QMetaObject::invokeMethod(root, "openDuePicker", Q_ARG(QVariant, task.value("dueAt").toVariant()));
            test::shot(view, out, QStringLiteral("task-edit-due-%1-%2.png").arg(lang, mode));
            test::closePopups(view);
            // Three rows: the chosen task's own text, which `existing` below marks as already
            // created, then a Thai row with a note and an English row, so each pass shows mixed
            // scripts.
            const QVariantList items{QVariantMap{{"text", task.value("text").toString()}},
                QVariantMap{{"text", QStringLiteral("ส่งสรุปการประชุมให้ทุกคนภายในวันศุกร์")},
                    {"note", QStringLiteral("แนบลิงก์บันทึกเสียงด้วย")}},
                QVariantMap{{"text", QStringLiteral("Review the pricing page copy")}}};
            const QVariantMap options{{"existing", QVariantList{task.value("text").toString()}}};
            // openCreate takes the event id, the source, the rows and the options map, in that
            // order.
            QMetaObject::invokeMethod(root, "openCreate", Q_ARG(QVariant, eventId),
                Q_ARG(QVariant, QStringLiteral("event")), Q_ARG(QVariant, items), Q_ARG(QVariant, options));
            test::shot(view, out, QStringLiteral("task-create-%1-%2.png").arg(lang, mode));
            test::closePopups(view);
        }
    }
    // Releases the Api while the fake service it points at still exists.
    app::services().setApi(nullptr);
    return 0;
}
