/*
 * Tests the capture converter, which takes an AudioBuffer through a ConverterCache and gives 48
 * kHz mono, or an empty result when the input cannot be converted. The tests cover how the cache
 * keeps one converter for the last input format, pass-through without a copy, output storage
 * reused between calls, and a stream cut into 100 ms buffers keeping its length and tone.
 */
#include "capture/converter.h"
#include "decoded_audio.h"

#include <QTest>

using namespace quillory::host;

class TestCaptureConverter : public QObject {
    Q_OBJECT
private slots:
    // Each row is 100 ms at its rate, 4800 frames at 48 kHz, and expects 32 more than that. The
    // last row's single frame at 44.1 kHz is about 1.09 frames at 48 kHz; expecting 33 means the
    // fraction is dropped before adding 32.
    void capacity_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("capacity");
        QTest::newRow("44100 Hz, 4410 frames") << 4410 << 44100 << 4832;
        QTest::newRow("48000 Hz, 4800 frames") << 4800 << 48000 << 4832;
        QTest::newRow("16000 Hz, 1600 frames") << 1600 << 16000 << 4832;
        QTest::newRow("truncated, not rounded") << 1 << 44100 << 33;
    }
    void capacity()
    {
        QFETCH(int, frames);
        QFETCH(int, rate);
        QFETCH(int, capacity);
        QCOMPARE(outputCapacity(frames, rate), capacity);
    }

    void cacheFollowsTheInputFormat()
    {
        ConverterCache cache;
        const InputFormat f44{44100, 1};
        const InputFormat f48{48000, 1};
        const auto converts = [&cache](InputFormat format, std::size_t samples) {
            const AudioBuffer buffer{format, std::vector<float>(samples, 0.1f)};
            return convert(buffer, cache).has_value();
        };
        // created() counts converters built and format() holds the last input format. 48 kHz mono
        // builds none but still replaces that format, so going back to 44.1 kHz builds a second
        // converter.
        QVERIFY(converts(f44, 4410));
        QCOMPARE(cache.created(), 1);
        QVERIFY(converts(f44, 4410));
        QCOMPARE(cache.created(), 1); // reused while the format stays
        QVERIFY(converts(f48, 4800));
        QCOMPARE(cache.created(), 1); // the common format needs none
        QCOMPARE(*cache.format(), f48);
        QVERIFY(converts(f44, 4410));
        QCOMPARE(cache.created(), 2);
        QCOMPARE(*cache.format(), f44);
    }

    void passesCommonFormatThrough()
    {
        ConverterCache cache;
        const auto in = sine(440, 0.5, 4800);
        const AudioBuffer buffer{{48000, 1}, in};
        const auto out = convert(buffer, cache);
        QVERIFY(out);
        QCOMPARE(out->size(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
            QVERIFY(std::abs((*out)[i] - in[i]) < 1e-6f);
        // Equal data pointers show the result reads the input buffer's own storage, so it is
        // usable only while buffer lives.
        QCOMPARE(out->data(), buffer.samples.data()); // no copy on the capture path
    }

    void reusesItsOutputFromBufferToBuffer()
    {
        // The capture path converts ten buffers a second per source: after
        // the first, the output lives in the same storage.
        ConverterCache cache;
        const AudioBuffer first{{44100, 1}, sine(440, 0.5, 4410, 44100)};
        const AudioBuffer second{{44100, 1}, sine(440, 0.5, 4410, 44100)};
        const auto a = convert(first, cache);
        QVERIFY(a);
        const float *storage = a->data();
        const auto b = convert(second, cache);
        QVERIFY(b);
        // The second result shares the first one's storage, so each convert call overwrites what
        // the previous result showed.
        QCOMPARE(b->data(), storage);
        QVERIFY(b->size() > 4700);
    }

    void resamplesAStreamWithoutLoss()
    {
        // Ten 100 ms buffers at 44.1 kHz make one second at 48 kHz, minus
        // the resampler's small delay, and keep the tone.
        ConverterCache cache;
        const auto tone = sine(440, 0.5, 44100, 44100);
        std::vector<float> all;
        for (int b = 0; b < 10; ++b) {
            const AudioBuffer part{
                {44100, 1}, std::vector<float>(tone.begin() + b * 4410, tone.begin() + (b + 1) * 4410)};
            const auto out = convert(part, cache);
            QVERIFY(out);
            QVERIFY(int(out->size()) <= outputCapacity(4410, 44100));
            all.insert(all.end(), out->begin(), out->end());
        }
        // The total may fall short of 48000 by less than 64 frames, the slack for the resampler's
        // delay.
        QVERIFY2(all.size() > 48000 - 64 && all.size() <= 48000, qPrintable(QString::number(all.size())));
        // Amplitude is measured from sample 4800 over 38400 samples, 0.1 s to 0.9 s, away from the
        // stream's edges.
        QVERIFY(std::abs(toneAmplitude(all, 440, 48000, 4800, 38400) - 0.5) < 0.02);
    }

    void downmixesStereo()
    {
        ConverterCache cache;
        std::vector<float> stereo;
        // Interleaved frames, left 0.4 and right 0.2; only the frame count and a nonzero output
        // are checked.
        for (int i = 0; i < 4800; ++i) {
            stereo.push_back(0.4f);
            stereo.push_back(0.2f);
        }
        const AudioBuffer buffer{{48000, 2}, stereo};
        const auto out = convert(buffer, cache);
        QVERIFY(out);
        QCOMPARE(out->size(), std::size_t(4800));
        QVERIFY((*out)[100] > 0.1f);
    }

    // Each row breaks one precondition: a zero rate, zero channels, or a sample count not
    // divisible by the channel count.
    void refusesWhatItCannotConvert_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("samples");
        QTest::newRow("no rate") << 0 << 1 << 100;
        QTest::newRow("no channels") << 48000 << 0 << 100;
        QTest::newRow("half a stereo frame") << 48000 << 2 << 101;
    }
    void refusesWhatItCannotConvert()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, samples);
        ConverterCache cache;
        const AudioBuffer buffer{{rate, channels}, std::vector<float>(std::size_t(samples), 0.1f)};
        QVERIFY(!convert(buffer, cache));
    }
};

QTEST_GUILESS_MAIN(TestCaptureConverter)
#include "tst_capture_converter.moc"
