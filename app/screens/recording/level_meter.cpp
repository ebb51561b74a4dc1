/*
 * Paints the recorder's level history as rounded bars. setRecorder connects to levelChanged. Each
 * signal copies the levels and requests a repaint only when they differ, and paint lays the bars
 * out with meterBars.
 */
#include "level_meter.h"

#include "live_recorder.h"

#include <QPainter>

#include <algorithm>

namespace quillory::app {

QList<QRectF> meterBars(double width, double height, const QList<double> &levels)
{
    constexpr double step = 5, barWidth = 3, minHeight = 2;
    // For example, width 23 fits 4 bars; with 10 levels the last 4 are drawn, at x = 3, 8, 13 and
    // 18.
    const int fit = width > 0 ? int(width / step) : 0;
    const int count = std::min(fit, int(levels.size()));
    QList<QRectF> out;
    out.reserve(count);
    const int first = int(levels.size()) - count;
    for (int i = 0; i < count; ++i) {
        // The lower bound is capped at the height, so a meter shorter than 2 points still gives
        // std::clamp a valid range.
        const double h = std::clamp(levels.at(first + i) * height, std::min(minHeight, height), height);
        out.append(QRectF(width - (count - i) * step, (height - h) / 2, barWidth, h));
    }
    return out;
}

LevelMeter::LevelMeter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void LevelMeter::setRecorder(LiveRecorder *recorder)
{
    if (m_recorder == recorder)
        return;
    // The old recorder's connection is dropped before the new one is linked, so a replaced
    // recorder no longer triggers repaints.
    disconnect(m_connection);
    m_recorder = recorder;
    if (recorder)
        m_connection = connect(recorder, &LiveRecorder::levelChanged, this, &LevelMeter::recorderChangedState);
    recorderChangedState();
    emit recorderChanged();
}

void LevelMeter::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void LevelMeter::recorderChangedState()
{
    const QList<double> levels = m_recorder ? m_recorder->levels() : QList<double>();
    if (levels == m_shown)
        return;
    m_shown = levels;
    ++m_repaints;
    update();
}

void LevelMeter::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    for (const QRectF &bar : meterBars(width(), height(), m_shown))
        painter->drawRoundedRect(bar, kRadius, kRadius);
}

} // namespace quillory::app
