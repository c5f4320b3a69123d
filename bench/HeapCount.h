#pragma once

// Heap allocations of the benchmark binary's main thread, counted between StartCountingAllocations and
// StopCountingAllocations: HeapCount.cpp replaces every form of the global operator new. Only the thread that
// started counting counts, so the test server's threads answering in the background never do. AddressSanitizer
// replaces operator new itself: there nothing is counted and CountsAllocations() says so.

namespace bench {

// Counting from zero, on the calling thread.
void StartCountingAllocations();
// Stops counting; the calling thread's allocations since the start.
long long StopCountingAllocations();
// False where the binary keeps the sanitizer's operator new.
bool CountsAllocations();

} // namespace bench
