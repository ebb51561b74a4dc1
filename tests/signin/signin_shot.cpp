// Renders one sign-in screen in a given state and language into a PNG, for
// looking at the screens under Xvfb (scripts/screenshot-signin.sh).
//   signin_shot --screen register-code --lang th --out shot.png [--dark]
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "auth_nav.h"
#include "fake_service.h"
#include "forgot_screen.h"
#include "i18n.h"
#include "login_screen.h"
#include "navigation.h"
#include "prefs.h"
#include "register_screen.h"
#include "secrets.h"
#include "theme.h"
#include "web_auth.h"

#include <QCommandLineParser>
#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

namespace {
// Reads the top page's `screenState` property and casts it to T. Returns null when the stack is
// empty or the object is not a T. The callers below use the result without a check, so the screen
// they name must already be on top.
template <typename T> T *stateOfTop()
{
    QQuickItem *top = app::navKey().current();
    return top ? qobject_cast<T *>(top->property("screenState").value<QObject *>()) : nullptr;
}

// Pumps the event loop for a fixed time so transitions, bindings and the fake service's replies
// can finish. The default is 600 ms between steps; 900 ms is used before the final grab.
void settle(int ms = 600)
{
    QTest::qWait(ms);
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("screen"), QStringLiteral("which screen"), QStringLiteral("name")});
    // With no --lang given, the shot is rendered in Thai.
    parser.addOption(
        {QStringLiteral("lang"), QStringLiteral("interface language"), QStringLiteral("code"), QStringLiteral("th")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("PNG file"), QStringLiteral("path")});
    parser.addOption({QStringLiteral("dark"), QStringLiteral("dark theme")});
    // Read with toInt at the context step; a value that is not a number gives a height of 0.
    parser.addOption({QStringLiteral("height"),
        QStringLiteral("window height (892 the full window, 736 on a 1366x768 "
                       "screen)"),
        QStringLiteral("points"), QStringLiteral("860")});
    parser.process(application);

    // Prefs go to a file inside a temporary directory, which QTemporaryDir deletes when main
    // returns.
    QTemporaryDir dir;
    app::services().usePrefsFile(dir.filePath(QStringLiteral("prefs.ini")));
    fake::FakeService svc;
    // Both flows are switched on and one known account exists. This lets login-error fail on a
    // real account's wrong password, and lets forgot-code send to a known address.
    svc.setAuthConfig(QJsonObject{{QStringLiteral("forgot"), true}, {QStringLiteral("register"), true}});
    svc.addUser(QStringLiteral("somchai@example.com"), QStringLiteral("password1"), QStringLiteral("Somchai"));
    app::services().setApi(app::services().makeApi(svc.origin(), std::make_unique<app::MemorySecretStore>()));
    // Language and theme are set here, before the engine and the window are made below.
    app::services().i18n().load(parser.value(QStringLiteral("lang")));
    if (parser.isSet(QStringLiteral("dark")))
        app::services().theme().setMode(QStringLiteral("dark"));

    const QString screen = parser.value(QStringLiteral("screen"));
    // Only "shell" starts elsewhere. Every other screen name starts from the login page and, where
    // needed, pushes its screen on top of it.
    QString first = QStringLiteral("qrc:/qt/qml/Quillory/screens/login/LoginScreen.qml");
    if (screen == QLatin1String("shell"))
        first = QStringLiteral("qrc:/qt/qml/Quillory/screens/shell/MainShell.qml");

    // The "browser" opens nothing, so a browser sign-in stays waiting.
    app::services().setWebAuth(new app::BrowserWebAuth([](const QUrl &) { return true; }, app::services().clock()));

    QQmlEngine engine;
    app::initAppLibrary(&engine);
    QQmlComponent component(&engine);
    // The window's colour comes from the theme's surface, so the grabbed image carries the theme's
    // background rather than the window default.
    component.setData(
        QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\nimport Quillory\n"
                          "Window { width: 480; height: windowHeight; visible: true; color: C.scheme.surface\n"
                          "  NavStack { anchors.fill: parent; initialItem: firstPage } }"),
        QUrl(QStringLiteral("qrc:/shot/world.qml")));
    // The engine is the parent of the context, so the context lives as long as the engine does.
    auto *context = new QQmlContext(&engine, &engine);
    context->setContextProperty(QStringLiteral("firstPage"), first);
    context->setContextProperty(QStringLiteral("windowHeight"), parser.value(QStringLiteral("height")).toInt());
    // component.create gives null on a QML error, and the cast gives null if the root is not a
    // window. Either way the errors are printed and the program exits with 1.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create(context)));
    if (!window) {
        qCritical() << component.errors();
        return 1;
    }
    settle();

    // Each QCoro::waitFor blocks until its task ends. That way the reply and the resulting banner
    // or step exist before the final settle and the grab.
    if (screen == QLatin1String("login-error")) {
        auto *state = stateOfTop<app::LoginScreenState>();
        state->setEmail(QStringLiteral("somchai@example.com"));
        state->setPassword(QStringLiteral("wrong one"));
        QCoro::waitFor(state->signInTask());
    } else if (screen == QLatin1String("login-browser")) {
        auto *state = stateOfTop<app::LoginScreenState>();
        state->providerTask(QStringLiteral("browser"));
    } else if (screen.startsWith(QLatin1String("register"))) {
        // The screen is pushed first, and settle lets its transition end before its state is read
        // from the top page.
        app::authnav::push(app::services().navigator(), app::Screen::Register);
        settle();
        auto *state = stateOfTop<app::RegisterScreenState>();
        if (screen == QLatin1String("register-org")) {
            state->setAccountType(QStringLiteral("org"));
            state->setProperty("name", QStringLiteral("Somchai"));
            state->setProperty("email", QStringLiteral("somchai@acme.example"));
            QCoro::waitFor(state->sendCodeTask()); // no organisation name yet: the banner
        } else if (screen == QLatin1String("register-code")) {
            state->setProperty("name", QStringLiteral("Somchai"));
            // The e-mail is typed with spaces and capitals, as a user might enter it.
            state->setProperty("email", QStringLiteral(" Somchai@Acme.example "));
            state->setProperty("password", QStringLiteral("password1"));
            QCoro::waitFor(state->sendCodeTask());
            settle();
            // After the code is sent, a partial, spaced code is typed into the code step so the
            // field is shown filled.
            state->setCode(QStringLiteral("1 2 3"));
        }
    } else if (screen.startsWith(QLatin1String("forgot"))) {
        // Plain "forgot" shows the e-mail step. "forgot-code" also sends a code to the known user.
        app::authnav::push(app::services().navigator(), app::Screen::Forgot);
        settle();
        if (screen == QLatin1String("forgot-code")) {
            auto *state = stateOfTop<app::ForgotScreenState>();
            state->setProperty("email", QStringLiteral("somchai@example.com"));
            QCoro::waitFor(state->sendCodeTask());
        }
    } else if (screen == QLatin1String("pending")) {
        // The last argument is false here and true for "pending-org" just below; the organisation
        // name is the same in both.
        app::authnav::pushPending(app::services().navigator(), QStringLiteral("Acme Co., Ltd."), false);
    } else if (screen == QLatin1String("pending-org")) {
        app::authnav::pushPending(app::services().navigator(), QStringLiteral("Acme Co., Ltd."), true);
    }
    settle(900);

    // The frame is grabbed after the final settle. QImage::save picks the format from the suffix
    // of --out, and an empty or unwritable path makes save return false.
    const QImage image = window->grabWindow();
    const bool saved = image.save(parser.value(QStringLiteral("out")));
    // The window is destroyed before the API is cleared from the services.
    window.reset();
    app::services().setApi(nullptr);
    // Exit codes: 0 when saved, 1 when the QML failed, 2 when the image could not be written.
    return saved ? 0 : 2;
}
