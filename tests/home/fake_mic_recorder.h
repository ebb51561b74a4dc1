#pragma once

// A microphone recorder that records nothing: it writes the given bytes
// into the file it is started with, reports the levels it is told to, and
// logs every call.

#include "mic_recorder.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace quillory::test {

class FakeMicRecorder final : public app::MicRecorder {
public:
    bool allowed = true;
    bool startFails = false;
    QByteArray bytes = QByteArray(4096, 'a');
    QStringList calls; // "permission", "start", "stop", "release"
    QString path; // of the running or last recording
    bool recording = false;

    QCoro::Task<bool> hasPermission() override
    {
        calls << QStringLiteral("permission");
        co_return allowed;
    }
    QCoro::Task<void> start(QString file) override
    {
        calls << QStringLiteral("start");
        if (startFails)
            throw std::runtime_error("no microphone");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write");
        path = file;
        recording = true;
        co_return;
    }
    QCoro::Task<std::optional<QString>> stop() override
    {
        calls << QStringLiteral("stop");
        if (!recording)
            co_return std::nullopt;
        recording = false;
        co_return path;
    }
    void release() override
    {
        calls << QStringLiteral("release");
        recording = false;
    }
    void level(double dbfs) { emit amplitude(dbfs); }
};

} // namespace quillory::test
