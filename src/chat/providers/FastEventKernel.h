#pragma once

// Everything the fast reader's body (FastEventKernelBody.h) and simdjson.h include, so that each
// kernel file has read them before it opens its target region: a standard or Qt function first
// seen inside the region would be compiled for that kernel's instructions, and the linker could
// keep that copy for the whole program, which must still run on baseline x86-64.
#include "chat/providers/FastEventReader.h"
#include "chat/providers/WireClient.h"
#include "chat/providers/WireDocuments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cfloat>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>
#if defined(__x86_64__) || defined(_M_AMD64)
#include <immintrin.h>
#include <x86intrin.h>
#endif

// One build of the fast reader for one simdjson kernel (stage two, the on-demand front end; stage
// one already follows simdjson's choice inside the library). FastEventReader calls the kernel that
// matches the implementation simdjson picked for this CPU at run time.
struct FastEventKernel {
    const char* name;
    FastEventReader::FastRead (*openAI)(QByteArrayView, OpenAIStreamParser::Chunk&, qsizetype, FastEventReader::Holes*);
    FastEventReader::FastRead (*anthropic)(QByteArrayView, AnthropicStreamParser::Event&, qsizetype, FastEventReader::Holes*);
    FastEventReader::FastRead (*gemini)(QByteArrayView, GeminiStreamParser::Event&, qsizetype, FastEventReader::Holes*);
};

namespace FastEventKernels {
// Compiled for the build's own target: runs anywhere the program runs.
extern const FastEventKernel builtin;
// Only in optimised builds: unoptimised, simdjson leaves its functions to the linker, which could
// then keep a kernel's copy of one for the baseline code as well.
#if (defined(__x86_64__) || defined(_M_AMD64)) && defined(__OPTIMIZE__)
#define QUORSPAN_FAST_EVENT_X86_KERNELS 1
// Compiled in target regions; only ever called on a CPU simdjson found able to run them.
extern const FastEventKernel westmere;
extern const FastEventKernel haswell;
extern const FastEventKernel icelake;
#endif
}
