// The floor for the splash start benchmark: a bare Qt Quick window, one filled rectangle, that
// writes "first frame" to stderr when its first frame is on screen and then waits to be ended.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 1180; height: 760; visible: true;"
                    " Rectangle { anchors.fill: parent; color: \"white\" } }");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        static bool said = false;
        if (!said) {
            said = true;
            std::fputs("first frame\n", stderr);
            std::fflush(stderr);
        }
    });
    return app.exec();
}
