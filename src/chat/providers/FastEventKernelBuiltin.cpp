// The fast reader for the build's own target (on baseline x86-64, simdjson's portable kernel).
#include "chat/providers/FastEventKernel.h"

#include <simdjson.h>

#include "chat/providers/FastEventKernelBody.h"

constinit const FastEventKernel FastEventKernels::builtin{SIMDJSON_STRINGIFY(SIMDJSON_BUILTIN_IMPLEMENTATION),
                                                          kernelOpenAI, kernelAnthropic, kernelGemini};
