// Mission script lines from outside: read into mission records (in and out
// of records, orphan lines included) and each record built into a mission by
// the factory, every keyword's arguments parsed.
#include <string_view>

#include "FuzzTarget.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knclient/missions/ClientMissionDataManager.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionManager.h"
#include "knclient/missions/MissionTrigger.h"

namespace missionfuzz {

struct World {
    CommandParser parser;
    World() { DataBaseManager::CreateInstance("/nonexistent-fuzz-root"); }
};

}  // namespace missionfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static missionfuzz::World world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A fresh manager each time: its commands are the parser's while it lives.
    ClientMissionDataManager records("/nonexistent-fuzz-root");
    world.parser.ExecuteText(text);
    for (const auto& [name, record] : records.GetLoaded()) {
        (void)name;
        Mission mission(*record, nullptr, MissionManager::Instance());
        (void)mission.FindStep(Mission::StartStepName());
    }
    return 0;
}
