// The sign-in state's saves: sign-ins and sign-outs that overlap while the
// secret store is slow end with the stores holding what memory holds, each
// state written once at most.
#include "api_fixture.h"

#include <QCoro/QCoroSignal>
#include <QSignalSpy>

using namespace quillory;
using namespace quillory::test;

namespace {
const QString kEmail = QStringLiteral("ann@example.com");
const QString kPassword = QStringLiteral("secret-pw1");

// Holds every write and removal of the secret store until opened, as a
// keyring that asks the user or wakes up slowly does.
class Gate : public QObject {
    Q_OBJECT

public:
    bool open = true;
    void release()
    {
        open = true;
        emit opened();
    }
    QCoro::Task<void> pass()
    {
        if (!open)
            co_await qCoro(this, &Gate::opened);
    }

signals:
    void opened();
};

class GatedSecretStore : public app::SecretStore {
public:
    GatedSecretStore(std::shared_ptr<FakeSecretStore::State> state, Gate &gate)
        : m_inner(std::move(state))
        , m_gate(gate)
    {
    }
    QCoro::Task<std::optional<QString>> read(QString key) override { return m_inner.read(std::move(key)); }
    QCoro::Task<bool> write(QString key, QString value) override
    {
        co_await m_gate.pass();
        co_return co_await m_inner.write(std::move(key), std::move(value));
    }
    QCoro::Task<bool> remove(QString key) override
    {
        co_await m_gate.pass();
        co_return co_await m_inner.remove(std::move(key));
    }
    bool persistent() const override { return true; }

private:
    FakeSecretStore m_inner;
    Gate &m_gate;
};
} // namespace

class TstApiSignIn : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiFixture> f;
    Gate gate;

    std::unique_ptr<app::Api> client()
    {
        auto api = app::services().makeApi(f->svc->origin(), std::make_unique<GatedSecretStore>(f->secrets, gate));
        api->setClock(&f->clock);
        return api;
    }

private slots:
    void init()
    {
        f = std::make_unique<ApiFixture>();
        f->svc->addUser(kEmail, kPassword, QStringLiteral("Ann"));
        gate.open = true;
    }
    void cleanup() { f.reset(); }

    void overlappingSavesEndWithMemory_data()
    {
        QTest::addColumn<bool>("signedInBefore");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("sign-out overtaken by a sign-in")
            << true << QStringList{"out", "in"} << QStringList{"remove token", "write token"};
        QTest::newRow("sign-in overtaken by a sign-out")
            << false << QStringList{"in", "out"} << QStringList{"write token", "remove token"};
        // The two saves queued behind the first are one: only the latest
        // state is stored.
        QTest::newRow("in, out, in") << false << QStringList{"in", "out", "in"}
                                     << QStringList{"write token", "write token"};
    }
    void overlappingSavesEndWithMemory()
    {
        QFETCH(bool, signedInBefore);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, stored);

        auto api = client();
        if (signedInBefore)
            awaitTask(api->login(kEmail, kPassword));
        f->secrets->calls.clear();

        gate.open = false;
        QSignalSpy changed(api.get(), &app::Api::signedInChanged);
        std::vector<QCoro::Task<void>> running;
        for (const QString &action : actions) {
            changed.clear();
            running.push_back(action == u"in" ? api->login(kEmail, kPassword) : api->logout());
            // Memory changes at once (sign-out) or with the reply (sign-in);
            // the save behind it is what waits.
            if (changed.isEmpty())
                QVERIFY(changed.wait());
            QCOMPARE(api->signedIn(), action == u"in");
        }
        gate.release();
        for (auto &task : running)
            awaitTask(std::move(task));

        QCOMPARE(f->secrets->calls, stored);
        const bool signedIn = actions.last() == u"in";
        QCOMPARE(api->signedIn(), signedIn);

        // A restart over the same stores sees what memory held.
        const QString token = api->token();
        api.reset();
        auto restarted = client();
        awaitTask(restarted->restore());
        QCOMPARE(restarted->signedIn(), signedIn);
        QCOMPARE(restarted->token(), token);
        QCOMPARE(restarted->hasUser(), signedIn);
    }
};

QTEST_GUILESS_MAIN(TstApiSignIn)
#include "tst_api_sign_in.moc"
