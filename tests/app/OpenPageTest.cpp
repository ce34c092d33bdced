#include "app/AppStartup.h"
#include "AppWindowStores.h"
#include "TestSupport.h"
#include "ui/models/ActiveAgentEngine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

TEST(OpenPage, ReadsTheNameAfterTheSwitch)
{
    struct Case {
        QStringList arguments;
        bool requested;
        QString name;
    };
    const Case cases[] = {
        {{"quorspan"}, false, {}},
        {{"quorspan", "--open", "providers"}, true, "providers"},
        {{"quorspan", "--open=legal-documents"}, true, "legal-documents"},
        {{"quorspan", "--open"}, true, {}},
    };
    for (const Case& c : cases) {
        const AppStartup::OpenRequest request = AppStartup::openRequest(c.arguments);
        EXPECT_EQ(request.requested, c.requested) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(request.name, c.name) << c.arguments.join(' ').toStdString();
    }
}

TEST(OpenPage, ARegisteredPageIsShownOnTheMainWindowsStack)
{
    const QString path = QDir(TestSupport::processRoot()).filePath(QStringLiteral("TestPage.qml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick\nItem { objectName: \"registeredTestPage\" }\n");
    file.close();
    AppStartup::registerOpenablePage(QStringLiteral("test-page"), QUrl::fromLocalFile(path));

    const std::optional<QUrl> url = AppStartup::openablePageUrl(QStringLiteral("test-page"));
    ASSERT_TRUE(url);
    EXPECT_FALSE(AppStartup::openablePageUrl(QStringLiteral("no-such-page")));

    AppWindowStores stores;
    RootState root(stores.engineFactory(), &stores.prefs);
    QQmlApplicationEngine engine;
    AppStartup::configureEngine(engine);
    AppStartup::loadMainWindow(engine, root, *url);
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    auto* stack = window->findChild<QQuickItem*>(QStringLiteral("pageStack"));
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(TestSupport::spinUntil([&] {
        auto* current = stack->property("currentItem").value<QQuickItem*>();
        return current && current->objectName() == QLatin1String("registeredTestPage");
    }));
}

TEST(OpenPage, AnUnknownNameExitsWithAnErrorNamingIt)
{
    QProcess app;
    app.setProcessChannelMode(QProcess::SeparateChannels);
    app.start(QStringLiteral(QUORSPAN_APP_BINARY), {QStringLiteral("--open"), QStringLiteral("no-such-page")});
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_NE(app.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(app.readAllStandardError()).contains(QLatin1String("\"no-such-page\"")));
}

// The model picker's building blocks open on their own over the application's engine, which the
// page's first read builds.
TEST(OpenPage, ModelBlocksShowsTheLiveEngine)
{
    const std::optional<QUrl> url = AppStartup::openablePageUrl(QStringLiteral("model-blocks"));
    ASSERT_TRUE(url);
    AppWindowStores stores;
    RootState root(stores.engineFactory(), &stores.prefs);
    ActiveAgentEngine::setSource([&root] { return root.engine(); });
    {
        QQmlApplicationEngine engine;
        AppStartup::configureEngine(engine);
        AppStartup::loadMainWindow(engine, root, *url);
        ASSERT_EQ(engine.rootObjects().size(), 1);
        auto* stack = engine.rootObjects().first()->findChild<QQuickItem*>(QStringLiteral("pageStack"));
        ASSERT_NE(stack, nullptr);
        QQuickItem* summary = nullptr;
        ASSERT_TRUE(TestSupport::spinUntil([&] {
            auto* current = stack->property("currentItem").value<QQuickItem*>();
            summary = current ? current->findChild<QQuickItem*>(QStringLiteral("selectionSummary")) : nullptr;
            return summary && current->findChild<QQuickItem*>(QStringLiteral("filterBar"));
        }));
        EXPECT_TRUE(root.hasEngine());
        EXPECT_FALSE(summary->property("summary").value<QObject*>()->property("title").toString().isEmpty());
    }
    ActiveAgentEngine::setSource({});
}
