/*
 * Plays effects and music through reusable players. PlaySound takes a player from the pool, or
 * makes one, and the player's CleanUp sequence returns it when the clip ends. PlayMusic keeps one
 * player for itself, outside the pool. The static operations go through _instance, set in Awake,
 * and do nothing without it, except for the switches, which read and write the preferences
 * directly.
 */
#include "services/SoundManager.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"

namespace Tovu {

SoundManager* SoundManager::_instance = nullptr;

// --- SoundObject -------------------------------------------------------------------------------

Engine::AudioSource* SoundObject::source() {
    // Found or added on first use and then cached, so a template without an audio source works
    // too.
    if (!_source) {
        _source = GetComponent<Engine::AudioSource>();
        if (!_source)
            _source = &gameObject().AddComponent<Engine::AudioSource>();
    }
    return _source;
}

Engine::AudioClip* SoundObject::Clip() {
    return source()->clip();
}

void SoundObject::SetClip(Engine::AudioClip* clip) {
    source()->SetClip(clip);
}

float SoundObject::volume() {
    return source()->volume();
}

void SoundObject::SetVolume(float v) {
    source()->SetVolume(v);
}

void SoundObject::Play(Engine::AudioClip* clip, bool isLoop) {
    Engine::AudioSource* s = source();
    s->SetClip(clip);
    s->Play();
    s->SetLoop(isLoop);
    // A looping player has no end to wait for, so it gets no clean-up and stays with its caller.
    if (!isLoop)
        StartSequence(CleanUp());
}

void SoundObject::Stop() {
    source()->Stop();
}

void SoundObject::JustPlay() {
    source()->Play();
}

// Waits one frame before first looking at isPlaying, then until the source falls silent. The
// manager is looked up only then, as it may have gone while the clip played.
Engine::Sequence SoundObject::CleanUp() {
    co_await Engine::NextFrame();
    co_await Engine::Until([this] { return !source()->isPlaying(); });
    if (SoundManager* m = SoundManager::Instance())
        m->ReturnToPool(*this);
}

// --- SoundManager ------------------------------------------------------------------------------

void SoundManager::Load(Engine::FieldReader& f) {
    std::vector<std::string> paths;
    if (f.Read("clips", paths)) {
        if (paths.size() != static_cast<std::size_t>(kAudioTypeCount))
            f.Error("clips", "expected " + std::to_string(kAudioTypeCount) + " clips, got " +
                                 std::to_string(paths.size()));
        auto& audio = Engine::World::Current().GetSystem<Engine::AudioSystem>();
        // The list is replaced, not extended, on a repeated load. Position decides the meaning:
        // the path at index 3 is played for AT_Fail_Survivor.
        clips.clear();
        for (const std::string& p : paths)
            clips.push_back(audio.LoadClip(p));
    }
    std::string tmpl;
    if (f.Read("soundObjectTemplate", tmpl) && !tmpl.empty()) {
        std::string error;
        soundObjectTemplate = Engine::Resources::LoadTemplate(tmpl, &error);
        if (!soundObjectTemplate)
            f.Error("soundObjectTemplate", error);
    }
}

void SoundManager::Awake() {
    _instance = this;
    soundObjects.reserve(16);
}

void SoundManager::OnDestroy() {
    if (_instance == this)
        _instance = nullptr;
}

bool SoundManager::IsSoundDisabled() {
    // Stored as 1 for on and 0 for off, the reverse of the method's sense; a missing entry reads
    // as 1, so sound starts enabled.
    return Engine::Prefs::Instance().GetInt(SOUND_SETTING_KEY, 1) == 0;
}

void SoundManager::SetSoundDisabled(bool disabled) {
    Engine::Prefs::Instance().SetInt(SOUND_SETTING_KEY, disabled ? 0 : 1);
}

bool SoundManager::IsMusicDisabled() {
    return Engine::Prefs::Instance().GetInt(MUSIC_SETTING_KEY, 1) == 0;
}

void SoundManager::SetMusicDisabled(bool disabled) {
    // Only the preference changes here; music already playing follows when RefreshMusic is called.
    Engine::Prefs::Instance().SetInt(MUSIC_SETTING_KEY, disabled ? 0 : 1);
}

// Reuses the player that has been idle longest. With an empty pool it instantiates the template,
// falling back to a bare object if there is no template or it yields nothing. The caller holds the
// player until it is returned to the pool.
SoundObject* SoundManager::GetSoundObject() {
    SoundManager* m = _instance;
    if (!m)
        return nullptr;
    if (!m->soundObjects.empty()) {
        SoundObject* s = m->soundObjects.front();
        m->soundObjects.erase(m->soundObjects.begin());
        return s;
    }
    Engine::GameObject* go = nullptr;
    if (m->soundObjectTemplate)
        go = Engine::Instantiate(*m->soundObjectTemplate, &m->transform());
    if (!go)
        go = &Engine::World::Current().CreateObject("SoundObject", &m->transform());
    SoundObject* s = go->GetComponent<SoundObject>();
    if (!s)
        s = &go->AddComponent<SoundObject>();
    ++m->createdCount_;
    return s;
}

void SoundManager::ReturnToPool(SoundObject& player) {
    // The music player must stay out of the pool, or an effect could take it over.
    if (&player == musicSoundObject)
        return;
    // A player listed twice would be handed to two callers at once, the second cutting off the
    // first.
    if (std::find(soundObjects.begin(), soundObjects.end(), &player) == soundObjects.end())
        soundObjects.push_back(&player);
}

namespace {
Engine::AudioClip* ClipOf(const SoundManager& m, AudioTypes t) {
    // As an unsigned index a negative value becomes huge, so the single upper bound check rejects
    // it as well.
    const auto i = static_cast<std::size_t>(t);
    if (i >= m.clips.size() || !m.clips[i]) {
        Engine::Log::Warning("SoundManager: no clip for sound {}", static_cast<int>(t));
        return nullptr;
    }
    return m.clips[i];
}
}  // namespace

void SoundManager::PlaySound(AudioTypes sound) {
    SoundManager* m = _instance;
    if (!m || IsSoundDisabled())
        return;
    // The clip is checked before a player is taken, as a player taken without being played would
    // never come back to the pool.
    Engine::AudioClip* clip = ClipOf(*m, sound);
    if (!clip)
        return;
    SoundObject* s = GetSoundObject();
    // A reused player may still carry another volume.
    s->SetVolume(1);
    s->Play(clip, false);
}

void SoundManager::PlayMusic(AudioTypes audioTypes) {
    SoundManager* m = _instance;
    if (!m)
        return;
    if (!m->musicSoundObject)
        m->musicSoundObject = GetSoundObject();
    SoundObject* music = m->musicSoundObject;
    // Disabled music still plays, at volume 0, so switching it on needs only a volume change. If
    // the new clip is missing, the old music has been stopped and silence follows.
    music->SetVolume(IsMusicDisabled() ? 0.0f : 1.0f);
    music->Stop();
    if (Engine::AudioClip* clip = ClipOf(*m, audioTypes))
        music->Play(clip, true);
}

// Mutes without stopping the source, so ResumeMusic does not start the clip from the beginning.
void SoundManager::PauseMusic() {
    if (_instance && _instance->musicSoundObject)
        _instance->musicSoundObject->SetVolume(0);
}

void SoundManager::ResumeMusic() {
    if (_instance && _instance->musicSoundObject && !IsMusicDisabled())
        _instance->musicSoundObject->SetVolume(1);
}

// Applies the stored switch to the current music. With music enabled this also lifts the mute set
// by PauseMusic.
void SoundManager::RefreshMusic() {
    if (_instance && _instance->musicSoundObject)
        _instance->musicSoundObject->SetVolume(IsMusicDisabled() ? 0.0f : 1.0f);
}

}  // namespace Tovu
