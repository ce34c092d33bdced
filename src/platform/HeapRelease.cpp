#include "platform/HeapRelease.h"

#include <QThreadPool>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace HeapRelease {

void configure()
{
#ifdef __GLIBC__
    // Setting either turns off the library's own raising of both.
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, TrimAtBytes);
#endif
}

void releaseSoon()
{
#ifdef __GLIBC__
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}

} // namespace HeapRelease
