// A conversation file as the store reads it; a record that reads saves and reads back unchanged,
// and the list's reading of the same file (its summary) agrees with the whole record's.
#include "FuzzSupport.h"
#include "chat/ConversationSummary.h"
#include "chat/SavedConversation.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    // Both readings fill a missing date with the time of reading: one fixed time for both.
    static ManualClock clock;
    Clock::install(&clock);
    const std::optional<ConversationSummary> summary = ConversationSummary::fromFileBytes(bytes, QUuid());
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return 0;
    if (std::optional<SavedConversation> record = SavedConversation::fromJson(document.object())) {
        FuzzSupport::checkRoundTrip(*record);
        const QJsonValue id = document.object().value(QLatin1String("id"));
        if (id.isUndefined() || id.isNull())
            record->id = QUuid();
        // Whatever reads whole is listed, and listed as it reads.
        if (!summary || !(*summary == ConversationSummary::of(*record)))
            std::abort();
    }
    return 0;
}
