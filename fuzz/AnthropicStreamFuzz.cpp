// A streamed reply of the Messages client, from any bytes split anywhere.
#include "StreamFuzz.h"
#include "chat/providers/AnthropicStreamParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSupport::readStream<AnthropicStreamParser>(data, size);
}
