// Screenshot harness (not a test) of what the user is told, in the real root
// view over a fake service seeded with the demo account: the toasts of real
// actions, the popup menus, the edit form, the file dialogs and a dialog
// raised while the window was the mini bar.
//   feedback-shots <out dir>   (under Xvfb; QUILLORY_THEME=light|dark)
#include "app_services.h"
#include "core/desktop_window.h"
#include "dialogs.h"
#include "event_detail_screen_state.h"
#include "quick_file_picker.h"
#include "settings_dialogs.h"
#include "share_sheet.h"
#include "theme.h"
#include "toast_queue.h"

#include "security/root_fixture.h"
#include "shorthands.h"
#include "support/demo_world.h"
#include "support/fake_file_picker.h"
#include "support/screen_shots.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QTemporaryDir>

using namespace quillory;

namespace {
// The output directory, set once in main and shared by every shot.
QString out;
// Set per language, e.g. "-th-dark.png", so the name "event-menu" is written as
// "event-menu-th-dark.png".
QString suffix;

void shot(QQuickView &view, const QString &name)
{
    test::shot(view, out, name + suffix);
}
app::EventDetailScreenState *openEvent(const fake::FakeService &svc, const QString &name, bool single)
{
    // The depth before the push lets the wait below tell when the new page has landed on the
    // stack.
    const int depth = app::navKey().depth();
    auto pushing = app::navKey().push(QUrl("qrc:/qt/qml/Quillory/screens/event_detail/EventDetailScreen.qml"),
        {{"eventId", test::eventIdNamed(svc, name)}, {"name", name}, {"single", single}});
    // The push task is kept but not awaited. Arrival is detected through the stack depth instead.
    Q_UNUSED(pushing);
    QTest::qWaitFor([depth] { return app::navKey().depth() == depth + 1; });
    auto *state = app::navKey().current()->findChild<app::EventDetailScreenState *>();
    // Shots wait for the event's data as well as the page, so nothing is taken while it is still
    // loading.
    QTest::qWaitFor([state] { return state->loaded(); });
    test::RootFixture::settledTop();
    return state;
}
void back()
{
    // Popping is complete once the depth has dropped by exactly one.
    const int depth = app::navKey().depth();
    app::navKey().pop();
    QTest::qWaitFor([depth] { return app::navKey().depth() == depth - 1; });
}
// Shoots the toast once it is in, then lets it go.
void toastShot(test::RootFixture &fx, const QString &name)
{
    // Waits up to 10 s for any toast to start. The fake clock is then stepped through the entry
    // time, so the toast is fully in when shot.
    QTest::qWaitFor([] { return app::services().toasts().phase() != app::ToastQueue::Idle; }, 10000);
    fx.clock->advance(app::ToastQueue::kEnterMs);
    shot(*fx.view, name);
    fx.clock->advance(app::ToastQueue::kHoldMs + app::ToastQueue::kExitMs);
    // Waiting for Idle here stops the next toastShot's first wait from passing at once on this
    // toast as it leaves.
    QTest::qWaitFor([] { return app::services().toasts().phase() == app::ToastQueue::Idle; });
}
// Polls until a child with that object name exists and reports `opened`. If the default timeout
// runs out, it returns whatever was last found, which may be null or a closed popup.
QObject *openPopup(QQuickView &view, const char *name)
{
    QObject *found = nullptr;
    QTest::qWaitFor([&] {
        found = view.contentItem()->findChild<QObject *>(QString::fromLatin1(name));
        return found && found->property("opened").toBool();
    });
    return found;
}
void confirm(test::RootFixture &fx)
{
    QObject *dialog = openPopup(*fx.view, "confirmDialog");
    // With no dialog found, nothing is clicked and the run carries on.
    if (dialog)
        fx.click(dialog->findChild<QQuickItem *>(QStringLiteral("confirmButton")));
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // With no argument, shots go to the working directory.
    out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString theme = qEnvironmentVariable("QUILLORY_THEME", QStringLiteral("light"));
    // A positive SHOT_HEIGHT replaces the 736 px height. Unset or non-numeric values read as 0 and
    // fall back.
    const int height
        = qEnvironmentVariableIntValue("SHOT_HEIGHT") > 0 ? qEnvironmentVariableIntValue("SHOT_HEIGHT") : 736;
    QDir().mkpath(out);
    // The temporary directory and the two files below are removed when `files` leaves scope at the
    // end of main.
    QTemporaryDir files;
    QFile talk(files.filePath("weekly-sync.m4a"));
    talk.open(QIODevice::WriteOnly);
    // 4096 bytes give the .m4a file a non-zero size. Its content is not real audio.
    talk.write(QByteArray(4096, 'a'));
    talk.close();
    QFile doc(files.filePath("agenda.pdf"));
    doc.open(QIODevice::WriteOnly);
    // This file holds only a PDF signature. It is the pick that is refused as not a recording.
    doc.write("%PDF");
    doc.close();

    // Each language gets a fresh fixture, so the whole set of shots is taken twice, Thai first.
    for (const QString &lang : {QStringLiteral("th"), QStringLiteral("en")}) {
        suffix = QLatin1Char('-') + lang + QLatin1Char('-') + theme + QStringLiteral(".png");
        test::RootFixture fx;
        fx.setUp();
        // Both preferences and the theme are set before fx.start(), so the root view sees them
        // when it launches.
        app::services().prefs().set(QStringLiteral("lang"), lang);
        app::services().prefs().set(QStringLiteral("onboarded_v1"), true);
        app::services().theme().setMode(theme);
        const QString demo = fake::seedDemo(*fx.service, QStringLiteral("demo1234"));
        // The token for the seeded demo account is stored under "token" before start, so the app
        // can find it on launch.
        fx.secrets->values.insert(QStringLiteral("token"), fx.service->issueToken(demo));
        // A failed start exits with 1; shots already written stay on disk.
        if (!fx.start())
            return 1;
        const int width
            = qEnvironmentVariableIntValue("SHOT_WIDTH") > 0 ? qEnvironmentVariableIntValue("SHOT_WIDTH") : 480;
        fx.view->resize(width, height);
        // Gives the resized view a moment before the first page is pushed.
        QTest::qWait(300);

        // The event page: its menu, the edit form, end and reopen, a refusal.
        auto *page = openEvent(*fx.service, QStringLiteral("Quarterly Business Review Q4"), false);
        fx.click(fx.find("pageMenuButton"));
        openPopup(*fx.view, "pageMenu");
        shot(*fx.view, "event-menu");
        fx.click(fx.find("menu_edit"));
        openPopup(*fx.view, "eventFormSheet");
        shot(*fx.view, "event-edit-form");
        test::closePopups(*fx.view);
        // The task is started first because it raises the confirm dialog, and confirm() then
        // clicks through it.
        auto ending = page->endOrReopen();
        confirm(fx);
        toastShot(fx, "toast-event-ended");
        QTest::qWaitFor([&] { return ending.isReady(); });
        // The second call acts on the now-ended event. No confirm is clicked on this path.
        auto reopening = page->endOrReopen();
        toastShot(fx, "toast-event-reopened");
        QTest::qWaitFor([&] { return reopening.isReady(); });
        // From here the fake service answers the end request for any event id with 409
        // "event_recording", so the third call is refused.
        fx.service->script("POST", "/api/events/*/end", fake::Step::error(409, QStringLiteral("event_recording")));
        auto refused = page->endOrReopen();
        confirm(fx);
        toastShot(fx, "toast-end-refused");
        QTest::qWaitFor([&] { return refused.isReady(); });
        // Cleared so the scripted refusal reaches no later request.
        fx.service->clearScripts();
        back();

        // A single meeting: a file that is no recording, then an upload.
        test::FakeFilePicker picker;
        // From here, uploads take the file set in `picker.pick` instead of showing a dialog.
        app::services().setFilePicker(&picker);
        page = openEvent(*fx.service, QStringLiteral("สัมภาษณ์ผู้สมัครตำแหน่ง UX Designer"), true);
        picker.pick = test::FakeFilePicker::picked({QUrl::fromLocalFile(doc.fileName())});
        auto wrongType = page->upload();
        toastShot(fx, "toast-not-a-recording");
        QTest::qWaitFor([&] { return wrongType.isReady(); });
        picker.pick = test::FakeFilePicker::picked({QUrl::fromLocalFile(talk.fileName())});
        auto uploading = page->upload();
        toastShot(fx, "toast-upload-done");
        QTest::qWaitFor([&] { return uploading.isReady(); });
        // Unset before `picker`, a local, goes out of scope at the end of this loop body.
        app::services().setFilePicker(nullptr);

        // Qt Quick's own file dialogs over the page, in the app's language and colours.
        app::QuickFilePicker real;
        // The real picker's dialog is parented to the current page, so it draws over it.
        auto opening = real.openFiles(app::navKey().current());
        // A fixed 600 ms pause lets the dialog open before the shot.
        QTest::qWait(600);
        shot(*fx.view, "dialog-open");
        test::closePopups(*fx.view);
        // Rejecting every Qt Quick file dialog in the view settles the picker's task, so the wait
        // below can end.
        for (QObject *o : fx.view->findChildren<QObject *>())
            if (o->inherits("QQuickFileDialog"))
                QMetaObject::invokeMethod(o, "reject");
        QTest::qWaitFor([&] { return opening.isReady(); });
        auto saving = real.saveAs(app::navKey().current(),
            {app::tr(QStringLiteral("save_as_title")), app::saveFolder(), QStringLiteral("summary.pdf"),
                {QStringLiteral("PDF (*.pdf)")}});
        QTest::qWait(600);
        shot(*fx.view, "dialog-save");
        for (QObject *o : fx.view->findChildren<QObject *>())
            if (o->inherits("QQuickFileDialog"))
                QMetaObject::invokeMethod(o, "reject");
        QTest::qWaitFor([&] { return saving.isReady(); });
        back();

        // The session page's menu and its copy toast.
        QString sessionId, title;
        // Takes the first session with status DONE. With none, the session shots are skipped.
        for (const QJsonValue &v : fx.service->sessions()) {
            const QJsonObject s = v.toObject();
            if (s.value("status").toString() == QLatin1String("DONE")) {
                sessionId = s.value("id").toString();
                title = s.value("title").toString();
                break;
            }
        }
        if (!sessionId.isEmpty()) {
            auto pushing
                = app::navKey().push(QUrl("qrc:/qt/qml/Quillory/screens/session_detail/SessionDetailScreen.qml"),
                    {{"sessionId", sessionId}, {"title", title}});
            Q_UNUSED(pushing);
            // Waits up to 10 s. `find` is called twice because the first call may return null
            // while the page builds.
            QTest::qWaitFor([&] { return fx.find("sessionMenu") && fx.find("sessionMenu")->isVisible(); }, 10000);
            fx.settledTop();
            fx.click(fx.find("sessionMenu"));
            openPopup(*fx.view, "sessionMenuPopup");
            shot(*fx.view, "session-menu");
            fx.click(fx.find("menu_copy"));
            toastShot(fx, "toast-copied");
            back();
        }

        // A toast over the main shell stands above its tab bar; over a sheet,
        // above the sheet and its dim layer.
        app::toast(app::tr(QStringLiteral("saved")));
        toastShot(fx, "toast-over-shell");
        // A coroutine lambda, invoked at once: the sheet opens immediately, and `editing`
        // completes only when the sheet closes.
        auto editing = [](QQuickItem *context) -> QCoro::Task<void> {
            app::KitSettingsDialogs dialogs(context);
            co_await dialogs.sheet(QStringLiteral("ProfileSheet.qml"), {});
        }(fx.view->rootObject());
        // The toast is raised only after the sheet is open, so it is shot above the sheet.
        openPopup(*fx.view, "profileSheet");
        app::toast(app::tr(QStringLiteral("saved")));
        toastShot(fx, "toast-over-sheet");
        // A refused save: its error toast over the sheet.
        fx.service->script("PATCH", "/api/auth/profile", fake::Step::error(500, QStringLiteral("server_error")));
        fx.click(fx.find("saveButton"));
        toastShot(fx, "toast-error-over-sheet");
        fx.service->clearScripts();
        test::closePopups(*fx.view);
        // Closing the popups lets the sheet's task finish before the next section starts.
        QTest::qWaitFor([&] { return editing.isReady(); });

        // A question raised while the window is the mini bar opens in the normal window.
        app::services().desktopWindow().setWindow(fx.view.get());
        test::awaitTask(app::services().desktopWindow().init());
        test::awaitTask(app::services().desktopWindow().enterMini());
        QTest::qWait(300);
        // Raised while in mini mode. The shot checks where the dialog appears.
        auto asking = app::confirmDialog(fx.view->rootObject(), app::tr(QStringLiteral("rec_quit_stop")),
            app::tr(QStringLiteral("rec_quit_title")), app::tr(QStringLiteral("rec_quit_text")), true);
        openPopup(*fx.view, "confirmDialog");
        shot(*fx.view, "mini-then-dialog");
        test::closePopups(*fx.view);
        QTest::qWaitFor([&] { return asking.isReady(); });
        // DesktopWindow lives in the shared services and still holds this iteration's view, so it
        // is reset before tearDown removes that view.
        app::services().desktopWindow().reset();
        fx.tearDown();
    }
    // Reached after both languages. Whether each shot was saved is not checked.
    return 0;
}
