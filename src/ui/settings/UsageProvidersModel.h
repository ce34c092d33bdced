#pragma once

#include "ui/models/KeyedListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// One provider's line on the usage page: its counters as stored and the texts the row shows.
struct UsageProviderRow {
    QString providerID;
    QString name;
    QString host;
    qint64 prompt = 0;
    qint64 completion = 0;
    QString promptText;     // "In 1,234"
    QString completionText; // "Out 56"
    QString estimateText;   // "Est. $0.0012"

    QString key() const { return providerID; }
    friend bool operator==(const UsageProviderRow&, const UsageProviderRow&) = default;
};

// The providers with recorded usage, keyed by provider id: a provider's row appears when its
// first tokens are counted and leaves on a reset, without disturbing the others.
class UsageProvidersModel : public KeyedListModel<UsageProviderRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from the usage page's model.")
public:
    enum Role {
        ProviderIDRole = Qt::UserRole + 1,
        NameRole,
        HostRole,
        PromptTextRole,
        CompletionTextRole,
        EstimateTextRole,
        AccessibleLabelRole,
    };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
