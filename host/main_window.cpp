#include "main_window.h"

#include "app_main.h"
#include "capture/desktop_audio.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillory::host {

MainWindow::MainWindow() : m_registry(&m_messenger)
{
    m_view.setTitle(QStringLiteral("Quillory"));
    m_view.resize(480, 860);
    if (QScreen *screen = m_view.screen())
        m_view.setPosition(screen->availableGeometry().center() - QPoint(240, 430));
    DesktopAudio::registerWith(&m_messenger);
    app::appMain(&m_view, m_view.engine(), &m_messenger);
}

MainWindow::~MainWindow() = default;

void MainWindow::show()
{
    m_view.show();
}

} // namespace quillory::host
