#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A chunk file read back through libavformat/libavcodec, for checks.
struct DecodedAudio {
    bool opened = false; // the container could be read
    bool ok = false; // ... and has an audio stream that decoded
    QString error;
    QString codec;
    QString format; // demuxer names, e.g. "mov,mp4,m4a,3gp,3g2,mj2"
    int rate = 0;
    int channels = 0;
    double duration = 0; // container duration, seconds
    std::vector<float> samples; // channel 0, after the edit list
};

DecodedAudio decodeFile(const QString &path);

// Copies the file's packets into an unfragmented MP4 at `to` (the layout a
// writer that finishes at the end makes); false with the reason in `error`.
bool remuxUnfragmented(const QString &from, const QString &to, QString *error);

// The file's top-level MP4 boxes, by type, in order ("ftyp", "moov", ...);
// empty when they do not add up to the file.
QStringList topLevelBoxes(const QString &path);

// Amplitude of the `freq` Hz component of samples[from, from + count) (Goertzel).
double toneAmplitude(const std::vector<float> &samples, double freq, int rate, std::size_t from, std::size_t count);

// Mean square of samples[from, from + count).
double meanSquare(const std::vector<float> &samples, std::size_t from, std::size_t count);

std::vector<float> sine(double freq, double amplitude, std::size_t count, int rate = 48000, std::size_t phase = 0);
