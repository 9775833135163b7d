#include <array>
#include <cstddef>
#include <mutex>
#include <new>

#include "engine/core/sequence/Sequence.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TOVU_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TOVU_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TOVU_POISON(p, n) ((void)(p), (void)(n))
#define TOVU_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine::detail {

namespace {

// Frames are rounded up to 64 bytes; the few larger than the biggest class go to the heap.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;

struct FreeBlock {
    FreeBlock* next;
};

// One pool for the process, kept to the end (a sequence may end in a static's destructor). A
// block kept here is poisoned for the address sanitizer past its link (which the leak checker
// must still read), so a frame used after its sequence ended is still caught.
std::mutex gLock;
std::array<FreeBlock*, kClasses> gFree{};

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* AllocateFrame(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (size == 0 || c >= kClasses)
        return ::operator new(size);
    {
        std::lock_guard lock(gLock);
        if (FreeBlock* b = gFree[c]) {
            TOVU_UNPOISON(b + 1, (c + 1) * kGrain - sizeof(FreeBlock));
            gFree[c] = b->next;
            return b;
        }
    }
    return ::operator new((c + 1) * kGrain);
}

void FreeFrame(void* frame, std::size_t size) noexcept {
    if (!frame)
        return;
    const std::size_t c = ClassOf(size);
    if (size == 0 || c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    std::lock_guard lock(gLock);
    auto* b = static_cast<FreeBlock*>(frame);
    b->next = gFree[c];
    gFree[c] = b;
    TOVU_POISON(b + 1, (c + 1) * kGrain - sizeof(FreeBlock));
}

}  // namespace Engine::detail
