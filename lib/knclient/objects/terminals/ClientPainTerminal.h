#pragma once
#include <cstdint>

#include "knclient/objects/terminals/ClientProximityTerminals.h"

// A medical terminal that hurts enemies in its room instead: the player is
// in its field when the terminal is hostile, its building powered and armed,
// the player stands in the same room (location id) and no other pain
// terminal of that room is nearer.  The ambient sound tells the player.
class ClientPainTerminal : public ClientMedicalTerminal {
public:
    // As<ClientPainTerminal> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kPainTerminal;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientMedicalTerminal::IsOfFamily(family);
    }
    // How far from the player other pain terminals are looked for.
    static constexpr float kRivalSearchRadius = 30.0f;
    // Implant number of "silent_run".
    static constexpr int32_t kSilentRunImplant = 8;

    using ClientMedicalTerminal::ClientMedicalTerminal;
    ~ClientPainTerminal() override;

    [[nodiscard]] bool Initialize() override;
    void Notify(GameObjectMessage* message) override;
    StringRef GetAmbientSound() const override;

    // Whether the player is in the field (hurt) and in the warning area.
    void TestPainField(bool& inField, bool& inWarning) const;
    // The conditions before the distances: the terminal affects the player.
    bool IsPlayerAffected() const;
    // The session's tests of the player, whom the nearby-object scan passes
    // here too: whether the terminal acts on him at all, and whether he
    // stands in its field and is hurt now.
    bool PainTerminalAffects(GameObject& player) override;
    bool PainTerminalDamages(GameObject& player) override;

    // The room of the terminal: the map-loaded notice sets it; a terminal
    // made after the map loaded (as the world announces its objects) never
    // hears that notice and takes its room when first asked.
    int32_t GetTerminalLocationId() const;
    void SetTerminalLocationId(int32_t id) {
        locationId = id;
        locationTaken = true;
    }

private:
    // Building power and arming; `armed` says the building's bit-7 rule held.
    bool IsBuildingActive(bool& armed) const;
    // Once the map is there: the map mesh state shows the type's swap package.
    void ShowSwapPackage();
    int32_t LocationAt(const Vector3d& point) const;

    mutable int32_t locationId = 0;
    mutable bool locationTaken = false;
};
