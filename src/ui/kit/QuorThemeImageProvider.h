#pragma once

#include <QQuickImageProvider>

// "image://quortheme/<id>": the theme's decoded background photo. Each new photo gets a new id,
// so the view caches by URL and a redraw decodes nothing; an id that is no longer current
// answers the current photo (the view is about to ask for it anyway).
class QuorThemeImageProvider final : public QQuickImageProvider {
public:
    static inline const QString providerId = QStringLiteral("quortheme");

    QuorThemeImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
