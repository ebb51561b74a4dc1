// quillory-standin: the fake service as a local stand-in for trying the client
// end to end on one machine.
#include "fake_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    // The application object must exist before arguments are processed and before the service's
    // sockets and the timer are created.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillory-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the Quillory service"));
    parser.addHelpOption();
    // Port 0 lets the system pick one; the origin printed at start tells the client which.
    QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Port to listen on (0 = any)."),
        QStringLiteral("N"), QStringLiteral("8787"));
    QCommandLineOption hostOpt(QStringLiteral("host"), QStringLiteral("Address to listen on."), QStringLiteral("ADDR"),
        QStringLiteral("127.0.0.1"));
    // No default value is set here; the fallback to the environment and then a built-in password
    // is applied after parsing.
    QCommandLineOption passOpt(QStringLiteral("demo-password"),
        QStringLiteral("Password of the demo account (default: $QUILLORY_DEMO_PASSWORD or demo1234)."),
        QStringLiteral("PASSWORD"));
    QCommandLineOption tickOpt(QStringLiteral("tick-ms"),
        QStringLiteral("Interval of the processing steps of uploaded sessions."), QStringLiteral("MS"),
        QStringLiteral("2000"));
    QCommandLineOption browserOpt(QStringLiteral("browser-user"),
        QStringLiteral("E-mail of the account that browser sign-in hands out (default: the demo account; "
                       "solo@quillory.local is a personal account without a password)."),
        QStringLiteral("EMAIL"));
    parser.addOptions({portOpt, hostOpt, passOpt, tickOpt, browserOpt});
    // process() prints help and quits for --help, and reports unknown options and quits.
    parser.process(app);

    bool portOk = false;
    const int port = parser.value(portOpt).toInt(&portOk);
    // toInt fails on text, so "--port abc" and "--port 70000" both end with exit code 2.
    if (!portOk || port < 0 || port > 65535) {
        std::fprintf(stderr, "quillory-standin: invalid port\n");
        return 2;
    }
    QString password = parser.value(passOpt);
    // An empty --demo-password counts as unset, so the environment variable applies, then the
    // built-in default.
    if (password.isEmpty())
        password = qEnvironmentVariable("QUILLORY_DEMO_PASSWORD", QStringLiteral("demo1234"));

    quillory::fake::FakeService service(parser.value(hostOpt), port);
    // Exit code 1 marks an address that cannot be bound, apart from bad arguments, which exit with
    // 2.
    if (!service.isListening()) {
        std::fprintf(stderr, "quillory-standin: cannot listen on %s:%d\n", qPrintable(parser.value(hostOpt)), port);
        return 1;
    }
    // Seeding runs only once listening has succeeded; the returned id is not needed here.
    quillory::fake::seedDemo(service, password);
    // An event summary shows up a few polls after it is asked for, as it
    // would when the service takes its time.
    service.delaySummaries(3);
    if (parser.isSet(browserOpt)) {
        // The address is trimmed and lower-cased before the lookup, so an address typed with
        // capitals or spaces still matches.
        const QString id = service.userIdForEmail(parser.value(browserOpt).trimmed().toLower());
        if (id.isEmpty()) {
            std::fprintf(stderr, "quillory-standin: no account %s\n", qPrintable(parser.value(browserOpt)));
            return 2;
        }
        service.setDesktopUser(id);
    }
    // A long-running stand-in keeps neither request bodies nor uploaded recordings.
    service.setMaxLoggedBody(0);
    service.setKeepUploadBytes(false);
    const QHostAddress listenOn(parser.value(hostOpt));
    // A non-loopback address only warns; the server still starts. "localhost" is a name, not an
    // address QHostAddress can parse, so it is excepted by text.
    if (!listenOn.isLoopback() && parser.value(hostOpt) != QLatin1String("localhost")) {
        std::fprintf(stderr,
            "quillory-standin: warning: listening on %s makes the demo account "
            "reachable from other machines\n",
            qPrintable(parser.value(hostOpt)));
    }

    QTimer tick;
    // Each tick moves uploaded sessions one step on, and once more than 1000 requests are logged
    // it clears the log so memory stays bounded over a long run.
    QObject::connect(&tick, &QTimer::timeout, [&service] {
        service.advanceSessions();
        if (service.requestCount() > 1000)
            service.clearLog();
    });
    // Intervals under 100 ms, including text that toInt turns into 0, are raised to 100.
    tick.start(qMax(100, parser.value(tickOpt).toInt()));

    // The origin is the first line on stdout and is flushed at once, so a script can read it to
    // learn the chosen port.
    std::printf("%s\n", qPrintable(service.origin().toString()));
    std::printf(
        "demo account: demo@quillory.local (password: --demo-password, $QUILLORY_DEMO_PASSWORD or the default)\n");
    std::fflush(stdout);
    return app.exec();
}
