#pragma once

#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

namespace quillory::app {

class I18n;

// Qt's own texts in the interface language: Qt's catalogues (qtbase,
// qtdeclarative) where the system ships them, and beneath those the few Qt
// texts the app's dialogs show, from the string tables, for a language Qt
// has no catalogue for (Thai). Install() replaces what an earlier call put
// in place; the catalogues come last, so they win where they exist.
class ToolkitTexts {
public:
    explicit ToolkitTexts(const I18n &i18n);
    ~ToolkitTexts();
    ToolkitTexts(const ToolkitTexts &) = delete;
    ToolkitTexts &operator=(const ToolkitTexts &) = delete;

    // Puts the translators for `lang` in place; nothing without an application.
    void install(const QString &lang);
    void remove();
    // The catalogues found for the language last installed ("qtbase", ...).
    QStringList catalogues() const { return m_found; }

private:
    class TableTranslator;
    const I18n &m_i18n;
    std::unique_ptr<TableTranslator> m_table;
    std::vector<std::unique_ptr<QTranslator>> m_catalogues;
    QStringList m_found;
};

} // namespace quillory::app
