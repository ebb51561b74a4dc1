#include "prefs.h"

#include "app_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace quillory::app {
namespace {
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerDir = kOwnerFile | QFileDevice::ExeOwner;

// The file holds the PIN record and the user record: it is made 0600 and
// its folder 0700, whatever they were before. Made before the first save,
// the file keeps its mode, since Qt's saves replace it with one of the
// same permissions.
void keepPrivate(const QSettings &settings)
{
    const QString path = settings.fileName();
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir) || !QFile::setPermissions(dir, kOwnerDir))
        qCWarning(lcPrefs) << "the preference folder could not be made owner-only:" << dir;
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile))
            qCWarning(lcPrefs) << "the preference file could not be made:" << path;
    }
    if (!QFile::setPermissions(path, kOwnerFile))
        qCWarning(lcPrefs) << "the preference file could not be made owner-only:" << path;
}
} // namespace

Prefs::Prefs()
    : m_settings(std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillory"), QStringLiteral("Quillory")))
{
    keepPrivate(*m_settings);
}

Prefs::Prefs(const QString &path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
    keepPrivate(*m_settings);
}

bool Prefs::has(const QString &key) const
{
    return m_settings->contains(key);
}

QString Prefs::string(const QString &key, const QString &fallback) const
{
    return m_settings->value(key, fallback).toString();
}

bool Prefs::boolean(const QString &key, bool fallback) const
{
    const QVariant v = m_settings->value(key);
    if (!v.isValid())
        return fallback;
    // INI files hand booleans back as the texts "true" / "false".
    const QString s = v.toString();
    if (s == QLatin1String("true"))
        return true;
    if (s == QLatin1String("false"))
        return false;
    return fallback;
}

qint64 Prefs::integer(const QString &key, qint64 fallback) const
{
    bool ok = false;
    const qint64 n = m_settings->value(key).toLongLong(&ok);
    return ok ? n : fallback;
}

void Prefs::set(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
}

void Prefs::remove(const QString &key)
{
    m_settings->remove(key);
}

bool Prefs::sync()
{
    m_settings->sync();
    keepPrivate(*m_settings);
    if (m_settings->status() == QSettings::NoError)
        return true;
    qCWarning(lcPrefs) << "the preference file could not be written:" << m_settings->fileName();
    return false;
}

} // namespace quillory::app
