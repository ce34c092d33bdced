#pragma once

#include "chat/Attachment.h"
#include "chat/LLMImage.h"

#include <QString>
#include <optional>

// How a user's attachment reaches the model: images as images, text files inlined as a block
// after the message, anything else named in a short notice. Used when a request is sent and
// when the history is rebuilt from the transcript, so both produce the same text.
namespace AttachmentContent {
constexpr int inlinedCharacters = 32000; // of one text file, in user-perceived characters

bool isImage(const Attachment& attachment); // its MIME type, as given, begins with "image/"
LLMImage image(const Attachment& attachment); // standard Base64, no line breaks
// "\n\n--- Attached file: <name> ---\n<first 32,000 characters>\n---", or nothing when the
// bytes are not valid UTF-8.
std::optional<QString> fileBlock(const Attachment& attachment);
// "\n\n[Binary attachment <name> (<n> bytes) — not inlined]"
QString binaryNotice(const Attachment& attachment);
}
