#include "audio_player.h"

#include "fake_service.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;

// The desktop player against real HTTP: it fetches the address itself,
// without the service's headers, and plays it to the end.
class TestRealPlayer : public QObject {
    Q_OBJECT

private slots:
    void playsTheRecordingToItsEnd()
    {
        quillory::fake::FakeService service;
        std::unique_ptr<QObject> owner = std::make_unique<QObject>();
        AudioPlayer *player = AudioPlayer::make(owner.get());
        QSignalSpy loaded(player, &AudioPlayer::loadedChanged);
        QSignalSpy completed(player, &AudioPlayer::completed);
        player->open(QUrl(service.origin().toString() + QStringLiteral("/media/spoken.m4a")));
        // A seek before loading is kept: start 9 s in, so the test hears the
        // last sentence only.
        player->seek(9000);
        player->play();
        QVERIFY(completed.wait(60000));
        QVERIFY(player->loaded());
        QVERIFY(player->position() >= 9000);
        QVERIFY(!player->playing());

        const auto fetched = service.requests("GET", "/media/spoken.m4a");
        QVERIFY(!fetched.isEmpty());
        for (const auto &request : fetched)
            QVERIFY(!request.hasHeader("Authorization"));
        owner.reset();
        service.stop();
    }
};

QTEST_MAIN(TestRealPlayer)
#include "tst_real_player.moc"
