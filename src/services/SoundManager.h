#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/sequence/Sequence.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Tovu {

// Index into the sound manager's clip list.
enum class AudioTypes : int {
    BGMusic = 0,
    AT_Dizziness = 1,
    AT_Fail_Hitman = 2,
    AT_Fail_Survivor = 3,
    AT_GunShoot = 4,
    AT_Gunzi = 5,
    AT_HitmanBG = 6,
    AT_Knife = 7,
    AT_OpenCase = 8,
    AT_Punch = 9,
    AT_SurvivorBG = 10,
    AT_Win_Hitman = 11,
    AT_Win_Survivor = 12,
};
inline constexpr int kAudioTypeCount = 13;

// One sound player: drives the audio source on its object. A one-shot player goes back to the
// manager's pool once its clip has ended.
class SoundObject : public Engine::Component {
public:
    Engine::AudioSource* source();
    Engine::AudioClip* Clip();
    void SetClip(Engine::AudioClip* clip);
    float volume();
    void SetVolume(float v);
    void Play(Engine::AudioClip* clip, bool isLoop);
    void Stop();
    void JustPlay();
    void VolumeControl(float val) { SetVolume(val); }

private:
    Engine::Sequence CleanUp();
    Engine::AudioSource* _source = nullptr;
};

// Music and sound effects from the thirteen clips, with the two switches kept in the preference
// store. One instance, registered when it is created; the operations are class-level.
class SoundManager : public Engine::Component {
public:
    static constexpr std::string_view SOUND_SETTING_KEY = "SoundSettingKey";
    static constexpr std::string_view MUSIC_SETTING_KEY = "MusicSettingKey";

    static SoundManager* Instance() { return _instance; }

    // Scene data: one clip per AudioTypes value, in value order (resource paths in the scene
    // file), and the template new players are made from. The audio system owns the clips.
    std::vector<Engine::AudioClip*> clips;
    const Engine::Template* soundObjectTemplate = nullptr;
    // Idle players ready for reuse.
    std::vector<SoundObject*> soundObjects;
    SoundObject* musicSoundObject = nullptr;

    static void PlaySound(AudioTypes sound);
    static SoundObject* GetSoundObject();
    static void PlayMusic(AudioTypes audioTypes);
    static void PauseMusic();
    static void ResumeMusic();
    static void RefreshMusic();
    static bool IsSoundDisabled();
    static void SetSoundDisabled(bool disabled);
    static bool IsMusicDisabled();
    static void SetMusicDisabled(bool disabled);

    // Players made so far (pooled, playing or the music player); they are never destroyed.
    int createdCount() const { return createdCount_; }

    // Called by a one-shot player whose clip has ended.
    void ReturnToPool(SoundObject& player);

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void OnDestroy() override;

private:
    static SoundManager* _instance;
    int createdCount_ = 0;
};

}  // namespace Tovu
