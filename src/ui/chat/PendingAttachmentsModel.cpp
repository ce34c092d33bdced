/*
 * Holds the pending attachments as a flat list and keeps the thumbnail provider in step with it.
 * Image bytes are published before a row is announced, because a view may ask for the thumbnail as
 * soon as the row appears, and withdrawn after the row has gone. The model passes its own address
 * as the holder in these calls.
 */
#include "ui/chat/PendingAttachmentsModel.h"

#include "engine/AttachmentContent.h"
#include "ui/composer/ThumbnailImageProvider.h"

namespace {
// The strip's tiles decode images through the thumbnail provider, which needs their bytes.
void publishThumbnails(const QList<Attachment>& attachments, const void* holder)
{
    for (const Attachment& item : attachments) {
        // The key is the id without braces, the form that remove() and data() use as well; all
        // three must agree.
        if (AttachmentContent::isImage(item))
            ThumbnailImageProvider::publish(item.id.toString(QUuid::WithoutBraces), item.data, holder);
    }
}
}

PendingAttachmentsModel::PendingAttachmentsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

PendingAttachmentsModel::~PendingAttachmentsModel()
{
    // The address serves as the holder, so nothing may stay published under it once the object is
    // gone.
    ThumbnailImageProvider::withdrawAllBut(this);
}

void PendingAttachmentsModel::append(const Attachment& attachment)
{
    publishThumbnails({attachment}, this);
    const int row = count();
    beginInsertRows({}, row, row);
    m_items.append(attachment);
    endInsertRows();
    emit countChanged();
}

void PendingAttachmentsModel::append(const QList<Attachment>& attachments)
{
    // An empty list would give beginInsertRows() a last row before its first.
    if (attachments.isEmpty())
        return;
    publishThumbnails(attachments, this);
    const int row = count();
    beginInsertRows({}, row, row + int(attachments.size()) - 1);
    m_items.append(attachments);
    endInsertRows();
    emit countChanged();
}

bool PendingAttachmentsModel::remove(const QString& id)
{
    // Parsing accepts the id with or without braces.
    const QUuid uuid(id);
    for (int row = 0; row < count(); ++row) {
        if (m_items[row].id != uuid)
            continue;
        beginRemoveRows({}, row, row);
        m_items.removeAt(row);
        endRemoveRows();
        // The item is already gone, so the key is made from the parsed id.
        ThumbnailImageProvider::withdraw(uuid.toString(QUuid::WithoutBraces), this);
        emit countChanged();
        return true;
    }
    return false;
}

void PendingAttachmentsModel::clear()
{
    // With no items the last row would be -1, and no change of count is announced.
    if (m_items.isEmpty())
        return;
    beginRemoveRows({}, 0, count() - 1);
    m_items.clear();
    endRemoveRows();
    ThumbnailImageProvider::withdrawAllBut(this);
    emit countChanged();
}

int PendingAttachmentsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant PendingAttachmentsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Attachment& item = m_items[index.row()];
    switch (role) {
    case IdRole:
        return item.id.toString(QUuid::WithoutBraces);
    case FilenameRole:
    case Qt::DisplayRole:
        return item.filename;
    case MimeTypeRole:
        return item.mimeType;
    case IsImageRole:
        return AttachmentContent::isImage(item);
    case ThumbnailSourceRole:
        // Other files get an empty URL, as nothing was published for them.
        return AttachmentContent::isImage(item) ? ThumbnailImageProvider::sourceFor(item.id.toString(QUuid::WithoutBraces)) : QUrl();
    default:
        return {};
    }
}

QHash<int, QByteArray> PendingAttachmentsModel::roleNames() const
{
    return {{IdRole, "id"}, {FilenameRole, "filename"}, {MimeTypeRole, "mimeType"}, {IsImageRole, "isImage"},
            {ThumbnailSourceRole, "thumbnailSource"}};
}
