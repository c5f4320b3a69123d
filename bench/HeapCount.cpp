/*
 * Routes the global new and delete through malloc, aligned_alloc and free, with a counter in
 * front. The new forms end in Allocate, which adds to the calling thread's count while its flag is
 * on; the start and stop functions switch that flag and reset or read the count. Flag and count
 * are thread_local, so they need no lock.
 */
#include "HeapCount.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FK_BENCH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested rather than joined with &&, as a preprocessor without __has_feature could not parse the
// call.
#define FK_BENCH_ASAN 1
#endif
#endif

namespace {

thread_local bool t_counting = false;
thread_local long long t_allocations = 0;

#ifndef FK_BENCH_ASAN

void* Allocate(std::size_t size, std::size_t alignment) {
  if (t_counting) ++t_allocations;
  // new must give a non-null pointer even for size 0, while malloc(0) may return null, which would
  // pass for a failure.
  if (size == 0) size = 1;
  // The plain forms pass alignment 0 and so take malloc; 100 bytes at alignment 64 go on to
  // aligned_alloc as 128.
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants a multiple of the alignment.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

// Keeps trying as long as a new-handler is installed: the handler must free memory, replace itself
// or throw, or the loop never ends. While counting is on, each try adds to the count.
void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  for (;;) {
    if (void* p = Allocate(size, alignment)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

#endif

} // namespace

namespace bench {

void StartCountingAllocations() {
  t_allocations = 0;
  t_counting = true;
}

long long StopCountingAllocations() {
  t_counting = false;
  return t_allocations;
}

bool CountsAllocations() {
#ifdef FK_BENCH_ASAN
  return false;
#else
  return true;
#endif
}

} // namespace bench

#ifndef FK_BENCH_ASAN

// Every form, so nothing bypasses the count; all of them free with free().
void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
// The nothrow forms hand Allocate's null straight back, since bad_alloc may not leave a noexcept
// function.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t al) { return AllocateOrThrow(size, std::size_t(al)); }
void* operator new[](std::size_t size, std::align_val_t al) { return AllocateOrThrow(size, std::size_t(al)); }
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  return Allocate(size, std::size_t(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  return Allocate(size, std::size_t(al));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

#endif
