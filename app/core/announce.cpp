#include "announce.h"

#include "app_log.h"
#include "app_services.h"
#include "i18n.h"
#include "prefs.h"

#include <QCoroSignal>
#include <QFile>
#include <QLoggingCategory>

namespace quillory::app {
namespace {
struct Seams {
    CuePlayer::Factory factory;
    Clock *clock = nullptr;
    QString assetDir = QStringLiteral(":/assets/audio/");
};

Seams &seams()
{
    return services().facadeState<Seams>();
}

// Fires `done` once: on completion, failure or the cap.
class CueWait : public QObject {
    Q_OBJECT
public:
    bool over = false;
    void finish()
    {
        if (over)
            return;
        over = true;
        emit done();
    }
signals:
    void done();
};
} // namespace

bool Announce::enabled()
{
    return services().prefs().boolean(QStringLiteral("rec_announce"), true);
}

void Announce::setEnabled(bool on)
{
    services().prefs().set(QStringLiteral("rec_announce"), on);
}

QString Announce::cuePath(const QString &lang)
{
    return seams().assetDir + QStringLiteral("rec_start_") + lang + QStringLiteral(".mp3");
}

QCoro::Task<void> Announce::recordingStarted()
{
    if (!enabled())
        co_return;
    try {
        const CuePlayer::Factory factory
            = seams().factory ? seams().factory : CuePlayer::Factory(&CuePlayer::createDefault);
        std::unique_ptr<CuePlayer> player = factory();
        const QString path = cuePath(services().i18n().lang());
        if (!player || !QFile::exists(path)) {
            qCDebug(lcAnnounce) << "no cue for" << services().i18n().lang();
            co_return;
        }
        Clock *clock = seams().clock ? seams().clock : &services().clock();
        CueWait wait;
        QObject::connect(player.get(), &CuePlayer::completed, &wait, &CueWait::finish);
        QObject::connect(player.get(), &CuePlayer::failed, &wait, &CueWait::finish);
        // The cap goes with `wait`: nothing touches the clock once the cue has
        // ended, which may be after the screen and its services are gone.
        clock->singleShot(kCapMs, &wait, [&wait] { wait.finish(); });
        player->setSource(
            path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path));
        player->play();
        if (!wait.over)
            co_await qCoro(&wait, &CueWait::done);
    } catch (const std::exception &e) {
        qCDebug(lcAnnounce) << "cue failed:" << e.what();
    }
}

void Announce::setPlayerFactory(CuePlayer::Factory factory)
{
    seams().factory = std::move(factory);
}

void Announce::setClock(Clock *clock)
{
    seams().clock = clock;
}

void Announce::setAssetDir(const QString &dir)
{
    seams().assetDir = dir;
}

void Announce::reset()
{
    seams() = {};
}

} // namespace quillory::app

#include "announce.moc"
