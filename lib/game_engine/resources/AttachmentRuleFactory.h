#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"

namespace engine3d {

class AsciiDatabase;

// Fixed rotations for a parent bone when one model is attached to another,
// from the "arule" database (ar_begin, ar_rot, ar_end).
class AttachmentRuleFactory : public CommandParserInterface {
public:
    using Angles = std::array<int32_t, 3>;  // 16,384 units a turn

    AttachmentRuleFactory();
    ~AttachmentRuleFactory() override;

    // The rule of "parent+bone+child+bone", else of "default+bone+child+bone",
    // each loaded from the database on a miss; false and zero angles when
    // there is none.
    bool FindRule(StringRef parentModel, StringRef parentBone, StringRef childModel,
                  StringRef childBone, Angles& angles);

    // The rule filed under key, loaded from the database on a miss.
    bool FindByKey(StringRef key, Angles& angles);

    void HandleToken(int id, int count, const char* const* tokens) override;

private:
    std::unique_ptr<AsciiDatabase> database_;
    std::map<StringRef, Angles> rules_;
    StringRef current_;
};

}  // namespace engine3d
