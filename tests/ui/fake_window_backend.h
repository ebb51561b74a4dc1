#pragma once

#include "window_backend.h"

#include <QStringList>

// Records what DesktopWindow asked for and keeps the resulting window state.
class FakeWindowBackend final : public quillory::app::WindowBackend {
public:
    // One tag per call, in call order. Setters append even when the value is unchanged, so
    // repeated requests show up as duplicate tags.
    QStringList calls;
    // These stay default-constructed, and so invalid, until the matching setter runs.
    QSize size, minimum, maximum;
    bool resizable = true, maximizable = true, titleBarHidden = false, onTop = false, allWorkspaces = false;
    bool centred = false, topRight = false;

    // This call only logs. A test sees readiness through `calls`, e.g. that "ready" comes before
    // "size".
    void ensureReady() override { calls << QStringLiteral("ready"); }
    void setMaximizable(bool on) override
    {
        maximizable = on;
        calls << QStringLiteral("maximizable");
    }
    void setResizable(bool on) override
    {
        resizable = on;
        calls << QStringLiteral("resizable");
    }
    void setMinimumSize(QSize s) override
    {
        minimum = s;
        calls << QStringLiteral("min");
    }
    void setMaximumSize(QSize s) override
    {
        maximum = s;
        calls << QStringLiteral("max");
    }
    void setSize(QSize s) override
    {
        size = s;
        calls << QStringLiteral("size");
    }
    void center() override
    {
        centred = true;
        topRight = false;
        calls << QStringLiteral("center");
    }
    void setTitleBarHidden(bool h) override
    {
        titleBarHidden = h;
        calls << QStringLiteral("titleBar");
    }
    void setAlwaysOnTop(bool on) override
    {
        onTop = on;
        calls << QStringLiteral("onTop");
    }
    void setOnAllWorkspaces(bool on) override
    {
        allWorkspaces = on;
        calls << QStringLiteral("workspaces");
    }
    void alignTopRight() override
    {
        topRight = true;
        centred = false;
        calls << QStringLiteral("topRight");
    }
};
