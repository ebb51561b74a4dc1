/*
 * Tests the standard message codec, which turns QVariant values into bytes and back, and the
 * method codec built on it for method calls and for success or error envelopes. Round trips cover
 * nulls, booleans, integers on both sides of the 32-bit range, doubles, non-Latin text, lists,
 * maps, and strings and lists around the size-header thresholds. Other tests check the exact bytes
 * for integer type codes, size headers and double alignment. The rest check that malformed input
 * or unsupported types throw CodecError.
 */
#include "codec.h"

#include <QTest>

#include <limits>

using namespace quillory::engine;

class TestCodec : public QObject {
    Q_OBJECT
private slots:
    void roundTrips_data()
    {
        QTest::addColumn<QVariant>("value");
        // An invalid QVariant must decode back to an invalid QVariant.
        QTest::newRow("null") << QVariant();
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("int32 max") << QVariant(std::numeric_limits<qint32>::max());
        QTest::newRow("int32 min") << QVariant(std::numeric_limits<qint32>::min());
        // 2^31 and -2^31-1 are the first values outside 32 bits, so they must survive the wider
        // encoding.
        QTest::newRow("int64 2^31") << QVariant(qlonglong(1) << 31);
        QTest::newRow("int64 -2^31-1") << QVariant(-(qlonglong(1) << 31) - 1);
        QTest::newRow("double") << QVariant(0.125);
        QTest::newRow("thai text") << QVariant(QStringLiteral("ไมโครโฟน"));
        // These lengths sit on either side of the size-header thresholds checked in
        // sizesTakeOneThreeOrFiveBytes. Each list makes every third item null, so the 253-item
        // list holds 85 nulls.
        for (int n : {253, 254, 65535, 65536}) {
            QTest::newRow(qPrintable(QStringLiteral("string of %1").arg(n))) << QVariant(QString(n, QLatin1Char('x')));
            QVariantList list;
            for (int i = 0; i < n; ++i)
                list.append(i % 3 == 0 ? QVariant() : QVariant(i));
            QTest::newRow(qPrintable(QStringLiteral("list of %1").arg(n))) << QVariant(list);
        }
        const QVariantMap a{{"id", 3}, {"name", QStringLiteral("Jabra SPEAK 510")}, {"isDefault", false}};
        // 4294967295 is 2^32-1, which is too big for 32 bits. The map also carries an empty name.
        const QVariantMap b{{"id", qlonglong(4294967295LL)}, {"name", QString()}, {"isDefault", true}};
        QTest::newRow("list of maps") << QVariant(QVariantList{a, b});
        QTest::newRow("nested") << QVariant(QVariantMap{{"x", QVariantList{1.5, QVariantMap{{"y", QVariantList{}}}}}});
    }
    void roundTrips()
    {
        QFETCH(QVariant, value);
        // Encoding and then decoding must give back an equal QVariant for every row.
        QCOMPARE(StandardMessageCodec::decode(StandardMessageCodec::encode(value)), value);
    }

    void integersUseTheSmallestType_data()
    {
        QTest::addColumn<qlonglong>("value");
        QTest::addColumn<int>("typeCode");
        // The smallest type is chosen by range. 2147483647 and -2147483648 fit in 32 bits and take
        // type code 3, giving 5 bytes in all. One step past either end takes type code 4 and 9
        // bytes.
        QTest::newRow("2^31-1") << qlonglong(2147483647) << 3;
        QTest::newRow("-2^31") << qlonglong(-2147483648LL) << 3;
        QTest::newRow("2^31") << qlonglong(2147483648LL) << 4;
        QTest::newRow("-2^31-1") << qlonglong(-2147483649LL) << 4;
    }
    void integersUseTheSmallestType()
    {
        QFETCH(qlonglong, value);
        QFETCH(int, typeCode);
        const QByteArray bytes = StandardMessageCodec::encode(QVariant(value));
        QCOMPARE(int(quint8(bytes[0])), typeCode);
        // One tag byte plus 4 or 8 value bytes.
        QCOMPARE(bytes.size(), typeCode == 3 ? 5 : 9);
    }

    void sizesTakeOneThreeOrFiveBytes_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("header");
        QTest::newRow("253") << 253 << 1;
        // A 253-character string takes a 1-byte size, 254 and 65535 take 3 bytes, and 65536 takes
        // 5. For example, 254 gives 1 + 3 + 254 = 258 bytes.
        QTest::newRow("254") << 254 << 3;
        QTest::newRow("65535") << 65535 << 3;
        QTest::newRow("65536") << 65536 << 5;
    }
    void sizesTakeOneThreeOrFiveBytes()
    {
        QFETCH(int, length);
        QFETCH(int, header);
        // Each ASCII character here is one byte, so the string's length is also the byte count of
        // its content.
        const QByteArray bytes = StandardMessageCodec::encode(QString(length, QLatin1Char('a')));
        QCOMPARE(bytes.size(), 1 + header + length);
    }

    // A double is padded so that its 8 bytes start at a multiple of 8 from
    // the start of the message.
    void doublesAreAlignedToEight_data()
    {
        QTest::addColumn<int>("prefix");
        QTest::addColumn<int>("padding");
        // list header is 2 bytes, a string of n chars takes 2 + n bytes.
        QTest::newRow("after 1 byte") << 1 << 2;
        // The double's tag sits at 4 + prefix. With prefix 2 the tag is at 6, and 1 byte of
        // padding brings the value to 8. Prefix 1 puts the tag at 5 with 2 padding bytes, and
        // prefix 7 puts it at 11 with 4, reaching 16.
        QTest::newRow("after 2 bytes") << 2 << 1;
        QTest::newRow("after 7 bytes") << 7 << 4;
    }
    void doublesAreAlignedToEight()
    {
        QFETCH(int, prefix);
        QFETCH(int, padding);
        const QVariantList list{QString(prefix, QLatin1Char('p')), 2.5};
        const QByteArray bytes = StandardMessageCodec::encode(list);
        // The offset of the double's tag: the list header, then the string header, then the prefix
        // characters.
        const int doubleTag = 2 + 2 + prefix;
        QCOMPARE(int(quint8(bytes[doubleTag])), 6);
        // The value starts just after the tag and its padding, and that start must be a multiple
        // of 8.
        QCOMPARE((doubleTag + 1 + padding) % 8, 0);
        QCOMPARE(bytes.size(), doubleTag + 1 + padding + 8);
        // The padding must be skipped on decode so that the list comes back equal.
        QCOMPARE(StandardMessageCodec::decode(bytes), QVariant(list));
    }

    void malformedInputIsACodecError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Every row must make decode throw. The row names give the defect, such as input that ends
        // early or bytes left over after a complete value.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unknown type") << QByteArray("\x05", 1);
        QTest::newRow("typed list") << QByteArray("\x08\x00", 2);
        QTest::newRow("truncated int32") << QByteArray("\x03\x01\x02", 3);
        QTest::newRow("truncated string") << QByteArray("\x07\x05"
                                                        "ab",
            4);
        QTest::newRow("truncated size") << QByteArray("\x07\xfe\x01", 3);
        QTest::newRow("list longer than data") << QByteArray("\x0c\x03\x00", 3);
        // Decode must consume the whole input, so extra bytes after a complete value are an error
        // rather than being ignored.
        QTest::newRow("trailing bytes") << QByteArray("\x00\x00", 2);
        // Map keys must be strings, so a map with an integer key is rejected.
        QTest::newRow("map with int key") << QByteArray("\x0d\x01\x03\x01\x00\x00\x00\x00", 8);
    }
    void malformedInputIsACodecError()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(CodecError, StandardMessageCodec::decode(bytes));
    }

    void methodCallsRoundTrip()
    {
        const MethodCall call{QStringLiteral("start"), QVariantMap{{"system", true}, {"mic", 7}}};
        // The method name and arguments survive an encode followed by a decode.
        const MethodCall back = StandardMethodCodec::decodeMethodCall(StandardMethodCodec::encodeMethodCall(call));
        QCOMPARE(back.method, call.method);
        QCOMPARE(back.arguments, call.arguments);
        // A plain encoded value that is not a method call must not decode as one.
        QVERIFY_THROWS_EXCEPTION(CodecError, StandardMethodCodec::decodeMethodCall(StandardMessageCodec::encode(3)));
    }

    void envelopes()
    {
        auto ok = StandardMethodCodec::decodeEnvelope(
            StandardMethodCodec::encodeSuccessEnvelope(QStringLiteral("/tmp/c0.m4a")));
        // A success envelope carries only the result.
        QVERIFY(ok.success);
        QCOMPARE(ok.result, QVariant(QStringLiteral("/tmp/c0.m4a")));

        auto withMessage = StandardMethodCodec::decodeEnvelope(StandardMethodCodec::encodeErrorEnvelope(
            QStringLiteral("file"), QStringLiteral("No such file or directory")));
        QVERIFY(!withMessage.success);
        QCOMPARE(withMessage.error.code, QStringLiteral("file"));
        QCOMPARE(withMessage.error.message, std::optional<QString>(QStringLiteral("No such file or directory")));
        // No stack trace was encoded, so the optional stays empty.
        QVERIFY(!withMessage.error.stackTrace);

        auto bare = StandardMethodCodec::decodeEnvelope(
            StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("mic"), std::nullopt, QVariantMap{{"n", 1}}));
        // With no message the optional stays empty, while the details decode back as given.
        QCOMPARE(bare.error.code, QStringLiteral("mic"));
        QVERIFY(!bare.error.message);
        QCOMPARE(bare.error.details, QVariant(QVariantMap{{"n", 1}}));

        QByteArray withStack = StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("x"), QStringLiteral("m"));
        // A further encoded string after an error envelope decodes as its stack trace.
        withStack += StandardMessageCodec::encode(QStringLiteral("at main()"));
        auto stacked = StandardMethodCodec::decodeEnvelope(withStack);
        QCOMPARE(stacked.error.stackTrace, std::optional<QString>(QStringLiteral("at main()")));

        // Single bytes that do not form a complete envelope throw, as does a success envelope
        // followed by a stray byte.
        QVERIFY_THROWS_EXCEPTION(CodecError, StandardMethodCodec::decodeEnvelope(QByteArray("\x02", 1)));
        QVERIFY_THROWS_EXCEPTION(CodecError, StandardMethodCodec::decodeEnvelope(QByteArray("\x00", 1)));
        QByteArray trailing = StandardMethodCodec::encodeSuccessEnvelope(1) + QByteArray("\x00", 1);
        QVERIFY_THROWS_EXCEPTION(CodecError, StandardMethodCodec::decodeEnvelope(trailing));
    }

    void unsupportedTypesAreRejected()
    {
        // Types outside the codec's set, here a QDate, throw on encode rather than being dropped.
        QVERIFY_THROWS_EXCEPTION(CodecError, StandardMessageCodec::encode(QVariant(QDate(2025, 3, 15))));
    }
};

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
