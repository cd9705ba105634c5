#pragma once
#include "knclient/objects/terminals/ClientTerminal.h"

class CaptureTerminal;
class ClientCaptureTerminalProperties;

// A facility's capture terminal: applies the hack state the server sends,
// shows the owning empire's colour key and tells a player inside the
// facility that the terminal was hacked or secured.
class ClientCaptureTerminal : public ClientTerminal {
public:
    // As<ClientCaptureTerminal> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kCaptureTerminal;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientTerminal::IsOfFamily(family);
    }
    // The server's hack-state attribute and the hack-pending action.
    static constexpr uint32_t kHackStateAttribute = 20;
    static constexpr uint32_t kHackPendingAction = 14;

    ClientCaptureTerminal(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientCaptureTerminal() override;

    void Notify(GameObjectMessage* message) override;
    [[nodiscard]] bool Initialize() override;
    bool SetAttribute(uint32_t id, int32_t value) override;
    bool HandleAction(uint32_t code) override;
    void RefreshProperties() override;

    // Seconds a hack of this terminal takes: the record's capture time.
    float GetHackSeconds() const override;
    ClientCaptureTerminalProperties* GetCaptureProperties() const { return captureProperties; }

private:
    CaptureTerminal* GetCaptureTerminal() const;
    void ShowEmpireColour();
    void OnCapturingEmpireChanged(int32_t previous, int32_t next, bool flagA, bool flagB);
    // Whether the local player stands inside the building's radius,
    // measured horizontally.
    bool IsPlayerInside(const GameObject& building) const;

    ClientCaptureTerminalProperties* captureProperties;
};
