#pragma once

#include "live_recorder.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>

namespace quillory::app {

// The level meter's bars for a meter of `width` x `height` points: as many
// of the newest levels as fit in bars 5 points apart (the newest ending 2
// points before the right edge), each 3 wide, level x height high (at least
// 2, at most the height), centred vertically. Oldest first.
QList<QRectF> meterBars(double width, double height, const QList<double> &levels);

// The recorder's level history as bars, painted in one item and repainted
// when a level arrives.
class LevelMeter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillory::app::LiveRecorder *recorder READ recorder WRITE setRecorder NOTIFY recorderChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    static constexpr double kRadius = 1.5;

    explicit LevelMeter(QQuickItem *parent = nullptr);

    LiveRecorder *recorder() const { return m_recorder; }
    void setRecorder(LiveRecorder *recorder);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Repaints requested so far (tests and the benchmark).
    int repaints() const { return m_repaints; }

    void paint(QPainter *painter) override;

signals:
    void recorderChanged();
    void colorChanged();

private:
    void recorderChangedState();

    QPointer<LiveRecorder> m_recorder;
    QMetaObject::Connection m_connection;
    QList<double> m_shown;
    QColor m_color;
    int m_repaints = 0;
};

} // namespace quillory::app
