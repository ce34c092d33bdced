#pragma once

#include "chat/LLMProvider.h"
#include "engine/AgentEngine.h"
#include "routing/RoutingStrategy.h"
#include "ui/composer/ChatCommandComposer.h"
#include "ui/composer/QuickModelChoice.h"
#include "ui/composer/QuickModelChoiceModel.h"
#include "ui/models/EngineFollower.h"
#include "ui/models/ModelRecentsStore.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

// What the composer's two menus show and do: the attach-and-tools menu (attach a photo or a
// file, the built-in tools switch, the Vidod Urara strategy while it is on) and the model chip
// with its quick model menu (a strategy, a recent model, a model of the active provider, or the
// full picker).
//
// They are the composer's: its engine, recents, readiness, tools test, haptic counters and
// requests. Nothing is kept here: every value is read from the engine's stored settings and the
// recents store when asked, and every choice is written back at once. The quick menu's lists are
// a snapshot taken by rebuildQuickMenu() each time the menu opens. Main thread only.
class ComposerMenus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChatCommandComposer* composer READ composer WRITE setComposer NOTIFY composerChanged)
    // A compact vertical size class; the desktop has none, so this stays false in the app.
    Q_PROPERTY(bool isLandscape READ isLandscape WRITE setIsLandscape NOTIFY isLandscapeChanged)

    // ---- The attach-and-tools menu ----
    Q_PROPERTY(bool smartRoutingEnabled READ smartRoutingEnabled NOTIFY changed)
    Q_PROPERTY(bool toolsSupported READ toolsSupported NOTIFY changed)
    Q_PROPERTY(bool toolsEnabled READ toolsEnabled WRITE setToolsEnabled NOTIFY changed)
    Q_PROPERTY(QString toolsAccessibilityValue READ toolsAccessibilityValue NOTIFY changed)
    Q_PROPERTY(QVariantList attachMenu READ attachMenu NOTIFY changed)

    // ---- The model chip ----
    Q_PROPERTY(bool modelReady READ modelReady NOTIFY changed)
    Q_PROPERTY(QString modelControlTitle READ modelControlTitle NOTIFY changed)
    Q_PROPERTY(QString reasoningSuffix READ reasoningSuffixText NOTIFY changed)
    Q_PROPERTY(QString chipSubtitle READ chipSubtitle NOTIFY changed)
    Q_PROPERTY(bool chipCompact READ chipCompact NOTIFY changed)
    Q_PROPERTY(double chipHorizontalPadding READ chipHorizontalPadding NOTIFY changed)
    Q_PROPERTY(double chipVerticalPadding READ chipVerticalPadding NOTIFY changed)
    Q_PROPERTY(QString modelAccessibilityLabel READ modelAccessibilityLabel NOTIFY changed)
    Q_PROPERTY(QString modelAccessibilityValue READ modelAccessibilityValue NOTIFY changed)

    // ---- The quick model menu, as taken by the last rebuildQuickMenu() ----
    Q_PROPERTY(QVariantList quickRoutes READ quickRoutes NOTIFY quickMenuRebuilt)
    Q_PROPERTY(QuickModelChoiceModel* recentChoices READ recentChoices CONSTANT)
    Q_PROPERTY(QString activeProviderTitle READ activeProviderTitle NOTIFY quickMenuRebuilt)
    Q_PROPERTY(QuickModelChoiceModel* providerChoices READ providerChoices CONSTANT)

public:
    // One line of the attach-and-tools menu, top to bottom.
    struct AttachEntry {
        enum class Kind { Action, Divider, Toggle, Label, Section, Strategy };
        Kind kind = Kind::Action;
        QString title;
        QString symbol;
        bool checked = false;
        QString value; // "photo" or "file" for an action; the stored value for a strategy

        friend bool operator==(const AttachEntry&, const AttachEntry&) = default;
    };

    static inline const QString applePrivateCloudID = QStringLiteral("apple-pcc");
    static constexpr int recentLimit = 5;
    static constexpr int providerModelLimit = 6;

    explicit ComposerMenus(QObject* parent = nullptr);

    // "Smart", "Smart · Fast", ... : the attach menu's strategy titles and the chip's title.
    static QString chipTitle(RoutingStrategy strategy);
    // "Balanced", "Fast", ... : the quick menu's strategy titles.
    static QString quickMenuTitle(RoutingStrategy strategy);

    ChatCommandComposer* composer() const { return m_composer; }
    void setComposer(ChatCommandComposer* composer);
    AgentEngine* engine() const { return m_follower.engine(); }
    // The composer's, else ModelRecentsStore::shared().
    ModelRecentsStore* modelRecents() const;
    bool isLandscape() const { return m_isLandscape; }
    void setIsLandscape(bool landscape);

    // ---- The attach-and-tools menu ----
    bool smartRoutingEnabled() const;
    bool toolsSupported() const;
    bool toolsEnabled() const;
    void setToolsEnabled(bool enabled); // writes the stored setting; no haptic
    QString toolsAccessibilityValue() const;
    QList<AttachEntry> attachEntries() const;
    QVariantList attachMenu() const; // the entries as maps: kind, title, symbol, checked, value
    Q_INVOKABLE void attachPhoto();
    Q_INVOKABLE void attachFile();
    // Writes the stored strategy only: Vidod Urara stays as it is and nothing is played.
    Q_INVOKABLE void chooseStrategy(const QString& storedValue);

    // ---- The model chip ----
    bool modelReady() const;
    QString modelControlTitle() const;
    std::optional<QString> reasoningSuffix() const;
    QString reasoningSuffixText() const { return reasoningSuffix().value_or(QString()); }
    QString appleProviderShortName() const;
    QString chipSubtitle() const; // none in landscape
    bool chipCompact() const;
    double chipHorizontalPadding() const;
    double chipVerticalPadding() const;
    QString modelAccessibilityLabel() const;
    QString modelAccessibilityValue() const;

    // ---- The quick model menu ----
    QList<QuickModelChoice> quickRecentModels() const;
    QList<QuickModelChoice> activeProviderQuickModels() const;
    Q_INVOKABLE void rebuildQuickMenu();
    QVariantList quickRoutes() const { return m_quickRoutes; }
    QuickModelChoiceModel* recentChoices() { return &m_recentChoices; }
    QString activeProviderTitle() const { return m_activeProviderTitle; }
    QuickModelChoiceModel* providerChoices() { return &m_providerChoices; }

    void selectQuickRoute(RoutingStrategy strategy);
    Q_INVOKABLE void selectQuickRoute(const QString& storedValue);
    void selectQuickModel(const QuickModelChoice& choice);
    Q_INVOKABLE void selectQuickModel(const QString& providerID, const QString& modelID);
    Q_INVOKABLE void browseAllModels();

signals:
    void composerChanged();
    void isLandscapeChanged();
    void changed(); // any value read from the engine may have moved
    void quickMenuRebuilt();

private:
    // The provider of the stored id, or a fresh Anthropic one when none is offered.
    std::shared_ptr<LLMProvider> activeProvider() const;
    void followEngine();
    QString storedActiveProviderID() const;
    QString selectedModel() const;
    RoutingStrategy storedStrategy() const;

    QPointer<ChatCommandComposer> m_composer;
    QMetaObject::Connection m_composerEngine;
    EngineFollower m_follower;
    bool m_isLandscape = false;
    QVariantList m_quickRoutes;
    QuickModelChoiceModel m_recentChoices;
    QString m_activeProviderTitle;
    QuickModelChoiceModel m_providerChoices;
};
