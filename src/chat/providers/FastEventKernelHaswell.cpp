// The fast reader for CPUs with AVX2 (Haswell, 2013, and later), built in a target region so that
// the rest of the program stays baseline x86-64. FastEventReader calls it only when simdjson chose
// this kernel.
#include "chat/providers/FastEventKernel.h"

#ifdef QUORSPAN_FAST_EVENT_X86_KERNELS

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,pclmul,lzcnt"))), apply_to = function)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2,bmi,pclmul,lzcnt")
#endif

// simdjson forces its functions inline; the standard library's templates it instantiates (a
// field is a std::pair) are compiled outside the region and could not take them in.
#define simdjson_inline inline
#define SIMDJSON_BUILTIN_IMPLEMENTATION haswell
#include <simdjson.h>

#include "chat/providers/FastEventKernelBody.h"

#if defined(__clang__)
#pragma clang attribute pop
#elif defined(__GNUC__)
#pragma GCC pop_options
#endif

constinit const FastEventKernel FastEventKernels::haswell{"haswell", kernelOpenAI, kernelAnthropic, kernelGemini};

#endif
