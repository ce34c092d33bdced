/*
 * Supplies the fixed starter cards and the lower-case name of a card's tone. The list is built on
 * the first call of defaults(), and callers then share that one constant list by reference.
 */
#include "ui/chat/EmptyChatStarter.h"

QString EmptyChatStarter::toneName() const
{
    switch (tone) {
    case Tone::Cool:
        return QStringLiteral("cool");
    case Tone::Warm:
        return QStringLiteral("warm");
    case Tone::Sage:
        return QStringLiteral("sage");
    }
    // Reached only by a value outside the enum; leaving out a default case lets compilers warn
    // about a tone without a name.
    return {};
}

// The initialisers follow the struct's field order, so swapping two string fields there would
// silently swap their texts here.
const QList<EmptyChatStarter>& EmptyChatStarter::defaults()
{
    // Each prompt ends with a blank line so the caret waits below the instruction.
    static const QList<EmptyChatStarter> starters = {
        {QStringLiteral("clarify"), QStringLiteral("Make this clearer"), QStringLiteral("Tighten wording"),
         QStringLiteral("Rewrite this so it\u2019s clearer and more direct:\n\n"), QStringLiteral("text.badge.checkmark"),
         Tone::Cool},
        {QStringLiteral("plan"), QStringLiteral("Plan the next steps"), QStringLiteral("Break it down"),
         QStringLiteral("Break this into a short plan with concrete next steps:\n\n"),
         QStringLiteral("list.bullet.rectangle"), Tone::Warm},
        {QStringLiteral("decide"), QStringLiteral("Help me decide"), QStringLiteral("Compare options"),
         QStringLiteral("Compare the options and recommend one, with trade-offs:\n\n"),
         QStringLiteral("arrow.left.arrow.right"), Tone::Sage},
    };
    return starters;
}
