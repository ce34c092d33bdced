#pragma once

#include "theme/AppTheme.h"
#include "theme/ThemeRole.h"
#include "ui/theming/ThemeRoleRowsModel.h"

#include "ui/kit/QuorResolvedTheme.h"
#include <QAbstractItemModel>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ThemeColorEditorRowModel;
class ThemeManager;

// The theme studio over the theme manager's draft: the light or dark palette's colour rows, the
// presets, the live preview's theme, leaving with or without the changes, and theme files.
class ThemeStudioViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // false: the light palette is previewed and edited; true: the dark one.
    Q_PROPERTY(bool editDarkSide READ editDarkSide WRITE setEditDarkSide NOTIFY editDarkSideChanged)
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
    Q_PROPERTY(QString presetID READ presetID NOTIFY themeShown)
    Q_PROPERTY(QColor checkmarkColor READ checkmarkColor NOTIFY themeShown)
    Q_PROPERTY(QuorResolvedTheme* previewTheme READ previewTheme CONSTANT)
    // The photo the preview shows (the window's current one).
    Q_PROPERTY(QUrl backgroundImageUrl READ backgroundImageUrl WRITE setBackgroundImageUrl NOTIFY themeShown)
    Q_PROPERTY(bool showDiscardConfirm READ showDiscardConfirm NOTIFY showDiscardConfirmChanged)
    // The last failed import or export; the alert shows it under `errorTitle` while present.
    Q_PROPERTY(QString importError READ importError NOTIFY importErrorChanged)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY importErrorChanged)
    // Where the save dialog starts: "Quorspan-Theme.json" in the documents folder.
    Q_PROPERTY(QUrl exportFolder READ exportFolder CONSTANT)
    Q_PROPERTY(QUrl defaultExportFile READ defaultExportFile CONSTANT)
public:
    static constexpr qint64 maxThemeFileBytes = 16 * 1024 * 1024;
    static inline const QString tooLargeText = QStringLiteral("The file is too large to be a theme.");
    static inline const QString importFailedTitle = QStringLiteral("Import Failed");
    static inline const QString exportFailedTitle = QStringLiteral("Export Failed");

    explicit ThemeStudioViewModel(QObject* parent = nullptr); // the shared manager
    explicit ThemeStudioViewModel(ThemeManager* manager, QObject* parent = nullptr);
    ~ThemeStudioViewModel() override;

    // What a role's contrast is measured against in `palette`.
    static ThemeColor contrastBackground(ThemeRole role, const ThemePalette& palette);
    // The roles whose row shows a contrast badge.
    static bool showsContrast(ThemeRole role);

    bool editDarkSide() const { return m_editDarkSide; }
    void setEditDarkSide(bool dark);
    QAbstractItemModel* rows() const { return m_rows; }
    ThemeRoleRowsModel* rowsModel() const { return m_rows; }
    ThemeColorEditorRowModel* editor(ThemeRole role) const { return m_editors[std::size_t(role)]; }
    QVariantList presets() const;
    QString presetID() const;
    QColor checkmarkColor() const;
    QuorResolvedTheme* previewTheme() const { return m_preview; }
    QUrl backgroundImageUrl() const { return m_backgroundImageUrl; }
    void setBackgroundImageUrl(const QUrl& url);
    bool showDiscardConfirm() const { return m_showDiscardConfirm; }
    QString importError() const { return m_importError; }
    QString errorTitle() const { return m_errorTitle; }
    static QUrl exportFolder();
    static QUrl defaultExportFile();

    // The page came on screen: continue an open draft or begin one.
    Q_INVOKABLE void open();
    Q_INVOKABLE void selectPreset(const QString& presetID);
    // "Cancel": asks first when the draft differs from the applied theme.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void discardChanges();
    Q_INVOKABLE void keepEditing();
    Q_INVOKABLE void apply();
    // The applied theme as a file at the save dialog's choice.
    Q_INVOKABLE void exportTheme(const QUrl& file);
    Q_INVOKABLE void importTheme(const QUrl& file);
    Q_INVOKABLE void clearImportError();

    QCoro::Task<void> exportTo(QString path);
    QCoro::Task<void> importFrom(QString path);

signals:
    void editDarkSideChanged();
    void themeShown();
    void showDiscardConfirmChanged();
    void importErrorChanged();
    // The page is to be left.
    void closeRequested();

private:
    void refresh();
    void setShowDiscardConfirm(bool shown);
    void setImportError(const QString& text, const QString& title = importFailedTitle);

    QPointer<ThemeManager> m_manager;
    std::array<ThemeColorEditorRowModel*, themeRoleCount> m_editors{};
    ThemeRoleRowsModel* m_rows = nullptr;
    QuorResolvedTheme* m_preview = nullptr;
    QUrl m_backgroundImageUrl;
    bool m_editDarkSide = false;
    bool m_showDiscardConfirm = false;
    QString m_importError;
    QString m_errorTitle = importFailedTitle;
};
