#pragma once

#include "task_details.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QQmlEngine>

namespace quillory::app {

// One proposed task of the bulk creation sheet.
struct CreateTaskRow {
    QString text;
    TaskDetails *details = nullptr; // owned by the model
    bool picked = true;
    bool created = false; // already a task: shown ticked, never sent or edited
    bool own = false; // added by the user
    bool autoFocus = false; // takes the focus when first shown
};

// The rows of the bulk creation sheet, in the order they are sent.
class CreateTaskRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CreateTasksState")

public:
    enum Roles { TextRole = Qt::UserRole + 1, DetailsRole, PickedRole, CreatedRole, OwnRole, AutoFocusRole };

    explicit CreateTaskRows(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<CreateTaskRow> &rows() const { return m_rows; }
    void reset(QList<CreateTaskRow> rows);
    void append(CreateTaskRow row);
    void setText(int row, const QString &text);
    void setPicked(int row, bool picked);
    void clearAutoFocus(int row);

signals:
    // Any change of text or ticks (the count follows it).
    void edited();

private:
    void changedAt(int row, const QList<int> &roles);
    QList<CreateTaskRow> m_rows;
};

} // namespace quillory::app
