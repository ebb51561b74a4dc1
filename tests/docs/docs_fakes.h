#pragma once

// Scripted answers for the documents panel's dialogs, and a browser layer
// that answers a flow at once, for the panel's tests.

#include "docs_dialogs.h"
#include "web_auth.h"

#include <QQueue>
#include <QStringList>

namespace quillory::test {

struct ScriptedDocsDialogs : app::DocsDialogs {
    QQueue<QList<app::PickedFile>> files;
    bool pickerFails = false;
    QQueue<std::optional<QString>> links;
    QQueue<bool> confirms;
    QQueue<bool> drives;
    QStringList asked; // "pick", "link", "confirm:<text>", "drive"

    QCoro::Task<QList<app::PickedFile>> pickFiles() override
    {
        asked << QStringLiteral("pick");
        if (pickerFails)
            throw std::runtime_error("no portal");
        co_return files.isEmpty() ? QList<app::PickedFile>{} : files.dequeue();
    }
    QCoro::Task<std::optional<QString>> askLink() override
    {
        asked << QStringLiteral("link");
        co_return links.isEmpty() ? std::nullopt : links.dequeue();
    }
    QCoro::Task<bool> confirm(QString, QString, QString text) override
    {
        asked << QStringLiteral("confirm:") + text;
        co_return confirms.isEmpty() ? false : confirms.dequeue();
    }
    QCoro::Task<bool> askDrive() override
    {
        asked << QStringLiteral("drive");
        co_return drives.isEmpty() ? false : drives.dequeue();
    }
    QCoro::Task<std::optional<QString>> scanQr() override { co_return std::nullopt; }
    QCoro::Task<bool> confirmQrLink(QString) override { co_return false; }
};

// Answers each flow with the next scripted callback, or fails with the
// scripted error text.
struct FakeWebAuth : app::WebAuth {
    QQueue<QString> answers; // a callback URL, or "!<error text>"
    QList<QUrl> pages;
    QStringList hosts;

    QCoro::Task<QUrl> authenticate(QUrl page, QString callbackHost) override
    {
        pages << page;
        hosts << callbackHost;
        const QString answer = answers.isEmpty() ? QStringLiteral("!CANCELED") : answers.dequeue();
        if (answer.startsWith(QLatin1Char('!')))
            throw app::WebAuthError(answer.mid(1).toStdString());
        co_return QUrl(answer);
    }
    void cancel() override {}
};

} // namespace quillory::test
