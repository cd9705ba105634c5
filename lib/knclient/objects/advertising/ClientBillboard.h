#pragma once
#include <cstdint>
#include <string>

#include "core/math/Vector3d.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/game/links/BillboardVideoManager.h"
#include "knclient/objects/buildings/ClientMapObject.h"
#include "platform/advertising/AdnetLibrary.h"

class AdnetManager;
class ClientBillboardProperties;

// The advertising state of one billboard, which the manager steps.
struct BillboardCreative {
    enum Flag : uint32_t {
        kFirstCreative = 1u << 0,  // ask for the current creative, later the next
        kRayPending = 1u << 1,
        kSeen = 1u << 2,            // the last ray test saw the billboard
        kReportedInView = 1u << 3,  // the last impression report had the in-view flag
        kVideoBound = 1u << 4,
        kVideoPlaying = 1u << 5,
    };
    enum State : int32_t {
        kGetElement = 0,
        kWaitElement = 1,
        kElementFailed = 2,
        kGetCreative = 3,
        kWaitCreative = 4,
        kCreativeFailed = 5,
        kCreativeReady = 6,
        kWaitMedia = 7,
        kWaitOtherDownload = 8,
        kMediaFailed = 9,
        kStoreMedia = 10,
        kApplyLater = 11,
        kShowing = 12,
    };

    uint32_t flags = kFirstCreative;
    uint32_t elementHandle = 0;
    uint32_t creativeHandle = 0;
    uint32_t creativeId = 0;
    int32_t state = kGetElement;
    int32_t lastUpdateResult = 1;
    adnet::Impression impression;

    bool Has(uint32_t flag) const { return (flags & flag) != 0; }
    void Set(uint32_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
};

// The client object of an advertising billboard: it carries the creative
// state the advertising manager steps, measures each frame how well the
// player sees it, and starts its bound video when the listener comes near.
class ClientBillboard : public ClientMapObject,
                        public engine3d::E3D_RayTraceCallback,
                        public AdnetVideoCallback {
public:
    // Past each screen edge a point still counts as on screen.
    static constexpr float kScreenMargin = 40.0f;

    ClientBillboard(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientBillboard() override;

    [[nodiscard]] bool Initialize() override;
    void Notify(GameObjectMessage* message) override;
    bool Update(float dt) override;
    void Render(const ClientRenderContext& context) override;
    void OnRayTraceResult(bool hit, engine3d::RayTraceTask& task) override;

    bool IsOutdoors() const override;
    const Vector3d& GetVideoPosition() const override { return mCenter; }
    float GetVideoSoundRange() const override;
    float GetVideoSoundMaxVolume() const override;
    void OnVideoPlay() override { mCreative.Set(BillboardCreative::kVideoPlaying, true); }
    void OnVideoStop() override { mCreative.Set(BillboardCreative::kVideoPlaying, false); }

    // Takes the creative another billboard of the element found.
    void SetCreative(uint32_t creativeHandle);
    std::string GetElementName() const;
    uint16_t GetGuid() const;

    BillboardCreative& Creative() { return mCreative; }
    const BillboardCreative& Creative() const { return mCreative; }
    AdnetManager* GetManager() const { return mManager; }
    void SetManager(AdnetManager* manager) { mManager = manager; }

    // Shows a media file in place of the base texture.
    void SwapInMedia(const std::string& fileName);

    // Geometry fixed when the map's objects exist.
    const Vector3d& GetTopLeft() const { return mTopLeft; }
    const Vector3d& GetBottomRight() const { return mBottomRight; }
    const Vector3d& GetNormal() const { return mNormal; }
    int32_t GetLocationId() const { return mLocationId; }
    void SetLocationId(int32_t location) { mLocationId = location; }

    // The geometry from the object's pose and the record's offsets.
    void ComputeGeometry();
    // One measurement against the engine's projection; false when it stopped
    // before a size was taken.
    void Measure(const Vector3d& eye);
    // The proximity test of a bound video that waits.
    void TestVideoProximity(float dt);

private:
    void ReadScreenSize();
    void Watch(uint32_t code, bool on);
    void DrawDebug();

    ClientBillboardProperties* mBillboardProperties;
    AdnetManager* mManager = nullptr;
    BillboardCreative mCreative;
    int32_t mLocationId = 0;
    float mVideoTriggerTimer = 0.0f;
    Vector3d mCenter;
    Vector3d mTopLeft;
    Vector3d mBottomRight;
    Vector3d mNormal;
    bool mWatchingMapLoaded = false;
    bool mWatchingResize = false;
};
