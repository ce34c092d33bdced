#include "app/RendererRelease.h"

#include "platform/HeapRelease.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtGui/private/qrhi_p.h>
#include <QtQuick/private/qsgrenderer_p.h>
#include <memory>

namespace RendererRelease {

bool releaseAtNextFrame(QQuickWindow* window)
{
    if (!window || !window->isVisible())
        return false;
    if (window->property("_quorspanRendererRelease").toBool())
        return true;
    window->setProperty("_quorspanRendererRelease", true);
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Before the items are synchronized, on the thread that draws: the window builds a renderer
    // and a root over its content item when it finds none, as for its first frame.
    *connection = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [window, connection] {
            QObject::disconnect(*connection);
            window->setProperty("_quorspanRendererRelease", false);
            QQuickWindowPrivate* d = QQuickWindowPrivate::get(window);
            QSGRenderer* renderer = d->renderer;
            if (!renderer)
                return;
            QSGRootNode* root = renderer->rootNode();
            // The items' nodes stay theirs: only the root the window made for the renderer goes.
            if (root)
                root->removeAllChildNodes();
            d->renderer = nullptr;
            delete renderer;
            delete root;
            // The graphics layer pools its resource update batches, and each keeps the data of the
            // most uploads it ever held in one frame, each at the largest size it ever had: the
            // vertices of every batch a long reply's refreshes rebuilt. Dropping its caches empties
            // the idle batches too; the next frame makes its pipelines again.
            if (QRhi* rhi = d->rhi)
                rhi->releaseCachedResources();
            QMetaObject::invokeMethod(qApp, &HeapRelease::releaseSoon, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    window->update();
    return true;
}

void releaseAll()
{
    bool scheduled = false;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        scheduled = releaseAtNextFrame(qobject_cast<QQuickWindow*>(window)) || scheduled;
    if (!scheduled)
        HeapRelease::releaseSoon();
}

} // namespace RendererRelease
