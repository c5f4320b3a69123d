/*
 * Replaces the binary's global operator new and delete with versions built on malloc and free, and
 * counts allocations while a flag is on. The throwing forms go through AllocateOrThrow and the
 * nothrow forms straight to Allocate, which does the counting. Tests switch the count on and off
 * around the code they measure. With FK_ASAN defined the replacements are left out, so the count
 * stays at 0.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Scene.h"
#include "engine/render/Renderer.h"

namespace {

// Both atomics are constant-initialised, so an operator new that runs in another file's static
// constructor already finds them valid.
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};

#ifndef FK_ASAN

// Returns null on failure and leaves the reaction to the caller. It counts attempts, so a retry by
// AllocateOrThrow counts again.
void* Allocate(std::size_t size, std::size_t alignment) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for a lack of memory.
  if (size == 0) size = 1;
  // The plain forms pass alignment 0 and end here.
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants a multiple of the alignment.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

// The handler may free memory, install another handler or throw, so it is fetched again after each
// failed attempt.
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

namespace test {

void StartCountingAllocations() {
  g_allocations = 0;
  g_counting = true;
}

long long StopCountingAllocations() {
  g_counting = false;
  return g_allocations.load();
}

void ExpectIdleFramesDrawAndAllocateNothing(engine::Scene& scene, engine::render::Renderer& renderer) {
  StartCountingAllocations();
  int redrawn = 0;
  for (int i = 0; i < 100; ++i) {
    scene.Tick(1.0 / 60);
    redrawn += renderer.Render() ? 1 : 0;
  }
  // Counting stops before the checks because building a failure message may itself allocate.
  const long long allocations = StopCountingAllocations();
  EXPECT_EQ(allocations, 0) << allocations / 100.0 << " allocations per frame";
  EXPECT_EQ(redrawn, 0);
}

} // namespace test

#ifndef FK_ASAN

// Every form, so nothing bypasses the count; all of them free with free().
void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
// A failure returns null at once, without running the new-handler.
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
