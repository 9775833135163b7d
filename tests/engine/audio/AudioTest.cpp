/*
 * Checks audio clips and sources, first on the silent backend and at the end through an opened
 * device. Without a device a source's time moves with World::Step, so playing lengths are counted
 * in frames and the tests need not wait. With a device open the clip runs in real time, and that
 * test has to sleep. Clips come from the AudioSystem as shared pointers to one loaded copy, which
 * the tests don't free, and each source sits on an object of its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// Each call makes a new object, so several sources can share one clip; a null clip is allowed and
// gives a source that stays silent.
AudioSource& Source(World& w, AudioClip* clip) {
    auto& go = w.CreateObject("Speaker");
    auto& s = go.AddComponent<AudioSource>();
    s.SetClip(clip);
    return s;
}

// Frames until the source stops (or the limit).
int FramesPlaying(World& w, AudioSource& s, int limit) {
    int frames = 0;
    while (s.isPlaying() && frames < limit) {
        w.Step(kFrame);
        ++frames;
    }
    // A source that doesn't stop returns the limit, so the caller's check fails instead of the
    // test hanging.
    return frames;
}

}  // namespace

TEST(Audio, EveryShippedClipLoadsWithItsLength) {
    World w;
    auto& audio = w.GetSystem<AudioSystem>();
    EXPECT_TRUE(audio.isSilent());  // tests run headless
    const char* music[] = {"BGMusic", "AT_HitmanBG", "AT_SurvivorBG"};
    const char* stings[] = {"AT_Win_Hitman", "AT_Win_Survivor", "AT_Fail_Hitman",
                            "AT_Fail_Survivor"};
    const char* effects[] = {"AT_GunShoot", "AT_Knife",     "AT_Punch",
                             "AT_Gunzi",    "AT_Dizziness", "AT_OpenCase"};
    auto check = [&](const char* name, float minLen, float maxLen) {
        SCOPED_TRACE(name);
        AudioClip* c = audio.LoadClip(std::string("audio/") + name);
        // ASSERT leaves just this lambda, so one missing clip is reported under its traced name
        // and the loops go on to the next.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->frequency(), 22050);
        EXPECT_EQ(c->channels(), 1);
        EXPECT_GE(c->length(), minLen);
        EXPECT_LE(c->length(), maxLen);
        EXPECT_EQ(audio.LoadClip(std::string("audio/") + name), c);  // loaded once
    };
    for (auto* n : music)
        check(n, 10, 20);
    for (auto* n : stings)
        check(n, 1, 3.5f);
    for (auto* n : effects)
        check(n, 0.1f, 1.5f);
    EXPECT_EQ(audio.LoadClip("audio/NoSuchClip"), nullptr);
    // A missing clip and a path that starts by climbing upwards both give null.
    EXPECT_EQ(audio.LoadClip("../outside"), nullptr);
}

TEST(Audio, SilentSourcePlaysForTheClipLengthAndLoopsUntilStopped) {
    World w;
    AudioClip* knife = w.GetSystem<AudioSystem>().LoadClip("audio/AT_Knife");
    ASSERT_NE(knife, nullptr);
    AudioSource& s = Source(w, knife);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // A frame the clip only partly fills still counts: 0.31 s would be 18.6 frames, so 19. The
    // tolerance of one covers rounding in the summed frame times.
    int expected = static_cast<int>(std::ceil(knife->length() / kFrame));
    EXPECT_NEAR(FramesPlaying(w, s, 600), expected, 1);
    // Running out puts the position back to the start.
    EXPECT_EQ(s.time(), 0);

    // Replaying restarts from the beginning.
    s.Play();
    for (int i = 0; i < 10; ++i)
        w.Step(kFrame);
    // Had this resumed instead of restarting, the count below would come out ten frames short.
    s.Play();
    EXPECT_NEAR(FramesPlaying(w, s, 600), expected, 1);

    // Looping, as the music player does it: loop switched on right after Play.
    s.Play();
    s.SetLoop(true);
    for (int i = 0; i < 5 * expected; ++i)
        w.Step(kFrame);
    EXPECT_TRUE(s.isPlaying());
    // The position wraps with each pass rather than growing with the time played.
    EXPECT_LT(s.time(), knife->length());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());

    // Looping switched off ends with the pass it is in.
    s.Play();
    // One and a half passes. With expected at 19 that is 19 + 9 = 28 frames, leaving 10 of the
    // second pass, which is 19 - 9.
    for (int i = 0; i < expected + expected / 2; ++i)
        w.Step(kFrame);
    EXPECT_TRUE(s.isPlaying());
    s.SetLoop(false);
    int left = FramesPlaying(w, s, 600);
    EXPECT_NEAR(left, expected - expected / 2, 2);

    // Volume is kept in 0..1; muting does not stop the source.
    s.SetLoop(true);
    s.Play();
    s.SetVolume(3);
    // A volume above the range is clamped to 1 rather than ignored.
    EXPECT_EQ(s.volume(), 1);
    s.SetVolume(0);
    w.Step(kFrame);
    EXPECT_TRUE(s.isPlaying());
    // Disabling stops it; a source without a clip never plays.
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    AudioSource& empty = Source(w, nullptr);
    empty.Play();
    EXPECT_FALSE(empty.isPlaying());
}

TEST(Audio, SceneFieldsLoadTheClipAndPlayOnAwake) {
    World w;
    auto& go = w.CreateObject("Music");
    auto src = std::make_unique<AudioSource>();
    AudioSource& s = static_cast<AudioSource&>(go.AddComponent(std::move(src)));
    Json j = Json::parse(
        R"({ "clip": "audio/AT_SurvivorBG", "volume": 0.5, "loop": true, "playOnAwake": true })");
    FieldReader r(j, "scene/Music/AudioSource");
    // The source joined the object before its fields were read, so playOnAwake has to take effect
    // even when it arrives after the component was added; by the end of the next step it is
    // playing.
    s.Load(r);
    ASSERT_NE(s.clip(), nullptr);
    EXPECT_EQ(s.clip()->name(), "audio/AT_SurvivorBG");
    EXPECT_EQ(s.volume(), 0.5f);
    EXPECT_TRUE(s.loop());
    w.Step(kFrame);
    EXPECT_TRUE(s.isPlaying());
}

TEST(Audio, DeviceBackendPlaysThroughTheMixer) {
    // SDL's dummy driver plays in real time without sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    World w;
    auto& audio = w.GetSystem<AudioSystem>();
    if (!audio.OpenDevice())
        GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_FALSE(audio.isSilent());
    AudioClip* punch = audio.LoadClip("audio/AT_Punch");
    ASSERT_NE(punch, nullptr);
    AudioSource& a = Source(w, punch);
    // Two sources on one clip must play side by side, each with its own loop setting and end.
    AudioSource& b = Source(w, punch);
    a.Play();
    b.Play();
    b.SetLoop(true);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    // The world is stepped by a single frame here, so the clip's length has to pass on the real
    // clock; the extra 600 ms allows for buffering and a slow machine.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(static_cast<int>(punch->length() * 1000) + 600));
    w.Step(kFrame);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());  // looping on past its end
    b.Stop();
    EXPECT_FALSE(b.isPlaying());
}
