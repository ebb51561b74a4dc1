/*
 * Puts Qt's own interface texts into the app's language. install() first undoes any earlier
 * install. It then builds a fixed table from the app's string tables, keyed by Qt's (context,
 * source) pairs, and installs it. Last it loads the qtbase and qtdeclarative catalogues from Qt's
 * translations folder and installs those that load. Qt searches translators from the most recently
 * installed back, so a catalogue answers before the table. remove() uninstalls everything and the
 * destructor calls it.
 */
#include "toolkit_texts.h"

#include "i18n.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>

namespace quillory::app {
namespace {
// Qt's texts (context, source without '&') that the file dialogs show.
const QHash<QPair<QString, QString>, QString> &toolkitKeys()
{
    // Built once on first use. The source texts are stored without '&' so that they match what
    // translate() looks up after stripping it.
    static const QHash<QPair<QString, QString>, QString> keys{
        {{QStringLiteral("QPlatformTheme"), QStringLiteral("Open")}, QStringLiteral("qt_open")},
        {{QStringLiteral("QPlatformTheme"), QStringLiteral("Save")}, QStringLiteral("save")},
        {{QStringLiteral("QPlatformTheme"), QStringLiteral("Cancel")}, QStringLiteral("qt_cancel")},
        {{QStringLiteral("QPlatformTheme"), QStringLiteral("Close")}, QStringLiteral("close")},
        {{QStringLiteral("FileDialog"), QStringLiteral("File name")}, QStringLiteral("qt_file_name")},
        {{QStringLiteral("FileDialog"), QStringLiteral("Filter")}, QStringLiteral("qt_filter")},
    };
    return keys;
}
} // namespace

// Fixed once made: Qt may translate on its own threads (network errors).
class ToolkitTexts::TableTranslator final : public QTranslator {
public:
    using Texts = QHash<QPair<QString, QString>, QString>;
    explicit TableTranslator(Texts texts)
        : m_texts(std::move(texts))
    {
    }
    // An empty result tells Qt this translator has no text, so Qt asks the next translator or
    // keeps its English source. "&Open" is looked up as "Open".
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (!context || !sourceText || m_texts.isEmpty())
            return {};
        const QString source = QString::fromUtf8(sourceText).remove(QLatin1Char('&'));
        return m_texts.value({QString::fromUtf8(context), source});
    }
    // An English or empty table reports itself empty.
    bool isEmpty() const override { return m_texts.isEmpty(); }

private:
    const Texts m_texts;
};

ToolkitTexts::ToolkitTexts(const I18n &i18n)
    : m_i18n(i18n)
{
}

ToolkitTexts::~ToolkitTexts()
{
    remove();
}

void ToolkitTexts::remove()
{
    // With no application object, nothing can be uninstalled, so the translators are only freed.
    if (!QCoreApplication::instance()) {
        m_catalogues.clear();
        m_table.reset();
        return;
    }
    // Each translator is taken out of the application before its owning pointer frees it.
    for (const auto &t : m_catalogues)
        QCoreApplication::removeTranslator(t.get());
    m_catalogues.clear();
    if (m_table)
        QCoreApplication::removeTranslator(m_table.get());
    m_table.reset();
    m_found.clear();
}

void ToolkitTexts::install(const QString &lang)
{
    remove();
    if (!QCoreApplication::instance())
        return;
    // English is what Qt's texts are written in.
    TableTranslator::Texts texts;
    // For "en" the table stays empty but is still installed, so remove() always has one to take
    // out.
    if (lang != QLatin1String("en")) {
        for (auto it = toolkitKeys().cbegin(); it != toolkitKeys().cend(); ++it)
            if (m_i18n.has(it.value()))
                texts.insert(it.key(), m_i18n.t(it.value()));
    }
    m_table = std::make_unique<TableTranslator>(std::move(texts));
    QCoreApplication::installTranslator(m_table.get());
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &name : {QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")}) {
        auto catalogue = std::make_unique<QTranslator>();
        // Looks in dir for a file such as qtbase_de.qm for "de". A language with no catalogue is
        // skipped, and the table alone covers it.
        if (!catalogue->load(QLocale(lang), name, QStringLiteral("_"), dir))
            continue;
        QCoreApplication::installTranslator(catalogue.get());
        m_catalogues.push_back(std::move(catalogue));
        // Only catalogues that loaded are recorded, which is what catalogues() reports.
        m_found << name;
    }
}

} // namespace quillory::app
