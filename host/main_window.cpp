#include "main_window.h"

#include "app_main.h"
#include "capture/desktop_audio.h"
#include "plugins.h"
#include "session_end.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QScreen>

Q_LOGGING_CATEGORY(lcStartup, "quillory.host.startup", QtWarningMsg)

namespace quillory::host {

MainWindow::MainWindow()
    : m_registry(&m_messenger)
{
    // The view and its QML engine exist from here on; App fills them in runApp().
    m_view.setTitle(QStringLiteral("Quillory"));
    m_view.setColor(Qt::white);
    m_view.resize(kContentWidth, kContentHeight);
    // No maximise button from the first map on: some window managers read
    // the window's buttons only when it is mapped, and it cannot be
    // maximised (its size is fixed).
    m_view.setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // X11 window managers offer full screen through their own menus and keys:
    // undo it whenever the window gets there.
    connect(&m_view, &QWindow::windowStateChanged, this, &MainWindow::refuseFullScreen);

    if (QScreen *screen = m_view.screen()) {
        // Inside the work area even on a screen lower than the content.
        const QRect area = screen->availableGeometry();
        QRect content(QPoint(), m_view.size().boundedTo(area.size()));
        content.moveCenter(area.center());
        m_view.resize(content.size());
        m_view.setPosition(content.topLeft());
    }
    m_view.setMinimumSize(m_view.size());
    m_view.setMaximumSize(m_view.size());

    RegisterGeneratedPlugins(m_registry);
    DesktopAudio::registerWith(&m_messenger);

    // For the start-up benchmarks: the wall-clock times of the first frame
    // and of the first one that shows a screen.
    connect(
        &m_view, &QQuickWindow::frameSwapped, this,
        [] { qCInfo(lcStartup, "first frame at %lld", QDateTime::currentMSecsSinceEpoch()); },
        Qt::SingleShotConnection);
    // The root view shows no page while the keyring is read: a screen is
    // there once its navigator holds a page.
    m_firstScreen = connect(&m_view, &QQuickWindow::frameSwapped, this, [this] {
        QObject *root = m_view.rootObject();
        QObject *navigator = root ? root->findChild<QObject *>(QStringLiteral("navigator")) : nullptr;
        if (!navigator || navigator->property("depth").toInt() < 1)
            return;
        qCInfo(lcStartup, "first screen at %lld", QDateTime::currentMSecsSinceEpoch());
        disconnect(m_firstScreen);
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::show()
{
    m_view.show();
}

void MainWindow::runApp()
{
    app::appMain(&m_view, m_view.engine(), &m_messenger);
    // The end of the desktop session stops a recording as a close of the
    // window does, without asking.
    onSessionEnd(this, [this] { app::endSession(&m_view); });
}

void MainWindow::refuseFullScreen(Qt::WindowState state)
{
    if (state == Qt::WindowFullScreen)
        m_view.setWindowStates(Qt::WindowNoState);
}

} // namespace quillory::host
