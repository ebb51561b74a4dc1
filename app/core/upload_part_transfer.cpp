// An upload part over libcurl on its own thread; see the header.
#include "upload_part_transfer.h"

#include <QMetaObject>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace quillory::app {

namespace {
// curl's largest upload buffer: each read of the file fills it whole.
constexpr long kUploadBufferBytes = 2 * 1024 * 1024;
// As many as Qt allows before it gives up on a chain of redirects.
constexpr int kMaxRedirects = 50;

// These let unique_ptr free the curl handles and header list on every return path of perform().
struct EasyDeleter {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// The read state of one request: the descriptor, the next offset to read and the end of the
// window. Offset 1000 with length 500 gives end 1500.
struct Body {
    int fd;
    qint64 position;
    qint64 end;
    const std::atomic<bool> *aborted;
    bool cut = false; // the file ended before the window did
};

size_t readBody(char *buffer, size_t size, size_t count, void *user)
{
    auto *body = static_cast<Body *>(user);
    if (*body->aborted)
        return CURL_READFUNC_ABORT;
    // Capped by what is left of the window: with a 2 MiB buffer and 500 bytes left, 500 are read.
    const qint64 wanted = std::min<qint64>(qint64(size * count), body->end - body->position);
    if (wanted <= 0)
        return 0;
    // pread reads at an explicit offset and leaves the descriptor's own position alone. A short
    // read is accepted, and the next call continues from the new position.
    const ssize_t got = ::pread(body->fd, buffer, size_t(wanted), body->position);
    if (got <= 0) {
        // A read error is reported the same way as an early end of file.
        body->cut = true;
        return CURL_READFUNC_ABORT;
    }
    body->position += got;
    return size_t(got);
}

struct Reply {
    QByteArray *bytes;
    qint64 max;
    bool tooLarge = false;
};

// Returning fewer bytes than were handed in makes curl end the transfer. With max 1000, 900 bytes
// held and a 200-byte chunk, the reply is marked too large.
size_t takeReply(char *data, size_t size, size_t count, void *user)
{
    auto *reply = static_cast<Reply *>(user);
    const size_t n = size * count;
    if (reply->bytes->size() + qint64(n) > reply->max) {
        reply->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    reply->bytes->append(data, qsizetype(n));
    return n;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

void initCurlOnce()
{
    static std::once_flag once;
    // curl_global_init must run before any other curl call, so it runs once here before the first
    // transfer thread starts.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

PartTransfer::PartTransfer(Request request, QObject *parent)
    : QObject(parent)
    , m_request(std::move(request))
{
}

PartTransfer::~PartTransfer()
{
    // The thread is joined before members go away, since run() and the read callback use them. The
    // descriptor is closed here because the transfer owns it.
    abort();
    if (m_thread.joinable())
        m_thread.join();
    if (m_request.fd >= 0)
        ::close(m_request.fd);
}

void PartTransfer::start()
{
    initCurlOnce();
    m_thread = std::thread([this] {
        run();
        // Queued to this object's thread, so finished() and m_finished are seen there only after
        // run() has stored m_result.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_finished = true;
                emit finished();
            },
            Qt::QueuedConnection);
    });
}

void PartTransfer::abort()
{
    m_aborted = true;
    // The lock keeps perform() from clearing and freeing the multi handle between the check and
    // the wakeup. The wakeup makes curl_multi_poll return at once instead of after up to a second.
    const std::lock_guard lock(m_multiLock);
    if (m_multi)
        curl_multi_wakeup(static_cast<CURLM *>(m_multi));
}

void PartTransfer::run()
{
    QUrl url = m_request.url;
    // Hops 0 to 50 allow 51 requests, so a 51st redirect fails. Each hop is compared with the
    // first URL, not the previous hop.
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        const QUrl next = perform(url);
        if (next.isEmpty())
            return;
        if (!sameOrigin(next, m_request.url)) {
            m_result = Result{};
            m_result.failure = "redirect to another origin refused";
            return;
        }
        url = next;
    }
    m_result = Result{};
    m_result.failure = "too many redirects";
}

QUrl PartTransfer::perform(const QUrl &url)
{
    // Reset on each hop, so the reply body of a redirect is not carried into the next request.
    m_result = Result{};
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        m_result.failure = "libcurl could not start";
        return {};
    }
    std::unique_ptr<curl_slist, ListDeleter> headers;
    // Neither header is the client's: curl would add them on its own.
    for (const QByteArray &line : {QByteArray("Expect:"), QByteArray("Accept:")})
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    for (const auto &[name, value] : m_request.headers)
        headers.reset(curl_slist_append(headers.release(), (name + ": " + value).constData()));

    // Each hop starts the window again at its first byte, so a redirect resends the whole part.
    Body body{m_request.fd, m_request.offset, m_request.offset + m_request.length, &m_aborted};
    Reply reply{&m_result.body, m_request.maxReply};
    const QByteArray address = url.toEncoded();
    CURL *e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, address.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L); // followed above, same origin only
    curl_easy_setopt(e, CURLOPT_PROXY, ""); // as the client's other requests: no proxy from the environment
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // With an explicit size, curl sends this length as Content-Length and pulls the bytes through
    // readBody.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_request.length));
    curl_easy_setopt(e, CURLOPT_READFUNCTION, readBody);
    curl_easy_setopt(e, CURLOPT_READDATA, &body);
    curl_easy_setopt(e, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferBytes);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, takeReply);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &reply);
    curl_multi_add_handle(multi.get(), e);
    {
        const std::lock_guard lock(m_multiLock);
        // Published only once the easy handle is added, so abort() wakes a multi handle that has
        // work.
        m_multi = multi.get();
    }

    int running = 1;
    CURLcode code = CURLE_OK;
    // On abort the loop ends with running still 1, which the check below treats as a failure.
    while (running && !m_aborted) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running)
            curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    int left = 0;
    // All messages are drained; the result of the finished transfer replaces the default CURLE_OK.
    while (CURLMsg *message = curl_multi_info_read(multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE)
            code = message->data.result;
    }
    {
        const std::lock_guard lock(m_multiLock);
        // Cleared before the multi handle is freed on return, so abort() never touches a freed
        // handle.
        m_multi = nullptr;
    }
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    char *contentType = nullptr;
    curl_easy_getinfo(e, CURLINFO_CONTENT_TYPE, &contentType);
    char *location = nullptr;
    curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location);
    // Copied because the string belongs to the easy handle, which is freed when this method
    // returns.
    const QByteArray redirect(location);
    curl_multi_remove_handle(multi.get(), e);

    // A status of 0 means no HTTP reply arrived. The reasons are checked in order, so an abort
    // hides any other cause.
    if (m_aborted || running || code != CURLE_OK || status <= 0) {
        const QByteArray why = m_aborted ? QByteArray("aborted")
            : reply.tooLarge             ? QByteArray("reply over the size limit")
            : body.cut                   ? QByteArray("the file ended early")
                                         : QByteArray(curl_easy_strerror(code));
        m_result = Result{};
        m_result.failure = why;
        return {};
    }
    // A 3xx reply without a Location is kept as the final answer.
    if (status >= 300 && status <= 399 && !redirect.isEmpty())
        return QUrl::fromEncoded(redirect, QUrl::StrictMode);
    // The body is already in m_result.body, appended there by takeReply.
    m_result.status = int(status);
    m_result.contentType = QByteArray(contentType);
    return {};
}

} // namespace quillory::app
