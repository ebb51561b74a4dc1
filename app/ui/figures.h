#pragma once

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {

// Tabular figures without OpenType features (Qt 6.4 cannot ask the font for
// them): the width of a cell that fits the widest digit, for texts that must
// not jitter when their digits change (clocks, time labels).
class Figures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Figures(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The advance of the widest of "0" to "9" in that font; 0 when all ten
    // digits already advance alike (the text can be drawn as it is).
    Q_INVOKABLE double digitCell(const QString &family, double pixelSize, bool bold) const;
    // The ten advances, "0" first.
    static QList<double> digitAdvances(const QString &family, double pixelSize, bool bold);

private:
    mutable QHash<QString, double> m_cache;
};

} // namespace quillory::app
