// Qt Quick tests of the composer module: the compiled module on the import path, and a small
// helper that changes the application font (the desktop's text-size setting) from a test.
#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Quorspan_ComposerPlugin)

class ApplicationFont : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void setPointSize(double size)
    {
        QFont font = QGuiApplication::font();
        font.setPointSizeF(size);
        QGuiApplication::setFont(font);
    }
    Q_INVOKABLE double pointSize() const { return QGuiApplication::font().pointSizeF(); }
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        static ApplicationFont font;
        qmlRegisterSingletonInstance("ComposerTestSupport", 1, 0, "ApplicationFont", &font);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(composer, Setup)

#include "QmlTestMain.moc"
