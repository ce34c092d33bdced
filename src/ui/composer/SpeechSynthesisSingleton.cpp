/*
 * Hands QML the installed read-aloud service, or null, marked C++-owned so the engine never
 * deletes it.
 */
#include "ui/composer/SpeechSynthesisSingleton.h"

ReadAloudService* SpeechSynthesisSingleton::create(QQmlEngine* /*engine*/, QJSEngine* /*scriptEngine*/)
{
    ReadAloudService* service = ReadAloudService::shared();
    if (service)
        QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}
