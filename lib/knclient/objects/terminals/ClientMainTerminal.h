#pragma once
#include "knclient/objects/terminals/ClientTerminal.h"

class ClientMainTerminalProperties;
class MainTerminal;

// A facility's main terminal: its "active" key, the monolith alert and the
// virus messages of a hacked facility.
class ClientMainTerminal : public ClientTerminal {
public:
    // As<ClientMainTerminal> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kMainTerminal;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientTerminal::IsOfFamily(family);
    }
    // The server's virus actions: detected, installed, purged, timer.
    enum VirusAction : uint32_t {
        kVirusDetected = 58,
        kVirusInstalled = 59,
        kVirusPurged = 60,
        kVirusTimer = 61,
    };
    // The object state a virus hack holds.
    static constexpr int32_t kHackState = 9;
    // A long notice: more than the usual two seconds.
    static constexpr float kVirusMessageSeconds = 5.0f;

    ClientMainTerminal(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientMainTerminal() override;

    void Notify(GameObjectMessage* message) override;
    [[nodiscard]] bool Initialize() override;
    bool HandleAction(uint32_t code) override;
    void RefreshProperties() override;
    void OnMeshStateReady(E3DHandle meshState) override;

    // The session's port: the main terminal's own use code for the player
    // (7 for a squad leader of the building's empire whose building has a
    // spawn tube, the refusals' codes, 0 for a player without a squad).
    int32_t GetUseHint(GameObject& player) override;

    // The session's monolith alert: the key fades on a change.
    void SetMonolithAlert(bool on) override;
    bool GetMonolithAlert() const { return monolithAlert; }
    ClientMainTerminalProperties* GetMainTerminalProperties() const {
        return mainTerminalProperties;
    }

private:
    MainTerminal* GetMainTerminal() const;
    // The local player stands inside the terminal's building, measured
    // horizontally.
    bool IsPlayerInBuilding() const;

    bool monolithAlert = false;
    ClientMainTerminalProperties* mainTerminalProperties;
};
