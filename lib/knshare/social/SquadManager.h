#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "core/Services.h"

class Squad;
class SquadPlatoon;

// The registry of the squads and platoons the server reports, by id. The
// manager owns both: destroying it destroys every platoon, then every squad.
// Adding a squad or platoon hands it to the manager; removing it hands it
// back to the caller, and one destroyed elsewhere takes itself out first.
// Only derived managers are made (the client's squad handler). The first
// manager constructed is the process-wide one.
class SquadManager {
public:
    static constexpr size_t kMaxEntries = 2500;

    SquadManager();
    virtual ~SquadManager() = 0;
    SquadManager(const SquadManager&) = delete;
    SquadManager& operator=(const SquadManager&) = delete;

    virtual bool IsValid() const { return true; }

    static SquadManager* GetInstance() { return Services::Get<SquadManager>(); }

    bool AddSquad(Squad* squad, int32_t id);
    bool RemoveSquad(Squad* squad);
    Squad* FindSquad(int32_t id) const;
    bool AddPlatoon(SquadPlatoon* platoon, int32_t id);
    bool RemovePlatoon(SquadPlatoon* platoon);
    // End a registered squad or platoon (the registry owns them); false, and
    // nothing done, for one that is not registered here.
    bool DestroySquad(Squad* squad);
    bool DestroyPlatoon(SquadPlatoon* platoon);
    SquadPlatoon* FindPlatoon(int32_t id) const;

    const std::map<int32_t, std::unique_ptr<Squad>>& GetSquads() const { return mSquads; }
    const std::map<int32_t, std::unique_ptr<SquadPlatoon>>& GetPlatoons() const {
        return mPlatoons;
    }

private:
    // Take the entry out of the registry and give it up; null when it is
    // not registered here.
    std::unique_ptr<Squad> TakeSquad(Squad* squad);
    std::unique_ptr<SquadPlatoon> TakePlatoon(SquadPlatoon* platoon);

    std::map<int32_t, std::unique_ptr<Squad>> mSquads;
    std::map<int32_t, std::unique_ptr<SquadPlatoon>> mPlatoons;
};
