/*
 * Checks the sound manager's pool of effect players, its single music player and the two switches
 * kept in preferences. The fixture loads a manager from JSON with one clip path for each audio
 * type, and the tests act through the static SoundManager calls and read the results from the
 * manager's fields. A playing effect is absent from soundObjects and comes back only as the world
 * is stepped, so a test must step the world to see it return. The last test builds the manager
 * from its template instead.
 */
#include "services/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Json.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "flow/GameComponents.h"

namespace Tovu {
namespace {

constexpr float kFrame = 1.0f / 60;

// The position in this list is the integer value of the audio type, because clips are looked up by
// that value. A new type needs its name at the same position, or the wrong clip is checked.
const char* kClipNames[kAudioTypeCount] = {
    "BGMusic",       "AT_Dizziness",  "AT_Fail_Hitman", "AT_Fail_Survivor", "AT_GunShoot",
    "AT_Gunzi",      "AT_HitmanBG",   "AT_Knife",       "AT_OpenCase",      "AT_Punch",
    "AT_SurvivorBG", "AT_Win_Hitman", "AT_Win_Survivor"};

class SoundManagerTest : public testing::Test {
protected:
    SoundManagerTest() {
        // Preferences outlive the fixture, so both keys are removed here and again in the
        // destructor. A switch left by one test would otherwise change the next one's starting
        // state.
        Engine::Prefs::Instance().DeleteKey(SoundManager::SOUND_SETTING_KEY);
        Engine::Prefs::Instance().DeleteKey(SoundManager::MUSIC_SETTING_KEY);
        Engine::Json clips = Engine::Json::array();
        for (const char* n : kClipNames)
            clips.push_back(std::string("audio/") + n);
        Engine::Json fields = {{"clips", clips}};
        auto& go = world.CreateObject("SoundManager");
        auto& m = go.AddComponent<SoundManager>();
        Engine::FieldReader reader(fields, "test");
        m.Load(reader);
        // The world owns the component; this pointer is only borrowed.
        manager = &m;
    }
    ~SoundManagerTest() override {
        Engine::Prefs::Instance().DeleteKey(SoundManager::SOUND_SETTING_KEY);
        Engine::Prefs::Instance().DeleteKey(SoundManager::MUSIC_SETTING_KEY);
    }
    // Waits for two idle players, so it suits only a test that has started two effects. The limit
    // turns a player that never returns into a failed assertion instead of an endless loop.
    void StepUntilIdle(int limit) {
        for (int i = 0; i < limit && manager->soundObjects.size() < 2u; ++i)
            world.Step(kFrame);
    }
    Engine::World world;
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, FreshInstallHasBothSwitchesOnAndSettingsPersistAsIntegers) {
    EXPECT_FALSE(SoundManager::IsSoundDisabled());
    EXPECT_FALSE(SoundManager::IsMusicDisabled());
    SoundManager::SetSoundDisabled(true);
    // The setter takes "disabled" but the stored number means "enabled": true is saved as 0 and
    // false as 1. The fallback of -1 shows that the key was really written.
    EXPECT_EQ(Engine::Prefs::Instance().GetInt(SoundManager::SOUND_SETTING_KEY, -1), 0);
    EXPECT_TRUE(SoundManager::IsSoundDisabled());
    SoundManager::SetMusicDisabled(false);
    EXPECT_EQ(Engine::Prefs::Instance().GetInt(SoundManager::MUSIC_SETTING_KEY, -1), 1);
    Engine::Prefs::Reopen();  // as after a restart
    EXPECT_TRUE(SoundManager::IsSoundDisabled());
    EXPECT_FALSE(SoundManager::IsMusicDisabled());
}

TEST_F(SoundManagerTest, DisabledSoundsNeitherTakeNorCreatePlayers) {
    SoundManager::SetSoundDisabled(true);
    SoundManager::PlaySound(AudioTypes::AT_Knife);
    EXPECT_EQ(manager->createdCount(), 0);
    EXPECT_TRUE(manager->soundObjects.empty());
}

TEST_F(SoundManagerTest, TwoEffectsUseTwoPlayersThatReturnInFinishingOrder) {
    ASSERT_EQ(manager->clips.size(), static_cast<std::size_t>(kAudioTypeCount));
    const float knife = manager->clips[static_cast<int>(AudioTypes::AT_Knife)]->length();
    const float win = manager->clips[static_cast<int>(AudioTypes::AT_Win_Survivor)]->length();
    // The order check below means something only if the knife clip is the shorter one.
    ASSERT_GT(win, knife);
    // The longer clip starts first, so it must come back last.
    SoundManager::PlaySound(AudioTypes::AT_Win_Survivor);
    SoundManager::PlaySound(AudioTypes::AT_Knife);
    EXPECT_EQ(manager->createdCount(), 2);
    EXPECT_TRUE(manager->soundObjects.empty());
    // The limit is the longer clip plus one second, in frames: a clip of 2 s would give (2 + 1) *
    // 60 = 180 steps.
    StepUntilIdle(static_cast<int>((win + 1) * 60));
    ASSERT_EQ(manager->soundObjects.size(), 2u);
    // Players join the back of the pool as they finish, so the knife's player is at index 0
    // although it started second.
    EXPECT_EQ(manager->soundObjects[0]->Clip(),
              manager->clips[static_cast<int>(AudioTypes::AT_Knife)]);
    EXPECT_EQ(manager->soundObjects[1]->Clip(),
              manager->clips[static_cast<int>(AudioTypes::AT_Win_Survivor)]);
    // Reuse: the next effect takes the first idle player instead of making one.
    SoundManager::PlaySound(AudioTypes::AT_Punch);
    EXPECT_EQ(manager->createdCount(), 2);
    // One of the two idle players was taken, which leaves one, and the created count stays at 2.
    EXPECT_EQ(manager->soundObjects.size(), 1u);
}

TEST_F(SoundManagerTest, MusicStartsMutedWhenDisabledAndRefreshUnmutesWithoutRestart) {
    SoundManager::SetMusicDisabled(true);
    SoundManager::PlayMusic(AudioTypes::AT_SurvivorBG);
    SoundObject* music = manager->musicSoundObject;
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->volume(), 0.0f);
    EXPECT_TRUE(music->source()->isPlaying());
    EXPECT_TRUE(music->source()->loop());
    // Thirty frames of 1/60 s are about 0.5 s of playback, well past the 0.3 s checked below.
    for (int i = 0; i < 30; ++i)
        world.Step(kFrame);
    const float position = music->source()->time();
    EXPECT_GT(position, 0.3f);
    SoundManager::SetMusicDisabled(false);
    // Applies the stored switch to the track that is already playing. A restart would send the
    // time back to zero, below the saved position.
    SoundManager::RefreshMusic();
    EXPECT_EQ(music->volume(), 1.0f);
    EXPECT_GE(music->source()->time(), position);  // not restarted
    // Pausing mutes and keeps the track running; resuming brings it back.
    SoundManager::PauseMusic();
    EXPECT_EQ(music->volume(), 0.0f);
    EXPECT_TRUE(music->source()->isPlaying());
    SoundManager::ResumeMusic();
    EXPECT_EQ(music->volume(), 1.0f);
    // Switching tracks reuses the one music player, which never joins the pool.
    SoundManager::PlayMusic(AudioTypes::AT_HitmanBG);
    EXPECT_EQ(manager->musicSoundObject, music);
    EXPECT_EQ(music->Clip(), manager->clips[static_cast<int>(AudioTypes::AT_HitmanBG)]);
    // No effect is played in this test, so the count of 1 is the music player itself: it counts as
    // created although it stays out of the pool.
    EXPECT_EQ(manager->createdCount(), 1);
    EXPECT_TRUE(manager->soundObjects.empty());
}

TEST_F(SoundManagerTest, WithoutAManagerEveryOperationIsHarmless) {
    // The fixture's manager pointer must not be used once the object is destroyed, so the rest of
    // the test goes through static calls only.
    manager->gameObject().SetActive(false);
    world.Destroy(manager->gameObject());
    world.Step(kFrame);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    SoundManager::PlaySound(AudioTypes::AT_Knife);
    SoundManager::PlayMusic(AudioTypes::BGMusic);
    SoundManager::PauseMusic();
    SoundManager::ResumeMusic();
    SoundManager::RefreshMusic();
    // Callers of GetSoundObject must be ready for null when there is no manager.
    EXPECT_EQ(SoundManager::GetSoundObject(), nullptr);
}

TEST(SoundManagerTemplate, TheShippedManagerHasEveryClipAndMakesPlayersFromItsTemplate) {
    // Both registrations come before Instantiate, which has to create the template's components.
    // The world must also exist by then, as Instantiate is not passed one.
    Engine::RegisterEngineComponents();
    RegisterGameComponents();
    Engine::World world;
    Engine::GameObject* go = Engine::Instantiate("templates/Services/SoundManager");
    ASSERT_NE(go, nullptr);
    SoundManager* m = SoundManager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->clips.size(), static_cast<std::size_t>(kAudioTypeCount));
    for (int i = 0; i < kAudioTypeCount; ++i) {
        ASSERT_NE(m->clips[static_cast<std::size_t>(i)], nullptr) << i;
        // Only a part of the clip's name has to match, so a folder or other prefix is accepted.
        // Comparing by index also catches clips listed in the wrong order.
        EXPECT_EQ(
            m->clips[static_cast<std::size_t>(i)]->name().find(kClipNames[i]) != std::string::npos,
            true)
            << m->clips[static_cast<std::size_t>(i)]->name();
    }
    ASSERT_NE(m->soundObjectTemplate, nullptr);
    SoundManager::PlaySound(AudioTypes::AT_OpenCase);
    EXPECT_EQ(m->createdCount(), 1);
}

}  // namespace
}  // namespace Tovu
