/*
 * Runs a MethodChannel call synchronously for tests. A coroutine writes the outcome into shared
 * Pending state, and callChannel spins a local event loop until that coroutine signals done or the
 * timeout quits the loop.
 */
#include "channel_client.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <memory>

using namespace quillory::engine;

namespace {
struct Pending {
    ChannelReply reply;
    bool done = false;
    QEventLoop loop;
};

QCoro::Task<> run(const MethodChannel &channel, QString method, QVariant arguments, std::shared_ptr<Pending> p)
{
    try {
        p->reply.value = co_await channel.invoke(method, arguments);
        p->reply.kind = ChannelReply::Success;
    } catch (const PlatformError &e) {
        p->reply.kind = ChannelReply::Error;
        p->reply.code = e.code;
        p->reply.message = e.message;
        p->reply.details = e.details;
    } catch (const NotImplementedError &) {
        p->reply.kind = ChannelReply::NotImplemented;
    } catch (const std::exception &e) {
        p->reply.kind = ChannelReply::Error;
        p->reply.code = QStringLiteral("exception");
        p->reply.message = QString::fromUtf8(e.what());
    }
    p->done = true;
    p->loop.quit();
}
} // namespace

ChannelReply callChannel(const MethodChannel &channel, const QString &method, const QVariant &arguments, int timeoutMs)
{
    // The coroutine shares ownership, so it can still write here if it resumes after a timeout.
    auto p = std::make_shared<Pending>();
    run(channel, method, arguments, p);
    // The call may finish synchronously; a quit before exec would not stop the loop, so it runs
    // only while the reply is still pending.
    if (!p->done) {
        QTimer::singleShot(timeoutMs, &p->loop, &QEventLoop::quit);
        p->loop.exec();
    }
    // On timeout the reply is default-constructed, so its kind is TimedOut.
    if (!p->done)
        return ChannelReply{};
    return p->reply;
}
