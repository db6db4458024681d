// Every heap allocation of the program goes through malloc (operator new,
// Bullet's and Detour's allocators, SQLite): the program's own malloc family
// below counts them and hands them to glibc's.
#include "common/AllocationCounter.h"

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {

thread_local uint64_t gAllocations = 0;
thread_local int gCounting = 0;
// ROTORBUS_ALLOCATION_TRACES=N writes the call stacks of the first N counted
// allocations to standard error, to find where a frame allocates.
thread_local int gTracesLeft = -1;
thread_local bool gInside = false;

void Note() {
  if (gCounting == 0 || gInside) return;
  gInside = true;
  ++gAllocations;
  if (gTracesLeft < 0) {
    const char* n = std::getenv("ROTORBUS_ALLOCATION_TRACES");
    gTracesLeft = n ? std::atoi(n) : 0;
  }
  if (gTracesLeft > 0) {
    --gTracesLeft;
    void* frames[24];
    int depth = backtrace(frames, 24);
    (void)!write(2, "-- allocation\n", 14);
    backtrace_symbols_fd(frames, depth, 2);
  }
  gInside = false;
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
  Note();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Note();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  Note();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  Note();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }

}  // extern "C"

namespace rb::bench {

CountAllocations::CountAllocations() : start_(gAllocations), outer_(gCounting == 0) { ++gCounting; }
CountAllocations::~CountAllocations() { --gCounting; }
uint64_t CountAllocations::count() const { return gAllocations - start_; }

}  // namespace rb::bench
