#pragma once
// The client classes on the client-object fixture: every family registered,
// map mesh states whose actions record what they were asked (and can hand
// the state a mesh sequence, as a placed building part does), and readers of
// the frame's queue.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../game_engine/MeshItemTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/materials/CustomMaterial.h"
#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knobjects/shared/registry/GameObject.h"
#include "packwriter/PackWriter.h"

namespace mapobjtest {

using engine3d::E3DHandle;
using engine3d::MeshState;
using engine3d::test::RecordingAction;

// A recording action whose state shows the given sequence.
class SequenceAction : public RecordingAction {
public:
    using RecordingAction::RecordingAction;
    engine3d::MeshSequence* GetCurrentSequence() const override { return sequence; }
    engine3d::CustomMaterial* GetCustomMaterial() const override { return material; }
    engine3d::MeshSequence* sequence = nullptr;
    // The material list the state's swaps go to (none unless given).
    engine3d::CustomMaterial* material = nullptr;
};

class SequenceActionMaker : public engine3d::MeshActionMaker {
public:
    SequenceActionMaker() { MeshState::SetActionMaker(this); }
    ~SequenceActionMaker() override { MeshState::SetActionMaker(nullptr); }
    size_t StorageSize() const override { return sizeof(SequenceAction); }
    engine3d::MeshActionLink* Make(void* storage) override {
        last = new (storage) SequenceAction(shared);
        return last;
    }
    RecordingAction::Shared shared;
    SequenceAction* last = nullptr;
};

class MapObjectFixture : public clientobjtest::ClientObjectFixture {
protected:
    explicit MapObjectFixture(std::vector<gametest::ObjectRecord> records = {},
                              const std::vector<MeshFile>& models = {})
        : ClientObjectFixture(std::move(records), models) {
        RegisterClientObjects(ClientObjectRegistry::Instance());
        actions = std::make_unique<SequenceActionMaker>();
    }

    // The map mesh state of the object with the guid (made before the object
    // and, unless `atCreation` is false, handed to its creation as the map
    // loader does); its action is made at once, optionally showing a mesh
    // sequence of the model.
    MeshState& BindMeshState(uint16_t guid, const char* model = nullptr, bool atCreation = true) {
        auto& state = states[guid];
        state = std::make_unique<MeshState>();
        if (atCreation) {
            manager->ExpectMapMeshState(guid, state->GetHandle());
        }
        (void)state->Close(0);
        if (model != nullptr) {
            const E3DHandle sequence =
                engine3d::test::SequenceFixture::engine->CreateMeshSequence(InternName(model));
            actions->last->sequence = static_cast<engine3d::MeshSequence*>(sequence.record->object);
        }
        actions->shared.calls.clear();
        return *state;
    }
    const std::vector<std::string>& StateCalls() const { return actions->shared.calls; }

    // Opens a physics pack holding the one "physics.lst" text, as the
    // content's own pack is opened, and answers the factory over it (none
    // when the pack did not open).
    PhysicsFactory_C* OpenPhysicsModels(const std::string& text) {
        PackWriter pack;
        pack.AddFile("physics.lst", std::vector<uint8_t>(text.begin(), text.end()));
        if (!pack.Write(content / "physics.pak") ||
            !DataBaseManager::GetInstance().OpenPack(InternName("physics"))) {
            ADD_FAILURE() << "the physics pack did not open";
            return nullptr;
        }
        return PhysicsFactory_C::Instance();
    }

    std::unique_ptr<SequenceActionMaker> actions;
    std::map<uint16_t, std::unique_ptr<MeshState>> states;
};

}  // namespace mapobjtest
