#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

#include "engine/AgentEngine.h"

class PreferenceStore;

// What the window shows once the splash has gone: first-run onboarding until it is complete
// with the current legal terms, otherwise the app lock gate around the Vidod Urara introduction
// gate around the chat. It also owns the one AgentEngine of the process, built by the factory the
// first time `engine` is read (when the gated content is first built), so nothing of the engine
// (keyring included) runs while the splash shows.
class RootState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application builds the root state")
    Q_PROPERTY(bool showsOnboarding READ showsOnboarding NOTIFY showsOnboardingChanged)
    Q_PROPERTY(bool hasSeenSmartRouteIntro READ hasSeenSmartRouteIntro WRITE setHasSeenSmartRouteIntro
                   NOTIFY hasSeenSmartRouteIntroChanged)
    Q_PROPERTY(AgentEngine* engine READ engine CONSTANT)
    // Said once, above whatever the window shows, when the settings file could not be read at
    // all: that the settings were reset, and where the old file was kept. Empty otherwise, and
    // once dismissed.
    Q_PROPERTY(QString settingsResetNotice READ settingsResetNotice NOTIFY settingsResetNoticeChanged)
public:
    using EngineFactory = std::function<std::unique_ptr<AgentEngine>()>;

    // Reads "hasCompletedOnboarding" at once and follows the three keys through `changed`.
    explicit RootState(EngineFactory factory, PreferenceStore* preferences, QObject* parent = nullptr);
    ~RootState() override; // the engine goes first, before the stores it uses

    bool hasCompletedOnboarding() const { return m_hasCompletedOnboarding; }
    // The completed flag is false, or it is true and the accepted legal version is below the
    // required one (the version is read only when the flag is true).
    bool showsOnboarding() const { return m_showsOnboarding; }
    bool hasSeenSmartRouteIntro() const { return m_hasSeenSmartRouteIntro; }
    void setHasSeenSmartRouteIntro(bool seen);

    QString settingsResetNotice() const { return m_settingsResetNotice; }
    Q_INVOKABLE void dismissSettingsResetNotice();
    // The notice for a store whose file could not be read at all; empty for any other store.
    static QString settingsResetNoticeFor(const PreferenceStore& preferences);

    // The one engine, built on first read; it follows the application's active state.
    AgentEngine* engine();
    bool hasEngine() const { return m_engine != nullptr; }

    // The onboarding flow's finish callback: sets the completed flag through the preference,
    // which switches the content. It touches no engine.
    Q_INVOKABLE void onboardingFinished();

signals:
    void showsOnboardingChanged();
    void hasSeenSmartRouteIntroChanged();
    void settingsResetNoticeChanged();

private:
    void onPreferenceChanged(const QString& key);
    void evaluate();

    EngineFactory m_factory;
    PreferenceStore* m_preferences;
    std::unique_ptr<AgentEngine> m_engine;
    bool m_hasCompletedOnboarding = false;
    bool m_showsOnboarding = true;
    bool m_hasSeenSmartRouteIntro = false;
    QString m_settingsResetNotice;
};
