#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QList>
#include <QQmlEngine>
#include <QString>

#include "transcript_segment.h"

namespace quillory::app {

// The transcript rows of a session (only segments with a text), shared by the
// session page and the recording screen. A new reply is applied in place:
// rows that stayed equal are untouched, changed ones are reported changed,
// new ones inserted at the end, so a list keeps its place across reloads.
class SegmentsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Segments come from a screen's state.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { IdxRole = Qt::UserRole + 1, StartSecRole, EndSecRole, TextRole, TimeRole };

    explicit SegmentsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<Segment> &rows() const { return m_rows; }

    // The segments of a detail reply; those whose text is empty are left out.
    void apply(const QJsonArray &segments);
    void apply(const QList<Segment> &rows);

    // The `idx` of the last row whose start is at most `second`; -1 for none.
    // A binary search while the starts never decrease, else a scan.
    Q_INVOKABLE int activeIdx(int second) const;
    // The row of that segment (the last one that qualifies); -1 for none.
    Q_INVOKABLE int activeRow(int second) const;

signals:
    void countChanged();

private:
    QList<Segment> m_rows;
    bool m_sorted = true;
};

} // namespace quillory::app
