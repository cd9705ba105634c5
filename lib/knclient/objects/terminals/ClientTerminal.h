#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "knclient/game/objects/TerminalPort.h"
#include "knclient/objects/buildings/ClientMapObject.h"
#include "knclient/objects/terminals/TerminalItem.h"

class Avatar;
class ClientTerminalProperties;
class GameObject;
class ItemProperties;

// The client object of every terminal and the base of its kinds: the
// catalogue read from the type's sale entries, split per empire and filtered
// per user into the rows a terminal screen shows; the terminal's "ambient"
// key while it works; and the hooks the kinds override.
class ClientTerminal : public ClientMapObject, public TerminalPort {
public:
    // As<ClientTerminal> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kTerminal;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientMapObject::IsOfFamily(family);
    }
    // Bits of terminalState.
    enum StateBit : uint8_t {
        kResupplyShown = 1u << 0,   // the silo's "resupply" key is faded in
        kAmbientShown = 1u << 2,    // the "ambient" key is faded in
        kCatalogueStale = 1u << 3,  // rebuild the catalogue before its next use
    };
    using Rows = std::vector<TerminalItem*>;

    ClientTerminal(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientTerminal() override;

    // The session's port (ClientTerminalPort.cpp): every terminal answers it,
    // the kinds override their own rows.
    TerminalPort* GetTerminalPort() override { return this; }
    void SetProximityUse(uint8_t state) override;
    // The shared terminal's refusal test (0: it serves the object).
    int32_t TestProximityTerminal(GameObject& object) override;
    // A terminal within its use radius that serves the player offers its
    // screen: the use-hint code of its kind (0 for the others).
    int32_t GetUseHint(GameObject& player) override;

    void Notify(GameObjectMessage* message) override;
    // The map object's; on success the catalogue is built and split, and a
    // terminal that sells anything hears every item-availability change.
    [[nodiscard]] bool Initialize() override;
    void RefreshProperties() override;
    // A type drawn only in debug builds hides its map mesh state instead.
    void Render(const ClientRenderContext& context) override;
    bool HasMeshNames() const override;
    // A terminal with a pop-up dialog, a map mesh state or an overridden
    // mesh sequence can be used.
    virtual bool IsUsable() const;

    // --- the kinds' hooks, in slot order ----------------------------------------
    virtual void OnMeshStateReady(E3DHandle meshState) { (void)meshState; }
    // The mesh state's own action (kind 9).
    virtual bool RunMeshStateAction(E3DHandle meshState);
    // The screens' request: the rows are left in resultRows (the selling
    // kinds fill them).
    virtual void GetTerminalItems(Avatar* user) { (void)user; }
    virtual void SetInUse(bool inUse) { (void)inUse; }
    virtual void BuildItemList();
    virtual void SortItemsByEmpire();
    virtual void RefreshItemList(Avatar* user);
    virtual void FilterPurchasable(Avatar* user, Rows& rows);
    virtual void MarkUsableItems(Avatar* user, Rows& rows);
    virtual void MarkBuildingRequirements(Avatar* user, Rows& rows) { (void)user, (void)rows; }
    virtual void MarkTerminalRestrictions(Avatar* user, Rows& rows) { (void)user, (void)rows; }
    virtual void AddExemptItems(Avatar* user, Rows& rows, StringRef orderType);
    virtual void FilterBlackOps(Avatar* user, Rows& rows);

    // The screens' name of the request.
    void BuildEntryList(Avatar* user) { GetTerminalItems(user); }
    // The page (the screen's tab) the entry list is built for; a terminal
    // with pages keeps it between uses of its screen.
    virtual void SetSelectedPage(int32_t page) { (void)page; }
    virtual int32_t GetSelectedPage() const { return 0; }

    // Stable sorts: by display name without regard to case (equal names keep
    // their order), and by subtype ascending.
    static void SortRowsByName(Rows& rows);
    static void SortRowsByCategory(Rows& rows);

    // The terminal's mesh-state operation: the map mesh state runs the
    // action of the state; false without a map mesh state.
    bool SetMeshState(int32_t state) override;

    uint8_t GetTerminalState() const { return terminalState; }
    ClientTerminalProperties* GetTerminalProperties() const { return terminalProperties; }
    const Rows& GetResultRows() const { return resultRows; }
    const Rows& GetAvailableRows() const { return availableRows; }
    const Rows& GetLockedRows() const { return lockedRows; }
    const Rows& GetEmpireItems(int32_t empire) const;
    size_t GetCatalogueSize() const { return catalogue.size(); }
    const TerminalItem& GetCatalogueItem(size_t index) const { return *catalogue[index]; }

protected:
    // The type's sound entries the kinds play.
    const SoundEntry& GetActivateSound() const;
    const SoundEntry& GetActiveLoopSound() const;
    const SoundEntry& GetDeactivateSound() const;
    // A one-shot deferred sound of the entry at the terminal's position;
    // dropped when the entry names no sample or the queue is full.
    void PlayTerminalSound(const SoundEntry& entry) const;
    // The localized text of "@" + name.
    static std::u16string Localize(const std::string& key);
    // Empties the catalogue and every list (the kinds' per-request rows go
    // too).
    void ClearAllLists();
    // Empties the two working lists and deletes the rows made for a request.
    void ClearWorkingLists();
    // A row made for one request, owned until the working lists are cleared.
    TerminalItem* AddRequestRow(const TerminalItem& row);
    // One sub-item row per useable_object_types entry of the type's
    // inventory record, appended to availableRows or lockedRows.
    void AppendSubRows(const ItemProperties* type, bool available);
    // The row to availableRows (bit 0) or lockedRows, then its sub-rows.
    void AppendWithSubRows(TerminalItem* row);
    // resultRows = availableRows followed by lockedRows.
    void JoinResultRows();
    // The ambient key follows the terminal's power and flag 0x10000.
    void UpdateAmbientKey();
    // The building the terminal stands in (its parent); null otherwise.
    GameObject* GetParentBuilding() const;

    uint8_t terminalState = 0;
    ClientTerminalProperties* terminalProperties;
    Rows resultRows;
    std::vector<std::unique_ptr<TerminalItem>> catalogue;
    Rows availableRows;
    Rows lockedRows;
    std::array<Rows, 3> empireItems;
    // Heading, sub-item and copied rows the kinds make for one request.
    std::vector<std::unique_ptr<TerminalItem>> requestRows;
    bool renderInDebugOnly = false;

private:
    // The type's render_in_debug_only key, read once per record.
    void ReadDebugOnly();
    void OnItemAvailability(StringRef typeName);
    void OnBuildingStateChanged();
    void AnnounceStale();
};
