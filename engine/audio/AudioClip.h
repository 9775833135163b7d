#pragma once
#include <filesystem>
#include <string>

namespace Engine {

class AudioSystem;

// A sound file loaded by resource path ("audio/AT_Knife"). The length is read from the file, so
// it is the same with or without an audio device; the decoded samples for the device are kept by
// the AudioSystem that loaded the clip.
class AudioClip {
public:
    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    float length() const { return length_; }  // seconds
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

private:
    friend class AudioSystem;
    std::string name_;
    std::filesystem::path file_;
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    int index_ = -1;  // the system's slot for the device samples
};

}  // namespace Engine
