#pragma once

#include "ui/models/RecentModel.h"

#include <QAbstractListModel>
#include <utility>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The remembered choices as rows, newest first. Changed only by its store, row by row (a move to
// the front, an insert, removals), never reset, so a list showing it keeps its place.
class RecentModelList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { IdRole = Qt::UserRole + 1, ProviderIDRole, ModelIDRole };

    explicit RecentModelList(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    const QList<RecentModel>& entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    friend class ModelRecentsStore;
    // Before any view is attached: no signals.
    void setInitialEntries(QList<RecentModel> entries) { m_entries = std::move(entries); }
    // Puts `entry` first (moving it up when present, dropping any further copies) and then keeps
    // the first `limit` rows.
    void placeFirst(const RecentModel& entry, int limit);

    QList<RecentModel> m_entries;
};
