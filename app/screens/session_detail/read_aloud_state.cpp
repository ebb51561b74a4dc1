/*
 * Gets the session's summary read aloud by the service and plays it. A first press starts the
 * service's work and then looks at its state until it is ready, failed or out of looks. Once
 * ready, a player of its own is made and started, and later presses pause or resume it. Starting
 * it pauses the page's recording. When the page's state is deleted mid-wait, each resume point
 * sees it and stops without a toast.
 */
#include "read_aloud_state.h"

#include "api.h"
#include "app_services.h"
#include "audio_player.h"
#include "i18n.h"
#include "recording_playback.h"
#include "shorthands.h"
#include "summary_export.h"
#include "toast_queue.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcReadAloud, "quillory.tts")

namespace quillory::app {
namespace {
// Used both as the error code thrown for a read-aloud that failed or never started, and as the
// translation key toasted for it.
const QString kFailed = QStringLiteral("tts_failed");

QString statusOf(const QJsonValue &reply)
{
    return textOf(reply.toObject().value(QLatin1String("status")));
}
} // namespace

ReadAloudState::ReadAloudState(QObject *parent)
    : ReadAloudState(services(), parent)
{
}

ReadAloudState::ReadAloudState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_clock(services.clock())
{
}

bool ReadAloudState::playing() const
{
    // False before prepare() has made a player, and after that player object is gone.
    return m_player && m_player->playing();
}

void ReadAloudState::setState(const QString &state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

void ReadAloudState::playAloud()
{
    // Both players never sound at once: the recording is paused before the read-aloud plays.
    if (m_recording)
        m_recording->pause();
    m_player->play();
}

QCoro::Task<void> ReadAloudState::listen()
{
    if (m_state == QLatin1String("ready") && m_player) {
        if (m_player->playing())
            m_player->pause();
        else
            playAloud();
        co_return;
    }
    // A press while waiting does nothing, so only one wait runs at a time.
    if (m_state == QLatin1String("preparing"))
        co_return;
    auto preparing = prepare();
    co_await std::move(preparing);
}

QCoro::Task<void> ReadAloudState::prepare()
{
    setState(QStringLiteral("preparing"));
    QPointer<ReadAloudState> self(this);
    // Copied, so a later setSessionId does not change the session this wait looks at.
    const QString id = m_sessionId;
    try {
        auto starting = m_api.ttsStart(id);
        QJsonValue reply = co_await std::move(starting);
        if (!self)
            co_return;
        for (int i = 0; i < kMaxPolls; ++i) {
            const QString status = statusOf(reply);
            if (status == QLatin1String("ready"))
                break;
            // "none" is accepted for the first four replies only: if the fifth reply (i = 4) still
            // says "none", it fails.
            if (status == QLatin1String("failed") || (status == QLatin1String("none") && i > 3))
                throw ApiError(0, kFailed);
            auto wait = m_clock.sleep(kPollMs);
            co_await std::move(wait);
            if (!self)
                co_return;
            auto looking = m_api.ttsState(id);
            reply = co_await std::move(looking);
            if (!self)
                co_return;
        }
        // Reached on "ready" or after 90 looks; a status that is still not ready, or a ready one
        // without an address, is a failure.
        const QString url = textOf(reply.toObject().value(QLatin1String("url")));
        if (statusOf(reply) != QLatin1String("ready") || url.isEmpty())
            throw ApiError(0, kFailed);
        m_player = services().makeAudioPlayer(this);
        connect(m_player, &AudioPlayer::playingChanged, this, &ReadAloudState::playingChanged);
        connect(m_player, &AudioPlayer::completed, this, [this] {
            // Back to the start, so that the next press plays it again.
            m_player->pause();
            m_player->seek(0);
        });
        m_player->open(QUrl(m_api.absUrl(url)));
        setState(QStringLiteral("ready"));
        playAloud();
    } catch (const std::exception &error) {
        // The page closed during the wait: no toast.
        if (!self)
            co_return;
        qCInfo(lcReadAloud) << "read-aloud failed:" << error.what();
        setState(QString());
        const auto *apiError = dynamic_cast<const ApiError *>(&error);
        // Its own failure shows the translated kFailed text; any other error shows its own text.
        toast(apiError && apiError->code() == kFailed ? app::tr(kFailed) : errText(error), true);
    }
}

QCoro::QmlTask ReadAloudState::press()
{
    return listen();
}

} // namespace quillory::app
