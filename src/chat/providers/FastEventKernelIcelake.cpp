// The fast reader for CPUs with AVX-512 and VBMI2 (Ice Lake and later), built in a target region so
// that the rest of the program stays baseline x86-64. FastEventReader calls it only when simdjson
// chose this kernel.
#include "chat/providers/FastEventKernel.h"

#ifdef QUORSPAN_FAST_EVENT_X86_KERNELS

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512dq,avx512cd,avx512bw,avx512vbmi,avx512vbmi2,avx512vl,avx2,bmi,pclmul,lzcnt"))), apply_to = function)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512cd,avx512bw,avx512vbmi,avx512vbmi2,avx512vl,avx2,bmi,pclmul,lzcnt")
#endif

// simdjson forces its functions inline; the standard library's templates it instantiates (a
// field is a std::pair) are compiled outside the region and could not take them in.
#define simdjson_inline inline
#define SIMDJSON_BUILTIN_IMPLEMENTATION icelake
#include <simdjson.h>

#include "chat/providers/FastEventKernelBody.h"

#if defined(__clang__)
#pragma clang attribute pop
#elif defined(__GNUC__)
#pragma GCC pop_options
#endif

constinit const FastEventKernel FastEventKernels::icelake{"icelake", kernelOpenAI, kernelAnthropic, kernelGemini};

#endif
