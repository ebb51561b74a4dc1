#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>

namespace quillory::app {

// The events area's small app-wide rules for QML. Functions that produce
// text take the interface language, so a binding that passes I18n.lang
// re-evaluates on a language switch.
class EventRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList kinds READ kinds CONSTANT)

public:
    explicit EventRules(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    QStringList kinds() const;
    Q_INVOKABLE QString fmtDate(const QVariant &text, const QString &lang) const;
    Q_INVOKABLE bool isSingleKind(const QString &kind) const;
    Q_INVOKABLE QString kindIcon(const QString &kind) const;
    Q_INVOKABLE QString kindPalette(const QString &kind) const;
    // Date picker helpers: "yyyy-MM-dd" <-> {year, month (1-12), day};
    // today() follows the clock.
    Q_INVOKABLE QString today() const;
    Q_INVOKABLE QVariantMap splitDay(const QString &day) const;
    Q_INVOKABLE QString fmtDay(int year, int month, int day, const QString &lang) const;
    Q_INVOKABLE QString monthTitle(int year, int month, const QString &lang) const;
    // {id, name, single} of the event page for any map pointing to an event.
    Q_INVOKABLE QVariantMap eventPageArgs(const QVariantMap &map) const;
};

} // namespace quillory::app
