#include "app/AppStartup.h"
#include "AppWindowStores.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(QuorspanPlugin)

TEST(MainWindow, OpensAtDefaultSizeAndDrawsAFrame)
{
    AppWindowStores stores;
    auto root = AppStartup::prepare(stores.prefs, stores.engineFactory());
    QQmlApplicationEngine engine;
    AppStartup::configureEngine(engine);
    AppStartup::loadMainWindow(engine, *root);
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->width(), 1180);
    EXPECT_EQ(window->height(), 760);
    EXPECT_EQ(window->minimumWidth(), 920);
    EXPECT_EQ(window->minimumHeight(), 600);

    bool swapped = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
    ASSERT_TRUE(TestSupport::spinUntil([&] { return swapped; }, 10000));

    const QImage frame = window->grabWindow();
    ASSERT_FALSE(frame.isNull());
    const QString path = QDir(TestSupport::processRoot()).filePath(QStringLiteral("first-frame.png"));
    ASSERT_TRUE(frame.save(path));
    // The title is drawn: some pixels differ from the background colour.
    const QRgb background = frame.pixel(2, 2);
    int differing = 0;
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2)
            differing += frame.pixel(x, y) != background;
    EXPECT_GT(differing, 50);
}

TEST(MainWindow, EveryCompiledQmlFileLoads)
{
    EXPECT_EQ(AppStartup::selfTest(), 0);
}
