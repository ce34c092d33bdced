#pragma once

#include "ui/composer/ReadAloudService.h"

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// QML's `SpeechSynthesis`: the read-aloud service main() installed (ReadAloudService::shared()),
// owned by C++.
struct SpeechSynthesisSingleton {
    Q_GADGET
    QML_FOREIGN(ReadAloudService)
    QML_NAMED_ELEMENT(SpeechSynthesis)
    QML_SINGLETON
public:
    static ReadAloudService* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};
