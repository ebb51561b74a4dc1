#include "codec.h"

#include <QTest>

using namespace quillory::engine;

class TestCodec : public QObject {
    Q_OBJECT
private slots:
    void roundTripsAMap()
    {
        const QVariantMap map{{"system", true}, {"mic", 3}, {"name", QStringLiteral("ไมค์")}};
        QCOMPARE(StandardMessageCodec::decode(StandardMessageCodec::encode(map)), QVariant(map));
    }
};

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
