// The start-up reference: the least a Qt Quick program with the same
// Controls style does before its first frame, a window with one Material
// page. Logs the frame's wall-clock time as Quillory does.
#include <QDateTime>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>

#include <cstdio>

namespace {
const char *const kPage = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

Page {
    header: ToolBar {
        Label { anchors.centerIn: parent; text: "Reference" }
    }
    Column {
        anchors.centerIn: parent
        spacing: 12
        Label { text: "A bare Qt Quick window" }
        TextField { placeholderText: "E-mail" }
        Button { text: "Sign in"; highlighted: true }
    }
}
)";
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQuickView view;
    view.setColor(Qt::white);
    view.resize(480, 860); // the size Quillory opens at
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [] { std::fprintf(stderr, "first screen at %lld\n", QDateTime::currentMSecsSinceEpoch()); },
        Qt::SingleShotConnection);
    QQmlComponent component(view.engine());
    component.setData(kPage, QUrl(QStringLiteral("reference.qml")));
    auto *page = qobject_cast<QQuickItem *>(component.create());
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view.setContent(QUrl(QStringLiteral("reference.qml")), &component, page);
    view.show();
    return app.exec();
}
