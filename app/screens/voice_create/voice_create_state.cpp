/*
 * Drives the voice sheet through three states: idle, listening and working. toggle() asks the
 * recorder for permission, records to a timestamped file in the private temporary directory and
 * runs a one-second tick that stops the recording at kMaxSeconds. stop() ends the recording and
 * hands the file to parse(), which sendText() also uses for typed sentences. parse() sends the
 * input to the service, deletes any voice file, then either ends the sheet through finish() or
 * returns to idle with a message. m_busy guards the recorder's start and stop, m_done makes the
 * result one-shot, and a QPointer is checked after each await because the sheet can be deleted
 * meanwhile.
 */
#include "voice_create_state.h"

#include "api.h"
#include "api_error.h"
#include "app_log.h"
#include "app_services.h"
#include "i18n.h"
#include "qml_flow.h"
#include "temp_dir.h"

#include <QFile>
#include <QLoggingCategory>

#include "shorthands.h"
#include <stdexcept>

namespace quillory::app {

namespace {
const QString kIdle = QStringLiteral("idle");
const QString kListening = QStringLiteral("listening");
const QString kWorking = QStringLiteral("working");

// Chosen outside any co_await expression (GCC 12 and ?: in co_await).
QCoro::Task<QJsonValue> parseRequest(Api &api, bool voice, const QString &input)
{
    // Voice input is a file path; text input is the sentence itself.
    if (voice)
        return api.parseEventVoice(input);
    return api.parseEventText(input);
}
} // namespace

VoiceCreateState::VoiceCreateState(QObject *parent)
    : VoiceCreateState(services(), parent)
{
}

VoiceCreateState::VoiceCreateState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_clock(services.clock())
{
    // statusLine is translated, so a language switch re-notifies QML through changed.
    connect(&services.i18n(), &I18n::langChanged, this, &VoiceCreateState::changed);
}

VoiceCreateState::~VoiceCreateState()
{
    // A recording still running ends with the recorder and is not sent.
    stopListening();
    if (m_recorder)
        m_recorder->release();
}

void VoiceCreateState::setRecorder(std::unique_ptr<MicRecorder> recorder)
{
    m_recorder = std::move(recorder);
}

MicRecorder &VoiceCreateState::recorder()
{
    // Created from the shared clock on first use, so setRecorder only takes effect before then.
    if (!m_recorder)
        m_recorder = makeMicRecorder(m_clock);
    return *m_recorder;
}

double VoiceCreateState::levelOf(double dbfs)
{
    // -50 dBFS or lower gives 0 and 0 dBFS or higher gives 1; for example -20 dBFS gives (-20 +
    // 50) / 50 = 0.6.
    return qBound(0.0, (dbfs + 50) / 50, 1.0);
}

QString VoiceCreateState::statusLine() const
{
    if (m_state == kWorking)
        return app::tr(QStringLiteral("voice_working"));
    if (m_state == kListening)
        return app::tr(QStringLiteral("voice_listening")) + QStringLiteral("  0:")
            + QStringLiteral("%1").arg(m_seconds, 2, 10, QLatin1Char('0')) + QStringLiteral(" / 0:")
            + QString::number(kMaxSeconds);
    return app::tr(QStringLiteral("voice_tap_to_speak"));
}

void VoiceCreateState::setState(const QString &state, const QString &error)
{
    m_state = state;
    m_error = error;
    emit changed();
}

void VoiceCreateState::stopListening()
{
    // Stops the tick and the level updates but leaves the recorder alone; stop() and finish() call
    // it before they stop or release the recorder.
    m_clock.cancel(m_tick);
    m_tick = 0;
    disconnect(m_levelLink);
}

void VoiceCreateState::finish(const QVariant &result)
{
    // The result goes out once; later calls from close, skip or a finishing parse do nothing.
    if (m_done)
        return;
    m_done = true;
    stopListening();
    if (m_recorder)
        m_recorder->release();
    emit finished(result);
}

QCoro::Task<> VoiceCreateState::toggle()
{
    // Ignored while a start or stop is in flight, a request runs, or the sheet has ended.
    if (m_done || m_busy || m_state == kWorking)
        co_return;
    if (m_state == kListening) {
        auto stopping = stop();
        co_await std::move(stopping);
        co_return;
    }
    // The permission prompt and the start can outlast the sheet; self turns null then, and members
    // are touched only after it is checked.
    QPointer<VoiceCreateState> self(this);
    m_busy = true;
    bool started = false;
    try {
        MicRecorder &mic = recorder();
        auto asking = mic.hasPermission();
        const bool allowed = co_await std::move(asking);
        if (!self)
            co_return;
        // A sheet ended while the prompt was open does not start recording.
        if (allowed && !m_done) {
            const QString dir = privateTempDir();
            if (dir.isEmpty())
                throw std::runtime_error("no private temporary directory");
            // The file name carries the wall-clock milliseconds, such as cmd_<ms>.m4a.
            m_path = dir + QStringLiteral("/cmd_") + QString::number(m_clock.wallMs()) + QStringLiteral(".m4a");
            mic.setAmplitudePeriod(kLevelPeriodMs);
            auto starting = mic.start(m_path);
            co_await std::move(starting);
            started = true;
        }
    } catch (const std::exception &e) {
        qCWarning(lcVoice) << "microphone start failed:" << e.what();
    }
    if (!self)
        co_return;
    m_busy = false;
    if (m_done)
        co_return;
    // Denied permission, a missing temporary directory and a recorder error all end here with the
    // same microphone message, back in idle.
    if (!started) {
        setState(kIdle, app::tr(QStringLiteral("err_mic")));
        co_return;
    }
    // Level updates flow only while listening; stopListening() cuts this link.
    m_levelLink = connect(m_recorder.get(), &MicRecorder::amplitude, this, [this](double dbfs) {
        m_level = levelOf(dbfs);
        emit levelChanged();
    });
    m_seconds = 0;
    // Each tick adds a second; at kMaxSeconds stop() is started without being awaited, and it
    // cancels this tick before its first await.
    m_tick = m_clock.periodic(1000, this, [this] {
        ++m_seconds;
        emit changed();
        if (m_seconds >= kMaxSeconds) {
            auto stopping = stop(); // ends by itself
            Q_UNUSED(stopping);
        }
    });
    setState(kListening, QString());
}

QCoro::Task<> VoiceCreateState::stop()
{
    // Both the tick and a tap can arrive here; only the first one, while listening and not busy,
    // goes on.
    if (m_busy || m_state != kListening)
        co_return;
    stopListening();
    QPointer<VoiceCreateState> self(this);
    m_busy = true;
    // The path chosen at start is the fallback when the recorder reports none.
    QString path = m_path;
    try {
        auto stopping = recorder().stop();
        const std::optional<QString> stopped = co_await std::move(stopping);
        if (stopped && !stopped->isEmpty())
            path = *stopped;
    } catch (const std::exception &e) {
        qCWarning(lcVoice) << "microphone stop failed:" << e.what();
    }
    if (!self)
        co_return;
    m_busy = false;
    if (m_done)
        co_return;
    m_level = 0;
    emit levelChanged();
    // Under a second (or no file): nothing is sent and the file stays.
    if (path.isEmpty() || m_seconds < 1) {
        setState(kIdle, app::tr(QStringLiteral("voice_too_short")));
        co_return;
    }
    // The recording goes to parse() as voice input, which deletes the file when the request ends.
    auto sending = parse(true, path);
    co_await std::move(sending);
}

QCoro::Task<> VoiceCreateState::sendText(QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || m_state != kIdle || m_busy || m_done)
        co_return;
    auto sending = parse(false, trimmed);
    co_await std::move(sending);
}

QCoro::Task<> VoiceCreateState::parse(bool voice, QString input)
{
    QPointer<VoiceCreateState> self(this);
    // Moving to working first makes toggle, sendText and skip refuse until the request ends.
    m_level = 0;
    emit levelChanged();
    setState(kWorking, QString());
    QJsonValue reply;
    std::exception_ptr failure;
    try {
        auto request = parseRequest(m_api, voice, input);
        reply = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    // The command file goes once its request has ended, whatever happened
    // to the request or the sheet.
    if (voice && !QFile::remove(input))
        qCInfo(lcVoice) << "voice command file not removed";
    if (!self || m_done)
        co_return;
    if (!failure) {
        // A reply without an object "event" yields event null; heard is the reply's "text", empty
        // when absent.
        const QJsonObject parsed = reply.toObject();
        const QJsonValue event = parsed.value(QLatin1String("event"));
        finish(QVariantMap{
            {QStringLiteral("event"),
                event.isObject() ? QVariant(event.toObject().toVariantMap()) : QVariant::fromValue(nullptr)},
            {QStringLiteral("heard"), parsed.value(QLatin1String("text")).toString()}});
        co_return;
    }
    QString message;
    try {
        // A service error coded voice_not_heard gets its own message; every other failure goes
        // through errText.
        std::rethrow_exception(failure);
    } catch (const ApiError &e) {
        message
            = e.code() == QLatin1String("voice_not_heard") ? app::tr(QStringLiteral("voice_not_heard")) : errText(e);
    } catch (...) {
        message = errText(std::current_exception());
    }
    setState(kIdle, message);
}

void VoiceCreateState::skip()
{
    if (m_state == kWorking)
        return;
    finish(QVariantMap{{QStringLiteral("manual"), true}});
}

void VoiceCreateState::close()
{
    finish(QVariant::fromValue(nullptr));
}

QCoro::QmlTask VoiceCreateState::tap()
{
    // Wraps toggle() in a QmlTask that QML can await.
    return qmlFlow(this, &VoiceCreateState::toggle);
}

QCoro::QmlTask VoiceCreateState::send(const QString &text)
{
    return qmlFlow(this, &VoiceCreateState::sendText, text);
}

QCoro::QmlTask VoiceCreateState::example(const QString &key)
{
    // The key is translated first, so the service receives the sentence in the current language.
    return qmlFlow(this, &VoiceCreateState::sendText, app::tr(key));
}

} // namespace quillory::app
