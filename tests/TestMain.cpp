// Every test program runs with its own throw-away data folder and the source assets, so no test
// ever touches a player's save.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // No test plays through the machine's sound device: CI machines have none, and the real
    // drivers' plug-ins leave thread-local state the leak checker trips over at exit.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TestSupport::TempDir data;
    Engine::Application::SetPersistentDataPath(data.path());
    Engine::Application::SetHeadless(true);
    Engine::Resources::SetRoot(TOVU_TEST_ASSETS_DIR);
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
