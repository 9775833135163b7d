#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace Engine {

// Sound for one Engine::World: SDL2_mixer on the audio device when the game runs in a window
// and a device opens, otherwise the silent backend, which plays nothing but keeps every
// source's timing.
class AudioSystem final : public System {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    int order() const override { return SystemOrder::Audio; }
    void OnAnimate(float dt) override;

    // Opens the audio device (SDL's driver choice applies, e.g. SDL_AUDIODRIVER); false, with
    // the reason in the log, when there is none. Sources playing silently stop.
    bool OpenDevice();
    bool isSilent() const { return !device_; }

    // Loads a clip once by resource path; null (and an error naming the path) when it is
    // missing or unreadable. Clips live as long as the system.
    AudioClip* LoadClip(std::string_view path);

    // Called by the sources.
    void Play(AudioSource& s);
    void Stop(AudioSource& s);
    bool IsPlaying(const AudioSource& s) const;
    float TimeOf(const AudioSource& s) const;
    void VolumeChanged(AudioSource& s);
    void LoopChanged(AudioSource& s, bool wasLooping);
    void Forget(AudioSource& s);

private:
    double Now() const;
    void CloseDevice();
    bool EnsureSamples(AudioClip& clip);
    void Track(AudioSource& s);
    void Untrack(AudioSource& s);

    World& world_;
    bool device_ = false;
    bool ownsSdlAudio_ = false;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::vector<void*> samples_;              // device samples per clip index
    std::vector<AudioSource*> channelOwner_;  // which source a mixer channel last played for
    std::vector<AudioSource*> playing_;       // sources between Play and their end
};

}  // namespace Engine
