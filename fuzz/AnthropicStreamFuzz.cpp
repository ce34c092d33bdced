// A streamed reply of the Messages client, from any bytes split anywhere.
// Read with the fast payload reader and with QJsonDocument alone, it must mean the same.
#include "StreamFuzz.h"
#include "chat/providers/AnthropicStreamParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSupport::readStream<AnthropicStreamParser>(data, size);
}
