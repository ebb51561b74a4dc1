#pragma once

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

namespace quillory::app {

// The interface language and its string table. QML reaches it through the
// `I18n` singleton (I18n.qml), whose tr() re-evaluates on a language switch.
class I18n : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(I18nBackend)
    QML_SINGLETON
    Q_PROPERTY(QString lang READ lang NOTIFY langChanged)

public:
    static I18n &instance();
    static I18n *create(QQmlEngine *, QJSEngine *);

    QString lang() const { return m_lang; }

    // Loads `lang`'s table from the resources; false when it cannot be read.
    bool load(const QString &lang);

    // The text of `key` with every "{name}" replaced by params["name"];
    // the key itself when the table has no text for it.
    Q_INVOKABLE QString tr(const QString &key, const QVariantMap &params = {}) const;
    bool has(const QString &key) const { return m_table.contains(key); }

signals:
    void langChanged();

private:
    explicit I18n(QObject *parent = nullptr);
    QString m_lang;
    QHash<QString, QString> m_table;
};

// Shorthand for I18n::instance().tr(...). Call it qualified inside QObject
// subclasses, where a bare tr() means QObject::tr.
QString tr(const QString &key, const QVariantMap &params = {});

} // namespace quillory::app
