/*
 * Checks a clicked link's scheme and required parts, then hands an accepted one to the installed
 * handler, or to the desktop services when none is set.
 */
#include "ui/kit/LinkOpener.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLinks, "quorspan.links")

namespace {
LinkOpener::Handler& handler()
{
    static LinkOpener::Handler current;
    return current;
}
}

bool LinkOpener::isOpenable(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    // A mailto URL carries its address in the path and has no host, so a bare mailto: is refused
    // here.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool LinkOpener::open(const QString& link)
{
    // Strict parsing turns malformed text into an invalid URL instead of repairing it.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!isOpenable(url)) {
        // Only the scheme: the rest of a link can carry what the text's author put there.
        qCInfo(lcLinks) << "not opening a link with the scheme" << (url.isValid() ? url.scheme().toLower() : QStringLiteral("(unreadable)"));
        return false;
    }
    const Handler& current = handler();
    return current ? current(url) : QDesktopServices::openUrl(url);
}

void LinkOpener::setHandler(Handler next) { handler() = std::move(next); }
