#pragma once

#include "messenger.h"
#include "plugin_registry.h"

#include <QQuickView>

#include <memory>

namespace quillory::host {

// The one main window: the QML view that App fills, set up in a fixed order
// (content size, no full screen, centred, plug-ins, capture channel, App).
class MainWindow {
public:
    MainWindow();
    ~MainWindow();

    QQuickView *view() { return &m_view; }
    engine::BinaryMessenger *messenger() { return &m_messenger; }
    engine::PluginRegistry *registry() { return &m_registry; }
    void show();

private:
    engine::BinaryMessenger m_messenger;
    engine::PluginRegistry m_registry;
    QQuickView m_view;
};

} // namespace quillory::host
