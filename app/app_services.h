#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QObject;

namespace quillory::app {

class Announce;
class Api;
class AppLifecycle;
class AppLock;
class AudioPlayer;
class ChunkQueue;
class ChunkUploader;
class Clipboard;
class Clock;
class DesktopAudio;
class DesktopWindow;
class FilePicker;
class FilesIntent;
class I18n;
class ImagePicker;
class Navigator;
class Prefs;
class Push;
class QrScanner;
class SecretStore;
class SecureWindow;
class ShareSheet;
class SocialLogin;
class Theme;
class ToastQueue;
class WakeLock;
class WebAuth;

// The composition root: owns every process-wide service of the client and is
// the only process-wide pointer. appMain makes the one of the app; a test
// makes its own (TestServices) with fakes. Each service is made on its first
// use from the setup given here, so nothing is built that nobody asked for.
// Main thread only.
class AppServices {
public:
    struct Setup {
        QUrl origin;
        // A fresh secret store for each service client made.
        std::function<std::unique_ptr<SecretStore>()> secrets;
        // Empty: the user's preference file under the XDG config dir.
        QString prefsFile;
        // Not owned; nullptr: the system clock.
        Clock *clock = nullptr;
    };
    // The configured origin, the system keyring and the user's preferences.
    static Setup production();

    // Installs itself as the current services until destroyed; the set it
    // replaced (if any) is current again afterwards.
    explicit AppServices(Setup setup);
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    // The current set; a fatal error when none was made.
    static AppServices &get();
    static bool installed();

    Prefs &prefs();
    Clock &clock();
    // The set's clock as it is at each call (a stand-in included), for the
    // long-lived objects made before a test swaps the clock.
    Clock &currentClock();
    I18n &i18n();
    Api &api();
    Navigator &navigator();
    ToastQueue &toasts();
    Theme &theme();
    WebAuth &webAuth();
    AppLock &appLock();
    Push &push();
    FilesIntent &filesIntent();
    AppLifecycle &lifecycle();
    Clipboard &clipboard();
    FilePicker &filePicker();
    ImagePicker &imagePicker();
    QrScanner &qrScanner();
    ShareSheet &shareSheet();
    WakeLock &wakeLock();
    ChunkUploader &chunkUploader();
    // The live chunks on disk and their uploads.
    ChunkQueue &chunkQueue();
    Announce &announce();
    DesktopWindow &desktopWindow();
    SecureWindow &secureWindow();
    SocialLogin &socialLogin();

    // A client over this set's preferences, language and clock (the one
    // current at each use), for setApi.
    std::unique_ptr<Api> makeApi(QUrl origin, std::unique_ptr<SecretStore> secrets);
    // The host's capture channel and the saved input choices.
    DesktopAudio &desktopAudio();

    // Replacements (tests and the phone paths). An owned replacement given as
    // nullptr is made afresh from the setup on the next use; a borrowed one
    // given as nullptr brings the own one back. A new service client also
    // drops the push made over the old one (made afresh on the next use);
    // another preference file keeps the Prefs object, which then reads it.
    void setApi(std::unique_ptr<Api> api);
    void setAppLock(std::unique_ptr<AppLock> lock);
    void setPush(std::unique_ptr<Push> push);
    void usePrefsFile(const QString &path);
    void setClock(Clock *clock);
    void setWebAuth(WebAuth *auth);
    void setLifecycle(AppLifecycle *lifecycle);
    void setClipboard(Clipboard *clipboard);
    void setFilePicker(FilePicker *picker);
    void setImagePicker(ImagePicker *picker);
    void setQrScanner(QrScanner *scanner);
    void setShareSheet(ShareSheet *sheet);
    void setWakeLock(WakeLock *lock);
    void setChunkUploader(ChunkUploader *uploader);

    // Process state that the root keeps for its facades.
    // Whether onboarding was finished, read once at start-up.
    bool startOnboarded() const;
    void setStartOnboarded(bool onboarded);
    // What opens an outside address (UrlLauncher); empty: the system's handler.
    using UrlOpener = std::function<bool(const QUrl &)>;
    const UrlOpener &urlOpener() const;
    void setUrlOpener(UrlOpener opener);
    // A new audio player owned by `parent`, from the factory set here
    // (tests: fakes), else the platform's.
    AudioPlayer *makeAudioPlayer(QObject *parent);
    void setAudioPlayerFactory(std::function<AudioPlayer *(QObject *parent)> factory);

private:
    struct Parts;
    std::unique_ptr<Parts> d;
    AppServices *m_previous = nullptr;
};

// The current services: `services().api()`.
inline AppServices &services()
{
    return AppServices::get();
}

} // namespace quillory::app
