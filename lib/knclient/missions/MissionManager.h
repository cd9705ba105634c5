#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/StringRef.h"

class Mission;
class MissionAction;
class MissionHost;
class MissionTrigger;

// Turns mission records into working objects: the mission itself, one
// action per action line and one trigger per trigger line, chosen by the
// line's keyword (case does not matter) with the line's arguments checked.
// A line it cannot build is left out; an unknown keyword is logged.
class MissionManager {
public:
    static MissionManager& Instance();

    // Null (logged) when no record carries the name.
    std::unique_ptr<Mission> CreateMission(StringRef name, MissionHost* host);
    // Null for an unknown keyword (logged) or invalid arguments (not logged).
    std::unique_ptr<MissionAction> CreateMissionAction(StringRef keyword, int32_t empire,
                                                       const std::vector<std::string>& arguments);
    std::unique_ptr<MissionTrigger> CreateMissionTrigger(StringRef keyword,
                                                         const std::vector<std::string>& arguments,
                                                         Mission* mission);
    // The missions database's record names, appended in its order.
    void GetMissionNames(std::vector<StringRef>& out);
    // Those whose name begins with "training_" (that case exactly).
    void GetTrainingMissionNames(std::vector<StringRef>& out);
    static void SelectTrainingMissionNames(const std::vector<StringRef>& names,
                                           std::vector<StringRef>& out);

    static void LogError(const char* method, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    static constexpr const char* kTrainingPrefix = "training_";
    static constexpr const char* kListSeparator = "WITH";
    static constexpr size_t kActionKeywordCount = 26;
    static constexpr size_t kTriggerKeywordCount = 73;
    // The keyword tables in their fixed order.
    static const std::vector<StringRef>& ActionKeywords();
    static const std::vector<StringRef>& TriggerKeywords();
};

// The conversions every keyword parser shares.  Leading blanks are skipped
// and text after the number ignored; false when no number starts there.
namespace missionargs {
bool ReadFloat(const std::string& text, float& value);
bool ReadUnsigned(const std::string& text, uint32_t& value);
// A 24-bit RGB colour in hexadecimal ("%x").
bool ReadColour(const std::string& text, uint32_t& value);
// Exactly "true" or "1".
bool ReadBool(const std::string& text);
}  // namespace missionargs
