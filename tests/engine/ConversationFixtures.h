/*
 * Builds conversation records in memory for tests to save, load and compare. Dates are counted
 * from one fixed instant, so the same arguments give the same dates in every run. make fills the
 * title, date, pin and archive fields; rich starts from it and adds messages, an attachment, a
 * tool event and model details, with texts that vary with n.
 */
#pragma once

#include "chat/SavedConversation.h"

#include <QDateTime>
#include <QString>

// Conversations for store tests; dates are whole milliseconds so they survive the file form.
namespace ConversationFixtures {
inline QDateTime at(qint64 secondsSince2023)
{
    // at(60) is one minute past midnight UTC on 1 January 2023.
    return QDateTime::fromSecsSinceEpoch(1672531200 + secondsSince2023, Qt::UTC);
}

inline SavedConversation make(const QString& title, const QDateTime& date, bool pinned = false,
                              std::optional<QDateTime> pinnedAt = std::nullopt, bool archived = false)
{
    SavedConversation c;
    c.title = title;
    c.date = date;
    c.isPinned = pinned;
    c.pinnedAt = pinnedAt;
    c.isArchived = archived;
    return c;
}

// A conversation with a bit of everything a real one carries.
inline SavedConversation rich(int n)
{
    // The n % 1000 part exercises milliseconds: rich(1) is dated 60.001 seconds after the base
    // instant.
    SavedConversation c = make(QStringLiteral("Chat %1").arg(n), at(n * 60).addMSecs(n % 1000));
    ChatMessage question;
    question.role = ChatRole::User;
    question.text = QStringLiteral("Question %1 — with ünïcödé and \"quotes\"\nand a second line").arg(n);
    question.date = c.date.addSecs(-30);
    Attachment file;
    file.filename = QStringLiteral("notes-%1.txt").arg(n);
    file.mimeType = QStringLiteral("text/plain");
    // The explicit length keeps the bytes after the embedded zero, where a plain C string would
    // end.
    file.data = QByteArray("attachment bytes \x00\x01\xff ", 21) + QByteArray::number(n);
    question.attachments.append(file);
    ChatMessage answer;
    answer.role = ChatRole::Assistant;
    answer.text = QStringLiteral("Answer %1").arg(n);
    answer.date = c.date.addSecs(-10);
    ToolEvent tool;
    tool.name = QStringLiteral("calculate");
    tool.summary = QStringLiteral("Calc: %1*2").arg(n);
    tool.status = ToolEvent::Status::Success;
    answer.toolEvents.append(tool);
    answer.feedback = ResponseFeedback::Good;
    c.transcript = {question, answer};
    LLMMessage user;
    user.role = QStringLiteral("user");
    user.content = question.text;
    LLMMessage assistant;
    assistant.role = QStringLiteral("assistant");
    assistant.content = answer.text;
    c.history = {user, assistant};
    c.providerID = QStringLiteral("anthropic");
    c.modelID = QStringLiteral("claude-sonnet-4");
    // rich(7) is pinned, rich(11) is archived, and rich(0) and rich(77) are both.
    if (n % 7 == 0) {
        c.isPinned = true;
        c.pinnedAt = c.date.addSecs(5);
    }
    c.isArchived = n % 11 == 0;
    return c;
}
}
