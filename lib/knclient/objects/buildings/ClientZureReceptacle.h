#pragma once
#include <string>

#include "knclient/objects/buildings/ClientMapObject.h"

class ZureReceptacle;

// A receptacle shows which kind of module it holds as a key of its map mesh
// state, and lights the module node of that kind.
class ClientZureReceptacle : public ClientMapObject {
public:
    using ClientMapObject::ClientMapObject;
    // Stops watching the held module.
    ~ClientZureReceptacle() override;

    // The base; then an empire change (47), the held module's type change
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
