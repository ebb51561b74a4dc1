// The transport of Api: request building, time-outs and the reply rules.
#include "api.h"

#include "api_multipart.h"
#include "i18n.h"

#include <QCoro/QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace quillory::app {

Q_DECLARE_LOGGING_CATEGORY(lcApi)

namespace {
// deleteLater defers destruction to the event loop, so the reply is not destroyed while the
// coroutine is resumed from the reply's own finished signal.
struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

// The path without its query, for the log (queries carry search texts).
QString logPath(const QString &path)
{
    // e.g. "/search?q=abc" is logged as "/search"; a path without '?' is returned whole.
    return path.section(u'?', 0, 0);
}
} // namespace

Api::Call Api::json(QByteArray verb, QString path, const QJsonObject &body, Family family)
{
    Call call;
    call.verb = std::move(verb);
    call.path = std::move(path);
    call.family = family;
    call.contentType = "application/json";
    // An empty object still sets hasBody, so "{}" goes out with the application/json type unless
    // the family is Bare.
    call.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    call.hasBody = true;
    return call;
}

Api::Call Api::form(QString path, MultipartForm &form, std::chrono::milliseconds timeout)
{
    Call call;
    call.verb = "POST";
    call.path = std::move(path);
    call.timeout = timeout;
    // take empties the form, so one MultipartForm is sent once. The Call holds the raw pointer
    // until transmit adopts it. No content type is set, because Qt adds multipart/form-data with
    // the boundary itself.
    call.multipart = form.take();
    return call;
}

QCoro::Task<Api::Response> Api::transmit(Call call)
{
    // Ownership is taken before any early return, so a request that is never sent still frees its
    // body.
    std::unique_ptr<QHttpMultiPart> multipart(call.multipart);
    std::unique_ptr<QIODevice> device(call.device);
    Response response;
    const QUrl address = url(call.path);
    // The default Response is returned unsent; send and bytes treat its status 0 as a network
    // failure.
    if (!m_origin.isValid() || !address.isValid())
        co_return response;

    QNetworkRequest request(address);
    // Redirects are followed only within the same origin, so a redirect never carries the
    // Authorization header to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (call.family == Family::Std) {
        // sentToken records the exact token that went out, so a later 401 can be matched against
        // the session that caused it.
        if (m_token) {
            request.setRawHeader("Authorization", "Bearer " + m_token->toUtf8());
            response.sentToken = *m_token;
        }
        request.setRawHeader("X-Timezone", m_timeZone.toUtf8());
        request.setRawHeader("X-Lang", I18n::instance().lang().toUtf8());
    }
    // Bare requests never get a Content-Type, even when the call has one.
    if (!call.contentType.isEmpty() && call.family != Family::Bare)
        request.setHeader(QNetworkRequest::ContentTypeHeader, call.contentType);

    QNetworkReply *raw = nullptr;
    // The body source is picked in priority order: multipart, then device, then byte body, then
    // none. sendCustomRequest lets every verb, PATCH included, take the same route.
    if (multipart)
        raw = m_net->sendCustomRequest(request, call.verb, multipart.get());
    else if (device)
        raw = m_net->sendCustomRequest(request, call.verb, device.get());
    else if (call.hasBody)
        raw = m_net->sendCustomRequest(request, call.verb, call.body);
    else
        raw = m_net->sendCustomRequest(request, call.verb);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(raw);
    // release moves the object from the unique_ptr to Qt parent ownership, so the scope exit does
    // not delete what the reply still reads.
    if (multipart)
        multipart.release()->setParent(raw); // bodies must live as long as their reply
    if (device)
        device.release()->setParent(raw);

    // A total time for the whole exchange; on expiry the reply is aborted
    // so that a large upload does not go on in the background.
    bool timedOut = false;
    // The timer and timedOut live in the coroutine frame. The lambda can capture them by reference
    // because raw is the connection's context and the timer is stopped right after the await.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = true;
        raw->abort();
    });
    timer.start(timeoutFor(call.timeout));

    // Detects that the Api was destroyed during the await; then an empty Response is returned
    // without touching any member.
    QPointer<Api> self(this);
    co_await raw;
    timer.stop();
    if (!self)
        co_return Response{};

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An invalid status attribute means no HTTP reply arrived. Both that and a time-out leave
    // status 0 and are only logged here.
    if (timedOut || !status.isValid()) {
        if (timedOut)
            qCInfo(lcApi).noquote() << call.verb << logPath(call.path) << "timed out";
        else
            qCInfo(lcApi).noquote() << call.verb << logPath(call.path) << "failed:" << raw->error();
        co_return response;
    }
    response.status = status.toInt();
    // The body is read for every status, so send can take the service's error text from a 4xx or
    // 5xx reply.
    response.body = raw->readAll();
    response.contentType = raw->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    qCDebug(lcApi).noquote() << call.verb << logPath(call.path) << response.status;
    co_return response;
}

QCoro::Task<void> Api::signOutAfter401(const QString &sentToken)
{
    // A 401 to a request made with an older token must not end the session
    // that replaced it.
    if (sentToken != token())
        co_return;
    // logout may finish after the Api is gone; the callback runs only when it still exists.
    QPointer<Api> self(this);
    co_await logout();
    if (self && m_onUnauthorized)
        m_onUnauthorized();
}

QCoro::Task<QJsonValue> Api::send(Call call)
{
    const Family family = call.family;
    const Response response = co_await transmit(std::move(call));
    // Status 0 covers invalid addresses, time-outs and transport failures alike.
    if (response.status == 0)
        throw ApiError(0, QStringLiteral("network"));
    const QJsonValue body = decodeJson(response.body);
    // The sign-out completes before the ApiError below is thrown, so a caller catching it already
    // sees the session ended.
    if (response.status == 401 && family == Family::Std)
        co_await signOutAfter401(response.sentToken);
    // Any 2xx returns the decoded body, which is undefined when the reply is empty or not JSON,
    // e.g. a 204.
    if (response.status >= 200 && response.status <= 299)
        co_return body;
    // For a non-JSON or non-object body toObject is empty, so the code falls back to
    // "request_failed"; a non-string "error" does too.
    const QJsonValue error = body.toObject().value(QStringLiteral("error"));
    throw ApiError(response.status, error.isString() ? error.toString() : QStringLiteral("request_failed"));
}

QCoro::Task<QJsonValue> Api::get(QString path)
{
    Call call;
    call.verb = "GET";
    call.path = std::move(path);
    co_return co_await send(std::move(call));
}

QCoro::Task<QJsonValue> Api::post(QString path, QJsonObject body)
{
    co_return co_await send(json("POST", std::move(path), body));
}

QCoro::Task<QJsonValue> Api::put(QString path, QJsonObject body)
{
    co_return co_await send(json("PUT", std::move(path), body));
}

QCoro::Task<QJsonValue> Api::patch(QString path, QJsonObject body)
{
    co_return co_await send(json("PATCH", std::move(path), body));
}

QCoro::Task<QJsonValue> Api::del(QString path)
{
    Call call;
    call.verb = "DELETE";
    call.path = std::move(path);
    co_return co_await send(std::move(call));
}

// Unlike send, the body is returned undecoded, the 401 check ignores the family, and every non-2xx
// throws with "request_failed".
QCoro::Task<QByteArray> Api::bytes(QString path)
{
    Call call;
    call.verb = "GET";
    call.path = std::move(path);
    const Response response = co_await transmit(std::move(call));
    if (response.status == 0)
        throw ApiError(0, QStringLiteral("network"));
    if (response.status == 401)
        co_await signOutAfter401(response.sentToken);
    if (response.status >= 200 && response.status <= 299)
        co_return response.body;
    throw ApiError(response.status, QStringLiteral("request_failed"));
}

} // namespace quillory::app
