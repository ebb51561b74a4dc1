#pragma once

// Scripted answers for the settings area's dialogs and sheets, and a record
// of what each was asked.

#include "settings_dialogs.h"

#include <QQueue>
#include <QStringList>

#include <functional>

namespace quillory::test {

struct ScriptedSettingsDialogs : app::SettingsDialogs {
    struct Pick {
        QVariantList options;
        QString title;
        std::optional<QVariant> current;
    };
    QQueue<bool> confirms;
    QQueue<std::optional<QVariant>> picks;
    // A sheet runs its step (the request a real sheet would send) and
    // answers what the step returns; none left answers false.
    QQueue<std::function<QCoro::Task<bool>()>> sheets;

    QStringList asked; // "confirm:<title>", "pick:<title>", "sheet:<file>", "language"
    QList<Pick> pickCalls;

    QCoro::Task<bool> confirm(QString, QString title, QString text) override
    {
        asked << QStringLiteral("confirm:") + title + (text.isEmpty() ? QString() : QStringLiteral(":") + text);
        co_return confirms.isEmpty() ? false : confirms.dequeue();
    }
    QCoro::Task<std::optional<QVariant>> pick(
        QVariantList options, QString title, std::optional<QVariant> current) override
    {
        asked << QStringLiteral("pick:") + title;
        pickCalls << Pick{options, title, current};
        co_return picks.isEmpty() ? std::nullopt : picks.dequeue();
    }
    QCoro::Task<bool> sheet(QString file, QVariantMap) override
    {
        asked << QStringLiteral("sheet:") + file;
        if (sheets.isEmpty())
            co_return false;
        const std::function<QCoro::Task<bool>()> step = sheets.dequeue();
        const bool answer = co_await step();
        co_return answer;
    }
    QCoro::Task<void> pickLanguage() override
    {
        asked << QStringLiteral("language");
        co_return;
    }
};

} // namespace quillory::test
