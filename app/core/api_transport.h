#pragma once

#include "clock.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>

class QHttpMultiPart;
class QIODevice;
class QNetworkAccessManager;

namespace quillory::app {

class ApiSignIn;
class I18n;
class MultipartForm;

// How requests reach the service: addresses, headers, time-outs on the
// clock, the reply cap and the mapping of replies to values or ApiError.
// The token of a request and the 401 rule come from the sign-in state.
class ApiTransport : public QObject {
    Q_OBJECT

public:
    // Authentication of a request: Std carries Authorization (while signed
    // in), X-Timezone and X-Lang and a 401 signs out; SignIn carries only
    // Content-Type and never signs out; Bare carries none of these.
    enum class Family { Std, SignIn, Bare };

    struct Call {
        QByteArray verb;
        QString path; // below /api, query included and already encoded
        Family family = Family::Std;
        std::chrono::milliseconds timeout = std::chrono::seconds(60);
        qint64 maxReply = 32 * 1024 * 1024; // bytes; a longer reply is a network failure
        QByteArray contentType;
        QByteArray body;
        bool hasBody = false;
        QHttpMultiPart *multipart = nullptr; // owned by the call once set
        QIODevice *device = nullptr; // owned by the call once set
    };
    struct Response {
        int status = 0; // 0: no response (network failure or time-out)
        QByteArray body;
        QByteArray contentType;
        QString sentToken; // the token the request carried ("" for none)
    };

    // `signIn`, `language` (Accept-Language, X-Lang) and `clock` must
    // outlive the transport.
    ApiTransport(QUrl origin, ApiSignIn &signIn, const I18n &language, Clock &clock, QObject *parent = nullptr);

    QUrl origin() const { return m_origin; }
    // An address handed out by the service, made absolute (serviceAddress):
    // a path behind the origin (without "/api"), an http(s) address as
    // itself, "" for anything that is not to be fetched.
    QString absUrl(const QString &address) const;

    // X-Timezone: the device's zone when readable, else the default setting.
    QString timeZone() const { return m_timeZone; }
    void setTimeZone(QString zone) { m_timeZone = std::move(zone); }
    // Reads the device's zone once (start-up); keeps the current value when
    // the system has none configured.
    void readDeviceTimeZone();

    // The interface language the requests carry.
    QString lang() const;

    // The clock of every time-out and upload retry wait; nullptr (the
    // default) goes back to the one given at construction.
    void setClock(Clock *clock) { m_clock = clock; }
    Clock &clock() const { return m_clock ? *m_clock : m_ownClock; }

    static Call json(QByteArray verb, QString path, const QJsonObject &body, Family family = Family::Std);
    static Call form(QString path, MultipartForm &form, std::chrono::milliseconds timeout);

    // Starts the request and waits for its end or its time-out (then aborts).
    QCoro::Task<Response> transmit(Call call);
    // transmit + the reply rules: 2xx -> decoded body; a 401 to a std call
    // that carried the current token signs out; else ApiError.
    QCoro::Task<QJsonValue> send(Call call);
    // The reply rules of send, for a response that came by another way.
    QCoro::Task<QJsonValue> settle(Response response, Family family);

    // Std family, 60 s, decoded reply (undefined = absent).
    QCoro::Task<QJsonValue> get(QString path);
    QCoro::Task<QJsonValue> post(QString path, QJsonObject body = {});
    QCoro::Task<QJsonValue> put(QString path, QJsonObject body);
    QCoro::Task<QJsonValue> patch(QString path, QJsonObject body);
    QCoro::Task<QJsonValue> del(QString path);
    // Raw bytes of a GET; a 401 always goes through the 401 rule.
    QCoro::Task<QByteArray> bytes(QString path);

    // A descriptor of the file for [offset, offset + length); throws when the
    // file cannot be read that far.
    static int openPartWindow(const QString &filePath, qint64 offset, qint64 length);
    // One part from `fd` (owned from the call on) through PartTransfer, with
    // the std family's headers and send's reply rules.
    QCoro::Task<QJsonValue> sendPart(
        QString path, int fd, qint64 offset, qint64 length, std::chrono::milliseconds timeout);

private:
    QUrl url(const QString &path) const;
    static const QByteArray &userAgent();

    QUrl m_origin;
    ApiSignIn &m_signIn;
    const I18n &m_language;
    Clock &m_ownClock;
    QNetworkAccessManager *m_net;
    QString m_timeZone;
    Clock *m_clock = nullptr;
};

} // namespace quillory::app
