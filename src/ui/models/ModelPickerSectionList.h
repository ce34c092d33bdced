#pragma once

#include "ui/models/KeyedListModel.h"
#include "ui/models/ModelPickerRows.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

// One visible provider section of the picker, as drawn: its header, footer, "See all" link and
// the rows it shows now (none while collapsed).
struct ModelPickerSectionEntry {
    QString providerID;
    QString title;
    QString subtitle;
    QString status;       // a ProviderConnectionStatus case name
    QString statusReason; // the text of "unavailable"
    bool isExpanded = false;
    bool isReady = false;
    bool needsKey = false;
    bool hasAction = false;   // the header's key or manage button
    QString footer;           // empty: none
    int modelCount = 0;       // every model that passed the filter and the search
    bool showsSeeAll = false;
    QList<ModelPickerRowEntry> rows;

    QString key() const { return providerID; }
    friend bool operator==(const ModelPickerSectionEntry&, const ModelPickerSectionEntry&) = default;
};

// The sections in order. Each keeps one row model for as long as its provider stays listed, so
// a list arriving for one provider changes only that section's rows.
class ModelPickerSectionList : public KeyedListModel<ModelPickerSectionEntry> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role {
        ProviderIDRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        StatusRole,
        StatusReasonRole,
        IsExpandedRole,
        IsReadyRole,
        NeedsKeyRole,
        HasActionRole,
        FooterRole,
        ModelCountRole,
        ShowsSeeAllRole,
        RowsRole,
    };

    explicit ModelPickerSectionList(QObject* parent = nullptr);
    ~ModelPickerSectionList() override;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    ModelPickerRowList* rowsAt(int row) const { return m_rows.at(size_t(row)).get(); }

protected:
    void rowInserted(int row) override;
    void rowRemoved(int row) override;
    void rowMoved(int from, int to) override;
    void rowUpdated(int row, const ModelPickerSectionEntry& before) override;
    bool shownTheSame(const ModelPickerSectionEntry& a, const ModelPickerSectionEntry& b) const override;

private:
    // Deleted later: a delegate may still hold its section's rows while it is torn down.
    struct Later {
        void operator()(ModelPickerRowList* list) const { list->deleteLater(); }
    };
    std::vector<std::unique_ptr<ModelPickerRowList, Later>> m_rows;
};
