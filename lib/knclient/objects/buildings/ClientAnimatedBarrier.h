#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knclient/objects/buildings/ClientMapObject.h"

class ClientBarrier;
class VehicleCreationPad;

// A map object with an animated mesh (the doors of a vehicle bay) that owns
// barriers on bones of its mesh and moves them while it expands or retracts.
// It opens (219) and closes (220) with the vehicle creation pad beside it.
class ClientAnimatedBarrier : public ClientMapObject {
public:
    enum Animation : int32_t { kExpand = 0, kRetract = 1, kAnimationSlots = 3 };

    ClientAnimatedBarrier(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientAnimatedBarrier() override;

    void Notify(GameObjectMessage* message) override;
    bool IsAlwaysTicked() const override { return true; }
    bool Update(float dt) override;
    bool ShowsChildInSlot(const GameObject* child, uint32_t slot) const override {
        (void)child, (void)slot;
        return true;
    }
    void Render(const ClientRenderContext& context) override;
    void SetUpAnimations() override;
    // Plays animation `index` (0..2) once until it is re-armed; an index of 3
    // or more is a fatal range error.
    virtual bool PlayAnimationOnce(int32_t index, float startTime, float speed);
    void OnAnimationEvent(int32_t index) override;

    // Makes a barrier object on each barrier entry's bone (on code 18).
    void CreateBarriers();

    // Degrees of `barrier_angles` to angle units, truncated toward zero.
    static int32_t DegreesToAngle(int32_t degrees) { return degrees * 16384 / 360; }

    const std::vector<ClientBarrier*>& GetBarriers() const { return mBarriers; }
    bool IsPlaying() const { return mPlaying; }
    int32_t GetCurrentAnimation() const { return mCurrentAnimation; }
    uint32_t GetPlayedMask() const { return mPlayedMask; }
    float GetExpandDuration() const { return mExpandDuration; }

private:
    VehicleCreationPad* Pad() const;
    void WatchPad(bool on);

    uint32_t mPlayedMask = 0;
    std::vector<ClientBarrier*> mBarriers;
    std::vector<StringRef> mBarrierNames;
    std::vector<int32_t> mPositionBones;
    std::vector<int32_t> mRotationBones;
    std::vector<int32_t> mBarrierAngles;
    bool mPlaying = false;
    bool mWatchingMapLoaded = false;
    bool mWatchingPad = false;
    float mExpandDuration = 1.0f;
    float mRetractDuration = 1.0f;
    int32_t mCurrentAnimation = -1;
};
