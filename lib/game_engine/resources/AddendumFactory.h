#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/resources/Addendum.h"

namespace engine3d {

struct Nudge {
    StringRef name;
    int32_t key = 0;
    float value = 0;
};

// The "addendum.lst" script: per-model addenda, name aliases and nudges.
class AddendumFactory : public CommandParserInterface {
public:
    AddendumFactory();
    ~AddendumFactory() override;

    // Runs "addendum.lst" once, taking only this factory's words from it;
    // false (every table empty) when it can't be read.
    bool LoadAddendumFile();

    Addendum* FindAddendum(StringRef name) const;
    // True and the target when name has an alias; out unchanged otherwise.
    bool LookupAlias(StringRef name, StringRef& out) const;
    // Replaces the outline of name's addendum (made when missing) by a copy of
    // count points; the write position stays.
    bool SetOutline(StringRef name, int count, const float* points, float value);
    // The outline points of name, or null (count and value unchanged) when
    // the name has no addendum.
    const float* GetOutline(StringRef name, int& count, float& value) const;
    // The value of the first nudge of that name and key.
    bool GetNudge(StringRef name, int key, float& value) const;
    size_t GetAddendumCount() const { return addenda_.size(); }
    size_t GetNudgeCount() const { return nudges_.size(); }
    size_t GetAliasCount() const { return aliases_.size(); }

    void HandleToken(int id, int count, const char* const* tokens) override;

private:
    Addendum& FindOrMake(StringRef name);
    void HandleCurrent(int id, int count, const char* const* tokens);

    Addendum* current_ = nullptr;
    std::map<StringRef, std::unique_ptr<Addendum>> addenda_;
    std::vector<Nudge> nudges_;
    std::map<StringRef, StringRef> aliases_;
};

}  // namespace engine3d
