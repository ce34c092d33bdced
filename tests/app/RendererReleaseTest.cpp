// A window whose renderer was replaced after a run draws as before and keeps following its items.
#include "app/RendererRelease.h"
#include "TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtGui/private/qrhi_p_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuick/private/qsgrenderer_p.h>
#include <gtest/gtest.h>

#include <memory>

namespace {
struct ShownScene {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    int frames = 0;

    ShownScene()
    {
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Window {
                width: 240; height: 120; color: "white"
                Rectangle { x: 10; y: 10; width: 100; height: 40; color: "#3366cc"; radius: 6 }
                Text { objectName: "words"; x: 10; y: 60; text: "before"; font.pixelSize: 20 }
            })",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_NE(window, nullptr) << qPrintable(component.errorString());
        if (!window)
            return;
        QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [this] { ++frames; });
        window->show();
        EXPECT_TRUE(TestSupport::spinUntil([this] { return frames > 0; }, 10000));
    }
    QSGRenderer* renderer() const { return QQuickWindowPrivate::get(window.get())->renderer; }
    bool drawsAnotherFrame()
    {
        const int seen = frames;
        window->update();
        return TestSupport::spinUntil([&] { return frames > seen; }, 10000);
    }
};

TEST(RendererRelease, TheWindowDrawsTheSameAndFollowsItsItemsAfterwards)
{
    ShownScene scene;
    ASSERT_NE(scene.window, nullptr);
    ASSERT_TRUE(scene.drawsAnotherFrame());
    const QImage before = scene.window->grabWindow();
    ASSERT_NE(scene.renderer(), nullptr);

    const int seen = scene.frames;
    EXPECT_TRUE(RendererRelease::releaseAtNextFrame(scene.window.get()));
    // Connected after the release's own, so it sees what the release left for the window.
    bool released = false;
    QObject::connect(scene.window.get(), &QQuickWindow::beforeSynchronizing, scene.window.get(),
                     [&] { released = released || scene.renderer() == nullptr; }, Qt::DirectConnection);
    ASSERT_TRUE(TestSupport::spinUntil([&] { return scene.frames > seen; }, 10000));
    EXPECT_TRUE(released);

    // A new renderer over the same content item's node.
    QSGRenderer* renderer = scene.renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->rootNode(), nullptr);
    EXPECT_EQ(renderer->rootNode()->firstChild(), QQuickItemPrivate::get(scene.window->contentItem())->itemNode());
    EXPECT_EQ(scene.window->grabWindow(), before);

    QObject* words = scene.window->findChild<QObject*>(QStringLiteral("words"));
    ASSERT_NE(words, nullptr);
    words->setProperty("text", QStringLiteral("after"));
    ASSERT_TRUE(scene.drawsAnotherFrame());
    EXPECT_NE(scene.window->grabWindow(), before);
}

// The graphics layer's idle update batches keep every upload's data for reuse; after the release
// they hold none, and the window still draws what it drew.
TEST(RendererRelease, TheIdleUpdateBatchesKeepNoUploads)
{
    ShownScene scene;
    ASSERT_NE(scene.window, nullptr);
    QRhi* rhi = QQuickWindowPrivate::get(scene.window.get())->rhi;
    if (!rhi)
        GTEST_SKIP() << "no graphics layer on this platform";
    ASSERT_TRUE(scene.drawsAnotherFrame());
    const QImage before = scene.window->grabWindow();
    // The operations the first idle batch holds, seen on the thread that draws.
    const auto heldByAnIdleBatch = [&] {
        QRhiResourceUpdateBatch* batch = rhi->nextResourceUpdateBatch();
        const qsizetype held = QRhiResourceUpdateBatchPrivate::get(batch)->bufferOps.size();
        batch->release();
        return held;
    };
    qsizetype heldBefore = -1, heldAfter = -1;
    QMetaObject::Connection looking = QObject::connect(scene.window.get(), &QQuickWindow::beforeSynchronizing, scene.window.get(),
                                                       [&] { heldBefore = heldByAnIdleBatch(); }, Qt::DirectConnection);
    ASSERT_TRUE(scene.drawsAnotherFrame());
    QObject::disconnect(looking);
    EXPECT_GT(heldBefore, 0);

    const int seen = scene.frames;
    EXPECT_TRUE(RendererRelease::releaseAtNextFrame(scene.window.get()));
    // Connected after the release's own, so it sees what the release left.
    looking = QObject::connect(scene.window.get(), &QQuickWindow::beforeSynchronizing, scene.window.get(),
                               [&] { heldAfter = heldByAnIdleBatch(); }, Qt::DirectConnection);
    ASSERT_TRUE(TestSupport::spinUntil([&] { return scene.frames > seen; }, 10000));
    QObject::disconnect(looking);
    EXPECT_EQ(heldAfter, 0);
    EXPECT_EQ(scene.window->grabWindow(), before);
}

TEST(RendererRelease, AHiddenWindowIsLeftAlone)
{
    ShownScene scene;
    ASSERT_NE(scene.window, nullptr);
    scene.window->hide();
    EXPECT_FALSE(RendererRelease::releaseAtNextFrame(scene.window.get()));
    EXPECT_FALSE(RendererRelease::releaseAtNextFrame(nullptr));
    // Shown again, it draws with whatever renderer it has.
    scene.window->show();
    EXPECT_TRUE(scene.drawsAnotherFrame());
}
} // namespace
