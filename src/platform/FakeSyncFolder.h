#pragma once

#include "platform/SyncFolder.h"

// A sync folder for tests: whatever path the test sets, announced like a change of account.
class FakeSyncFolder final : public SyncFolder {
public:
    using SyncFolder::SyncFolder;

    QString configuredPath() const override { return m_path; }
    void setPath(const QString& path)
    {
        m_path = path;
        emit changed();
    }

private:
    QString m_path;
};
