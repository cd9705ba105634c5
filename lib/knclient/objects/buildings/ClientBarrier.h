#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knclient/objects/buildings/ClientMapObject.h"

class BarrierTriangleSource;
struct StaticModelRecord;

// An invisible wall of fixed physics models named by a barrier model of the
// physics scripts: around warpgates, monoliths, force domes, vehicle bays,
// landing pads and training areas.  The client makes barriers itself as
// local "barrier" objects and hands each its model name.  One kind, the
// defender force field of a facility, follows an owner object and shows a
// force-field mesh and effect in the owner's empire colours while the owner
// says so.
class ClientBarrier : public ClientMapObject {
public:
    // As<ClientBarrier> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kBarrier;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientMapObject::IsOfFamily(family);
    }
    // State bits.
    static constexpr uint32_t kForceFieldOn = 0x1;
    // The owner building's state bit that raises the force field.
    static constexpr uint32_t kOwnerForceFieldBit = 0x40;
    static constexpr uint32_t kForceFieldSoundFlags = 66;
    static constexpr const char* kForceFieldModel = "expansion_barrier_force_field";
    static constexpr const char* kForceFieldMesh = "defender_forcefield_mesh";

    ClientBarrier(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientBarrier() override;

    // The barrier kind of a model name (first match of the kind table;
    // "contains" is case-sensitive, "equals" ignores case); `unchanged` when
    // no row matches.
    static int32_t KindOfModelName(const char* name, int32_t unchanged = 1);

    // Stores the name and its kind and makes the fixed models at the shared
    // object's position and orientation, left out of ray traces.
    void SetUpBarrier(StringRef modelName, float size, BarrierTriangleSource* dome);
    void MoveModels(const Vector3d& position, const int32_t angles[3], bool direct);
    void ResizeModel(float a, float b, float c, int32_t index);
    // Watches the owner's empire (47), state (248) and departure (58).
    void SetOwner(GameObject* owner);
    virtual void UpdateForceField();

    // Only the owner's notices count; the base sees none.
    void Notify(GameObjectMessage* message) override;
    void GetCenter(Vector3d& position) const override;
    void Render(const ClientRenderContext& context) override;
    void CreatePhysics() override {}
    void DestroyPhysics() override;
    StringRef GetPhysicsModelName() const override { return mModelName; }
    bool HasDestroyedPhysicsModel() const override { return false; }
    // Ticked every frame: the manager registers objects that want physics.
    bool WantsPhysics() const override { return true; }
    // Its fixed models stop others; the barrier itself hears no contacts.
    bool HandlesContacts() override { return false; }
    StringRef GetAmbientSound() const override;
    std::vector<StringRef> GetMeshNames() const override { return mMeshNames; }
    bool HasMeshNames() const override;

    int32_t GetBarrierKind() const { return mBarrierKind; }
    const std::vector<StaticModelRecord*>& GetStaticModels() const { return mStaticModels; }
    GameObject* GetOwner() const { return mOwner; }
    bool IsForceFieldOn() const { return (mStateBits & kForceFieldOn) != 0; }
    engine3d::E3DHandle GetForceFieldEffect() const { return mForceFieldEffect; }
    void SetForceFieldPosition(const Vector3d& position) { mForceFieldPosition = position; }
    int32_t GetDrawCount() const { return mDrawCount; }

private:
    bool IsForceFieldModel() const;
    void QueueForceFieldSound(const char* key);

    uint32_t mStateBits = 0;
    std::vector<StaticModelRecord*> mStaticModels;
    StringRef mModelName = StringRef::EmptyName();
    int32_t mBarrierKind = 1;
    GameObject* mOwner = nullptr;
    engine3d::E3DHandle mForceFieldEffect;
    mutable std::vector<StringRef> mMeshNames;
    Vector3d mForceFieldPosition;
    int32_t mDrawCount = 0;
};
