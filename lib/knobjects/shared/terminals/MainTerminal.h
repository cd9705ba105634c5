#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class ClientZoneDataManager;
class MainTerminalProperties;

// The main terminal of a base: squad leaders give their squad orders here,
// a carried monolith unit is delivered here, and an enemy may upload a
// virus into it, which switches after the record's delay.
class MainTerminal : public GameObjectKind<Terminal, ObjectClassId::MainTerminal> {
public:
    // The longest time left that the auxiliary state can carry.
    static constexpr uint32_t kMaxStreamedSeconds = 0xFFFF;

    MainTerminal(MainTerminalProperties* properties, uint16_t guid);
    ~MainTerminal() override;
    void ResolveProperties() override;
    // After the map-object part, while a virus hack is on the terminal: the
    // virus bit and the seconds (16 bits) until it switches.
    void WriteAuxState(BitStream& stream) override;
    void ReadAuxState(BitStream& stream) override;
    uint32_t GetUseAction(GameObject* user) const override;

    // Stores a change; a virus that becomes active is announced (MainTerminal_VirusActivated).
    void SetVirusActive(bool active);
    bool IsVirusActive() const { return mVirusActive; }
    // The switch time: the clock's seconds plus the record's delay.
    void StartVirusTimer();
    int32_t GetVirusSwitchTime() const { return mVirusSwitchTime; }
    void SetZoneData(ClientZoneDataManager* zoneData) { mZoneData = zoneData; }
    ClientZoneDataManager* GetZoneData() const { return mZoneData; }
    MainTerminalProperties* GetMainTerminalProperties() const { return mMainTerminalProperties; }

    // The building a carried monolith unit belongs to.  The ball records
    // their source; until they answer it, no unit has a home here.
    static const GameObject* GetUnitHomeBuilding(const GameObject* unit);

private:
    uint32_t GetSquadAction(const GameObject* user, const Building& building) const;

    MainTerminalProperties* mMainTerminalProperties;
    ClientZoneDataManager* mZoneData = nullptr;
    bool mVirusActive = false;
    int32_t mVirusSwitchTime = 0;
};
