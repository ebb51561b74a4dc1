#include "api_transport.h"

#include "api_error.h"
#include "api_file_slice.h"
#include "api_helpers.h"
#include "api_multipart.h"
#include "api_request_headers.h"
#include "api_sign_in.h"
#include "app_log.h"
#include "i18n.h"
#include "service_address.h"

#include <QCoro/QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace quillory::app {

namespace {
struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

struct ReaderConnections {
    QMetaObject::Connection metaData;
    QMetaObject::Connection ready;
    ~ReaderConnections()
    {
        QObject::disconnect(metaData);
        QObject::disconnect(ready);
    }
};

// The path without its query, for the log (queries carry search texts).
QString logPath(const QString &path)
{
    return path.section(u'?', 0, 0);
}

// Errors that Qt derives from an HTTP status: the reply itself is whole.
// Anything else after a status (a closed connection, a cut body, a refused
// resend) means no usable answer came.
bool isStatusError(QNetworkReply::NetworkError error, int status)
{
    if (status < 400)
        return false;
    switch (error) {
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolFailure:
        return false;
    case QNetworkReply::ProxyAuthenticationRequiredError: // 407
        return true;
    default:
        return error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownServerError;
    }
}

constexpr qint64 kReadBufferBytes = 1024 * 1024;
} // namespace

ApiTransport::ApiTransport(QUrl origin, ApiSignIn &signIn, const I18n &language, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_origin(std::move(origin))
    , m_signIn(signIn)
    , m_language(language)
    , m_ownClock(clock)
    , m_net(new QNetworkAccessManager(this))
    , m_timeZone(defaultTimeZone())
{
    // The bearer token must never follow a redirect to another host.
    m_net->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

void ApiTransport::readDeviceTimeZone()
{
    if (auto zone = deviceTimeZone(clock().timeZone()))
        m_timeZone = *zone;
}

QString ApiTransport::lang() const
{
    return m_language.lang();
}

QString ApiTransport::absUrl(const QString &address) const
{
    return serviceAddress(m_origin, address);
}

RequestHeaders requestHeaders(const QByteArray &agent, ApiTransport::Family family, const ApiSignIn &signIn,
    const QString &timeZone, const QString &language, QString &sentToken)
{
    // In place of Qt's own defaults (a browser's agent, the system locale).
    const QByteArray lang = language.toUtf8();
    RequestHeaders out{{"User-Agent", agent}, {"Accept-Language", lang}};
    if (family == ApiTransport::Family::Std) {
        if (signIn.signedIn()) {
            sentToken = signIn.token();
            out.emplaceBack("Authorization", "Bearer " + sentToken.toUtf8());
        }
        out.emplaceBack("X-Timezone", timeZone.toUtf8());
        out.emplaceBack("X-Lang", lang);
    }
    return out;
}

QUrl ApiTransport::url(const QString &path) const
{
    return QUrl::fromEncoded(
        (m_origin.toString(QUrl::FullyEncoded) + QStringLiteral("/api") + path).toUtf8(), QUrl::StrictMode);
}

const QByteArray &ApiTransport::userAgent()
{
    static const QByteArray agent = QByteArray("Quillory/") + QUILLORY_VERSION;
    return agent;
}

ApiTransport::Call ApiTransport::json(QByteArray verb, QString path, const QJsonObject &body, Family family)
{
    Call call;
    call.verb = std::move(verb);
    call.path = std::move(path);
    call.family = family;
    call.contentType = "application/json";
    call.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    call.hasBody = true;
    return call;
}

ApiTransport::Call ApiTransport::form(QString path, MultipartForm &form, std::chrono::milliseconds timeout)
{
    Call call;
    call.verb = "POST";
    call.path = std::move(path);
    call.timeout = timeout;
    call.multipart = form.take();
    return call;
}

QCoro::Task<ApiTransport::Response> ApiTransport::transmit(Call call)
{
    std::unique_ptr<QHttpMultiPart> multipart(call.multipart);
    std::unique_ptr<QIODevice> device(call.device);
    Response response;
    const QUrl address = url(call.path);
    if (!m_origin.isValid() || !address.isValid())
        co_return response;

    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    for (const auto &[name, value] :
        requestHeaders(userAgent(), call.family, m_signIn, m_timeZone, lang(), response.sentToken))
        request.setRawHeader(name, value);
    if (!call.contentType.isEmpty() && call.family != Family::Bare)
        request.setHeader(QNetworkRequest::ContentTypeHeader, call.contentType);

    if (!device && call.hasBody)
        device = std::make_unique<ByteBody>(std::move(call.body));
    QNetworkReply *raw = nullptr;
    if (multipart)
        raw = m_net->sendCustomRequest(request, call.verb, multipart.get());
    else if (device)
        raw = m_net->sendCustomRequest(request, call.verb, device.get());
    else
        raw = m_net->sendCustomRequest(request, call.verb);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(raw);
    // Qt's network thread reads as fast as the peer sends and queues it all
    // for this thread; a bounded buffer lets the size cap below act before
    // an endless body fills the memory.
    raw->setReadBufferSize(kReadBufferBytes);
    if (multipart)
        multipart.release()->setParent(raw); // bodies must live as long as their reply
    if (device)
        device.release()->setParent(raw);

    // A total time for the whole exchange, body included; on expiry the
    // reply is aborted so that a large upload does not go on in the
    // background.
    bool timedOut = false;
    Clock &timeClock = clock();
    const Clock::TimerId timer = timeClock.singleShot(call.timeout.count(), raw, [&timedOut, raw] {
        timedOut = true;
        raw->abort();
    });
    // The reply is taken as it arrives and counted, so that an endless or
    // huge body cannot fill the memory.
    bool tooLarge = false;
    QByteArray body;
    const qint64 maxReply = call.maxReply;
    const auto take = [&tooLarge, &body, raw, maxReply] {
        if (tooLarge || !raw->isOpen()) // an aborted reply has nothing more
            return;
        const QVariant announced = raw->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > maxReply)
            tooLarge = true;
        else
            body += raw->readAll();
        if (tooLarge || body.size() > maxReply) {
            tooLarge = true;
            body.clear();
            raw->abort();
        }
    };
    // The reply is deleted later than this frame: a signal queued for it
    // must not reach `take` once the frame has gone.
    const ReaderConnections readers{QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, take),
        QObject::connect(raw, &QNetworkReply::readyRead, raw, take)};

    QPointer<ApiTransport> self(this);
    co_await raw;
    timeClock.cancel(timer);
    if (!self)
        co_return Response{};

    take(); // what is left after the last readyRead
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = raw->error();
    if (timedOut || tooLarge || !status.isValid()
        || (error != QNetworkReply::NoError && !isStatusError(error, status.toInt()))) {
        if (timedOut)
            qCInfo(lcApi).noquote() << call.verb << logPath(call.path) << "timed out";
        else if (tooLarge)
            qCInfo(lcApi).noquote() << call.verb << logPath(call.path) << "reply over" << maxReply << "bytes";
        else
            qCInfo(lcApi).noquote() << call.verb << logPath(call.path) << "failed:" << error;
        co_return response;
    }
    response.status = status.toInt();
    response.body = std::move(body);
    response.contentType = raw->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    qCDebug(lcApi).noquote() << call.verb << logPath(call.path) << response.status;
    co_return response;
}

QCoro::Task<QJsonValue> ApiTransport::send(Call call)
{
    const Family family = call.family;
    Response response = co_await transmit(std::move(call));
    co_return co_await settle(std::move(response), family);
}

QCoro::Task<QJsonValue> ApiTransport::settle(Response response, Family family)
{
    if (response.status == 0)
        throw ApiError(0, QStringLiteral("network"));
    const QJsonValue body = decodeJson(response.body);
    if (response.status == 401 && family == Family::Std)
        co_await m_signIn.signOutAfter401(response.sentToken);
    if (response.status >= 200 && response.status <= 299)
        co_return body;
    const QJsonValue error = body.toObject().value(QStringLiteral("error"));
    throw ApiError(response.status, error.isString() ? error.toString() : QStringLiteral("request_failed"));
}

QCoro::Task<QJsonValue> ApiTransport::get(QString path)
{
    Call call;
    call.verb = "GET";
    call.path = std::move(path);
    co_return co_await send(std::move(call));
}

QCoro::Task<QJsonValue> ApiTransport::post(QString path, QJsonObject body)
{
    co_return co_await send(json("POST", std::move(path), body));
}

QCoro::Task<QJsonValue> ApiTransport::put(QString path, QJsonObject body)
{
    co_return co_await send(json("PUT", std::move(path), body));
}

QCoro::Task<QJsonValue> ApiTransport::patch(QString path, QJsonObject body)
{
    co_return co_await send(json("PATCH", std::move(path), body));
}

QCoro::Task<QJsonValue> ApiTransport::del(QString path)
{
    Call call;
    call.verb = "DELETE";
    call.path = std::move(path);
    co_return co_await send(std::move(call));
}

QCoro::Task<QByteArray> ApiTransport::bytes(QString path)
{
    Call call;
    call.verb = "GET";
    call.path = std::move(path);
    call.maxReply = 256 * 1024 * 1024; // the largest document the service makes
    const Response response = co_await transmit(std::move(call));
    if (response.status == 0)
        throw ApiError(0, QStringLiteral("network"));
    if (response.status == 401)
        co_await m_signIn.signOutAfter401(response.sentToken);
    if (response.status >= 200 && response.status <= 299)
        co_return response.body;
    throw ApiError(response.status, QStringLiteral("request_failed"));
}

} // namespace quillory::app
