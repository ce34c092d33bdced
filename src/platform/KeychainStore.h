#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>

// Secret storage by service and account (the desktop's keyring). Every call is synchronous and
// may be made from any thread; callers keep it off the main thread where they can.
// There is no plain-file fallback: without a keyring, writes fail and say so.
class KeychainStore {
public:
    enum class Status { Success, NotFound, Failure };

    struct ReadResult {
        Status status = Status::NotFound;
        QByteArray data;
        QString error; // set for Failure: the keyring's own description, never the secret
    };
    struct ListResult {
        Status status = Status::NotFound;
        QStringList accounts;
        QString error;
    };
    struct WriteResult {
        Status status = Status::Failure;
        QString error;
    };

    virtual ~KeychainStore() = default;

    virtual ReadResult read(const QString& service, const QString& account) = 0;
    // Replaces the item in place: when the write fails, the old value is still stored.
    virtual WriteResult write(const QString& service, const QString& account, const QByteArray& data) = 0;
    // NotFound when there was nothing to delete.
    virtual WriteResult remove(const QString& service, const QString& account) = 0;
    // Accounts present under the service, without reading any secret.
    virtual ListResult accounts(const QString& service) = 0;
    // Whether a keyring answers at all, so a refused write can be told from a missing keyring.
    virtual bool isAvailable() = 0;

    static KeychainStore* shared();            // the installed store; the desktop keyring when none was
    static void install(KeychainStore* store); // not owned
};

// The freedesktop Secret Service (gnome-keyring, KWallet's bridge, KeePassXC) through libsecret.
class SecretServiceKeychainStore final : public KeychainStore {
public:
    // `busAddress` empty: the session bus; otherwise that bus, for the availability check only.
    explicit SecretServiceKeychainStore(const QString& busAddress = {}) : m_busAddress(busAddress) {}

    ReadResult read(const QString& service, const QString& account) override;
    WriteResult write(const QString& service, const QString& account, const QByteArray& data) override;
    WriteResult remove(const QString& service, const QString& account) override;
    ListResult accounts(const QString& service) override;
    // False without a session bus, or when nothing owns or can be started as
    // "org.freedesktop.secrets" on it.
    bool isAvailable() override;

private:
    QString m_busAddress;
};

// In-memory keyring for tests, with switches to make calls fail.
class MemoryKeychainStore final : public KeychainStore {
public:
    ReadResult read(const QString& service, const QString& account) override;
    WriteResult write(const QString& service, const QString& account, const QByteArray& data) override;
    WriteResult remove(const QString& service, const QString& account) override;
    ListResult accounts(const QString& service) override;
    bool isAvailable() override { return !unavailable; }

    std::atomic<bool> failReads{false};
    std::atomic<bool> failWrites{false};
    std::atomic<bool> failLists{false};
    // No keyring at all: reports unavailable and every call fails.
    std::atomic<bool> unavailable{false};
    std::atomic<int> readCount{0};
    std::atomic<int> listCount{0};

private:
    QMutex m_mutex;
    QHash<QString, QList<QPair<QString, QByteArray>>> m_items; // service -> (account, data) in insertion order
};
