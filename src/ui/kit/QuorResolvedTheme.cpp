/*
 * Holds the parts of a resolved theme other than its role colours. The setters share one pattern:
 * an equal value returns early, otherwise the value is stored first and then announced, so a
 * handler that reads back gets the new one.
 */
#include "ui/kit/QuorResolvedTheme.h"

QuorResolvedTheme::QuorResolvedTheme(QObject* parent)
    : QuorRoleColors(parent)
{
}

void QuorResolvedTheme::setBackground(const ChatBackgroundConfig& config)
{
    if (config == m_background)
        return;
    m_background = config;
    emit backgroundChanged();
}

void QuorResolvedTheme::setBackgroundImageUrl(const QUrl& url)
{
    if (url == m_imageUrl)
        return;
    m_imageUrl = url;
    emit backgroundImageUrlChanged();
}

void QuorResolvedTheme::setFlags(bool increaseContrast, bool reduceTransparency)
{
    if (increaseContrast == m_increaseContrast && reduceTransparency == m_reduceTransparency)
        return;
    m_increaseContrast = increaseContrast;
    m_reduceTransparency = reduceTransparency;
    emit flagsChanged();
}
