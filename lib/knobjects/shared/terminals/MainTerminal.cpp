/*
 * Runs the virus countdown of a main terminal, streams it, and chooses the use prompt for unit
 * carriers and squad members. The countdown is held as an absolute time on the local clock but
 * travels as seconds left, so each side rebuilds it against its own clock. Prompts are settled in
 * stages: reach, the base answer, a carried unit, then the squad.
 */
#include "knobjects/shared/terminals/MainTerminal.h"

#include "core/BitStream.h"
#include "core/GameClock.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/SquadLookup.h"
#include "knobjects/shared/terminals/MainTerminalProperties.h"

MainTerminal::MainTerminal(MainTerminalProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mMainTerminalProperties(properties) {}

MainTerminal::~MainTerminal() = default;

void MainTerminal::ResolveProperties() {
    Terminal::ResolveProperties();
    if (GetManager() != nullptr) {
        // Looks the record up again by class name; without a manager the pointer given to the
        // constructor stays.
        mMainTerminalProperties = GetManager()->FindMainTerminalProperties(GetClassName());
    }
}

void MainTerminal::SetVirusActive(bool active) {
    // An unchanged value ends here, so reading the same state repeatedly announces an active virus
    // once.
    if (mVirusActive == active) {
        return;
    }
    mVirusActive = active;
    if (active) {
        SendMessage(MainTerminal_VirusActivated);
    }
}

void MainTerminal::StartVirusTimer() {
    const uint32_t delay =
        mMainTerminalProperties != nullptr ? mMainTerminalProperties->virusSwitchDelaySeconds : 0;
    mVirusSwitchTime =
        static_cast<int32_t>(GameClock::Get()->wallSeconds + static_cast<uint32_t>(delay));
}

void MainTerminal::WriteAuxState(BitStream& stream) {
    Terminal::WriteAuxState(stream);
    // ReadAuxState tests the same condition. Both sides must agree on the flag and the hack value
    // at this point, or the 17 bits written below would shift everything read after them.
    if (!TestFlag(kFlagAuxState) || !IsHackedWith(8)) {
        return;
    }
    stream.WriteUInt32(mVirusActive ? 1u : 0u, 1);
    const int64_t left = static_cast<int64_t>(mVirusSwitchTime) -
                         static_cast<int64_t>(GameClock::Get()->wallSeconds);
    // Clamped to what 16 bits hold: 70000 seconds left goes out as 65535, and a time already past
    // goes out as 0 instead of wrapping.
    const uint32_t seconds = left <= 0                     ? 0u
                             : left >= kMaxStreamedSeconds ? kMaxStreamedSeconds
                                                           : static_cast<uint32_t>(left);
    stream.WriteUInt32(seconds, 16);
}

void MainTerminal::ReadAuxState(BitStream& stream) {
    Terminal::ReadAuxState(stream);
    if (!TestFlag(kFlagAuxState) || !IsHackedWith(8)) {
        return;
    }
    const bool active = stream.ReadUInt32(1) != 0;
    const uint32_t seconds = stream.ReadUInt32(16);
    SetVirusActive(active);
    mVirusSwitchTime = static_cast<int32_t>(GameClock::Get()->wallSeconds + seconds);
}

// A unit's home is the building it was taken from: its source when that is a
// building, else the building that holds its source.
const GameObject* MainTerminal::GetUnitHomeBuilding(const GameObject* unit) {
    if (unit == nullptr || !unit->IsKindOf(Ball::kTypeId)) {
        return nullptr;
    }
    for (const GameObject* at = static_cast<const Ball*>(unit)->GetBallSource(); at != nullptr;
         at = at->GetParent()) {
        if (at->IsKindOf(Building::kTypeId)) {
            return at;
        }
    }
    return nullptr;
}

uint32_t MainTerminal::GetUseAction(GameObject* user) const {
    if (user == nullptr || !IsWithinUseRadius(user)) {
        return 0;
    }
    const uint32_t base = Terminal::GetUseAction(user);
    // A base answer other than 0 wins over every prompt below.
    if (base != 0) {
        return base;
    }
    const Building* building = GetParentBuilding();
    if (!user->IsKindOf(Avatar::kTypeId) || building == nullptr) {
        return 0;
    }
    if (user->GetCarriedBallType() == 2) {
        const GameObject* unit = static_cast<const Avatar*>(user)->GetCarriedBall();
        // An unknown home is null and so differs from this building too, giving 45. This test
        // comes before capture and empire, so those matter just for a unit taken from this very
        // building.
        if (GetUnitHomeBuilding(unit) != building) {
            return 45;
        }
        if (building->IsBeingCaptured()) {
            return 47;
        }
        return user->GetEmpire() == building->GetEmpire() ? 44 : 46;
    }
    return GetSquadAction(user, *building);
}

// Casts the user unchecked, so the caller must have established that it is an Avatar. The first
// failing test decides: no squad 0, another empire 14, not the leader 124, no usable spawn tube
// 125.
uint32_t MainTerminal::GetSquadAction(const GameObject* user, const Building& building) const {
    const auto* avatar = static_cast<const Avatar*>(user);
    const SquadLookup* squads = SquadLookup::Get();
    if (squads == nullptr || !squads->HasSquad(avatar->GetSquadId())) {
        return 0;
    }
    if (avatar->GetEmpire() != building.GetEmpire()) {
        return 14;
    }
    if (!squads->IsSquadLeaderName(avatar->GetSquadId(), avatar->GetNameText())) {
        return 124;
    }
    return building.HasUsableSpawnTube() ? 7 : 125;
}
