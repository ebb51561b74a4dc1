/*
 * Creates and checks a per-user private temporary folder, and turns service ids into single path
 * components. privateTempDirIn makes the folder with mode 0700 or reuses an existing one. It then
 * opens the folder without following links and checks through that descriptor that it is a
 * directory owned by the effective user, narrowing its mode if needed. Any failure is logged and
 * gives an empty path. privateTempDir applies this to the system temp folder with a uid-named
 * folder, and pathSafeId percent-encodes every byte outside a small safe set.
 */
#include "temp_dir.h"

#include "app_log.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillory::app {

QString privateTempDirIn(const QString &base, const QString &name)
{
    const QString path = QDir(base).absoluteFilePath(name);
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        qCWarning(lcTempDir) << "cannot create private temp dir" << path << ::strerror(errno);
        return {};
    }
    // Opened without following links, then checked through the descriptor,
    // so a swap between the check and the chmod cannot redirect us.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcTempDir) << "private temp dir is not a plain directory" << path;
        return {};
    }
    struct stat st {};
    // The owner must be the effective user, the same uid that privateTempDir puts into the folder
    // name.
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // Any group or other bit is removed: a folder left at 0755 gives 0755 & 0077 = 055, nonzero,
    // so it is set to 0700.
    if (ok && (st.st_mode & 0077) != 0)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (!ok) {
        qCWarning(lcTempDir) << "private temp dir is not ours or not private" << path;
        return {};
    }
    return path;
}

QString privateTempDir()
{
    return privateTempDirIn(QDir::tempPath(), QStringLiteral("quillory-%1").arg(::geteuid()));
}

QString pathSafeId(const QString &id)
{
    QString out;
    const QByteArray bytes = id.toUtf8();
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            out.append(QLatin1Char(ch));
        else
            out.append(QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper());
    }
    return out;
}

} // namespace quillory::app
