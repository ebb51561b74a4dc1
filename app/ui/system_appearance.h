#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QVariant>

namespace quillory::app {

// Whether the desktop prefers a dark appearance: the freedesktop portal's
// `color-scheme` setting (read asynchronously, followed while it changes),
// else the lightness of the system palette.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    explicit SystemAppearance(QObject *parent = nullptr);
    bool dark() const { return m_dark; }

signals:
    void darkChanged();

private slots:
    void onSettingChanged(const QString &ns, const QString &key, const QDBusVariant &value);

private:
    void askPortal();
    void applyPortalValue(const QVariant &value);
    void setDark(bool dark);
    static bool paletteIsDark();

    bool m_dark = false;
    bool m_portalAnswered = false;
};

} // namespace quillory::app
