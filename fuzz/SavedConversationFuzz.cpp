// A conversation file as the store reads it; a record that reads saves and reads back unchanged.
#include "FuzzSupport.h"
#include "chat/SavedConversation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(FuzzSupport::bytes(data, size));
    if (!document.isObject())
        return 0;
    if (const std::optional<SavedConversation> record = SavedConversation::fromJson(document.object()))
        FuzzSupport::checkRoundTrip(*record);
    return 0;
}
