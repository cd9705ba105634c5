#pragma once
#include <cstdint>

#include "core/text/CommandParser.h"
#include "knclient/hud/views/HUDView.h"

class ClientGameObject;

// The base of the terminal screens: a view (mode 1) over the terminal that
// also watches the structure carrying it and the player using it, and closes
// every object view of the HUD once one of them changes in a way that ends
// the use of the terminal.  A screen may register console commands.
class TerminalUI : public HUDView, public CommandParserInterface {
public:
    // Codes watched on the terminal, beside those of the view.
    static constexpr uint32_t kCodeObjectAction = 63;
    // Codes watched on the carrier.
    static constexpr uint32_t kCodeBuildingPower = 231;
    static constexpr uint32_t kCodeBuildingHack = 230;
    static constexpr uint32_t kCodeEmpireChanged = 47;
    static constexpr uint32_t kCodeDeployStateChanged = 181;
    // Code watched on the player: mounted or left something.
    static constexpr uint32_t kCodeParentChanged = 55;

    // With a session, subscribes to codes 27, 44, 58 and 63 of the terminal.
    TerminalUI(const ClientContext& context, GameObject* terminal);
    ~TerminalUI() override;

    // Screens with an item grid fill it.
    virtual void FillItemGrid() {}
    // The player's client avatar while the screen is shown (codes 44, 58,
    // 55), null when hidden; nothing without a session or when unchanged.
    virtual void SetPlayerObject(ClientGameObject* object);
    // The terminal's root parent while shown (codes 231, 230, 44, 58, 47,
    // 181), null when hidden; nothing without a session or when unchanged.
    virtual void SetCarrierObject(GameObject* object);
    // The names other screens use for the same two.
    void SetTerminalObject(ClientGameObject* object) { SetPlayerObject(object); }
    void SetUserObject(GameObject* object) { SetCarrierObject(object); }

    // The terminal's client object; null without a terminal.
    ClientGameObject* GetTerminalClientObject() const;
    GameObject* GetTerminal() const { return mTerminal; }
    GameObject* GetCarrierObject() const { return mCarrierObject; }
    ClientGameObject* GetPlayerObject() const { return mPlayerObject; }

    void NotifyObjectChanged(GameObjectMessage* message) override;
    bool HandleCommand(int id, const ArgList& args) override {
        (void)id, (void)args;
        return false;
    }

protected:
    bool SubscribeToObject(const UIPoint* position) { return HUDView::SubscribeToObject(position); }

private:
    void UnsubscribeTerminal();
    void SetPlayerObjectHere(ClientGameObject* object);
    void SetCarrierObjectHere(GameObject* object);
    void CloseAllViews();

    GameObject* mTerminal;
    GameObject* mCarrierObject = nullptr;
    ClientGameObject* mPlayerObject = nullptr;
};
