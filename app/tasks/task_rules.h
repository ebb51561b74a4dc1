#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

namespace quillory::app {

class I18n;

// Small task rules for QML views.
class TaskRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // QML's: in the root's texts (defined beside the root).
    explicit TaskRules(QObject *parent = nullptr);
    // `i18n` outlives the rules.
    explicit TaskRules(const I18n &i18n, QObject *parent = nullptr)
        : QObject(parent)
        , m_i18n(i18n)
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

private:
    const I18n &m_i18n;
};

} // namespace quillory::app
