// 1 GiB resumable upload to the fake service on loopback.
//   quillory-upload-bench serve
//       runs the fake service; prints "<origin> <token> <session> <session>"
//       and serves until stdin closes.
//   quillory-upload-bench client <origin> <token> <session> <file>
//       uploads the file into the session through Api; prints the seconds
//       taken and the client's peak resident memory.
//   quillory-upload-bench keep-sign-in <token>
//       signs in with the token against QUILLORY_ORIGIN and keeps it where
//       the program restores it from (the start-up benchmark's signed-in runs).
#include "api.h"
#include "app_services.h"
#include "fake_service.h"
#include "support/await_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <sys/resource.h>

using namespace quillory;

namespace {
int serve()
{
    fake::FakeService svc;
    if (!svc.isListening())
        return 1;
    svc.setMaxLoggedBody(0);
    const QString user = svc.addUser(QStringLiteral("bench@quillory.local"), QStringLiteral("bench-pw"));
    const QString token = svc.issueToken(user);
    const QString event = svc.addEvent(QJsonObject{{"name", "Bench"}, {"kind", "EVENT"}}).value("id").toString();
    const QString a = svc.addSession(event, QJsonObject{{"title", "client"}}).value("id").toString();
    const QString b = svc.addSession(event, QJsonObject{{"title", "curl"}}).value("id").toString();
    std::printf("%s %s %s %s\n", qPrintable(svc.origin().toString()), qPrintable(token), qPrintable(a), qPrintable(b));
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {}
    const bool intact = svc.committedBytes(a).size() == svc.committedBytes(b).size()
        && svc.committedBytes(a) == svc.committedBytes(b);
    std::fprintf(stderr, "server: client and curl commits %s\n", intact ? "identical" : "DIFFER");
    return intact ? 0 : 3;
}

int client(int argc, char **argv)
{
    if (argc < 6)
        return 2;
    QCoreApplication app(argc, argv);
    auto origin = app::checkOrigin(QString::fromLocal8Bit(argv[2]));
    if (!origin)
        return 2;
    app::services().setApi(app::services().makeApi(*origin, std::make_unique<app::MemorySecretStore>()));
    app::Api &api = app::services().api();
    test::awaitTask(api.useToken(QString::fromLocal8Bit(argv[3])));
    const QString file = QString::fromLocal8Bit(argv[5]);
    QElapsedTimer timer;
    timer.start();
    test::awaitTask(api.uploadIntoSession(QString::fromLocal8Bit(argv[4]), file, QFileInfo(file).fileName()), 3600000);
    const double seconds = timer.nsecsElapsed() / 1e9;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("client_seconds=%.3f peak_rss_mib=%.1f\n", seconds, usage.ru_maxrss / 1024.0);
    app::services().setApi(nullptr);
    return 0;
}
int keepSignIn(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quillory"));
    test::awaitTask(app::services().api().useToken(QString::fromLocal8Bit(argv[2])));
    const bool kept = app::services().api().signedIn();
    app::services().setApi(nullptr);
    return kept ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::string(argv[1]) == "serve")
        return serve();
    if (argc >= 2 && std::string(argv[1]) == "client")
        return client(argc, argv);
    if (argc >= 3 && std::string(argv[1]) == "keep-sign-in")
        return keepSignIn(argc, argv);
    std::fprintf(
        stderr, "usage: %s serve | client <origin> <token> <session> <file> | keep-sign-in <token>\n", argv[0]);
    return 2;
}
