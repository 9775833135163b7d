/*
 * Plays audio sources on an SDL_mixer device or, without one, against a silent clock. A source
 * hands itself to the system, which starts a channel, records the source as that channel's owner
 * and lists it as playing; the OnAnimate sweep later drops sources whose sound has ended. A
 * channel counts as a source's own only while the owner table points back at it, since the mixer
 * may have given it to another. Decoded samples are kept apart from the clips, by index, so
 * closing the device can free them while the clips stay valid.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Engine {

namespace {
constexpr int kInitialChannels = 32;

Mix_Chunk* Chunk(void* p) {
    return static_cast<Mix_Chunk*>(p);
}
}  // namespace

AudioSystem::AudioSystem(World& world) : world_(world) {
    playing_.reserve(64);
    if (!Application::isHeadless())
        OpenDevice();
}

// Sources can outlive the system, so their slot and channel are reset here; ~AudioSource then
// returns early instead of looking for a system.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : playing_) {
        s->playing_ = false;
        s->slot_ = -1;
        s->channel_ = -1;
    }
    playing_.clear();
    CloseDevice();
}

double AudioSystem::Now() const {
    // The device plays in wall time; the silent backend in unscaled game time, so a headless run
    // with a fixed frame time hears every clip end on the same frame each time.
    return device_ ? world_.time().realtime : world_.time().unscaledTime;
}

bool AudioSystem::OpenDevice() {
    if (device_)
        return true;
    // Start times come from Now(), whose clock changes once device_ is set, so running sources are
    // stopped first. Going from the back suits Untrack, which shrinks the list as it goes.
    for (size_t i = playing_.size(); i-- > 0;)
        Stop(*playing_[i]);
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning("no audio device ({}); sound stays silent", SDL_GetError());
            return false;
        }
        // Remembers that the subsystem was started here, so that closing does not shut down audio
        // that other code had already initialised.
        ownsSdlAudio_ = true;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("audio device did not open ({}); sound stays silent", Mix_GetError());
        if (ownsSdlAudio_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSdlAudio_ = false;
        return false;
    }
    Mix_AllocateChannels(kInitialChannels);
    channelOwner_.assign(kInitialChannels, nullptr);
    device_ = true;
    return true;
}

void AudioSystem::CloseDevice() {
    if (!device_)
        return;
    // The order matters: channels are halted before the chunks they read are freed, and chunks are
    // freed while the mixer is still open.
    Mix_HaltChannel(-1);
    for (void*& p : samples_) {
        if (p)
            Mix_FreeChunk(Chunk(p));
        // The slot stays, only emptied: clips keep their index, and EnsureSamples decodes again
        // after a reopen.
        p = nullptr;
    }
    Mix_CloseAudio();
    if (ownsSdlAudio_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSdlAudio_ = false;
    device_ = false;
    channelOwner_.clear();
}

// Clips are cached by path and owned by the map. A failed load is not cached, so the next request
// tries again.
AudioClip* AudioSystem::LoadClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end())
        return it->second.get();
    std::string error;
    auto file = Resources::ClipPath(path, &error);
    if (!file) {
        Log::Error("audio clip \"{}\" not loaded: {}", path, error);
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name_ = std::string(path);
    clip->file_ = *file;
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // A WAV is opened here just to measure it, which needs no device; its samples are decoded for
    // the mixer on first play. A 16-bit stereo file has 4 bytes per frame, so 88200 bytes at 22050
    // Hz are 22050 frames, or 1 second.
    if (SDL_LoadWAV(file->string().c_str(), &spec, &buffer, &bytes)) {
        int frameBytes = spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
        clip->frequency_ = spec.freq;
        clip->channels_ = spec.channels;
        clip->length_ = frameBytes > 0 && spec.freq > 0
                            ? static_cast<float>(bytes / frameBytes) / static_cast<float>(spec.freq)
                            : 0.0f;
        SDL_FreeWAV(buffer);
    } else if (device_) {
        // Other formats (Ogg) are measured from their decoded samples.
        Mix_Chunk* chunk = Mix_LoadWAV(file->string().c_str());
        if (!chunk) {
            Log::Error("audio clip \"{}\" ({}) is unreadable: {}", path, file->string(),
                       Mix_GetError());
            return nullptr;
        }
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // The mixer converts a loaded chunk to the device's format, so its byte count must be
        // divided by the device's frame size and rate, not the file's.
        Mix_QuerySpec(&freq, &format, &channels);
        int frameBytes = channels * (SDL_AUDIO_BITSIZE(format) / 8);
        clip->frequency_ = freq;
        clip->channels_ = channels;
        clip->length_ = static_cast<float>(chunk->alen / frameBytes) / static_cast<float>(freq);
        clip->index_ = static_cast<int>(samples_.size());
        samples_.push_back(chunk);
    } else {
        Log::Error("audio clip \"{}\" ({}) is unreadable without an audio device: {}", path,
                   file->string(), SDL_GetError());
        return nullptr;
    }
    // A WAV clip gets an empty slot, which EnsureSamples fills on demand.
    if (clip->index_ < 0) {
        clip->index_ = static_cast<int>(samples_.size());
        samples_.push_back(nullptr);
    }
    AudioClip* raw = clip.get();
    clips_.emplace(raw->name_, std::move(clip));
    return raw;
}

bool AudioSystem::EnsureSamples(AudioClip& clip) {
    void*& p = samples_[static_cast<size_t>(clip.index_)];
    if (p)
        return true;
    p = Mix_LoadWAV(clip.file_.string().c_str());
    if (!p)
        Log::Error("audio clip \"{}\" cannot be decoded: {}", clip.name_, Mix_GetError());
    return p != nullptr;
}

void AudioSystem::Track(AudioSource& s) {
    if (s.slot_ >= 0)
        return;
    s.slot_ = static_cast<int>(playing_.size());
    playing_.push_back(&s);
}

// Removes in constant time by moving the last source into the freed slot. Clearing s.slot_ must
// come last, because s may itself be the last entry and then has its slot written two lines
// earlier.
void AudioSystem::Untrack(AudioSource& s) {
    if (s.slot_ < 0)
        return;
    AudioSource* last = playing_.back();
    playing_[static_cast<size_t>(s.slot_)] = last;
    last->slot_ = s.slot_;
    playing_.pop_back();
    s.slot_ = -1;
}

void AudioSystem::Play(AudioSource& s) {
    // Stopping first restarts a source that is already playing and frees its old channel for
    // reuse.
    Stop(s);
    AudioClip* clip = s.clip_;
    if (!clip) {
        Log::Warning("audio source on \"{}\" has no clip to play", s.gameObject().name());
        return;
    }
    if (device_) {
        if (!EnsureSamples(*clip))
            return;
        Mix_Chunk* chunk = Chunk(samples_[static_cast<size_t>(clip->index_)]);
        int ch = Mix_PlayChannel(-1, chunk, s.loop_ ? -1 : 0);
        // Asking for -1 channels only returns the current count, which is then doubled, so 32 busy
        // channels become 64 and the second attempt finds a free one.
        if (ch < 0) {
            // Every channel busy: make room rather than drop the sound.
            int n = Mix_AllocateChannels(-1);
            Mix_AllocateChannels(n * 2);
            channelOwner_.resize(static_cast<size_t>(n * 2), nullptr);
            ch = Mix_PlayChannel(-1, chunk, s.loop_ ? -1 : 0);
        }
        if (ch < 0) {
            Log::Warning("audio clip \"{}\" not played: {}", clip->name_, Mix_GetError());
            return;
        }
        if (static_cast<size_t>(ch) >= channelOwner_.size())
            channelOwner_.resize(static_cast<size_t>(ch) + 1, nullptr);
        // The mixer may hand out a channel whose finished sound has not been swept yet.
        // Overwriting the owner here makes the earlier source lose its claim, so stopping it later
        // cannot cut off this sound.
        channelOwner_[static_cast<size_t>(ch)] = &s;
        s.channel_ = ch;
        // Channel volume persists from one sound to the next, so it is set on every play. A volume
        // of 0.5 becomes 64 of the mixer's 128.
        Mix_Volume(ch, static_cast<int>(std::lround(s.volume_ * MIX_MAX_VOLUME)));
    }
    s.playing_ = true;
    s.startTime_ = Now();
    Track(s);
}

void AudioSystem::Stop(AudioSource& s) {
    // Halts the channel only if it still belongs to this source; the state below is reset either
    // way, so stopping twice is harmless.
    if (device_ && s.channel_ >= 0 && static_cast<size_t>(s.channel_) < channelOwner_.size() &&
        channelOwner_[static_cast<size_t>(s.channel_)] == &s) {
        Mix_HaltChannel(s.channel_);
        channelOwner_[static_cast<size_t>(s.channel_)] = nullptr;
    }
    s.channel_ = -1;
    s.playing_ = false;
    Untrack(s);
}

bool AudioSystem::IsPlaying(const AudioSource& s) const {
    if (!s.playing_ || !s.clip_)
        return false;
    if (device_) {
        if (s.channel_ < 0 || channelOwner_[static_cast<size_t>(s.channel_)] != &s)
            return false;
        // A looping source counts as playing even when its channel has run out, because OnAnimate
        // restarts it on the next sweep.
        return s.loop_ || Mix_Playing(s.channel_) != 0;
    }
    return s.loop_ || Now() - s.startTime_ < s.clip_->length_;
}

float AudioSystem::TimeOf(const AudioSource& s) const {
    if (!IsPlaying(s) || !(s.clip_->length_ > 0))
        return 0;
    double t = Now() - s.startTime_;
    return static_cast<float>(s.loop_ ? std::fmod(t, static_cast<double>(s.clip_->length_))
                                      : std::min(t, static_cast<double>(s.clip_->length_)));
}

void AudioSystem::VolumeChanged(AudioSource& s) {
    if (device_ && s.channel_ >= 0 && channelOwner_[static_cast<size_t>(s.channel_)] == &s)
        Mix_Volume(s.channel_, static_cast<int>(std::lround(s.volume_ * MIX_MAX_VOLUME)));
}

void AudioSystem::LoopChanged(AudioSource& s, bool wasLooping) {
    if (!s.playing_ || !s.clip_ || !(s.clip_->length_ > 0))
        return;
    double len = s.clip_->length_;
    double elapsed = Now() - s.startTime_;
    if (wasLooping && !s.loop_) {
        // Ends with the pass it is in: restart the clock at that pass's beginning.
        double pass = std::floor(elapsed / len) * len;
        s.startTime_ += pass;
        if (device_ && s.channel_ >= 0 && channelOwner_[static_cast<size_t>(s.channel_)] == &s)
            Mix_ExpireChannel(s.channel_,
                              static_cast<int>(std::ceil((len - (elapsed - pass)) * 1000.0)));
    } else if (!wasLooping && s.loop_ && !device_ && elapsed >= len) {
        s.playing_ = false;  // it had already ended
        Untrack(s);
    }
}

void AudioSystem::OnAnimate(float) {
    // Runs backwards because Untrack moves the last entry into the freed slot; that entry has
    // already been visited, so none is skipped.
    for (size_t i = playing_.size(); i-- > 0;) {
        AudioSource& s = *playing_[i];
        if (device_) {
            bool owned = s.channel_ >= 0 && channelOwner_[static_cast<size_t>(s.channel_)] == &s;
            bool sounding = owned && Mix_Playing(s.channel_);
            if (sounding)
                continue;
            if (owned && s.loop_) {
                // Looping was switched on after a single pass began: carry on looping.
                Mix_PlayChannel(s.channel_, Chunk(samples_[static_cast<size_t>(s.clip_->index_)]),
                                -1);
                continue;
            }
            // A channel now owned by another source is left alone; only this source's own state is
            // cleared.
            if (owned)
                channelOwner_[static_cast<size_t>(s.channel_)] = nullptr;
            s.channel_ = -1;
            s.playing_ = false;
            Untrack(s);
        } else if (!IsPlaying(s)) {
            s.playing_ = false;
            Untrack(s);
        }
    }
}

void AudioSystem::Forget(AudioSource& s) {
    Stop(s);
}

// ---------------------------------------------------------------- source

AudioSource::~AudioSource() {
    // A source that is neither listed nor on a channel has nothing to undo, so its game object and
    // world are not touched.
    if (slot_ < 0 && channel_ < 0)
        return;
    if (auto* a = gameObject().world().FindSystem<AudioSystem>())
        a->Forget(*this);
}

AudioSystem& AudioSource::system() const {
    return gameObject().world().GetSystem<AudioSystem>();
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == clip_)
        return;
    // Must stop before clip_ changes, since the sweep and the time queries read the clip of a
    // playing source.
    if (playing_)
        system().Stop(*this);
    clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
    // NaN and both infinities become 0, so positive infinity gives silence, not full volume; 1.5
    // becomes 1.
    volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    if (playing_)
        system().VolumeChanged(*this);
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_)
        return;
    bool was = loop_;
    // LoopChanged reads the new value from the source, so it is stored first and the old one
    // passed along.
    loop_ = loop;
    if (playing_)
        system().LoopChanged(*this, was);
}

void AudioSource::Play() {
    system().Play(*this);
}

void AudioSource::Stop() {
    if (playing_ || channel_ >= 0)
        system().Stop(*this);
}

// The flag can stay set after a clip ends until the next sweep, so the system is asked as well.
bool AudioSource::isPlaying() const {
    return playing_ && system().IsPlaying(*this);
}

float AudioSource::time() const {
    return playing_ ? system().TimeOf(*this) : 0.0f;
}

void AudioSource::Load(FieldReader& fields) {
    std::string path;
    if (fields.Read("clip", path) && !path.empty()) {
        clip_ = system().LoadClip(path);
        if (!clip_)
            fields.Error("clip", "no clip at \"" + path + "\"");
    }
    float v = volume_;
    // Goes through SetVolume so that values from a file are clamped too.
    if (fields.Read("volume", v))
        SetVolume(v);
    fields.Read("loop", loop_);
    fields.Read("playOnAwake", playOnAwake);
}

void AudioSource::Start() {
    if (playOnAwake && clip_)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace Engine
