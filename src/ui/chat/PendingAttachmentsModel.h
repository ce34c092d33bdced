#pragma once

#include "chat/Attachment.h"

#include <QAbstractListModel>
#include <QList>
#include <qqmlintegration.h>

// The files waiting to go with the next message. Rows change one at a time so the composer's
// strip animates the file that came or went, not the whole list.
class PendingAttachmentsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the chat view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        FilenameRole,
        MimeTypeRole,
        IsImageRole, // the MIME type begins with "image/"
        ThumbnailSourceRole, // the decoded preview of an image, empty for other files
    };
    Q_ENUM(Role)

    explicit PendingAttachmentsModel(QObject* parent = nullptr);
    ~PendingAttachmentsModel() override;

    const QList<Attachment>& attachments() const { return m_items; }
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }

    void append(const Attachment& attachment);
    void append(const QList<Attachment>& attachments); // one insertion for the lot
    Q_INVOKABLE bool remove(const QString& id); // false when no row has that id
    Q_INVOKABLE void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Attachment> m_items;
};
