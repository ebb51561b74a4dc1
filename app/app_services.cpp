#include "app_services.h"

#include "announce.h"
#include "api.h"
#include "api_chunk_uploader.h"
#include "api_helpers.h"
#include "app_lifecycle.h"
#include "applock.h"
#include "asking_file_picker.h"
#include "audio_player.h"
#include "chunk_queue.h"
#include "clipboard.h"
#include "clock.h"
#include "desktop_audio.h"
#include "desktop_window.h"
#include "file_picker.h"
#include "files_intent.h"
#include "i18n.h"
#include "image_picker.h"
#include "live_recorder.h"
#include "navigation.h"
#include "prefs.h"
#include "push.h"
#include "qr_scanner.h"
#include "quick_file_picker.h"
#include "secrets.h"
#include "secure_window.h"
#include "share_sheet.h"
#include "social_login.h"
#include "theme.h"
#include "toast_queue.h"
#include "wake_lock.h"
#include "wake_lock_dbus.h"
#include "web_auth.h"

namespace quillory::app {
namespace {
// The constructor installs each new set here and the destructor puts back the one it replaced, so
// sets behave like a stack.
AppServices *s_current = nullptr;

// A service the root makes on first use, and a borrowed stand-in that a
// test can put in front of it.
template <class T> struct Held {
    std::unique_ptr<T> own;
    // Not owned; the caller keeps it alive while it is set.
    T *borrowed = nullptr;

    template <class Make> T &get(bool closing, Make make)
    {
        if (borrowed)
            return *borrowed;
        if (!own) {
            if (closing)
                qFatal("AppServices: a service was asked for while the services are being destroyed");
            // make() may call other accessors, which fill their own slots first; for example,
            // i18n() makes prefs() before its I18n.
            own = make();
        }
        return *own;
    }
};

// The set's clock as it is at each call (a stand-in while one is set), for
// the services that keep a clock for life but must follow a stand-in.
class CurrentClock final : public Clock {
public:
    // `current` is called again on every method, so a clock set with setClock after this wrapper
    // was handed out is used from the next call on.
    explicit CurrentClock(std::function<Clock &()> current)
        : m_current(std::move(current))
    {
    }
    qint64 monotonicMs() const override { return m_current().monotonicMs(); }
    qint64 wallMs() const override { return m_current().wallMs(); }
    QTimeZone timeZone() const override { return m_current().timeZone(); }
    TimerId singleShot(qint64 ms, QObject *context, std::function<void()> fn) override
    {
        return m_current().singleShot(ms, context, std::move(fn));
    }
    TimerId periodic(qint64 ms, QObject *context, std::function<void()> fn) override
    {
        return m_current().periodic(ms, context, std::move(fn));
    }
    void cancel(TimerId id) override { m_current().cancel(id); }

private:
    std::function<Clock &()> m_current;
};

// The clipboard and the file picker in use at each call, stand-ins
// included, for a service made before a stand-in came or after it went.
struct CurrentClipboard final : Clipboard {
    // Set by the AppServices constructor to the set that owns this wrapper.
    AppServices *root = nullptr;
    void setText(const QString &text) override { root->clipboard().setText(text); }
};
struct CurrentFilePicker final : FilePicker {
    AppServices *root = nullptr;
    QCoro::Task<FilePick> openFiles(QQuickItem *context) override { return root->filePicker().openFiles(context); }
    QCoro::Task<SaveTarget> saveAs(QQuickItem *context, SaveRequest request) override
    {
        return root->filePicker().saveAs(context, std::move(request));
    }
};

// The root's own uploads go through its service client as it is at each
// upload, which a test may replace.
class CurrentApiUploader final : public ChunkUploader {
public:
    // The root owns this uploader through its chunkUploader slot, so the reference outlives it.
    explicit CurrentApiUploader(AppServices &root)
        : m_root(root)
    {
    }
    QCoro::Task<ChunkUploadOutcome> upload(QString sessionId, int idx, int startSec, QString path) override
    {
        // A fresh ApiChunkUploader is made over api() for each upload, so a client swapped in with
        // setApi serves the next upload. A send already under way keeps the client it started
        // with.
        ApiChunkUploader uploader(m_root.api());
        auto sending = uploader.upload(std::move(sessionId), idx, startSec, std::move(path));
        // The result is awaited here so that the local `uploader` stays alive in this coroutine's
        // frame until the send completes.
        co_return co_await std::move(sending);
    }
    QCoro::Task<ChunkUploadOutcome> finish(QString sessionId, int durationSec) override
    {
        ApiChunkUploader uploader(m_root.api());
        auto sending = uploader.finish(std::move(sessionId), durationSec);
        co_return co_await std::move(sending);
    }

private:
    AppServices &m_root;
};
} // namespace

// Private state of the root: the setup, the closing flag, one slot per service, and the forwarding
// wrappers.
struct AppServices::Parts {
    Setup setup;
    // Set by the destructor before any reset. From then on, get() and ownClock() abort instead of
    // making a missing service.
    bool closing = false;

    // The setup's clock, never a stand-in: for the services that keep their
    // clock for life (toasts, web sign-in) and outlive any stand-in.
    Clock &ownClock()
    {
        // The setup's clock (not owned) comes first. Otherwise a system clock is made once into
        // clock.own. clock.borrowed is never consulted here.
        if (setup.clock)
            return *setup.clock;
        if (!clock.own) {
            if (closing)
                qFatal("AppServices: the clock was asked for while the services are being destroyed");
            clock.own = Clock::createSystem();
        }
        return *clock.own;
    }
    // Declared in the order of their dependencies: destroyed in reverse.
    Held<Clock> clock;
    // Made in the constructor rather than lazily, because the services built over currentClock()
    // hold a reference to this one object.
    std::unique_ptr<CurrentClock> currentClock;
    Held<Prefs> prefs;
    Held<I18n> i18n;
    Held<Api> api;
    Held<Navigator> navigator;
    Held<ToastQueue> toasts;
    Held<Theme> theme;
    Held<WebAuth> webAuth;
    Held<AppLifecycle> lifecycle;
    Held<AppLock> appLock;
    Held<Push> push;
    Held<FilesIntent> filesIntent;
    Held<Clipboard> clipboard;
    Held<FilePicker> filePicker;
    Held<ImagePicker> imagePicker;
    Held<QrScanner> qrScanner;
    Held<ShareSheet> shareSheet;
    Held<WakeLock> wakeLock;
    Held<ChunkUploader> chunkUploader;
    Held<ChunkQueue> chunkQueue;
    Held<DesktopAudio> desktopAudio;
    Held<Announce> announce;
    Held<DesktopWindow> desktopWindow;
    Held<SecureWindow> secureWindow;
    Held<SocialLogin> socialLogin;

    // False until start-up calls setStartOnboarded.
    bool startOnboarded = false;
    // Empty until setUrlOpener.
    UrlOpener urlOpener;
    // Empty means makeAudioPlayer uses the platform's default player.
    AudioPlayer::Factory audioPlayerFactory;
    // These are plain members rather than slots, so they live as long as Parts and can be handed
    // by reference to the share sheet.
    CurrentClipboard currentClipboard;
    CurrentFilePicker currentFilePicker;
};

AppServices::Setup AppServices::production()
{
    // The fields in order: the configured origin, a factory making a default secret store on each
    // call, an empty prefsFile (the default file) and a null clock (the system clock).
    return {configuredOrigin(), [] { return SecretStore::createDefault(); }, {}, nullptr};
}

AppServices::AppServices(Setup setup)
    : d(std::make_unique<Parts>())
    , m_previous(s_current)
{
    d->setup = std::move(setup);
    // The lambda resolves clock() at every call, so a test's setClock reaches the services that
    // were given currentClock().
    d->currentClock = std::make_unique<CurrentClock>([this]() -> Clock & { return clock(); });
    d->currentClipboard.root = this;
    d->currentFilePicker.root = this;
    // The set becomes current only after its wrappers are wired to it.
    s_current = this;
}

AppServices::~AppServices()
{
    // Services still reach each other while they go (a queue cancels its
    // timers on the clock): the set stays current until the last is gone,
    // and they go in the reverse order of their making.
    // A recorder still alive (one disposed whose deletion never came) goes
    // while what it uses is there: it hands its open chunk to the queue's
    // folder, where the next start finds it, and stops the capture.
    if (d->chunkQueue.own) {
        // Recorders are deleted before closing is set, so their destructors can still reach any
        // service and even make a missing one.
        const QList<LiveRecorder *> recorders = d->chunkQueue.own->recorders();
        for (LiveRecorder *recorder : recorders)
            delete recorder;
    }
    d->closing = true;
    // Only owned services are reset, in the reverse of their declaration, so each goes while the
    // services it was made over are still held. Borrowed pointers are left untouched.
    d->socialLogin.own.reset();
    d->secureWindow.own.reset();
    d->desktopWindow.own.reset();
    d->announce.own.reset();
    d->desktopAudio.own.reset();
    d->chunkQueue.own.reset();
    d->chunkUploader.own.reset();
    d->wakeLock.own.reset();
    d->shareSheet.own.reset();
    d->qrScanner.own.reset();
    d->imagePicker.own.reset();
    d->filePicker.own.reset();
    d->clipboard.own.reset();
    d->filesIntent.own.reset();
    d->push.own.reset();
    d->appLock.own.reset();
    d->lifecycle.own.reset();
    d->webAuth.own.reset();
    d->theme.own.reset();
    d->toasts.own.reset();
    d->navigator.own.reset();
    d->api.own.reset();
    d->i18n.own.reset();
    d->prefs.own.reset();
    d->clock.own.reset();
    // The previous set comes back only after every service is gone, so get() inside service
    // destructors still returns this set.
    s_current = m_previous;
}

AppServices &AppServices::get()
{
    // Aborts rather than returning null, so callers never check the result.
    if (!s_current)
        qFatal("AppServices: no services were made (appMain makes them; a test makes TestServices)");
    return *s_current;
}

bool AppServices::installed()
{
    // Lets code that may run without a set, such as initAppLibrary, check first instead of
    // aborting in get().
    return s_current != nullptr;
}

Clock &AppServices::clock()
{
    return d->clock.borrowed ? *d->clock.borrowed : d->ownClock();
}

Clock &AppServices::currentClock()
{
    // Always the same wrapper made in the constructor, so references to it stay valid for the
    // set's life.
    return *d->currentClock;
}

Prefs &AppServices::prefs()
{
    return d->prefs.get(d->closing, [this] {
        // An empty path means Prefs' default file; any other path is read as given.
        return d->setup.prefsFile.isEmpty() ? std::make_unique<Prefs>() : std::make_unique<Prefs>(d->setup.prefsFile);
    });
}

I18n &AppServices::i18n()
{
    return d->i18n.get(d->closing, [this] { return std::make_unique<I18n>(prefs()); });
}

Api &AppServices::api()
{
    return d->api.get(
        d->closing, [this] { return makeApi(d->setup.origin, d->setup.secrets ? d->setup.secrets() : nullptr); });
}

std::unique_ptr<Api> AppServices::makeApi(QUrl origin, std::unique_ptr<SecretStore> secrets)
{
    return std::make_unique<Api>(std::move(origin), std::move(secrets), prefs(), i18n(), currentClock());
}

Navigator &AppServices::navigator()
{
    return d->navigator.get(d->closing, [] { return std::make_unique<Navigator>(nullptr); });
}

ToastQueue &AppServices::toasts()
{
    return d->toasts.get(d->closing, [this] { return std::make_unique<ToastQueue>(d->ownClock()); });
}

Theme &AppServices::theme()
{
    return d->theme.get(d->closing, [] { return std::make_unique<Theme>(nullptr); });
}

WebAuth &AppServices::webAuth()
{
    return d->webAuth.get(
        d->closing, [this] { return std::make_unique<BrowserWebAuth>(BrowserWebAuth::Opener{}, d->ownClock()); });
}

AppLifecycle &AppServices::lifecycle()
{
    return d->lifecycle.get(d->closing, [] { return std::make_unique<QtAppLifecycle>(); });
}

AppLock &AppServices::appLock()
{
    return d->appLock.get(d->closing, [this] { return std::make_unique<AppLock>(prefs(), i18n(), clock(), nullptr); });
}

Push &AppServices::push()
{
    return d->push.get(d->closing, [this] {
        // api(), filesIntent() and toasts() are made first if they are missing.
        return std::make_unique<Push>(nullptr, Push::Deps{api(), i18n(), currentClock(), filesIntent(), toasts()});
    });
}

FilesIntent &AppServices::filesIntent()
{
    return d->filesIntent.get(d->closing, [] { return std::make_unique<FilesIntent>(nullptr); });
}

Clipboard &AppServices::clipboard()
{
    return d->clipboard.get(d->closing, [] { return Clipboard::createDefault(); });
}

FilePicker &AppServices::filePicker()
{
    return d->filePicker.get(
        d->closing, [this] { return std::make_unique<AskingFilePicker>(std::make_unique<QuickFilePicker>(), i18n()); });
}

ImagePicker &AppServices::imagePicker()
{
    return d->imagePicker.get(d->closing, [] { return ImagePicker::createDefault(); });
}

QrScanner &AppServices::qrScanner()
{
    return d->qrScanner.get(d->closing, [] { return QrScanner::createDefault(); });
}

ShareSheet &AppServices::shareSheet()
{
    return d->shareSheet.get(d->closing,
        [this] { return std::make_unique<DesktopShareSheet>(d->currentClipboard, d->currentFilePicker, i18n()); });
}

WakeLock &AppServices::wakeLock()
{
    return d->wakeLock.get(d->closing, [] { return std::make_unique<DbusWakeLock>(); });
}

ChunkUploader &AppServices::chunkUploader()
{
    return d->chunkUploader.get(d->closing, [this] { return std::make_unique<CurrentApiUploader>(*this); });
}

ChunkQueue &AppServices::chunkQueue()
{
    return d->chunkQueue.get(d->closing,
        [this] { return std::make_unique<ChunkQueue>(currentClock(), chunkUploader(), ChunkQueue::defaultRoot()); });
}

DesktopAudio &AppServices::desktopAudio()
{
    return d->desktopAudio.get(d->closing, [this] { return std::make_unique<DesktopAudio>(prefs()); });
}

Announce &AppServices::announce()
{
    return d->announce.get(d->closing, [this] { return std::make_unique<Announce>(prefs(), i18n(), currentClock()); });
}

DesktopWindow &AppServices::desktopWindow()
{
    return d->desktopWindow.get(d->closing, [] { return std::make_unique<DesktopWindow>(nullptr); });
}

SecureWindow &AppServices::secureWindow()
{
    return d->secureWindow.get(d->closing, [] { return std::make_unique<SecureWindow>(); });
}

SocialLogin &AppServices::socialLogin()
{
    return d->socialLogin.get(d->closing, [] { return std::make_unique<SocialLogin>(); });
}

void AppServices::setApi(std::unique_ptr<Api> api)
{
    // The push holds the client it was made over.
    d->push.own.reset();
    d->api.own = std::move(api);
}

void AppServices::setAppLock(std::unique_ptr<AppLock> lock)
{
    d->appLock.own = std::move(lock);
}

void AppServices::setPush(std::unique_ptr<Push> push)
{
    d->push.own = std::move(push);
}

void AppServices::usePrefsFile(const QString &path)
{
    // Kept in the setup too, so a Prefs made after a reset reads the same file.
    d->setup.prefsFile = path;
    // In place: the services made so far keep their reference to it.
    if (d->prefs.own)
        *d->prefs.own = Prefs(path);
    else
        d->prefs.own = std::make_unique<Prefs>(path);
}

void AppServices::setClock(Clock *clock)
{
    // A nullptr brings back the setup's or the system clock on the next clock() call.
    d->clock.borrowed = clock;
}

void AppServices::setWebAuth(WebAuth *auth)
{
    d->webAuth.borrowed = auth;
}

void AppServices::setLifecycle(AppLifecycle *lifecycle)
{
    d->lifecycle.borrowed = lifecycle;
}

void AppServices::setClipboard(Clipboard *clipboard)
{
    d->clipboard.borrowed = clipboard;
}

void AppServices::setFilePicker(FilePicker *picker)
{
    d->filePicker.borrowed = picker;
}

void AppServices::setImagePicker(ImagePicker *picker)
{
    d->imagePicker.borrowed = picker;
}

void AppServices::setQrScanner(QrScanner *scanner)
{
    d->qrScanner.borrowed = scanner;
}

void AppServices::setShareSheet(ShareSheet *sheet)
{
    d->shareSheet.borrowed = sheet;
}

void AppServices::setWakeLock(WakeLock *lock)
{
    d->wakeLock.borrowed = lock;
}

void AppServices::setChunkUploader(ChunkUploader *uploader)
{
    d->chunkUploader.borrowed = uploader;
}

bool AppServices::startOnboarded() const
{
    return d->startOnboarded;
}

void AppServices::setStartOnboarded(bool onboarded)
{
    d->startOnboarded = onboarded;
}

const AppServices::UrlOpener &AppServices::urlOpener() const
{
    return d->urlOpener;
}

void AppServices::setUrlOpener(UrlOpener opener)
{
    d->urlOpener = std::move(opener);
}

AudioPlayer *AppServices::makeAudioPlayer(QObject *parent)
{
    // A factory set with setAudioPlayerFactory wins over the platform's player.
    if (d->audioPlayerFactory)
        return d->audioPlayerFactory(parent);
    return AudioPlayer::createDefault(parent);
}

void AppServices::setAudioPlayerFactory(AudioPlayer::Factory factory)
{
    d->audioPlayerFactory = std::move(factory);
}

} // namespace quillory::app
