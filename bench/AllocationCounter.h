#pragma once
// Heap allocations of the whole program so far, for benchmarks that promise none per frame.
// Every benchmark program links the one counter (AllocationCounter.cpp). In an optimised build
// it counts every malloc, calloc, realloc and aligned allocation, so C libraries (Box2D,
// Detour, SQLite, SDL) count as well as operator new; under AddressSanitizer, which owns
// malloc, it counts operator new only.
long long AllocationCount();
