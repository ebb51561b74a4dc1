// The token store: the real keyring through QtKeychain (when the session
// bus offers a Secret Service) and the in-memory store.
#include "secrets.h"
#include "support/await_task.h"

#include <QUuid>
#include <QtTest>

using namespace quillory::app;
using quillory::test::awaitTask;

class TstSecrets : public QObject {
    Q_OBJECT

private slots:
    void keychainRoundTrip()
    {
        if (!SecretStore::secretServiceReachable())
            QSKIP("no Secret Service on the session bus (run under scripts/test-env.sh)");
        // A service name of its own so that parallel runs and the user's
        // real entry are never touched.
        KeychainSecretStore store(
            QStringLiteral("Quillory-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        const QString key = QStringLiteral("token");
        QCOMPARE(awaitTask(store.read(key)), std::optional<QString>());
        QVERIFY(awaitTask(store.write(key, QStringLiteral("tok-ก-1"))));
        QCOMPARE(awaitTask(store.read(key)), std::optional<QString>(QStringLiteral("tok-ก-1")));
        // A second store, as after a restart, sees the same entry.
        KeychainSecretStore again(store);
        QCOMPARE(awaitTask(again.read(key)), std::optional<QString>(QStringLiteral("tok-ก-1")));
        QVERIFY(awaitTask(store.remove(key)));
        QCOMPARE(awaitTask(store.read(key)), std::optional<QString>());
        QVERIFY(awaitTask(store.remove(key))); // removing nothing is fine
    }

    void defaultStoreFollowsTheBus()
    {
        const auto store = SecretStore::createDefault();
        QCOMPARE(store->persistent(), SecretStore::secretServiceReachable());
    }

    void memoryStore()
    {
        MemorySecretStore store;
        QVERIFY(!store.persistent());
        QCOMPARE(awaitTask(store.read(QStringLiteral("k"))), std::optional<QString>());
        QVERIFY(awaitTask(store.write(QStringLiteral("k"), QStringLiteral("v"))));
        QCOMPARE(awaitTask(store.read(QStringLiteral("k"))), std::optional<QString>(QStringLiteral("v")));
        QVERIFY(awaitTask(store.remove(QStringLiteral("k"))));
        QCOMPARE(awaitTask(store.read(QStringLiteral("k"))), std::optional<QString>());
    }
};

QTEST_GUILESS_MAIN(TstSecrets)
#include "tst_secrets.moc"
