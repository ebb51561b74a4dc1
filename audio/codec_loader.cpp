/*
 * Finds and loads the codec module once per process. load() tries each candidate path in order,
 * resolves the entry symbol and checks the module's version. codecModule keeps the result, success
 * or failure, behind a once flag, so later callers get the same module or the same error without
 * another attempt.
 */
#include "codec_module.h"

#include "capture_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <mutex>

namespace quillory::audio {

namespace {
struct Loaded {
    const CodecModule *module = nullptr;
    QString error;
};

// The build tree's copy first, then one next to the program.
QStringList candidates()
{
    QStringList paths{QStringLiteral(QUILLORY_CODEC_MODULE_PATH)};
    // Without an application object there is no program directory, so only the build-tree path is
    // tried.
    if (QCoreApplication::instance())
        paths << QDir(QCoreApplication::applicationDirPath())
                     .filePath(QFileInfo(QStringLiteral(QUILLORY_CODEC_MODULE_PATH)).fileName());
    return paths;
}

Loaded load()
{
    Loaded loaded;
    for (const QString &path : candidates()) {
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: encoders and resamplers may outlive any owner here.
        QLibrary library(path);
        auto entry = reinterpret_cast<CodecModuleEntry>(library.resolve(QUILLORY_CODEC_ENTRY));
        if (!entry) {
            loaded.error = library.errorString();
            continue;
        }
        const CodecModule *module = entry();
        // A null module or one of another version moves on to the next path; the last failure seen
        // is the error reported.
        if (!module || module->version != codecModuleVersion) {
            loaded.error = QStringLiteral("%1 is of another version").arg(path);
            continue;
        }
        loaded.module = module;
        return loaded;
    }
    if (loaded.error.isEmpty())
        loaded.error = QStringLiteral("the audio codec module is missing");
    qCWarning(lcCapture) << "audio codec module not loaded:" << loaded.error;
    return loaded;
}
} // namespace

const CodecModule *codecModule(QString *error)
{
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.module && error)
        *error = loaded.error;
    return loaded.module;
}

} // namespace quillory::audio
