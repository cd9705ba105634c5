#pragma once
#include <string>

#include "knclient/objects/buildings/ClientMapObject.h"
#include "knobjects/shared/buildings/zure/ZureReceptacle.h"

// A receptacle shows which kind of module it holds as a key of its map mesh
// state, and lights the module node of that kind.  Once active it answers
// the shared receptacle's questions about handing modules out.
class ClientZureReceptacle : public ClientMapObject, public ReceptacleCallback {
public:
    using ClientMapObject::ClientMapObject;
    // Stops watching the held module and answering the receptacle.
    ~ClientZureReceptacle() override;

    // 0 when the avatar may take a module; 2 when the zone holds as many
    // modules as it may, else 1 when the avatar's empire does.
    int32_t CheckUse(GameObject* avatar) override;
    // Hands the avatar a fresh module of the kind held here, in place of
    // any ball it carried.
    void Use(GameObject* avatar) override;

    // The base; activation (33) makes it the receptacle's callback; an
    // empire change (47), the held module's type change
    // (69, heard from the module) or a module taken or given up (262)
    // updates both keys.
    void Notify(GameObjectMessage* message) override;
    bool IsAlwaysTicked() const override { return true; }
    // The ambient sound of the module held in slot 0, else none.
    StringRef GetAmbientSound() const override;

    // The state key the receptacle shows: "none" unless an intact
    // receptacle of an empire holds a module of a kind.
    std::string StateKey() const;
    // "module_node_active_" and the held kind, under the same conditions
    // except that a destroyed receptacle still lights it; empty otherwise.
    std::string ModuleNodeKey() const;
    const std::string& GetModuleNodeKey() const { return mModuleNodeKey; }

private:
    ZureReceptacle* Receptacle() const;
    // The keyword of the held module's kind, empty when none counts.
    std::string HeldKind() const;
    void UpdateStateKey();
    void UpdateModuleNodeKey();
    // Follows the module in slot 0 for its type changes and departure.
    void WatchModule(GameObject* module);

    std::string mModuleNodeKey;
    GameObject* mWatchedModule = nullptr;
};
