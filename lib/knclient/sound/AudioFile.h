#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"

// A whole ".mp3" or ".wav" file for 2D playback, read through the asset
// database.  Keeps its bytes until released by the idle sweep; a released
// file is read again on its next use.  A file that can't be had is marked
// unloadable once and never read again.
class AudioFile {
public:
    enum Flags : uint32_t { kMp3 = 1, kWav = 2, kUnloadable = 4, kUnknownType = 8 };

    // Type from the path, then Load.
    AudioFile(StringRef path, float now);

    void Load(float now);
    void Release() {
        bytes_.clear();
        bytes_.shrink_to_fit();
    }
    // The bytes turned out not to be a sound: never read them again.
    void MarkUnloadable();
    void AddUser() { ++users_; }
    void RemoveUser() {
        if (users_ > 0) {
            --users_;
        }
    }

    uint32_t GetFlags() const { return flags_; }
    bool IsMp3() const { return (flags_ & kMp3) != 0; }
    bool IsUnloadable() const { return (flags_ & kUnloadable) != 0; }
    StringRef GetName() const { return name_; }
    const std::vector<uint8_t>& GetBytes() const { return bytes_; }
    bool HasData() const { return !bytes_.empty(); }
    int32_t GetUsers() const { return users_; }
    float GetLastUse() const { return lastUse_; }
    void Touch(float now) { lastUse_ = now; }

private:
    uint32_t flags_ = 0;
    StringRef name_;
    std::vector<uint8_t> bytes_;
    float lastUse_ = 0.0f;
    int32_t users_ = 0;
};
