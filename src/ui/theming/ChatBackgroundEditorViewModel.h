#pragma once

#include "theme/AppTheme.h"
#include "theme/ChatBackgroundConfig.h"

#include "ui/kit/QuorResolvedTheme.h"
#include "ui/theming/ThemeColorEditorRowModel.h"
#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ThemeManager;

// The chat background editor over the theme manager's draft: the kind, its colours, the photo,
// its placement and readability overlay, the preview's theme and the chat surface sample. Every
// control changes one field of the active theme's background and hands the whole of it back.
class ChatBackgroundEditorViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The page's appearance: which palette the solid colour's row and the swatch use.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY shown)
    Q_PROPERTY(QUrl backgroundImageUrl READ backgroundImageUrl WRITE setBackgroundImageUrl NOTIFY shown)
    // The sections on the page now, by header ("Chat surface" for the last, headerless one).
    Q_PROPERTY(QStringList sections READ sections NOTIFY shown)
    Q_PROPERTY(QString kind READ kind NOTIFY shown)
    Q_PROPERTY(QStringList kindNames READ kindNames CONSTANT)
    Q_PROPERTY(QStringList kindKeys READ kindKeys CONSTANT)
    Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY shown)
    Q_PROPERTY(QString photoButtonText READ photoButtonText NOTIFY shown)
    Q_PROPERTY(bool isImporting READ isImporting NOTIFY isImportingChanged)
    Q_PROPERTY(double scale READ scale NOTIFY shown)
    Q_PROPERTY(double offsetX READ offsetX NOTIFY shown)
    Q_PROPERTY(double offsetY READ offsetY NOTIFY shown)
    Q_PROPERTY(QString scaleText READ scaleText NOTIFY shown)
    Q_PROPERTY(QString offsetXText READ offsetXText NOTIFY shown)
    Q_PROPERTY(QString offsetYText READ offsetYText NOTIFY shown)
    Q_PROPERTY(int readabilityIndex READ readabilityIndex NOTIFY shown)
    Q_PROPERTY(QStringList readabilityNames READ readabilityNames CONSTANT)
    // The file dialog's filter: every image format this build of Qt reads.
    Q_PROPERTY(QStringList photoNameFilters READ photoNameFilters CONSTANT)
    Q_PROPERTY(QColor surfaceColor READ surfaceColor NOTIFY shown)
    Q_PROPERTY(QColor surfaceTextColor READ surfaceTextColor NOTIFY shown)
    Q_PROPERTY(QuorResolvedTheme* previewTheme READ previewTheme CONSTANT)
    Q_PROPERTY(ThemeColorEditorRowModel* solidRow READ solidRow CONSTANT)
    Q_PROPERTY(ThemeColorEditorRowModel* gradientStartRow READ gradientStartRow CONSTANT)
    Q_PROPERTY(ThemeColorEditorRowModel* gradientEndRow READ gradientEndRow CONSTANT)
    // The alert's message: the page's own failure first, else the manager's; empty: no alert.
    Q_PROPERTY(QString alertText READ alertText NOTIFY alertTextChanged)
public:
    static constexpr qint64 maxPhotoFileBytes = 128 * 1024 * 1024;
    static inline const QString emptyPhotoText = QStringLiteral("Could not load that photo.");
    static inline const QString tooLargeText = QStringLiteral("The file is too large for a background photo.");

    explicit ChatBackgroundEditorViewModel(QObject* parent = nullptr); // the shared manager
    explicit ChatBackgroundEditorViewModel(ThemeManager* manager, QObject* parent = nullptr);
    ~ChatBackgroundEditorViewModel() override;

    static QString displayName(ChatBackgroundKind kind);
    static QString displayName(ChatReadabilityMode mode);

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QUrl backgroundImageUrl() const { return m_backgroundImageUrl; }
    void setBackgroundImageUrl(const QUrl& url);
    QStringList sections() const;
    QString kind() const { return rawValue(config().kind); }
    QStringList kindNames() const;
    QStringList kindKeys() const;
    bool hasPhoto() const { return config().imageFileName.has_value(); }
    QString photoButtonText() const;
    bool isImporting() const { return m_isImporting; }
    double scale() const { return config().imageTransform.scale; }
    double offsetX() const { return config().imageTransform.offsetX; }
    double offsetY() const { return config().imageTransform.offsetY; }
    // Two decimals in the user's locale.
    static QString sliderText(double value);
    QString scaleText() const { return sliderText(scale()); }
    QString offsetXText() const { return sliderText(offsetX()); }
    QString offsetYText() const { return sliderText(offsetY()); }
    int readabilityIndex() const;
    QStringList readabilityNames() const;
    static QStringList photoNameFilters();
    QColor surfaceColor() const;
    QColor surfaceTextColor() const;
    QuorResolvedTheme* previewTheme() const { return m_preview; }
    ThemeColorEditorRowModel* solidRow() const { return m_solid; }
    ThemeColorEditorRowModel* gradientStartRow() const { return m_gradientStart; }
    ThemeColorEditorRowModel* gradientEndRow() const { return m_gradientEnd; }
    QString alertText() const;

    // The page came on screen: edit an open draft, or begin one that this page then owns.
    Q_INVOKABLE void open();
    // "Done": apply the open draft, whoever began it.
    Q_INVOKABLE void done();
    // Left by the back navigation: a draft this page began is applied; the studio's stays open.
    Q_INVOKABLE void leave();
    Q_INVOKABLE void setKind(const QString& kind);
    Q_INVOKABLE void setScale(double value);
    Q_INVOKABLE void setOffsetX(double value);
    Q_INVOKABLE void setOffsetY(double value);
    Q_INVOKABLE void resetPosition();
    Q_INVOKABLE void setReadabilityIndex(int index);
    Q_INVOKABLE void removePhoto();
    Q_INVOKABLE void choosePhoto(const QUrl& file);
    Q_INVOKABLE void dismissAlert();

    QCoro::Task<void> importPhoto(QString path);

signals:
    void shown();
    void isImportingChanged();
    void alertTextChanged();
    void closeRequested();

private:
    AppTheme activeTheme() const;
    const ChatBackgroundConfig& config() const;
    void write(const std::function<void(ChatBackgroundConfig&)>& change);
    void refresh();
    void setImporting(bool importing);
    void setLocalError(const QString& text);

    QPointer<ThemeManager> m_manager;
    QuorResolvedTheme* m_preview = nullptr;
    ThemeColorEditorRowModel* m_solid = nullptr;
    ThemeColorEditorRowModel* m_gradientStart = nullptr;
    ThemeColorEditorRowModel* m_gradientEnd = nullptr;
    QUrl m_backgroundImageUrl;
    bool m_dark = false;
    bool m_isImporting = false;
    bool m_beganDraft = false;
    QString m_localError;
};
