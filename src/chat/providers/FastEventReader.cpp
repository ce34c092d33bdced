#include "chat/providers/FastEventReader.h"

#include "chat/providers/FastEventKernel.h"

#include <simdjson.h>

#include <string>

namespace {
// The kernel matching the implementation simdjson picked for this CPU (its stage one runs there
// already), so that the on-demand front end uses the same instructions. simdjson also honours
// SIMDJSON_FORCE_IMPLEMENTATION, which lets a test run every kernel this CPU has.
const FastEventKernel& chooseKernel()
{
    const std::string active = simdjson::get_active_implementation()->name();
#ifdef QUORSPAN_FAST_EVENT_X86_KERNELS
    for (const FastEventKernel* kernel : {&FastEventKernels::icelake, &FastEventKernels::haswell, &FastEventKernels::westmere}) {
        if (active == kernel->name)
            return *kernel;
    }
#endif
    return FastEventKernels::builtin;
}

const FastEventKernel& kernel()
{
    static const FastEventKernel& chosen = chooseKernel();
    return chosen;
}
}

const char* FastEventReader::kernelName() { return kernel().name; }

FastEventReader::FastRead FastEventReader::openAI(QByteArrayView payload, OpenAIStreamParser::Chunk& chunk,
                                                  qsizetype readableAfter, Holes* holes)
{
    return kernel().openAI(payload, chunk, readableAfter, holes);
}

FastEventReader::FastRead FastEventReader::anthropic(QByteArrayView payload, AnthropicStreamParser::Event& event,
                                                     qsizetype readableAfter, Holes* holes)
{
    return kernel().anthropic(payload, event, readableAfter, holes);
}

FastEventReader::FastRead FastEventReader::gemini(QByteArrayView payload, GeminiStreamParser::Event& event,
                                                  qsizetype readableAfter, Holes* holes)
{
    return kernel().gemini(payload, event, readableAfter, holes);
}

