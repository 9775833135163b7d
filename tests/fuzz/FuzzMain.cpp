// The libFuzzer entry points of one fuzz program; TOVU_FUZZ_TARGET names its body.
#include <cstdlib>

#include "FuzzTargets.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Application::SetHeadless(true);
    Engine::Application::SetPersistentDataPath(TovuFuzz::ScratchDir("data"));
    Engine::Resources::SetRoot(TOVU_DEFAULT_ASSETS_DIR);
    // Bad input is logged at length; TOVU_FUZZ_LOG=1 shows it when replaying one input.
    if (!std::getenv("TOVU_FUZZ_LOG"))
        Engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return TovuFuzz::TOVU_FUZZ_TARGET(data, size);
}
