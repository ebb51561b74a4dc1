#pragma once

// A fresh set of services per test: its own fake service on an OS-chosen
// port, preferences in a private temporary file, a fake secret store, and
// the client's clock in virtual time. The client is set up as the program
// sets it up; only its clock is a test one.

#include "api.h"
#include "app_services.h"
#include "fake_service.h"
#include "i18n.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_clock.h"
#include "support/fake_secret_store.h"
#include "support/test_services.h"

#include <QNetworkAccessManager>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <memory>
#include <vector>

namespace quillory::test {

using app::Api;
using std::chrono::milliseconds;

// Virtual time for the client. A time-out (a timer bound to its reply)
// passes only when the test advances the clock; a retry wait (a sleep,
// bound to nothing) passes at once. Both are recorded as asked for.
class ApiClock final : public app::Clock {
public:
    std::vector<milliseconds> timeouts; // time-out of every request, in order
    std::vector<milliseconds> waits; // upload retry waits, in order

    qint64 monotonicMs() const override { return m_fake.monotonicMs(); }
    TimerId singleShot(qint64 ms, QObject *context, std::function<void()> fn) override
    {
        if (context) {
            timeouts.push_back(milliseconds(ms));
            return m_fake.singleShot(ms, context, std::move(fn));
        }
        waits.push_back(milliseconds(ms));
        const TimerId id = m_fake.singleShot(ms, nullptr, std::move(fn));
        QTimer::singleShot(0, &m_owner, [this, ms] { m_fake.advance(ms); });
        return id;
    }
    TimerId periodic(qint64 ms, QObject *context, std::function<void()> fn) override
    {
        return m_fake.periodic(ms, context, std::move(fn));
    }
    void cancel(TimerId id) override { m_fake.cancel(id); }
    void advance(milliseconds by) { m_fake.advance(by.count()); }

private:
    FakeClock m_fake;
    QObject m_owner;
};

struct ApiFixture {
    QTemporaryDir dir;
    std::unique_ptr<fake::FakeService> svc = std::make_unique<fake::FakeService>();
    ApiClock clock;
    // Destroyed before the fake service and the clock: the client closes its connections first.
    TestServices services{svc->origin()};
    std::shared_ptr<quillory::test::FakeSecretStore::State> secrets = services.secrets;
    std::vector<milliseconds> &timeouts = clock.timeouts;
    std::vector<milliseconds> &waits = clock.waits;

    ApiFixture()
    {
        waitUntilServing();
        app::services().i18n().load(QStringLiteral("en"));
        makeApi();
    }
    ~ApiFixture() { services.root().setApi(nullptr); }

    // The fake's accept loop starts on its own thread; a service stopped
    // before that loop runs never stops. One answered request proves it runs.
    void waitUntilServing()
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(svc->port()));
        QVERIFY(socket.waitForConnected(10000));
        socket.write("GET /api/auth/config HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QVERIFY(socket.waitForReadyRead(10000));
        socket.disconnectFromHost();
        svc->clearLog();
    }

    // A new client over the same stores, as after a restart.
    void makeApi()
    {
        services.root().setApi(nullptr);
        api().setClock(&clock);
    }

    Api &api() { return quillory::app::services().api(); }

    // Signs in through the service's own login route; the log is cleared after.
    QString signIn(const QString &email = QStringLiteral("ann@example.com"))
    {
        userId = svc->addUser(email, QStringLiteral("secret-pw1"), QStringLiteral("Ann"));
        awaitTask(api().login(email, QStringLiteral("secret-pw1")));
        svc->clearLog();
        timeouts.clear();
        return api().token();
    }

    // A file in the private temporary folder; its path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    fake::RecordedRequest lastRequest() const
    {
        const auto all = svc->requests();
        if (all.isEmpty())
            qFatal("no request reached the fake service");
        return all.last();
    }

    QString userId;
};

// Runs the task and returns what it threw (nullptr when it succeeded).
template <typename T> std::exception_ptr failureOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

inline std::optional<app::ApiError> apiErrorOf(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const app::ApiError &e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

// A JSON value or object from text (tests write bodies as JSON text).
inline QJsonValue parse(const char *json)
{
    return app::decodeJson(QByteArray(json));
}
inline QJsonObject obj(const char *json)
{
    return parse(json).toObject();
}

// Multipart parts as "name=value" (fields) or "name|file|type|bytes".
inline QStringList describe(const QList<fake::MultipartPart> &parts)
{
    QStringList out;
    for (const auto &p : parts) {
        if (p.fileName.isEmpty())
            out << p.name + u'=' + QString::fromUtf8(p.bytes);
        else
            out << QStringList{p.name, p.fileName, QString::fromUtf8(p.contentType), QString::fromUtf8(p.bytes)}.join(
                u'|');
    }
    return out;
}

} // namespace quillory::test
