#pragma once

#include "platform/SyncFolder.h"

class PreferenceStore;

// The sync folder the user chose: the preference "syncFolderPath" when it holds a non-empty
// text, else the QUORSPAN_SYNC_DIR environment variable; with neither, there is no sync folder.
class LocalSyncFolder final : public SyncFolder {
    Q_OBJECT
public:
    static inline const QString PreferenceKey = QStringLiteral("syncFolderPath");
    static inline const char* EnvironmentVariable = "QUORSPAN_SYNC_DIR";

    // Follows changes of the preference; `preferences` defaults to the shared store.
    explicit LocalSyncFolder(PreferenceStore* preferences = nullptr, QObject* parent = nullptr);

    QString configuredPath() const override;

private:
    PreferenceStore* m_preferences;
};
