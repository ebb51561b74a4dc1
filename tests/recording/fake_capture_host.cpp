/*
 * Stands in for the native desktop-audio side of a method channel: each call is logged with the
 * fake clock's time and answered from a per-method queue of scripted replies, or a default reply
 * when the queue is empty. A reply can be sent at once, after a fake-clock delay, or held until
 * releaseOne. openFile and closeFile work on a real file: closeFile rewrites it with ISO
 * base-media style boxes derived from its file name, optionally followed by a cut-off fragment.
 * The destructor removes the handler, since the handler captures this.
 */
#include "fake_capture_host.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace quillory::test {

FakeCaptureHost::FakeCaptureHost(engine::BinaryMessenger *messenger, FakeClock *clock)
    : m_channel(messenger, QStringLiteral("quillory/desktop_audio"))
    , m_clock(clock)
{
    m_channel.setMethodCallHandler(
        [this](const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result) { handle(call, result); });
}

FakeCaptureHost::~FakeCaptureHost()
{
    m_channel.setMethodCallHandler(nullptr);
}

void FakeCaptureHost::script(const QString &method, Reply reply)
{
    // Replies for a method are used in the order they were scripted, one per call.
    m_script[method].append(reply);
}

QList<FakeCaptureHost::Call> FakeCaptureHost::calls(const QString &method) const
{
    QList<Call> out;
    // An empty method name returns every logged call.
    for (const Call &c : m_calls)
        if (method.isEmpty() || c.method == method)
            out.append(c);
    return out;
}

bool FakeCaptureHost::releaseOne()
{
    if (m_held.isEmpty())
        return false;
    // Held answers are released oldest first.
    auto fn = m_held.takeFirst();
    fn();
    FakeClock::drain();
    return true;
}

void FakeCaptureHost::handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
{
    m_calls.append(Call{call.method, call.arguments, m_clock->monotonicMs()});
    QList<Reply> &queue = m_script[call.method];
    // Missing script entries fall back to a default Reply, which succeeds with the method's
    // computed value.
    const Reply reply = queue.isEmpty() ? Reply{} : queue.takeFirst();
    auto respond = [this, call, reply, result] { answer(call, reply, result); };
    if (reply.hold)
        m_held.append(respond);
    else if (m_delayMs > 0)
        m_clock->singleShot(m_delayMs, nullptr, respond);
    else
        respond();
}

void FakeCaptureHost::answer(
    const engine::MethodCall &call, const Reply &reply, std::shared_ptr<engine::MethodResult> result)
{
    // notImplemented is checked before errorCode, so it wins when both are set.
    if (reply.notImplemented) {
        result->notImplemented();
        return;
    }
    if (reply.errorCode) {
        result->error(*reply.errorCode, std::nullopt, reply.details);
        return;
    }
    const QString &m = call.method;
    QVariant value;
    if (m == QLatin1String("inputs")) {
        value = m_inputs;
    } else if (m == QLatin1String("openFile")) {
        const QString path = call.arguments.toMap().value(QStringLiteral("path")).toString();
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            result->error(QStringLiteral("file"), f.errorString());
            return;
        }
        m_openPath = path;
    } else if (m == QLatin1String("closeFile")) {
        // closeFile with no file open writes nothing and succeeds with an empty value.
        if (!m_openPath.isEmpty()) {
            QFile f(m_openPath);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                // The size comes from the reply, else from the default close size, and the file is
                // rewritten from the start.
                f.write(contentOf(m_openPath, reply.bytes.value_or(m_closeBytes)));
                if (reply.unfinished)
                    f.write(cutOffTail());
            }
            value = m_openPath;
            m_openPath.clear();
            // An unfinished close still clears the open path, but answers with an error carrying
            // the reason and the path.
            if (reply.unfinished) {
                result->error(QStringLiteral("file"), QStringLiteral("the chunk file was not finished"),
                    QVariantMap{{QStringLiteral("reason"), *reply.unfinished}, {QStringLiteral("path"), value}});
                return;
            }
        }
    } else if (m == QLatin1String("level")) {
        value = m_level;
    }
    // A scripted value overrides the computed one.
    result->success(reply.value ? *reply.value : value);
}

// Leaves the open file looking like a recording cut off mid-write: full content plus a truncated
// fragment.
void FakeCaptureHost::writeOpenFile(qint64 bytes)
{
    QFile f(m_openPath);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(contentOf(m_openPath, bytes));
        f.write(cutOffTail());
    }
}

namespace {
// Repeats name, cutting the last copy short, to exactly bytes bytes. name must not be empty or the
// loop never ends; contentOf appends '|', so it never is.
QByteArray filled(const QByteArray &name, qint64 bytes)
{
    QByteArray out;
    out.reserve(bytes);
    while (out.size() < bytes)
        out.append(name.left(int(bytes - out.size())));
    return out;
}

// Builds a box as a 4-byte big-endian size counting the 8-byte header, then the type, then the
// payload; an 8-byte payload gives a 16-byte box.
QByteArray box(const char *type, const QByteArray &payload)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size() + 8), out.data());
    return out + type + payload;
}
} // namespace

QByteArray FakeCaptureHost::contentOf(const QString &path, qint64 bytes)
{
    const QByteArray name = QFileInfo(path).fileName().toUtf8() + '|';
    // Below 64 bytes there is no room for the box layout, so only the repeated name is written.
    if (bytes < 64)
        return filled(name, bytes);
    // The ftyp and moov boxes take 16 + 24 = 40 bytes.
    QByteArray out = box("ftyp", "M4A isom") + box("moov", filled(name, 16));
    // Fragments of up to 4 KiB: an 8-byte moof and an mdat with the rest.
    while (out.size() < bytes) {
        qint64 size = std::min<qint64>(4096, bytes - out.size());
        // A remainder under 32 bytes is added to the current fragment. For bytes 4150 the 4110
        // left after the header form one fragment: moof 16 plus mdat 4094.
        if (bytes - out.size() - size < 32)
            size = bytes - out.size();
        // A fragment of size bytes is a 16-byte moof plus an mdat of size - 16 bytes, so the total
        // always comes to exactly bytes.
        out += box("moof", filled(name, 8)) + box("mdat", filled(name, size - 24));
    }
    return out;
}

QByteArray FakeCaptureHost::cutOffTail()
{
    QByteArray mdat(4, '\0');
    qToBigEndian<quint32>(4096, mdat.data());
    // The mdat header declares 4096 bytes but only 100 follow, so the last box ends early.
    return box("moof", "fragment") + mdat + "mdat" + QByteArray(100, 'x');
}

} // namespace quillory::test
