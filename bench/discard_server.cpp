// A resumable-upload server for throughput figures that is never the slow
// end: it counts the bytes of every part and throws them away.
//   quillory-discard-server
//       prints "<origin>" and serves until stdin closes, then prints each
//       session's committed byte count ("<session> <bytes>") on stderr.
#define CPPHTTPLIB_RECV_BUFSIZ size_t(1u << 18)
#include <httplib.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {
// `expected` is the size announced at init; `committed` counts only bytes that arrived in order.
struct Upload {
    long long expected = 0;
    long long committed = 0;
};

// Handlers run on httplib's worker threads; the lambdas capture `this`, and `m_mutex` guards every
// access to `m_uploads`.
class DiscardServer {
public:
    DiscardServer()
    {
        m_http.Get("/api/auth/me", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(
                R"({"user":{"id":"u-bench","email":"bench@quillory.local","name":"Bench"}})", "application/json");
        });
        m_http.Post(
            R"(/api/sessions/([^/]+)/upload/init)", [this](const httplib::Request &req, httplib::Response &res) {
                const std::string id = req.matches[1];
                // {"filename":...,"size":N}: the size is all this server keeps.
                const auto at = req.body.find("\"size\":");
                // The size is found by a text search rather than JSON parsing. A missing key gives
                // -1, which a committed count starting at 0 can never equal, so complete then
                // answers 409.
                const long long size = at == std::string::npos ? -1 : std::atoll(req.body.c_str() + at + 7);
                {
                    std::lock_guard lock(m_mutex);
                    // A second init for the same session resets its committed count to 0.
                    m_uploads[id] = Upload{size, 0};
                }
                res.set_content(R"({"session":{"id":")" + id + R"("}})", "application/json");
            });
        m_http.Post(R"(/api/sessions/([^/]+)/upload/part)",
            [this](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
                const std::string id = req.matches[1];
                const long long offset = std::atoll(req.get_param_value("offset").c_str());
                long long received = 0;
                // The body is streamed through in pieces and only counted, never stored.
                reader([&](const char *, size_t length) {
                    received += static_cast<long long>(length);
                    return true;
                });
                std::lock_guard lock(m_mutex);
                Upload &upload = m_uploads[id];
                // Only a part at the current end is counted. With committed 1000, a 500-byte part
                // at offset 1000 raises it to 1500; a repeat at offset 1000 is ignored, and the
                // reply of 1500 tells the client where to resume.
                if (offset == upload.committed)
                    upload.committed += received;
                res.set_content("{\"offset\":" + std::to_string(upload.committed) + "}", "application/json");
            });
        m_http.Post(
            R"(/api/sessions/([^/]+)/upload/complete)", [this](const httplib::Request &req, httplib::Response &res) {
                std::lock_guard lock(m_mutex);
                // operator[] creates an unknown session with both counts at 0, so completing one
                // that never uploaded succeeds.
                const Upload &upload = m_uploads[req.matches[1]];
                if (upload.committed != upload.expected) {
                    res.status = 409;
                    res.set_content(R"({"error":"upload_incomplete"})", "application/json");
                    return;
                }
                res.set_content("{}", "application/json");
            });
    }

    int run()
    {
        const int port = m_http.bind_to_any_port("127.0.0.1");
        if (port <= 0)
            return 1;
        // Serving runs on its own thread so that this thread can block on stdin.
        std::thread serving([this] { m_http.listen_after_bind(); });
        std::printf("http://127.0.0.1:%d\n", port);
        // Flushed so a process reading the pipe sees the origin before any request is made.
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {}
        // The server is stopped and joined before the report, so no handler can change the counts
        // while they are printed.
        m_http.stop();
        serving.join();
        std::lock_guard lock(m_mutex);
        for (const auto &[id, upload] : m_uploads)
            std::fprintf(stderr, "%s %lld\n", id.c_str(), upload.committed);
        return 0;
    }

private:
    httplib::Server m_http;
    std::mutex m_mutex;
    std::map<std::string, Upload> m_uploads;
};
} // namespace

int main()
{
    DiscardServer server;
    return server.run();
}
