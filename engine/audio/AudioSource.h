#pragma once
#include "engine/core/Component.h"

namespace Engine {

class AudioClip;
class AudioSystem;

// Plays one clip at a time, once or looping, at a volume from 0 to 1. isPlaying is true from
// Play until Stop or, for a clip played once, until its end - on the audio device, or on the
// silent backend (headless runs, no device) where the clip's length passes in unscaled game
// time, so sound logic behaves the same either way. Looping can be switched while playing:
// switched on it goes on past the end; switched off it ends with the current pass.
//
// Scene fields: "clip" (resource path), "volume", "loop", "playOnAwake".
class AudioSource : public Component {
public:
    ~AudioSource() override;

    AudioClip* clip() const { return clip_; }
    // A new clip stops the one playing.
    void SetClip(AudioClip* clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip (within the current pass).
    float time() const;

    void Load(FieldReader& fields) override;
    void Start() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    AudioSystem& system() const;
    AudioClip* clip_ = nullptr;
    float volume_ = 1.0f;
    bool loop_ = false;
    // Playback state, kept by the system.
    bool playing_ = false;
    int channel_ = -1;
    double startTime_ = 0;  // silent backend: when the current pass began
    int slot_ = -1;         // in the system's list of playing sources
};

}  // namespace Engine
