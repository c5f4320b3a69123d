#pragma once

// Heap allocations of a test binary, counted between StartCountingAllocations and StopCountingAllocations so that
// only the frames under test count, not GoogleTest or the set-up. AllocationCounter.cpp replaces every form of the
// global operator new of the binary it is built into (tests/CMakeLists.txt names those binaries). AddressSanitizer
// replaces operator new itself: there nothing is counted and FK_SKIP_UNDER_ASAN skips the test.

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define FK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FK_ASAN 1
#endif
#endif

#ifdef FK_ASAN
#define FK_SKIP_UNDER_ASAN()                                                                                           \
  GTEST_SKIP() << "AddressSanitizer replaces operator new itself, so this binary does not count allocations"
#else
#define FK_SKIP_UNDER_ASAN() static_cast<void>(0)
#endif

namespace engine {
class Scene;
namespace render {
class Renderer;
}
} // namespace engine

namespace test {

// Counting from zero.
void StartCountingAllocations();
// Stops counting; the allocations since the start.
long long StopCountingAllocations();

// 100 frames of the scene, each rendered: none draws and none allocates.
void ExpectIdleFramesDrawAndAllocateNothing(engine::Scene& scene, engine::render::Renderer& renderer);

} // namespace test
