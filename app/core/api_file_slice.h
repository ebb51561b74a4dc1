#pragma once

#include <QFile>
#include <QIODevice>

namespace quillory::app {

// Request bodies go out once per attempt: Qt's HTTP layer silently sends a
// request again on a new connection when the old one closed before the
// reply began, and needs reset() for that. These bodies refuse to rewind
// once a byte has been read, so such a resend ends as a network failure
// and only the client's own retry rules send anything twice.
class OnceBody : public QIODevice {
public:
    using QIODevice::QIODevice;

    bool isSequential() const override { return false; }
    bool atEnd() const override { return pos() >= size(); }
    bool reset() override { return !m_started && QIODevice::reset(); }

protected:
    qint64 writeData(const char *, qint64) override { return -1; }
    // Called by readData: from now on the body cannot rewind.
    void markStarted() { m_started = true; }

private:
    bool m_started = false;
};

// A read-only window [start, start + length) of a file, opened on its own
// handle, so that an upload part streams from disk instead of memory.
class FileSlice : public OnceBody {
public:
    FileSlice(const QString &path, qint64 start, qint64 length, QObject *parent = nullptr);

    // Opens the file; false when it cannot be read or is shorter than the
    // window.
    bool open(OpenMode mode) override;
    void close() override;
    qint64 size() const override { return m_length; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    QFile m_file;
    qint64 m_start;
    qint64 m_length;
};

// A body held in memory (JSON and the like).
class ByteBody : public OnceBody {
public:
    explicit ByteBody(QByteArray bytes, QObject *parent = nullptr);

    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    QByteArray m_bytes;
};

} // namespace quillory::app
