// Linked into every test of the app: a warning that the app's own QML
// prints while a test function runs fails that function, so console noise
// (a binding error, a call with the wrong arguments) cannot slip in.
#include <QCoreApplication>
#include <QTest>

namespace {
constexpr QLatin1StringView appQml("qrc:/qt/qml/Quillory/");

QtMessageHandler testlibHandler = nullptr;

bool fromAppQml(const QMessageLogContext &context, const QString &message)
{
    return QLatin1StringView(context.file).startsWith(appQml) || message.contains(appQml);
}

void failOnAppQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // QtTest still prints the message (or drops it when a test expects it).
    testlibHandler(type, context, message);
    if (type == QtWarningMsg && QTest::currentTestFunction() && fromAppQml(context, message))
        QTest::qFail(
            qPrintable(QStringLiteral("QML warning: ") + message), context.file ? context.file : "qml", context.line);
}

// QtTest installs its own handler when the run starts, after the
// application exists; this one goes on top of it at the first event of
// the first test function and hands every message on to it.
class Installer : public QObject {
public:
    bool eventFilter(QObject *, QEvent *) override
    {
        if (!testlibHandler && QTest::currentTestFunction()) {
            testlibHandler = qInstallMessageHandler(failOnAppQmlWarning);
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }
};

void installWhenTestsRun()
{
    auto *installer = new Installer;
    installer->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installer);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installWhenTestsRun)
