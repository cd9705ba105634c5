/*
 * Places an advertising billboard in the map, measures whether the player sees it and starts its
 * video when the listener comes near. Geometry is computed once when the map has loaded; after
 * that each Render measures facing and screen size and may queue a ray trace, whose result marks
 * the billboard as in view. Update handles the proximity test for a bound video. The creative
 * record is shared with AdnetManager: this class fills in the impression, while the manager moves
 * the state, reports the impression and clears inView.
 */
#include "knclient/objects/advertising/ClientBillboard.h"

#include <cmath>

#include "core/math/Angle.h"
#include "core/math/Rotation.h"
#include "game_engine/Engine3d.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/AdnetConsole.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/advertising/AdnetManager.h"
#include "knclient/properties/ClientFacilityProperties.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/buildings/Billboard.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace {

// Seconds between two proximity tests of a waiting video.
constexpr float kProximityInterval = 1.0f;
// The occlusion ray: request type and collision flags.
constexpr int32_t kRayType = 2;
constexpr uint32_t kRayFlags = 3;

// A zero-length vector gives the default vector and not a division by zero, for instance when the
// eye is exactly at the billboard's position.
Vector3d Normalised(const Vector3d& v) {
    const float length = std::sqrt(v.Dot(v));
    return length > 0.0f ? v * (1.0f / length) : Vector3d();
}

}  // namespace

ClientBillboard::ClientBillboard(GameObject* object, ClientGameObjectProperties* properties)
    : ClientMapObject(object, properties),
      mBillboardProperties(dynamic_cast<ClientBillboardProperties*>(properties)) {}

// Everything that holds a pointer to this object must let go of it here: running ray traces, the
// video manager, the advertising manager and the message observers.
ClientBillboard::~ClientBillboard() {
    if (engine3d::Engine3d* engine = Engine()) {
        (void)engine->CancelRayTraces(this);
    }
    if (mCreative.Has(BillboardCreative::kVideoBound)) {
        BillboardVideoManager::Instance().Unbind(this);
    }
    if (mManager != nullptr) {
        mManager->Unregister(*this);
    }
    Watch(Game_MapLoaded, false);
    Watch(Game_ScreenResized, false);
}

// Keeps one flag per code, so adding or removing an observer twice has no effect and the
// destructor can call this without checks. Any code other than Game_MapLoaded uses the resize
// flag, so a third code would need a flag of its own.
void ClientBillboard::Watch(uint32_t code, bool on) {
    bool& watching = code == Game_MapLoaded ? mWatchingMapLoaded : mWatchingResize;
    GameObjectManager* manager = mGameObject->GetManager();
    if (manager == nullptr || watching == on) {
        return;
    }
    if (on) {
        // The flag follows the manager's answer, so a refused registration can be tried again
        // later and is not removed by mistake.
        watching = manager->AddCodeObserver(this, code);
    } else {
        manager->RemoveCodeObserver(this, code);
        watching = false;
    }
}

bool ClientBillboard::Initialize() {
    if (!ClientMapObject::Initialize()) {
        return false;
    }
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !MeshState().IsNull()) {
        (void)engine->ToggleMeshStateKey(MeshState(), InternName("base"), 9, StringRef());
    }
    ReadScreenSize();
    Watch(Game_MapLoaded, true);
    Watch(Game_ScreenResized, true);
    return true;
}

void ClientBillboard::ReadScreenSize() {
    const ClientSettings& settings = ClientSettings::Get();
    mCreative.impression.screenWidth = settings.width;
    mCreative.impression.screenHeight = settings.height;
}

void ClientBillboard::Notify(GameObjectMessage* message) {
    ClientMapObject::Notify(message);
    if (message == nullptr) {
        return;
    }
    if (message->mCode == Game_MapLoaded) {
        // The geometry is taken once, when the map's objects stand.
        Watch(Game_MapLoaded, false);
        ComputeGeometry();
    } else if (message->mCode == Game_ScreenResized) {
        ReadScreenSize();
    }
}

// Turns the offsets from the properties into world positions by rotating them with the object and
// adding its position. It also derives the normal and the location id that the facing and
// proximity tests depend on.
void ClientBillboard::ComputeGeometry() {
    const std::array<int32_t, 3> angles = mGameObject->GetOrientation();
    const Matrix rotation = MatrixFromAngles(static_cast<float>(angles[0]) * kRadiansPerAngleUnit,
                                             static_cast<float>(angles[1]) * kRadiansPerAngleUnit,
                                             static_cast<float>(angles[2]) * kRadiansPerAngleUnit);
    const Vector3d& position = mGameObject->GetPosition();
    auto place = [&](const float offset[3]) {
        return position + rotation.RotateVector(Vector3d(offset[0], offset[1], offset[2]));
    };
    if (mBillboardProperties != nullptr) {
        mCenter = place(mBillboardProperties->offsetCenter);
        mTopLeft = place(mBillboardProperties->offsetTopLeft);
        mBottomRight = place(mBillboardProperties->offsetBottomRight);
    } else {
        // Without properties all three points coincide, so the projected size comes out as 0 and
        // no ray is queued.
        mCenter = mTopLeft = mBottomRight = position;
    }
    // The mask brings negative or oversized angles into the range of the lookup tables. With both
    // angles at 0 the normal is (1, 0, 0).
    const int32_t a1 = angles[1] & kAngleMask;
    const int32_t a2 = angles[2] & kAngleMask;
    mNormal = Normalised(
        Vector3d(gCosTable[a1] * gCosTable[a2], gCosTable[a1] * gSinTable[a2], -gSinTable[a1]));
    if (engine3d::Engine3d* engine = Engine()) {
        mLocationId = engine->GetLocationId(mCenter);
    }
}

void ClientBillboard::Render(const ClientRenderContext& context) {
    ClientMapObject::Render(context);
    Measure(context.eye);
    DrawDebug();
}

// Runs the tests from cheap to costly and queues a ray only when all have passed. One ray at most
// is under way, because kRayPending stops further measuring until OnRayTraceResult clears it.
void ClientBillboard::Measure(const Vector3d& eye) {
    engine3d::Engine3d* engine = Engine();
    // Only a billboard the map placed has the mesh state that is measured.
    if (engine == nullptr || MeshState().IsNull() ||
        mCreative.Has(BillboardCreative::kRayPending) || !engine->IsVisible(MeshState())) {
        return;
    }
    // A bound video that waits is not measured until it plays.
    if (mCreative.Has(BillboardCreative::kVideoBound) &&
        !mCreative.Has(BillboardCreative::kVideoPlaying)) {
        return;
    }
    engine3d::ScreenPoint centre;
    bool onScreen = false;
    (void)engine->WorldToScreenWithMargin(&mCenter, &centre, onScreen);
    if (!onScreen) {
        return;
    }
    // The cosine of the angle between the normal and the direction to the eye: 1 is straight in
    // front, 0 is edge-on and below 0 is behind. It is stored before the test, so the console
    // shows the angle from behind too.
    const Vector3d direction = Normalised(eye - mGameObject->GetPosition());
    const float facing = direction.Dot(mNormal);
    adnet::Impression& impression = mCreative.impression;
    impression.facing = facing;
    if (!(facing > 0.0f)) {
        return;
    }
    engine3d::ScreenPoint topLeft;
    engine3d::ScreenPoint bottomRight;
    bool topLeftOn = false;
    bool bottomRightOn = false;
    (void)engine->WorldToScreenWithMargin(&mTopLeft, &topLeft, topLeftOn);
    (void)engine->WorldToScreenWithMargin(&mBottomRight, &bottomRight, bottomRightOn);
    if (!topLeftOn && !bottomRightOn) {
        impression.projectedSize = 0;
    } else {
        // A corner that is off screen is replaced by the centre. With the top left at (100, 50),
        // the other corner off screen and the centre at (160, 130), the differences are 60 and 80
        // and the size is 100.
        const engine3d::ScreenPoint& first = topLeftOn ? topLeft : centre;
        const engine3d::ScreenPoint& second = bottomRightOn ? bottomRight : centre;
        const float dx = second.x - first.x;
        const float dy = second.y - first.y;
        impression.projectedSize = static_cast<int32_t>(std::lround(std::sqrt(dx * dx + dy * dy)));
    }
    if (impression.projectedSize != 0) {
        mCreative.Set(BillboardCreative::kRayPending, true);
        if (!engine->QueueRayTrace(eye, mCenter, this, nullptr, 0, kRayType, kRayFlags)) {
            // A refused request would otherwise block every later test.
            mCreative.Set(BillboardCreative::kRayPending, false);
        }
    }
}

void ClientBillboard::DrawDebug() {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || !AdnetConsole::IsVisible()) {
        return;
    }
    // Without a successful ray since the last drawing, only a sphere at the centre is drawn in
    // place of the outline.
    if (!mCreative.Has(BillboardCreative::kSeen)) {
        engine->DrawSphere(mCenter, 2.0f, 0x0000FF, 0.00001f);
        return;
    }
    // The outline: two triangles' edges through the corners, then the normal.
    const Vector3d& tl = mTopLeft;
    const Vector3d& br = mBottomRight;
    // The missing corners take x and y from one known corner and z from the other: (0, 0, 4) and
    // (6, 0, 0) give (6, 0, 4) here and (0, 0, 0) below.
    engine->DrawTriangle(tl, Vector3d(br.x, br.y, tl.z), br, 0xFF00FF, 0.001f);
    engine->DrawTriangle(br, Vector3d(tl.x, tl.y, br.z), tl, 0xFF00FF, 0.001f);
    engine->DrawPoint(mCenter, 0xFF0000, 0.0001f);
    engine->DrawPoint(mCenter + mNormal, 0xFF0000, 0.0001f);
    // Cleared after each drawing, so the outline appears again only after another ray has reached
    // the billboard.
    mCreative.Set(BillboardCreative::kSeen, false);
}

// Answers the ray queued by Measure. The pending flag is cleared whatever the result, or the
// billboard would not be measured again. A ray that hits nothing, or hits this billboard itself,
// counts as a clear view.
void ClientBillboard::OnRayTraceResult(bool hit, engine3d::RayTraceTask& task) {
    mCreative.Set(BillboardCreative::kRayPending, false);
    if (!hit || task.hitId == static_cast<int32_t>(GetGuid())) {
        mCreative.impression.inView = 1;
        mCreative.Set(BillboardCreative::kSeen, true);
    }
}

bool ClientBillboard::Update(float dt) {
    const bool alive = ClientMapObject::Update(dt);
    TestVideoProximity(dt);
    return alive;
}

// Tests only a bound video that is not playing. In kApplyLater it is left alone, since starting
// the old video again would keep its replacement waiting.
void ClientBillboard::TestVideoProximity(float dt) {
    if (!mCreative.Has(BillboardCreative::kVideoBound) ||
        mCreative.Has(BillboardCreative::kVideoPlaying) ||
        mCreative.state == BillboardCreative::kApplyLater) {
        return;
    }
    mVideoTriggerTimer += dt;
    // The comparison is strict and the surplus is dropped: at 0.25 seconds a frame, the fourth
    // frame reaches exactly 1.0 and does not test, while the fifth reaches 1.25, tests and starts
    // again from 0.
    if (!(mVideoTriggerTimer > kProximityInterval)) {
        return;
    }
    mVideoTriggerTimer = 0.0f;
    ClientGameObjectManager* manager = GetClientManager();
    const SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    if (sound == nullptr || mBillboardProperties == nullptr) {
        return;
    }
    const Vector3d& listener = sound->GetListenerPosition();
    const Vector3d d = mCenter - listener;
    const float limit = mBillboardProperties->videoTriggerDistance;
    // The listener must be in the same location, not too far above the centre, and within the
    // trigger distance. Height is limited in the upward direction only, and distances are compared
    // squared to avoid a square root.
    if (mLocationId == sound->GetListenerLocation() &&
        listener.z - mCenter.z < mBillboardProperties->videoTriggerZDeltaLimit &&
        d.Dot(d) < limit * limit) {
        (void)BillboardVideoManager::Instance().Play(this);
    }
}

bool ClientBillboard::IsOutdoors() const {
    return mLocationId == SoundSystem::kOutsideLocation;
}

// The fallback values here and in GetVideoSoundMaxVolume apply when the object has no billboard
// properties.
float ClientBillboard::GetVideoSoundRange() const {
    return mBillboardProperties != nullptr ? mBillboardProperties->videoSoundRange : 15.0f;
}

float ClientBillboard::GetVideoSoundMaxVolume() const {
    return mBillboardProperties != nullptr ? mBillboardProperties->videoSoundMaxVolume : 0.8f;
}

// Called by the manager for the other billboards of an element. It replaces whatever state this
// one was in, and the next step polls the given handle.
void ClientBillboard::SetCreative(uint32_t creativeHandle) {
    mCreative.creativeHandle = creativeHandle;
    mCreative.state = BillboardCreative::kWaitCreative;
}

// The element name is the text of the shared billboard object. An object of another class gives an
// empty name, which the manager would then use as its group key.
std::string ClientBillboard::GetElementName() const {
    const auto* billboard = As<const Billboard>(mGameObject);
    return billboard != nullptr ? billboard->GetText() : std::string();
}

uint16_t ClientBillboard::GetGuid() const {
    return mGameObject->GetGuid();
}

// Sets the ad_swap key to replace the material named null with the one named after the media file,
// then toggles the key. CacheMedia must have created that material beforehand. Without an engine
// or mesh state nothing changes.
void ClientBillboard::SwapInMedia(const std::string& fileName) {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || MeshState().IsNull()) {
        return;
    }
    const StringRef swap = InternName("ad_swap");
    (void)engine->SetMeshStateKey(MeshState(), swap, InternName("null"),
                                  InternName(fileName.c_str()));
    (void)engine->ToggleMeshStateKey(MeshState(), swap, 9, StringRef());
}
