/*
 * Holds the message list and tells attached views exactly what changed in it. Each operation that
 * changes the number of rows wraps the change in the matching begin and end calls and emits
 * countChanged afterwards, when the list is already in its new state. Operations on one row emit
 * dataChanged with the affected roles, and stay silent when nothing differs. Views then come back
 * through data() to fetch the values.
 */
#include "engine/TranscriptModel.h"

#include "chat/ChatRole.h"

#include <utility>

TranscriptModel::TranscriptModel(QObject* parent) : QAbstractListModel(parent) {}

void TranscriptModel::setMessages(const QList<ChatMessage>& messages)
{
    // Compared before the assignment, since afterwards the old size is gone.
    const bool countChanges = messages.size() != m_messages.size();
    beginResetModel();
    m_messages = messages;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void TranscriptModel::append(const ChatMessage& message)
{
    const int row = count();
    // The new row's number is the old count, so it must be announced before the list grows.
    beginInsertRows({}, row, row);
    m_messages.append(message);
    endInsertRows();
    emit countChanged();
}

void TranscriptModel::replace(int index, const ChatMessage& message)
{
    if (index < 0 || index >= count())
        return;
    // The old message is kept because its slot is overwritten before the fields are compared.
    const ChatMessage old = m_messages[index];
    m_messages[index] = message;
    QList<int> roles;
    if (old.id != message.id)
        roles << IdRole;
    if (old.role != message.role)
        roles << RoleRole;
    if (old.text != message.text)
        roles << TextRole;
    if (old.toolEvents != message.toolEvents)
        roles << ToolEventsRole;
    if (old.attachments != message.attachments)
        roles << AttachmentsRole;
    if (old.date != message.date)
        roles << DateRole;
    if (old.feedback != message.feedback)
        roles << FeedbackRole;
    // An empty role list in dataChanged means that every role changed, so an identical message
    // must emit nothing. The parameter hides the model's index() method, hence this->index.
    if (!roles.isEmpty())
        emit dataChanged(this->index(index), this->index(index), roles);
}

void TranscriptModel::setText(int index, QString text)
{
    if (index < 0 || index >= count() || m_messages[index].text == text)
        return;
    m_messages[index].text = std::move(text);
    emit dataChanged(this->index(index), this->index(index), {TextRole});
}

bool TranscriptModel::appendText(int index, qsizetype at, QStringView added)
{
    // With "Hel" stored, `at` 3 and "lo" give "Hello"; `at` 2 is refused, because the caller's
    // idea of the text no longer matches the row.
    if (index < 0 || index >= count() || m_messages[index].text.size() != at)
        return false;
    // Nothing to add still counts as success, but no view is woken for it.
    if (added.isEmpty())
        return true;
    m_messages[index].text.append(added);
    emit dataChanged(this->index(index), this->index(index), {TextRole});
    return true;
}

void TranscriptModel::truncate(int newCount)
{
    if (newCount < 0)
        newCount = 0;
    if (newCount >= count())
        return;
    // The last row is inclusive: cutting five messages to two removes rows 2 to 4.
    beginRemoveRows({}, newCount, count() - 1);
    m_messages.resize(newCount);
    endRemoveRows();
    emit countChanged();
}

// The list is flat, so a valid parent, which is itself a row, has no children.
int TranscriptModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant TranscriptModel::data(const QModelIndex& index, int role) const
{
    // Rejects an invalid index, one of another model, one out of range and one with a parent, so
    // row() can be used below unchecked.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChatMessage& message = m_messages[index.row()];
    switch (role) {
    case IdRole:
        return message.id.toString(QUuid::WithoutBraces).toUpper();
    case RoleRole:
        return rawValue(message.role);
    case TextRole:
        return message.text;
    case ToolEventsRole: {
        QVariantList events;
        for (const ToolEvent& event : message.toolEvents)
            events.append(QVariantMap{{QStringLiteral("id"), event.id.toString(QUuid::WithoutBraces).toUpper()},
                                      {QStringLiteral("name"), event.name},
                                      {QStringLiteral("summary"), event.summary},
                                      {QStringLiteral("status"), rawValue(event.status)}});
        return events;
    }
    case AttachmentsRole: {
        QVariantList attachments;
        // Views get only the size of an attachment, not its bytes.
        for (const Attachment& attachment : message.attachments)
            attachments.append(QVariantMap{{QStringLiteral("id"), attachment.id.toString(QUuid::WithoutBraces).toUpper()},
                                           {QStringLiteral("filename"), attachment.filename},
                                           {QStringLiteral("mimeType"), attachment.mimeType},
                                           {QStringLiteral("size"), attachment.data.size()}});
        return attachments;
    }
    case DateRole:
        return message.date;
    case FeedbackRole:
        return message.feedback ? rawValue(*message.feedback) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> TranscriptModel::roleNames() const
{
    // QML delegates reach the roles by these names, so a changed name must be changed there too.
    return {{IdRole, "messageId"},       {RoleRole, "role"},   {TextRole, "text"},
            {ToolEventsRole, "toolEvents"}, {AttachmentsRole, "attachments"},
            {DateRole, "date"},          {FeedbackRole, "feedback"}};
}
