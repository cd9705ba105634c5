#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/text/StringRef.h"

namespace engine3d {

class Animation;

// An open animation pack (".ubr" starting "ANIM"): two read-only handles on
// the same file, one walking the index part and one the data part, and the
// animations it holds with the two positions each starts at.
class UberAnim {
public:
    static constexpr uint32_t kVersion = 1;
    static constexpr uint64_t kIndexStart = 20;

    struct Entry {
        StringRef name;
        uint64_t indexOffset = 0;
        uint64_t dataOffset = 0;
    };

    // Opens the file twice and indexes its animations.  A file that can't be
    // opened twice, or has another magic or version, indexes nothing; a
    // malformed animation ends the index there (one log line).
    UberAnim(StringRef packName, const std::string& path);
    // The same over bytes in memory (tests and the fuzz harness).
    UberAnim(StringRef packName, const std::vector<uint8_t>& bytes);
    ~UberAnim();
    UberAnim(const UberAnim&) = delete;
    UberAnim& operator=(const UberAnim&) = delete;

    StringRef GetName() const { return name_; }
    bool IsOpen() const { return index_ != nullptr && data_ != nullptr; }
    uint32_t GetCount() const { return count_; }
    const std::vector<Entry>& GetEntries() const { return entries_; }
    // Reads the animation that starts at the entry's positions; null when
    // the pack's bytes can't hold it.
    std::unique_ptr<Animation> Read(const Entry& entry);

private:
    void Index();
    bool ReadAnimation(StringRef& name, Animation* into);

    StringRef name_;
    std::vector<uint8_t> memory_;  // the bytes of a pack opened from memory
    std::FILE* index_ = nullptr;
    std::FILE* data_ = nullptr;
    uint64_t size_ = 0;
    uint32_t indexSize_ = 0;
    uint32_t reserved_ = 0;
    uint32_t count_ = 0;
    // Where each handle is and how far it may read.
    uint64_t indexPos_ = 0, indexEnd_ = 0, dataPos_ = 0, dataEnd_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace engine3d
