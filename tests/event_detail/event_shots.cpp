// Screenshot harness of the event page (not a test), over a fake service
// seeded with the demo account.
//   event-shots <out dir>   (run under Xvfb; QUILLORY_THEME=light|dark picks the theme)
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "event_detail_screen_state.h"
#include "fake_service.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/fake_secret_store.h"
#include "support/screen_shots.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

namespace {
// The folder every picture goes into, set once in main from the first argument, or the current
// folder if none is given.
QString out;
// The ending added to each picture name, rebuilt for each language as "-<theme>-<lang>.png", so
// each page, theme and language gets its own file.
QString suffix;

void shot(QQuickView &view, const QString &name)
{
    test::shot(view, out, name + suffix);
}
// Takes the first event whose name matches exactly. A missing name stops the whole run through
// qFatal instead of returning an empty id.
QString eventNamed(const fake::FakeService &svc, const QString &name)
{
    for (const QJsonValue &e : svc.events())
        if (e.toObject().value("name").toString() == name)
            return e.toObject().value("id").toString();
    qFatal("no event %s", qPrintable(name));
}
// Pushes the event page with its id, name and single flag, then waits for the stack to be two deep
// and for the page's state to report loaded, so the first picture shows loaded data.
app::EventDetailScreenState *open(const fake::FakeService &svc, const QString &name, bool single)
{
    auto pushing = app::navKey().push(QUrl("qrc:/qt/qml/Quillory/screens/event_detail/EventDetailScreen.qml"),
        {{"eventId", eventNamed(svc, name)}, {"name", name}, {"single", single}});
    // The push result is not waited on; the depth and loaded waits below decide when the page is
    // ready.
    Q_UNUSED(pushing);
    QTest::qWaitFor([] { return app::navKey().depth() == 2; });
    auto *state = app::navKey().current()->findChild<app::EventDetailScreenState *>();
    QTest::qWaitFor([state] { return state->loaded(); });
    return state;
}
// Returns to depth one so the next `open` can again wait for depth two.
void closePage()
{
    app::navKey().popToFirst();
    QTest::qWaitFor([] { return app::navKey().depth() == 1; });
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString theme = qEnvironmentVariable("QUILLORY_THEME", QStringLiteral("light"));
    QDir().mkpath(out);
    // Preferences go to a file in a temporary folder that is removed when main returns, so real
    // settings are never read or changed.
    QTemporaryDir prefs;
    app::services().usePrefsFile(prefs.filePath(QStringLiteral("prefs.ini")));

    fake::FakeService service;
    // `seedDemo` returns the demo user, whose token signs the API in just below.
    const QString user = fake::seedDemo(service, QStringLiteral("demo1234"));
    app::services().setApi(
        app::services().makeApi(service.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
    test::awaitTask(app::services().api().useToken(service.issueToken(user)));
    // The review's summary, made now, for the summary and tasks tabs.
    test::awaitTask(app::services().api().summarizeEvent(eventNamed(service, "Quarterly Business Review Q4")));

    test::FakeFilePicker picker;
    test::UseFilePicker usePicker(&picker);
    // A 4096-byte file with a recording extension, handed out by the fake picker for every upload
    // in the loop.
    QTemporaryDir files;
    QFile talk(files.filePath("weekly-sync.m4a"));
    talk.open(QIODevice::WriteOnly);
    talk.write(QByteArray(4096, 'a'));
    talk.close();
    picker.pick = test::FakeFilePicker::picked({QUrl::fromLocalFile(talk.fileName())});

    QQuickView view;
    app::initAppLibrary(view.engine());
    app::services().i18n().load(QStringLiteral("th"));
    // The harness view is 480 by 860; if it fails to load, the run exits with code 1.
    if (!test::loadHarness(view, QStringLiteral(NAV_HARNESS_QML), QSize(480, 860)))
        return 1;
    view.show();
    QTest::qWaitFor([] { return app::navKey().depth() == 1; });

    // Each language goes through the same pages in the same order, and the suffix keeps their
    // pictures apart.
    for (const QString &lang : {QStringLiteral("th"), QStringLiteral("en")}) {
        test::awaitTask(app::services().i18n().setLang(lang));
        suffix = QLatin1Char('-') + theme + QLatin1Char('-') + lang + QStringLiteral(".png");

        auto *page = open(service, QStringLiteral("สัมภาษณ์ผู้สมัครตำแหน่ง UX Designer"), true);
        shot(view, "event-single-empty");
        // Uploading: the first part is held until the picture is taken.
        service.script("POST", "/api/sessions/*/upload/part", fake::Step::stall());
        // The upload task is kept so the loop can wait for it once the stall is released.
        auto uploading = page->upload();
        // A stall count of one means the first part is being held, so the next picture shows the
        // upload in progress.
        QTest::qWaitFor([&] { return service.stalledCount() == 1; });
        shot(view, "event-single-upload");
        service.releaseStalls();
        // Waiting here keeps the upload from running into the page close and the session deletions
        // below.
        QTest::qWaitFor([&] { return uploading.isReady(); });
        // The id is read before `closePage` pops the page.
        const QString interviewId = page->eventId();
        closePage();
        // The interview has no recording again for the next language.
        for (const QJsonValue &v : service.sessions())
            if (v.toObject().value("eventId").toString() == interviewId)
                test::awaitTask(app::services().api().deleteSession(v.toObject().value("id").toString()));

        open(service, QStringLiteral("ประชุมทีมผลิตภัณฑ์ประจำสัปดาห์"), true);
        shot(view, "event-single-notes");
        closePage();

        page = open(service, QStringLiteral("Quarterly Business Review Q4"), false);
        shot(view, "event-sessions");
        // Tab 1 is the summary and tab 2 the tasks; a picture is taken after each switch.
        page->setCurrentTab(1);
        shot(view, "event-summary");
        page->setCurrentTab(2);
        shot(view, "event-tasks");
        // The page menu is found by its object name and opened through its invokable `open`
        // method. It is closed again before the end confirmation appears.
        QMetaObject::invokeMethod(app::navKey().current()->findChild<QObject *>("pageMenu"), "open");
        shot(view, "event-menu");
        QMetaObject::invokeMethod(app::navKey().current()->findChild<QObject *>("pageMenu"), "close");
        // The task stays pending while its confirmation is on screen, so the confirmation can be
        // photographed.
        auto ending = page->endOrReopen();
        shot(view, "event-end-confirm");
        // Clicks the keep button of every confirm dialog in the view, which settles the pending
        // end and lets the wait below finish.
        for (QObject *dialog : view.contentItem()->findChildren<QObject *>("confirmDialog"))
            if (QObject *keep = dialog->findChild<QObject *>("keepButton"))
                QMetaObject::invokeMethod(keep, "clicked");
        QTest::qWaitFor([&] { return ending.isReady(); });
        closePage();

        open(service, QStringLiteral("Design sprint with Acme Corp"), false);
        shot(view, "event-viewer");
        closePage();
        open(service, QStringLiteral("สัมมนาเปิดตัวผลิตภัณฑ์ 2569"), false);
        shot(view, "event-ended");
        closePage();
    }
    return 0;
}
