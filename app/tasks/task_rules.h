#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

namespace quillory::app {

// Small task rules for QML views.
class TaskRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TaskRules(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // See TaskDetails::limitedEdit.
    Q_INVOKABLE QString limitedEdit(const QString &before, const QString &after, int max) const;
    // The four statuses as {value, label} in the interface language `lang`.
    Q_INVOKABLE QVariantList statusOptions(const QString &lang) const;
    // The colour tone of a status pill: "info", "accent", "live" or "muted".
    Q_INVOKABLE QString statusTone(const QString &status) const;
    // The pill's text in `lang`; a status the client does not know reads as
    // the default one ("TODO") rather than as a raw key.
    Q_INVOKABLE QString statusLabel(const QString &status, const QString &lang) const;
};

} // namespace quillory::app
