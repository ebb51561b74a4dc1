// A sign-in survives a restart only through the system keyring: with it the
// next start restores the token and opens the main shell; without it the
// token lived in memory and the next start asks to sign in again.
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "applock.h"
#include "fake_service.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "secrets.h"
#include "support/test_services.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <optional>

using namespace quillory::app;
using quillory::fake::FakeService;

class TestRestart : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->isListening());
        m_services.emplace(m_service->origin());
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
        m_service->addUser(QStringLiteral("ann@example.com"), QStringLiteral("secret-1"), QStringLiteral("Ann"));
        // A keyring entry of its own, so parallel tests never share one.
        m_keyringService = QStringLiteral("Quillory-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    void cleanup()
    {
        m_view.reset();
        if (services().api().signedIn())
            QCoro::waitFor(services().api().logout());
        m_services.reset();
        m_service.reset();
    }

    void restartRestoresSignIn_data()
    {
        QTest::addColumn<bool>("keyring");
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("system keyring") << true << QByteArray("MainShell");
        QTest::newRow("no keyring") << false << QByteArray("LoginScreen");
    }
    void restartRestoresSignIn()
    {
        QFETCH(bool, keyring);
        QFETCH(QByteArray, page);
        if (keyring && !SecretStore::secretServiceReachable())
            QSKIP("no Secret Service on the session bus");

        newProcess(keyring);
        QCoro::waitFor(services().api().login(QStringLiteral("ann@example.com"), QStringLiteral("secret-1")));
        QVERIFY(services().api().signedIn());
        const QString token = services().api().token();
        // The token never lands in the preference file.
        QFile prefs(m_services->prefsPath());
        QVERIFY(prefs.open(QIODevice::ReadOnly));
        QVERIFY(!prefs.readAll().contains(token.toUtf8()));

        newProcess(keyring);
        start();
        QCOMPARE(navKey().depth(), 1);
        QVERIFY2(QByteArray(navKey().current()->metaObject()->className()).startsWith(page),
            navKey().current()->metaObject()->className());
        if (keyring) {
            QCOMPARE(services().api().token(), token);
            QVERIFY(m_service->waitForRequestsOnLoop("GET", QStringLiteral("/api/auth/me"), 1));
            QCOMPARE(m_service->requests("GET", QStringLiteral("/api/auth/me")).last().header("Authorization"),
                "Bearer " + token.toUtf8());
        } else {
            QVERIFY(!services().api().signedIn());
        }
    }

private:
    // What a new run of the program holds: nothing in memory, the same
    // preference file and keyring.
    void newProcess(bool keyring)
    {
        m_view.reset();
        std::unique_ptr<SecretStore> secrets;
        if (keyring)
            secrets = std::make_unique<KeychainSecretStore>(m_keyringService);
        else
            secrets = std::make_unique<MemorySecretStore>();
        services().setApi(quillory::app::services().makeApi(m_service->origin(), std::move(secrets)));
    }

    void start()
    {
        m_view = std::make_unique<QQuickView>();
        QCoro::waitFor(startUp(m_view.get(), m_view->engine()));
        QVERIFY(m_view->status() == QQuickView::Ready);
        QVERIFY(navKey().exists());
    }

    std::unique_ptr<FakeService> m_service;
    std::optional<quillory::test::TestServices> m_services;
    std::unique_ptr<QQuickView> m_view;
    QString m_keyringService;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    initAppLibrary();
    TestRestart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restart.moc"
