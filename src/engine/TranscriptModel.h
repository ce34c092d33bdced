#pragma once

#include "chat/ChatMessage.h"

#include <QAbstractListModel>
#include <QList>

// The transcript as a list model for the views. The engine keeps the messages here and changes
// them through the narrow operations below, so a streamed token touches one row and one role,
// and a new message inserts one row, instead of resetting the list.
class TranscriptModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        RoleRole,        // "user", "assistant", "system", "tool"
        TextRole,
        ToolEventsRole,  // list of maps: id, name, summary, status
        AttachmentsRole, // list of maps: id, filename, mimeType, size
        DateRole,
        FeedbackRole,    // "good", "bad", "reported" or empty
    };
    Q_ENUM(Role)

    explicit TranscriptModel(QObject* parent = nullptr);

    const QList<ChatMessage>& messages() const { return m_messages; }
    int count() const { return int(m_messages.size()); }

    void setMessages(const QList<ChatMessage>& messages); // a whole new conversation: one reset
    void append(const ChatMessage& message);
    // Replaces the message at `index`; only the roles whose values changed are announced.
    void replace(int index, const ChatMessage& message);
    void setText(int index, QString text);
    // Adds `added` to the text at `index` when that text is `at` characters long, in place: a
    // streaming reply grows without its whole text being copied at each refresh, as long as
    // nothing else holds it. False, and nothing changed, when the text has another length.
    bool appendText(int index, qsizetype at, QStringView added);
    void truncate(int count); // keeps the first `count` messages

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<ChatMessage> m_messages;
};
