/*
 * Implements the bodies that are sent once: a window of a file read through its own handle, and a
 * byte array. Both mark themselves started on the first read, and after that reset() refuses to
 * rewind.
 */
#include "api_file_slice.h"

namespace quillory::app {

FileSlice::FileSlice(const QString &path, qint64 start, qint64 length, QObject *parent)
    : OnceBody(parent)
    , m_file(path)
    , m_start(start)
    , m_length(length)
{
}

bool FileSlice::open(OpenMode mode)
{
    if ((mode & WriteOnly) || !m_file.open(QIODevice::ReadOnly))
        return false;
    // The window must fit: a 100-byte file with start 80 and length 30 fails, since 110 exceeds
    // 100.
    if (m_file.size() < m_start + m_length || !m_file.seek(m_start)) {
        m_file.close();
        return false;
    }
    return QIODevice::open(mode | Unbuffered);
}

void FileSlice::close()
{
    QIODevice::close();
    m_file.close();
}

bool FileSlice::seek(qint64 pos)
{
    // Positions are relative to the window; a pos equal to the length is allowed and means end of
    // data.
    if (pos < 0 || pos > m_length || !m_file.seek(m_start + pos))
        return false;
    return QIODevice::seek(pos);
}

qint64 FileSlice::readData(char *data, qint64 maxSize)
{
    markStarted();
    const qint64 left = m_length - pos();
    if (left <= 0)
        return 0;
    const qint64 n = m_file.read(data, std::min(maxSize, left));
    // A file cut short under us is an error, not a silent end of data.
    return n > 0 ? n : -1;
}

ByteBody::ByteBody(QByteArray bytes, QObject *parent)
    : OnceBody(parent)
    , m_bytes(std::move(bytes))
{
    QIODevice::open(ReadOnly | Unbuffered);
}

qint64 ByteBody::readData(char *data, qint64 maxSize)
{
    markStarted();
    const qint64 n = std::min(maxSize, m_bytes.size() - pos());
    if (n <= 0)
        return 0;
    memcpy(data, m_bytes.constData() + pos(), size_t(n));
    return n;
}

} // namespace quillory::app
