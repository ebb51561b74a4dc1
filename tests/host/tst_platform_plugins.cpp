// Each platform plug-in kind names the Linux object that really serves it
// in this build, or says that it serves a phone build only.
#include "app_services.h"
#include "plugins.h"

#include "biometrics.h"
#include "cue_player.h"
#include "file_picker.h"
#include "mic_recorder.h"
#include "prefs.h"
#include "qt_window_backend.h"
#include "share_entry.h"
#include "url_launcher.h"
#include "wake_lock.h"
#include "web_auth.h"

#include <QTest>
#include <QTimeZone>

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>

using namespace quillory;
using host::ServedBy;

namespace {
// Demangles a type's name through the C++ ABI so that it can be compared with the class names
// stored in the plug-in table.
QString className(const std::type_info &type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc and sets status to 0 on success; on any
    // other status the raw mangled name is used instead.
    char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 ? name : type.name());
    // free matches the malloc done inside __cxa_demangle; when demangling failed, name is null and
    // freeing it does nothing.
    std::free(name);
    return result;
}

// Linear search by plug-in name, returning null when no entry matches, which the calling test
// turns into a failure.
const host::PlatformPlugin *plugin(const QString &name)
{
    for (const host::PlatformPlugin &p : host::platformPlugins())
        if (QLatin1String(p.name) == name)
            return &p;
    return nullptr;
}

using Resolve = std::function<QString()>;
} // namespace
// Registering the resolver type with Qt's meta-type system lets it serve as a column of the data
// table.
Q_DECLARE_METATYPE(Resolve)

class TestPlatformPlugins : public QObject {
    Q_OBJECT

private slots:
    void eachKindResolvesToItsServer_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<Resolve>("resolve"); // the live object's class; null: nothing serves it here
        QTest::addColumn<int>("servedBy");
        // A default-constructed std::function is empty and tests false; rows that use it require
        // the entry to have no Linux object.
        const Resolve none;
        const int onLinux = int(ServedBy::Linux);
        // Resolvers are lambdas, so the services are reached only when a row runs, not while the
        // table is built; both file rows must name the class of the same live picker.
        const Resolve picker = [] { return className(typeid(app::services().filePicker())); };
        QTest::newRow("file picker") << "FilePickerPlugin" << picker << onLinux;
        QTest::newRow("file selector") << "FileSelectorPlugin" << picker << onLinux;
        QTest::newRow("web sign-in") << "WebAuthPlugin"
                                     << Resolve([] { return className(typeid(app::services().webAuth())); }) << onLinux;
        QTest::newRow("audio player") << "AudioPlayerPlugin" << Resolve([] {
            // typeid is taken on the object rather than the pointer, so a polymorphic factory
            // result yields its concrete class, not the declared base.
            const std::unique_ptr<app::CuePlayer> player = app::CuePlayer::createDefault();
            return className(typeid(*player));
        }) << onLinux;
        QTest::newRow("biometrics") << "BiometricAuthPlugin" << Resolve([] {
            const std::shared_ptr<app::Biometrics> biometrics = app::systemBiometrics();
            return className(typeid(*biometrics));
        }) << onLinux;
        QTest::newRow("microphone recorder") << "MicRecorderPlugin" << Resolve([] {
            // The recorder is built with a null argument only to learn its class, and it is
            // destroyed when the lambda returns.
            const std::unique_ptr<app::MicRecorder> recorder = app::makeMicRecorder(nullptr);
            return className(typeid(*recorder));
        }) << onLinux;
        QTest::newRow("wake lock") << "WakeLockPlugin"
                                   << Resolve([] { return className(typeid(app::services().wakeLock())); }) << onLinux;
        QTest::newRow("preferences") << "PreferencesPlugin"
                                     << Resolve([] { return className(typeid(app::services().prefs())); }) << onLinux;
        QTest::newRow("time zone") << "TimeZonePlugin"
                                   << Resolve([] { return className(typeid(QTimeZone::systemTimeZone())); }) << onLinux;
        QTest::newRow("window manager") << "WindowManagerPlugin"
                                        << Resolve([] { return className(typeid(app::QtWindowBackend)); }) << onLinux;
        QTest::newRow("screen information")
            << "ScreenInfoPlugin" << Resolve([] { return className(typeid(app::QtWindowBackend)); }) << onLinux;
        QTest::newRow("share sheet") << "ShareSheetPlugin" << Resolve([] { return className(typeid(app::ShareEntry)); })
                                     << onLinux;
        QTest::newRow("URL launcher") << "UrlLauncherPlugin"
                                      << Resolve([] { return className(typeid(app::UrlLauncher)); }) << onLinux;
        // Phone-only, unused and app-served kinds take the empty resolver, so the test requires
        // their linuxObject to be null.
        for (const char *phone : {"AudioSessionPlugin", "IdentitySignInPlugin", "AppServicesCorePlugin",
                 "PushMessagingPlugin", "GoogleSignInPlugin", "BarcodeScannerPlugin"})
            QTest::newRow(phone) << phone << none << int(ServedBy::PhoneOnly);
        for (const char *unused : {"WebViewWindowPlugin", "WindowToFrontPlugin"})
            QTest::newRow(unused) << unused << none << int(ServedBy::NotUsed);
        QTest::newRow("version") << "PackageInfoPlugin" << none << int(ServedBy::App);
    }
    void eachKindResolvesToItsServer()
    {
        QFETCH(QString, plugin);
        QFETCH(Resolve, resolve);
        QFETCH(int, servedBy);
        const host::PlatformPlugin *entry = ::plugin(plugin);
        QVERIFY(entry);
        QCOMPARE(int(entry->servedBy), servedBy);
        // The table's string must equal the demangled name exactly, namespace included, so
        // renaming or moving a server class breaks its row.
        if (resolve)
            QCOMPARE(QString::fromLatin1(entry->linuxObject), resolve());
        else
            QVERIFY(!entry->linuxObject);
    }

    void everyServedKindNamesItsObject()
    {
        for (const host::PlatformPlugin &p : host::platformPlugins()) {
            // Every entry must give a non-empty kind, and the entry's name serves as the failure
            // message.
            QVERIFY2(QByteArray(p.kind).size() > 0, p.name);
            // An entry names a Linux object if and only if it is served on Linux; this holds for
            // each entry in the table.
            QCOMPARE(p.linuxObject != nullptr, p.servedBy == ServedBy::Linux);
        }
        // The web view is QtWebEngine's QML element, made only by the pages
        // that show office documents.
        QCOMPARE(QString::fromLatin1(plugin(QStringLiteral("WebViewPlugin"))->linuxObject),
            QStringLiteral("QQuickWebEngineView"));
    }
};

// QTEST_MAIN supplies the application object that the resolvers for the services and the window
// backend run under.
QTEST_MAIN(TestPlatformPlugins)
#include "tst_platform_plugins.moc"
