/*
 * Shows a QML file dialog over an item's window and awaits its answer as a coroutine, for opening
 * files and for choosing a save location. runFileDialog first awaits DesktopWindow leaving mini
 * mode, then loads the dialog component and creates it with the caller's properties plus the
 * parent window. It themes the window, opens the dialog and suspends until a DialogWaiter reports
 * accepted, rejected or destroyed. openFiles and saveAs build the property map (file mode,
 * starting folder, name, filters) and turn the resulting DialogAnswer into a FilePick or a
 * SaveTarget. openFiles keeps the folder of the first local file picked in m_lastFolder for its
 * next call.
 */
#include "quick_file_picker.h"

#include "app_log.h"
#include "color_roles.h"
#include "color_scheme.h"
#include "core/desktop_window.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

#include <memory>

namespace quillory::app {
namespace {

// Loaded afresh by each runFileDialog call; a load error there yields an answer with shown false.
const QUrl kDialogUrl(QStringLiteral("qrc:/qt/qml/Quillory/platform/FilePickerDialog.qml"));
// FileDialog.FileMode
constexpr int kOpenFiles = 1;
// Only these two modes are used: openFiles asks for several existing files, saveAs for one name to
// write.
constexpr int kSaveFile = 2;

// Ends the wait on the dialog's accepted or rejected, or when the dialog
// goes away unanswered (its window closed).
class DialogWaiter : public QObject {
    Q_OBJECT
public:
    // Set by whichever slot fires first; later signals change nothing, so a dialog destroyed after
    // it answered keeps its accepted value.
    bool answered = false;
    // Meaningful only once answered is true.
    bool accepted = false;
public slots:
    void accept() { finish(true); }
    void reject() { finish(false); }
    // Connected to the dialog's destroyed signal, so a dialog deleted with its window ends the
    // wait as a rejection instead of leaving the coroutine suspended.
    void gone() { finish(false); }
signals:
    void finished();

private:
    // Emits finished at most once; runFileDialog checks answered before awaiting, so an answer
    // given during open() itself is not missed.
    void finish(bool yes)
    {
        if (answered)
            return;
        answered = true;
        accepted = yes;
        emit finished();
    }
};

// Qt Quick's own dialog hangs from the window, outside the app's themed
// tree, and is drawn partly from the window's palette and partly from its
// Material colours: the window gets both from `context`'s theme (the
// desktop's own dialogs keep theirs). `qml` resolves "Material".
void themeWindow(QQuickWindow *window, QQmlContext *qml, const Theme &theme, const QQuickItem *context)
{
    // The colours are those of the scheme that applies to context, so a dialog opened from a
    // differently themed subtree matches that subtree.
    const ColorScheme *scheme = C::scheme(theme, context);
    // A role the scheme does not have yields an invalid QColor.
    auto role = [scheme](const char *name) { return scheme->property(name).value<QColor>(); };
    const QColor surface = role("surface"), onSurface = role("onSurface"), primary = role("primary");
    const QColor muted = C::muted(theme, context), line = C::line(theme, context), sunk = C::sunk(theme, context);
    // Material.theme takes 1 for dark and 0 for light; accent and primary share the scheme's
    // primary colour.
    const QList<std::pair<const char *, QVariant>> material{{"Material.theme", C::dark(theme, context) ? 1 : 0},
        {"Material.primary", primary}, {"Material.accent", primary}, {"Material.background", surface},
        {"Material.foreground", onSurface}};
    for (const auto &[name, value] : material) {
        // The attached property is resolved through qml; if the Material type cannot be resolved
        // the property is invalid and only a warning follows.
        QQmlProperty property(window, QString::fromLatin1(name), qml);
        if (!property.isValid() || !property.write(value))
            qCWarning(lcPicker) << "cannot give the file dialog" << name;
    }
    // Every palette role gets a theme colour; only shadow is a fixed black.
    const QList<std::pair<const char *, QColor>> palette{{"window", surface}, {"windowText", onSurface},
        {"base", surface}, {"alternateBase", sunk}, {"text", onSurface}, {"button", sunk}, {"buttonText", onSurface},
        {"brightText", onSurface}, {"light", surface}, {"midlight", line}, {"mid", line}, {"dark", muted},
        {"shadow", QColor(Qt::black)}, {"highlight", primary}, {"highlightedText", onSurface},
        {"placeholderText", muted}, {"link", primary}, {"linkVisited", primary}, {"toolTipBase", surface},
        {"toolTipText", onSurface}};
    for (const auto &[name, colour] : palette) {
        // Written as grouped palette.<role> properties on the window, not on the dialog object.
        QQmlProperty property(window, QStringLiteral("palette.") + QString::fromLatin1(name), qml);
        if (!property.isValid() || !property.write(colour))
            qCWarning(lcPicker) << "cannot give the file dialog the palette's" << name;
    }
}

// Qt 6.4's own dialog draws its folder bar on a fixed white, whatever the
// palette: that one background takes the palette's base colour.
void paintFolderBar(QQuickWindow *window)
{
    // The window's palette is read back as a QObject; without one, or without a valid base colour,
    // nothing is repainted.
    const QColor base = qvariant_cast<QObject *>(window->property("palette"))
        ? qvariant_cast<QObject *>(window->property("palette"))->property("base").value<QColor>()
        : QColor();
    if (!base.isValid())
        return;
    // Walks the whole item tree of the window on each call; matching by class-name prefix also
    // catches QML-derived types whose class names carry a suffix.
    for (QQuickItem *item : window->findChildren<QQuickItem *>()) {
        if (!QByteArray(item->metaObject()->className()).startsWith("FolderBreadcrumbBar"))
            continue;
        // Matching items without a background item are skipped.
        if (auto *background = item->property("background").value<QQuickItem *>())
            background->setProperty("color", base);
    }
}

// Result of runFileDialog; shown separates a dialog that could not appear from one the user
// cancelled, which callers report differently.
struct DialogAnswer {
    // False when no dialog could be shown.
    bool shown = false;
    // True only when the dialog answered accepted and still existed afterwards.
    bool accepted = false;
    // The dialog's selectedFiles, read only when accepted.
    QList<QUrl> urls;
};

// props is taken by value because parentWindow is added to it before creation.
QCoro::Task<DialogAnswer> runFileDialog(QQuickItem *contextArg, QVariantMap props)
{
    // The item may be destroyed while the window leaves mini mode, so it is read again through
    // this guard after the await.
    const QPointer<QQuickItem> guard(contextArg);
    // Awaited before anything else, so the dialog is built over the window as it is once mini mode
    // is left.
    auto leaving = DesktopWindow::leaveMiniForDialog(contextArg);
    co_await std::move(leaving);
    QQuickItem *context = guard.data();
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    QQuickWindow *window = context ? context->window() : nullptr;
    // A destroyed item, or one without an engine or a window, ends with an answer whose shown is
    // false.
    if (!engine || !window) {
        qCWarning(lcPicker) << "file dialog without a window";
        co_return DialogAnswer{};
    }
    QQmlComponent component(engine, kDialogUrl);
    // When the component loads asynchronously, one status change is awaited and readiness is then
    // checked below.
    if (component.isLoading())
        co_await qCoro(&component, &QQmlComponent::statusChanged);
    if (!component.isReady()) {
        qCWarning(lcPicker) << "file dialog failed to load:" << component.errorString();
        co_return DialogAnswer{};
    }
    // parentWindow goes in with the initial properties so the dialog is bound to the window from
    // creation.
    props.insert(QStringLiteral("parentWindow"), QVariant::fromValue<QWindow *>(window));
    // Creating in the item's own context lets the dialog resolve the names visible there; without
    // one the engine's root context is used.
    QQmlContext *qml = qmlContext(context) ? qmlContext(context) : engine->rootContext();
    QObject *created = component.createWithInitialProperties(props, qml);
    if (!created) {
        qCWarning(lcPicker) << "file dialog failed to load:" << component.errorString();
        co_return DialogAnswer{};
    }
    // C++ ownership keeps the JavaScript garbage collector from deleting the dialog while it is
    // awaited; it is deleted below or with its parent window.
    QQmlEngine::setObjectOwnership(created, QQmlEngine::CppOwnership);
    // Themed only when the item has a Theme; the colours go to the window the dialog hangs from.
    if (const Theme *theme = Theme::of(context))
        themeWindow(window, qmlContext(created), *theme, context);
    // Goes with the window when that closes first.
    created->setParent(window);
    // A QPointer, because the window may delete the dialog during the wait and later reads must
    // see that.
    const QPointer<QObject> dialog(created);
    auto waiter = std::make_unique<DialogWaiter>();
    // String-based connections, since accepted and rejected are signals of the QML object, unknown
    // to C++ at compile time.
    QObject::connect(dialog, SIGNAL(accepted()), waiter.get(), SLOT(accept()));
    QObject::connect(dialog, SIGNAL(rejected()), waiter.get(), SLOT(reject()));
    QObject::connect(dialog, &QObject::destroyed, waiter.get(), &DialogWaiter::gone);
    // open is invoked by name; if the dialog answers within this call, the waiter is already
    // answered and the await below is skipped.
    QMetaObject::invokeMethod(dialog, "open");
    // Called after open so the dialog's items exist when the folder bar is searched for.
    paintFolderBar(window);
    if (!waiter->answered)
        co_await qCoro(waiter.get(), &DialogWaiter::finished);
    DialogAnswer answer;
    answer.shown = true;
    // A dialog destroyed before this point counts as not accepted even if it had answered yes.
    answer.accepted = waiter->accepted && dialog;
    if (answer.accepted)
        answer.urls = dialog->property("selectedFiles").value<QList<QUrl>>();
    // Deleted later rather than at once, so a dialog still inside its own signal handling is not
    // freed under it.
    if (dialog)
        dialog->deleteLater();
    co_return answer;
}

} // namespace

// The remembered folder and then the music folder are used only if they still exist as
// directories; home is the last fallback.
QString QuickFilePicker::openFolder() const
{
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir())
        return m_lastFolder;
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir())
        return music;
    return QDir::homePath();
}

QCoro::Task<FilePick> QuickFilePicker::openFiles(QQuickItem *context)
{
    // The starting folder is decided when the call starts, before the window leaves mini mode.
    const QVariantMap props{
        {QStringLiteral("fileMode"), kOpenFiles}, {QStringLiteral("currentFolder"), QUrl::fromLocalFile(openFolder())}};
    const DialogAnswer answer = co_await runFileDialog(context, props);
    FilePick pick;
    // No dialog gives Failed, an accepted dialog with URLs gives Picked, and anything else keeps
    // the default-constructed pick.
    if (!answer.shown)
        pick.outcome = FilePick::Outcome::Failed;
    else if (answer.accepted && !answer.urls.isEmpty())
        pick = {FilePick::Outcome::Picked, answer.urls};
    // The next pick starts where this one ended.
    if (!pick.urls.isEmpty() && pick.urls.first().isLocalFile())
        m_lastFolder = QFileInfo(pick.urls.first().toLocalFile()).absolutePath();
    co_return pick;
}

QCoro::Task<SaveTarget> QuickFilePicker::saveAs(QQuickItem *context, SaveRequest request)
{
    // Guarded because the page may go away while the dialog is open; the check after the await
    // turns that into the default target.
    const QPointer<QQuickItem> page(context);
    // An empty request folder starts in home; selectedFile joins folder and suggested name, e.g.
    // folder /home/u and name a.pdf give /home/u/a.pdf.
    const QString folder = request.folder.isEmpty() ? QDir::homePath() : request.folder;
    QVariantMap props{{QStringLiteral("fileMode"), kSaveFile},
        {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
        {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder).filePath(request.fileName))},
        {QStringLiteral("nameFilters"), request.nameFilters}};
    // Without a title the dialog keeps its own.
    if (!request.title.isEmpty())
        props.insert(QStringLiteral("title"), request.title);
    const DialogAnswer answer = co_await runFileDialog(page.data(), props);
    if (!answer.shown)
        co_return SaveTarget{SaveTarget::Outcome::Failed, {}};
    // A cancel, an empty selection or a page destroyed while the dialog was open all give the
    // default SaveTarget.
    if (!answer.accepted || answer.urls.isEmpty() || !page)
        co_return SaveTarget{};
    const QUrl chosen = answer.urls.first();
    // A non-local URL cannot be returned as a path, so it is reported as a failure.
    if (!chosen.isLocalFile()) {
        qCWarning(lcPicker) << "save location is not a local file";
        co_return SaveTarget{SaveTarget::Outcome::Failed, {}};
    }
    const QString path = chosen.toLocalFile();
    // Every dialog is told not to ask, so that the question comes once and
    // the same way whichever dialog the desktop shows.
    const auto outcome = QFileInfo::exists(path) ? SaveTarget::Outcome::Exists : SaveTarget::Outcome::Chosen;
    co_return SaveTarget{outcome, path};
}

} // namespace quillory::app

#include "quick_file_picker.moc"
