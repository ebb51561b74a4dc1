#pragma once

#include <QFile>
#include <QIODevice>

namespace quillory::app {

// A read-only window [start, start + length) of a file, opened on its own
// handle, so that an upload part streams from disk instead of memory.
class FileSlice : public QIODevice {
public:
    FileSlice(const QString &path, qint64 start, qint64 length, QObject *parent = nullptr);

    // Opens the file; false when it cannot be read or is shorter than the
    // window.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }
    bool seek(qint64 pos) override;
    bool atEnd() const override { return pos() >= m_length; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile m_file;
    qint64 m_start;
    qint64 m_length;
};

} // namespace quillory::app
