#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <qqmlintegration.h>

// One card of the empty chat screen: a click puts `prompt` into the message field.
struct EmptyChatStarter {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString prompt MEMBER prompt CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(Tone tone MEMBER tone CONSTANT)
    Q_PROPERTY(QString toneName READ toneName CONSTANT)
public:
    enum class Tone { Cool, Warm, Sage };
    Q_ENUM(Tone)

    QString id;
    QString title;
    QString subtitle;
    QString prompt;
    QString symbol;
    Tone tone = Tone::Cool;

    QString toneName() const; // "cool", "warm", "sage"

    // The three starters, in the order they are shown.
    static const QList<EmptyChatStarter>& defaults();

    friend bool operator==(const EmptyChatStarter&, const EmptyChatStarter&) = default;
};

Q_DECLARE_METATYPE(EmptyChatStarter)
