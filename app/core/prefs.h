#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

namespace quillory::app {

// The key-value preference store (INI under the XDG config dir). The
// services own the one the client uses; tests point it at a temporary file.
class Prefs {
public:
    // The user's file under the XDG config dir.
    Prefs();
    // The INI file at `path`.
    explicit Prefs(const QString &path);

    bool has(const QString &key) const;
    QString string(const QString &key, const QString &fallback = {}) const;
    bool boolean(const QString &key, bool fallback = false) const;
    qint64 integer(const QString &key, qint64 fallback = 0) const;
    void set(const QString &key, const QVariant &value);
    void remove(const QString &key);
    // Writes pending changes to the disk now; false (and a warning in the
    // log) when the file could not be written.
    bool sync();

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace quillory::app
