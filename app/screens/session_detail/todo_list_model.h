#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QQmlEngine>

namespace quillory::app {

// The to-dos of a session summary, in the service's order (a to-do is
// addressed by its row). A new list of the same length updates the rows in
// place, so a ticked box is not rebuilt under the pointer.
class TodoListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by SessionSummaryState")

public:
    enum Roles { TextRole = Qt::UserRole + 1, NoteRole, DoneRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTodos(const QJsonArray &todos);
    void setDone(int row, bool done);

private:
    struct Todo {
        QString text;
        QString note;
        bool done = false;
        bool operator==(const Todo &) const = default;
    };
    QList<Todo> m_rows;
};

} // namespace quillory::app
