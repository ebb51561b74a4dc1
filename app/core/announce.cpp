/*
 * Plays the recording-start cue. The `rec_announce` preference decides whether to play at all. A
 * player from the test factory or the default one plays the interface language's asset, and the
 * coroutine waits on a one-shot CueWait that ends on completion, on failure or when the clock's
 * 8000 ms cap fires. The seams override the factory, the clock and the asset folder until reset().
 */
#include "announce.h"

#include "app_log.h"
#include "i18n.h"
#include "prefs.h"

#include <QCoroSignal>
#include <QFile>
#include <QLoggingCategory>

namespace quillory::app {
namespace {
// Fires `done` once: on completion, failure or the cap.
class CueWait : public QObject {
    Q_OBJECT
public:
    bool over = false;
    // The flag turns every trigger after the first into a no-op, so `done` is emitted at most
    // once, whichever of completion, failure or the cap comes first.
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

Announce::Announce(Prefs &prefs, const I18n &language, Clock &clock)
    : m_prefs(prefs)
    , m_language(language)
    , m_ownClock(clock)
{
}

bool Announce::enabled() const
{
    return m_prefs.boolean(QStringLiteral("rec_announce"), true);
}

void Announce::setEnabled(bool on)
{
    m_prefs.set(QStringLiteral("rec_announce"), on);
}

QString Announce::cuePath(const QString &lang) const
{
    return m_seams.assetDir + QStringLiteral("rec_start_") + lang + QStringLiteral(".mp3");
}

QCoro::Task<void> Announce::recordingStarted()
{
    if (!enabled())
        co_return;
    try {
        const CuePlayer::Factory factory
            = m_seams.factory ? m_seams.factory : CuePlayer::Factory(&CuePlayer::createDefault);
        std::unique_ptr<CuePlayer> player = factory();
        const QString path = cuePath(m_language.lang());
        // A missing player or asset ends quietly; the player, if any, is released as the scope
        // ends.
        if (!player || !QFile::exists(path)) {
            qCDebug(lcAnnounce) << "no cue for" << m_language.lang();
            co_return;
        }
        Clock *clock = m_seams.clock ? m_seams.clock : &m_ownClock;
        CueWait wait;
        QObject::connect(player.get(), &CuePlayer::completed, &wait, &CueWait::finish);
        QObject::connect(player.get(), &CuePlayer::failed, &wait, &CueWait::finish);
        // The cap goes with `wait`: nothing touches the clock once the cue has
        // ended, which may be after the screen and its services are gone.
        clock->singleShot(kCapMs, &wait, [&wait] { wait.finish(); });
        // A path starting with ':' is a Qt resource, so ":/assets/audio/rec_start_en.mp3" becomes
        // "qrc:/assets/audio/rec_start_en.mp3"; any other path becomes a file URL.
        player->setSource(
            path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path));
        player->play();
        // The player may emit completed or failed inside play(). In that case `done` has already
        // fired and will never fire again, so waiting for it would never end.
        if (!wait.over)
            co_await qCoro(&wait, &CueWait::done);
    } catch (const std::exception &e) {
        qCDebug(lcAnnounce) << "cue failed:" << e.what();
    }
}

void Announce::setPlayerFactory(CuePlayer::Factory factory)
{
    m_seams.factory = std::move(factory);
}

void Announce::setClock(Clock *clock)
{
    m_seams.clock = clock;
}

void Announce::setAssetDir(const QString &dir)
{
    m_seams.assetDir = dir;
}

void Announce::reset()
{
    // Default Seams bring back no factory, a null clock (the constructor's one is used) and the
    // ":/assets/audio/" folder.
    m_seams = {};
}

} // namespace quillory::app

#include "announce.moc"
