#pragma once

#include <QCoroTask>

#include "toolkit_texts.h"
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace quillory::app {

class Prefs;

// The interface language and its string table. QML reaches it through the
// `I18n` singleton (I18n.qml), whose tr() re-evaluates on a language switch.
class I18n : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(I18nBackend)
    QML_SINGLETON
    Q_PROPERTY(QString lang READ lang NOTIFY langChanged)
    Q_PROPERTY(QStringList supported READ supported CONSTANT)

public:
    // `prefs` keeps the chosen language (`lang`) and must outlive this.
    explicit I18n(Prefs &prefs, QObject *parent = nullptr);
    // The QML singleton: the services' I18n (defined by the root).
    static I18n *create(QQmlEngine *, QJSEngine *);

    // th, en, zh, ja, de: the interface languages, Thai first (the default).
    static QStringList supported();

    QString lang() const { return m_lang; }

    // Chooses the start language (the stored `lang`, else the device language
    // when supported, else "th") and loads its table. A stored language whose
    // table cannot be loaded falls back to the device/"th" choice, so start-up
    // always continues.
    QCoro::Task<void> init(QLocale device = QLocale::system());

    // Switches to `code` when it is supported and differs from the current
    // language: loads its table, stores `lang`, then notifies. Returns false
    // when nothing changed (same or unsupported code, or an unloadable table).
    QCoro::Task<bool> setLang(QString code);

    // The text of `key` with every "{name}" replaced by params["name"];
    // the key itself when the table has no text for it.
    QString t(const QString &key, const QVariantMap &params = {}) const;
    Q_INVOKABLE QString tr(const QString &key, const QVariantMap &params = {}) const { return t(key, params); }
    bool has(const QString &key) const { return m_table.contains(key); }

    // QML entry of setLang for views that do not await it.
    Q_INVOKABLE void switchTo(const QString &code);

    // Loads `code`'s table from the resources without storing or notifying
    // anything but `langChanged`; false when it cannot be read or decoded
    // (the previous table and language stay).
    bool load(const QString &code);

    // The engine whose qsTr() texts (Qt's own controls and dialogs) follow
    // the interface language.
    void setEngine(QQmlEngine *engine) { m_engine = engine; }

    // Back to the state before init: "th" and an empty table (tests).
    void reset();

signals:
    // After every change of the table and language.
    void langChanged();
    // Each time a table was read successfully, before langChanged.
    void tableLoaded(const QString &code);

private:
    void applyToolkitLanguage();

    Prefs &m_prefs;
    QString m_lang = QStringLiteral("th");
    QHash<QString, QString> m_table;
    std::unique_ptr<ToolkitTexts> m_toolkit;
    QPointer<QQmlEngine> m_engine;
};

} // namespace quillory::app
