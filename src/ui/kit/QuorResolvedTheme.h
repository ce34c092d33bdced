#pragma once

#include "theme/ChatBackgroundConfig.h"
#include "ui/kit/QuorRoleColors.h"

#include <QUrl>

struct ResolvedTheme;

// A resolved theme as QML reads it: the nineteen role colours, the chat background (kind, its
// colours, the photo's placement and readability overlay, and the photo's image URL) and the two
// accessibility flags the colours were built with. Published by QuorTheme, never made in QML.
class QuorResolvedTheme : public QuorRoleColors {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("QuorTheme publishes the resolved theme")
    Q_PROPERTY(QString backgroundKind READ backgroundKind NOTIFY backgroundChanged)
    Q_PROPERTY(QColor backgroundSolid READ backgroundSolid NOTIFY backgroundChanged)
    Q_PROPERTY(QColor backgroundGradientStart READ backgroundGradientStart NOTIFY backgroundChanged)
    Q_PROPERTY(QColor backgroundGradientEnd READ backgroundGradientEnd NOTIFY backgroundChanged)
    Q_PROPERTY(double imageScale READ imageScale NOTIFY backgroundChanged)
    Q_PROPERTY(double imageOffsetX READ imageOffsetX NOTIFY backgroundChanged)
    Q_PROPERTY(double imageOffsetY READ imageOffsetY NOTIFY backgroundChanged)
    Q_PROPERTY(QString readability READ readability NOTIFY backgroundChanged)
    Q_PROPERTY(QUrl backgroundImageUrl READ backgroundImageUrl NOTIFY backgroundImageUrlChanged)
    Q_PROPERTY(bool increaseContrast READ increaseContrast NOTIFY flagsChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY flagsChanged)
public:
    explicit QuorResolvedTheme(QObject* parent = nullptr);

    const ChatBackgroundConfig& backgroundConfig() const { return m_background; }
    QString backgroundKind() const { return rawValue(m_background.kind); }
    QColor backgroundSolid() const { return toQColor(m_background.solid); }
    QColor backgroundGradientStart() const { return toQColor(m_background.gradientStart); }
    QColor backgroundGradientEnd() const { return toQColor(m_background.gradientEnd); }
    double imageScale() const { return m_background.imageTransform.scale; }
    double imageOffsetX() const { return m_background.imageTransform.offsetX; }
    double imageOffsetY() const { return m_background.imageTransform.offsetY; }
    QString readability() const { return rawValue(m_background.readability); }
    QUrl backgroundImageUrl() const { return m_imageUrl; }
    bool increaseContrast() const { return m_increaseContrast; }
    bool reduceTransparency() const { return m_reduceTransparency; }

    // Everything but the colours, each group announced only when it changed.
    void setBackground(const ChatBackgroundConfig& config);
    void setBackgroundImageUrl(const QUrl& url);
    void setFlags(bool increaseContrast, bool reduceTransparency);

signals:
    void backgroundChanged();
    void backgroundImageUrlChanged();
    void flagsChanged();

private:
    ChatBackgroundConfig m_background = ChatBackgroundConfig::none();
    QUrl m_imageUrl;
    bool m_increaseContrast = false;
    bool m_reduceTransparency = false;
};
