// Cost of one bus send to ten handlers with a two-element payload, and proof that a send
// allocates nothing once warm: this program counts every heap allocation.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/MsgDispatcher.h"

namespace {

using Tovu::MsgDispatcher;
using Tovu::MsgHandler;
using Tovu::MsgType;
using Tovu::Payload;

// A listener that unpacks the payload as the coin animation of the main panel would.
struct CoinListener {
    long long total = 0;
    void OnCoinAnim(const Payload& p) {
        Engine::Vector3 from;
        int amount = 0;
        if (Tovu::TryUnpack(p, "参数错误：", from, amount))
            total += amount + static_cast<long long>(from.x);
    }
    void OnEmpty(const Payload&) { ++total; }
};

void BM_SendToTenHandlers(benchmark::State& state) {
    for (std::size_t i = 0; i < Tovu::kMsgTypeCount; ++i)
        MsgDispatcher::UnRegisterAll(static_cast<MsgType>(i));
    std::vector<CoinListener> listeners(10);
    for (auto& l : listeners)
        MsgDispatcher::Register(MsgType::GetCoinAnim, MsgHandler::Of<&CoinListener::OnCoinAnim>(l));
    // Warm-up: first sends may touch lazily made state.
    for (int i = 0; i < 100; ++i)
        MsgDispatcher::Send(MsgType::GetCoinAnim, Payload{Engine::Vector3(1, 2, 3), 50});

    long long before = AllocationCount();
    std::int64_t sends = 0;
    for (auto _ : state) {
        // Built per send as a sender does: the payload lives inline, on the stack.
        Payload payload{Engine::Vector3(1, 2, 3), 50};
        MsgDispatcher::Send(MsgType::GetCoinAnim, payload);
        ++sends;
    }
    long long allocations = AllocationCount() - before;
    benchmark::DoNotOptimize(listeners[0].total);
    state.counters["allocs_per_send"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(sends));
    if (allocations != 0)
        state.SkipWithError("a send allocated on the heap after warm-up");
    for (auto& l : listeners)
        MsgDispatcher::UnRegister(MsgType::GetCoinAnim,
                                  MsgHandler::Of<&CoinListener::OnCoinAnim>(l));
}
BENCHMARK(BM_SendToTenHandlers);

void BM_SendEmpty(benchmark::State& state) {
    std::vector<CoinListener> listeners(10);
    for (auto& l : listeners)
        MsgDispatcher::Register(MsgType::HideGuideGesture,
                                MsgHandler::Of<&CoinListener::OnEmpty>(l));
    MsgDispatcher::Send(MsgType::HideGuideGesture);
    long long before = AllocationCount();
    for (auto _ : state)
        MsgDispatcher::Send(MsgType::HideGuideGesture);
    if (AllocationCount() != before)
        state.SkipWithError("an empty send allocated");
    MsgDispatcher::UnRegisterAll(MsgType::HideGuideGesture);
}
BENCHMARK(BM_SendEmpty);

}  // namespace

BENCHMARK_MAIN();
