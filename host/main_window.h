#pragma once

#include "messenger.h"
#include "plugin_registry.h"

#include <QObject>
#include <QQuickView>

namespace quillory::host {

// The one main window: the QML view that App fills. The constructor does
// the set-up in its fixed order (content, size, no full screen, centred,
// plug-ins, capture channel); runApp() then hands the window to App.
class MainWindow : public QObject {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 480;
    static constexpr int kContentHeight = 860;

    MainWindow();
    ~MainWindow() override;

    QQuickView *view() { return &m_view; }
    engine::BinaryMessenger *messenger() { return &m_messenger; }
    engine::PluginRegistry *registry() { return &m_registry; }

    void show();
    void runApp();

private:
    void refuseFullScreen(Qt::WindowState state);

    engine::BinaryMessenger m_messenger;
    engine::PluginRegistry m_registry;
    QQuickView m_view;
    QMetaObject::Connection m_firstScreen;
};

} // namespace quillory::host
