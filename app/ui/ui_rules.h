#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

namespace quillory::app {

// The components' rules (job_progress.h, status_style.h, seg_layout.h) for
// QML. Texts are in the language of its engine's I18n; empty outside QML.
class UiRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit UiRules(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    Q_INVOKABLE QString jobLabel(const QString &status, double progress) const;
    // The text of a session status pill ("st_" + status, or the working text
    // for a status the client does not know).
    Q_INVOKABLE QString statusLabel(const QString &status) const;
    Q_INVOKABLE bool jobIndeterminate(const QString &status, double progress) const;
    Q_INVOKABLE double jobValue(double progress) const;

    // {foreground, background, icon, outlined} for `dark`.
    Q_INVOKABLE QVariantMap statusStyle(const QString &status, bool dark) const;

    // {scrolling, widths, starts, total} (see SegLayout::compute).
    Q_INVOKABLE QVariantMap segLayout(
        const QVariantList &labelWidths, const QVariantList &hasIcon, double available) const;
    // {x, width} of the thumb at `position` for a layout from segLayout().
    Q_INVOKABLE QVariantMap segThumb(const QVariantMap &layout, double position) const;
    Q_INVOKABLE int segIndex(const QVariantMap &layout, double position) const;
    Q_INVOKABLE double segScrollTarget(const QVariantMap &layout, int index, double available, double maxScroll) const;
    Q_INVOKABLE double segEmphasis(double position, int index) const;
    // C::dark at `context` (the theme in effect there).
    Q_INVOKABLE bool isDark(QObject *context) const;
    // Linear blend from a (t = 0) to b (t = 1).
    Q_INVOKABLE QColor blend(const QColor &a, const QColor &b, double t) const;
};

} // namespace quillory::app
