/*
 * Hands the shared theme to a QML engine, marks it C++-owned so that no engine deletes it, and
 * adds the image provider once per engine.
 */
#include "ui/kit/QuorThemeSingleton.h"

#include "ui/kit/QuorThemeImageProvider.h"

#include <QQmlEngine>

QuorTheme* QuorThemeSingleton::create(QQmlEngine* engine, QJSEngine* /*scriptEngine*/)
{
    QuorTheme* theme = QuorTheme::shared();
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    if (engine && !engine->imageProvider(QuorThemeImageProvider::providerId))
        engine->addImageProvider(QuorThemeImageProvider::providerId, new QuorThemeImageProvider);
    return theme;
}
