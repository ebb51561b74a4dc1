#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace quillory::app {

// A recording file the user chose for a session.
struct ChosenRecording {
    bool noneFits = false; // files were picked, none of them a recording
    QString path; // local path of the first recording; empty: nothing to upload
    QString name;
};

// The sheets and dialogs the session page and the recording screen open, as
// awaitable answers, so that their flows run the same with the kit's popups
// or scripted answers.
class SessionDialogs {
public:
    virtual ~SessionDialogs() = default;
    // confirmDialog in the danger style.
    virtual QCoro::Task<bool> confirm(QString confirmLabel, QString title, QString text) = 0;
    // showSheetPicker: the chosen value, or none.
    virtual QCoro::Task<std::optional<QVariant>> pick(QVariantList options, QString title, QVariant current) = 0;
    // showSessionForm in its edit mode: the form's map, or none.
    virtual QCoro::Task<std::optional<QVariantMap>> editSession(QVariantMap session) = 0;
    // The recording-file chooser; a cancelled or failing picker picks nothing.
    virtual QCoro::Task<ChosenRecording> chooseRecording() = 0;
};

// The kit's popups over the window of `context` (an item of the screen).
class KitSessionDialogs : public SessionDialogs {
public:
    explicit KitSessionDialogs(QQuickItem *context)
        : m_context(context)
    {
    }
    QCoro::Task<bool> confirm(QString confirmLabel, QString title, QString text) override;
    QCoro::Task<std::optional<QVariant>> pick(QVariantList options, QString title, QVariant current) override;
    QCoro::Task<std::optional<QVariantMap>> editSession(QVariantMap session) override;
    QCoro::Task<ChosenRecording> chooseRecording() override;

private:
    QPointer<QQuickItem> m_context;
};

} // namespace quillory::app
