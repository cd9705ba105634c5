/*
 * Draws the world part of a frame and brackets the interface pass that follows it. PrepareView
 * works out the zoomed field of view and whether a missile is being steered; DrawWorld reads both
 * from the same WorldPass, renders through the sessions and then updates the crosshairs, the aim
 * line and the visor. What the frame needs of the player comes through a replaceable
 * HUDFramePlayer, and the crosshairs through an outside source or a cache made on demand. BeginUI
 * and EndUI belong together, since the second restores the render state the first saved.
 */
#include "knclient/hud/HUDFrameDrawer.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/WeaponPort.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/ClientSessions.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/HeldWeapon.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/game/view/ViewForward.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/status/HUDCrosshair.h"
#include "knclient/options/Settings.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

namespace {
namespace FILE_LOCAL {

// The options' flag: a screenshot is taken without the UI.
constexpr uint32_t kSettingsScreenshotWithoutUI = 0x4;

engine3d::ScreenVertex Vertex(float x, float y, uint32_t colour, float u = 0, float v = 0) {
    engine3d::ScreenVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = HUDFrameDrawer::kOverlayDepth;
    // An rhw of 1 marks coordinates that are already in screen space, with no perspective divide
    // left to apply.
    vertex.rhw = 1.0f;
    vertex.colour = colour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// The player's object when it is an avatar.
GameObject* PlayerAvatar() {
    SessionFace* game = HUDSession();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    return player != nullptr && player->IsKindOf(ObjectClassId::Avatar) ? player : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- the least crosshair cache ----------------------------------------------------

HUDCrosshairCache::HUDCrosshairCache(UIPage* hudPage) {
    SetPage(hudPage);
}

HUDCrosshairCache::~HUDCrosshairCache() = default;

void HUDCrosshairCache::SetPage(UIPage* hudPage) {
    // The cached crosshairs are attached to pages under the old HUD page, so they are dropped here
    // and made again on request. Without a new page there is no visor either.
    mCrosshairs.clear();
    mPage = hudPage;
    mVisor.reset();
    if (hudPage != nullptr) {
        mVisor = std::make_unique<GunnerVisor>(hudPage);
        mVisor->BuildGeometry();
    }
}

HUDCrosshair* HUDCrosshairCache::GetCrosshair(const std::string& name) {
    if (auto found = mCrosshairs.find(name); found != mCrosshairs.end()) {
        return found->second.get();
    }
    HUDCrosshairKind kind = MakeHUDCrosshair(name);
    if (kind.crosshair == nullptr) {
        return nullptr;
    }
    UIPage* page = nullptr;
    if (mPage != nullptr) {
        UIBaseObject* object = mPage->GetObjectFromPathTyped(kind.page, UITypeId::Page);
        page = static_cast<UIPage*>(object);
    }
    kind.crosshair->AttachPage(page);
    // A crosshair made late must get the current value here, because SetCrosshairFieldOfView skips
    // a value it already holds.
    kind.crosshair->SetFieldOfView(mFieldOfView);
    kind.crosshair->SetDeployAllowed(false);
    HUDCrosshair* made = kind.crosshair.get();
    mCrosshairs.emplace(name, std::move(kind.crosshair));
    return made;
}

void HUDCrosshairCache::HideCrosshairs() {
    for (auto& [name, crosshair] : mCrosshairs) {
        crosshair->Hide();
    }
}

void HUDCrosshairCache::ShowUnarmedCrosshair(bool shown) {
    if (mPage == nullptr) {
        return;
    }
    if (UIBaseObject* page = mPage->GetObjectFromPathTyped("UnarmedCrosshair", UITypeId::Page)) {
        static_cast<UIPage*>(page)->SetVisible(shown);
    }
}

void HUDCrosshairCache::SetCrosshairFieldOfView(float radians) {
    // The negated test refuses NaN as well as zero and negative values. An unchanged value is
    // skipped, so the loop runs only on a real change.
    if (!(radians > 0.0f) || radians == mFieldOfView) {
        return;
    }
    mFieldOfView = radians;
    for (auto& [name, crosshair] : mCrosshairs) {
        crosshair->SetFieldOfView(radians);
    }
}

// --- what the frame reads of the player without the client avatar ------------------

float HUDFramePlayer::GetZoom(GameObject& avatar) {
    (void)avatar;
    return 1.0f;
}

Weapon* HUDFramePlayer::GetHeldWeapon(GameObject& avatar) {
    // The kind is tested first, because the static cast is valid only for an avatar.
    return avatar.IsKindOf(ObjectClassId::Avatar) ? HeldWeapon(static_cast<Avatar*>(&avatar))
                                                  : nullptr;
}

Weapon* HUDFramePlayer::GetSeatWeapon(GameObject& avatar) {
    SessionFace* game = HUDSession();
    ClientObjectHost* objects = game != nullptr ? game->GetClientObjects() : nullptr;
    // An avatar without a parent is taken to have no seat, so its kit is not asked.
    return objects != nullptr && avatar.GetParent() != nullptr
               ? objects->SoldierKitOf(avatar).GetSeatWeapon()
               : nullptr;
}

bool HUDFramePlayer::IsVisorSeat(GameObject& avatar) {
    (void)avatar;
    return false;
}

bool HUDFramePlayer::HasRangeMarks(Weapon& weapon) {
    (void)weapon;
    return false;
}

GameObject* HUDFramePlayer::GetCurrentTarget() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetInspectedObject() : nullptr;
}

bool HUDFramePlayer::IsSteeringGuidedMissile(GameObject& avatar) {
    // A live shot whose type flies with the player's view.
    const GameObject* guided = avatar.GetGuidedObject();
    if (guided == nullptr || !guided->IsKindOf(ObjectClassId::Projectile)) {
        return false;
    }
    const auto* projectile = static_cast<const Projectile*>(guided);
    return projectile->IsPlayerGuidedPlayerView() &&
           !projectile->TestProjectileFlag(Projectile::kFlagFinished);
}

std::string HUDFramePlayer::GetCrosshairName(Weapon& weapon) {
    (void)weapon;
    return "DefaultCrosshair";
}

float HUDFramePlayer::GetTolerance(Weapon& weapon) {
    (void)weapon;
    // Even at zero UpdateCrosshair hides the crosshair when the aim point lies exactly on the
    // muzzle, because its test is less-or-equal.
    return 0.0f;
}

bool HUDFramePlayer::GetMuzzleRay(Weapon& weapon, Vector3d& start, std::array<int32_t, 3>& angles) {
    SessionFace* game = HUDSession();
    ClientObjectHost* objects = game != nullptr ? game->GetClientObjects() : nullptr;
    if (objects != nullptr && objects->WeaponOf(weapon).GetMuzzlePose(start, angles)) {
        return true;
    }
    // Without a muzzle the weapon aims where the eye looks.
    if (game == nullptr || game->GetPlayerObject() == nullptr) {
        return false;
    }
    game->GetPlayerEyePose(start, angles);
    return true;
}

bool HUDFramePlayer::GetAimLineTarget(GameObject& avatar, Vector3d& target) {
    (void)avatar, (void)target;
    return false;
}

void HUDFramePlayer::GetSeatMounts(GameObject& avatar, std::vector<Mount>& out) {
    (void)avatar;
    // Cleared so that a reused vector carries no old mounts. The empty list sends UpdateCrosshairs
    // on to the held weapon.
    out.clear();
}

// --- the frame drawer -----------------------------------------------------------------

HUDFrameDrawer::HUDFrameDrawer(KorvaneUI& ui)
    : mUI(ui), mDefaultPlayer(std::make_unique<HUDFramePlayer>()) {
    // Starts at the owned default, and SetPlayer falls back to it on null, so Player() can
    // dereference the pointer without a test.
    mPlayer = mDefaultPlayer.get();
}

HUDFrameDrawer::~HUDFrameDrawer() = default;

void HUDFrameDrawer::AttachPage(UIPage* hudPage) {
    // Kept even when the drawer has no cache of its own yet: Source() hands the page to the cache
    // when it makes one.
    mPage = hudPage;
    if (mOwnCrosshairs != nullptr) {
        mOwnCrosshairs->SetPage(hudPage);
    }
}

void HUDFrameDrawer::UpdateLayout() {
    if (mOwnCrosshairs != nullptr) {
        if (GunnerVisor* visor = mOwnCrosshairs->GetGunnerVisor()) {
            visor->Rebuild();
        }
    }
}

void HUDFrameDrawer::SetPlayer(HUDFramePlayer* player) {
    // The drawer does not own a player passed in, so it must stay alive until another one, or
    // null, is set.
    mPlayer = player != nullptr ? player : mDefaultPlayer.get();
}

void HUDFrameDrawer::SetEngine(engine3d::Engine3d* engine) {
    mEngine = engine;
}

GunnerVisor* HUDFrameDrawer::GetVisor() {
    // Asking for the visor can create the drawer's own crosshair cache, through Source().
    return Source()->GetGunnerVisor();
}

engine3d::Engine3d* HUDFrameDrawer::Engine() const {
    // An engine set on the drawer wins over the global instance. The result can still be null, so
    // callers test it.
    return mEngine != nullptr ? mEngine : engine3d::Engine3d::Instance();
}

float HUDFrameDrawer::BaseFieldOfView() const {
    float fov = 0.0f;
    float aspect = 0.0f;
    float nearZ = 0.0f;
    float farZ = 0.0f;
    if (const engine3d::Engine3d* engine = Engine()) {
        engine->GetProjection(fov, aspect, nearZ, farZ);
    }
    // Falls back to 1 radian without an engine or when the projection's value is zero, negative or
    // not finite, so the result is always positive.
    return fov > 0.0f && std::isfinite(fov) ? fov : 1.0f;
}

CameraManager* HUDFrameDrawer::Camera() const {
    auto* sessions = ClientSessionsOf(mUI.GetSessions());
    return sessions != nullptr ? &sessions->GetView().GetCamera() : nullptr;
}

HUDFramePlayer& HUDFrameDrawer::Player() const {
    return *mPlayer;
}

HUDCrosshairSource* HUDFrameDrawer::Source() {
    // An outside source wins. Otherwise the cache is made on first need, with the page attached at
    // that time.
    if (mSource != nullptr) {
        return mSource;
    }
    if (mOwnCrosshairs == nullptr) {
        mOwnCrosshairs = std::make_unique<HUDCrosshairCache>(mPage);
    }
    return mOwnCrosshairs.get();
}

// The frame's time reaches the engine, and so does its render flag (bit 0x1
// of the render flags), once a frame.
void HUDFrameDrawer::SetFrameTime(float dt) {
    if (engine3d::Engine3d* engine = Engine()) {
        engine->AdvanceTime(dt);
        engine->NotifyRenderFlag((engine->GetRenderFlags() & 0x1u) != 0);
    }
}

void HUDFrameDrawer::StopRenderTime() {
    if (engine3d::Engine3d* engine = Engine()) {
        engine->AdvanceTime(0.0f);
    }
}

void HUDFrameDrawer::PrepareView(WorldPass& pass) {
    // Reset first, so that a frame without a player avatar carries nothing over from the last one;
    // DrawWorld takes a field of view of 0 as none.
    pass.guidedMissile = false;
    pass.fieldOfView = 0.0f;
    GameObject* avatar = FILE_LOCAL::PlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    CameraManager* camera = Camera();
    const bool thirdPerson = camera != nullptr && camera->IsThirdPerson();
    pass.guidedMissile = Player().IsSteeringGuidedMissile(*avatar);
    float zoom = Player().GetZoom(*avatar);
    // Third person ignores the zoom, and a zoom that is zero, negative or NaN becomes 1 so that
    // the division below is sound. In first person a base of 1.2 radians at zoom 4 gives 0.3.
    if (thirdPerson || !(zoom > 0.0f)) {
        zoom = 1.0f;
    }
    // The crosshairs and the zoom text follow the zoomed view: the engine's
    // projection is the base field of view.
    float fieldOfView = BaseFieldOfView() / zoom;
    if (pass.guidedMissile) {
        fieldOfView *= kGuidedFieldOfView;
    }
    pass.fieldOfView = fieldOfView;
}

void HUDFrameDrawer::DrawWorld(float dt, WorldPass& pass) {
    GameObject* avatar = FILE_LOCAL::PlayerAvatar();
    CameraManager* camera = Camera();
    const bool thirdPerson = camera != nullptr && camera->IsThirdPerson();
    // The HUD module takes the field of view from the UI module's camera
    // step; the drawer's own crosshairs take it here.
    if (mSource == nullptr && pass.fieldOfView > 0.0f) {
        Source()->SetCrosshairFieldOfView(pass.fieldOfView);
    }
    // The world goes first, since the missile overlay, the aim line and the visor are drawn over
    // it.
    pass.loadingPage = RenderWorld(dt, pass.overheadMap);
    // Steering a missile ends the pass here: no crosshair update, aim line or visor follows in
    // that frame.
    if (pass.guidedMissile) {
        DrawGuidedMissileOverlay(dt);
        return;
    }
    if (avatar == nullptr || pass.overheadMap) {
        return;
    }
    UpdateCrosshairs(*avatar);
    Vector3d target;
    const int32_t mode = camera != nullptr ? camera->GetMode() : CameraManager::kFirstPerson;
    if (mode != CameraManager::kFree && mode != CameraManager::kFixed &&
        !pass.screenshotCountdown && Player().GetAimLineTarget(*avatar, target)) {
        DrawAimLine(target);
    }
    if (GunnerVisor* visor = Source()->GetGunnerVisor()) {
        visor->SetEngine(mEngine);
        visor->SetAvatarSource(&Player());
        visor->Draw(avatar, thirdPerson);
    }
}

bool HUDFrameDrawer::RenderWorld(float dt, bool overheadMap) {
    ClientSettings& settings = mUI.Context().settings;
    // The flag is set or cleared on each pass before the sessions draw, so it matches the map
    // state of this frame.
    if (overheadMap) {
        (void)settings.SetFlags(ClientSettings::kDisplayOverheadMap, true);
    } else {
        (void)settings.ClearFlags(ClientSettings::kDisplayOverheadMap);
    }
    // The sessions' world pass: the camera at the player's eye, the engine
    // front's world, the game's objects and first-person view, the pass's
    // end.
    KorvaneUISessions* sessions = mUI.GetSessions();
    // Without sessions nothing is drawn and the answer is true, which DrawWorld stores as
    // loadingPage.
    return sessions != nullptr ? sessions->DrawWorld(dt) : true;
}

// Runs at both ends of the interface pass: at the start it draws what the world left queued, at
// the end what the interface queued.
void HUDFrameDrawer::FlushQueues() {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || engine->GetThunk() == nullptr) {
        return;
    }
    engine->GetThunk()->FlushMeshQueues();
    engine->GetThunk()->FlushLateMeshQueue();
    engine->GetThunk()->FlushRenderQueues();
}

void HUDFrameDrawer::DrawGuidedMissileOverlay(float dt) {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || engine->GetThunk() == nullptr) {
        return;
    }
    engine3d::MyThunk& thunk = *engine->GetThunk();
    const StringRef name = InternName("rocketmotion");
    // A missing material ends the overlay before any render state is pushed, so there is nothing
    // to undo.
    if (!thunk.MaterialExists(name)) {
        return;
    }
    const engine3d::E3DHandle material = thunk.LocateMaterial(name);
    // Flushed before the push so that drawing queued earlier does not pick up the overlay's state.
    // The quad is flushed before the pop for the same reason.
    thunk.FlushRenderQueues();
    (void)engine->PushRenderState(kOverlayEnable, kOverlayDisable);
    mOverlayTime += dt;
    // Once the summed time passes kOverlayCornerSeconds, a new corner from 0 to 3 is picked and
    // the clock restarts. The pick can repeat the old corner.
    if (mOverlayTime > kOverlayCornerSeconds) {
        mOverlayCorner = CRandom::Global().Next() & 3;
        mOverlayTime = 0.0f;
    }
    const float w = engine->GetScreenWidth();
    const float h = engine->GetScreenHeight();
    // Both tables go round the rectangle in the same order, so shifting the index turns the
    // picture without distorting it. With mOverlayCorner at 1, screen corner 0 takes uv[1] and
    // screen corner 3 wraps round to uv[0].
    const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    engine3d::ScreenVertex quad[4];
    for (int32_t i = 0; i < 4; ++i) {
        // The picture turns by a quarter at random: the sense of speed.
        const int32_t t = (i + mOverlayCorner) % 4;
        quad[i] =
            FILE_LOCAL::Vertex(corners[i][0], corners[i][1], kOverlayColour, uv[t][0], uv[t][1]);
    }
    thunk.DrawQuad(material, quad, false);
    thunk.FlushRenderQueues();
    (void)engine->PopRenderState();
}

// Converts angle units to degrees and folds them into -180 to 180. The remainder from fmod keeps
// its sign and stays below 360 in size, so a single correction is enough: 270 becomes -90, -270
// becomes 90, and exactly 180 stays.
float HUDFrameDrawer::MountAngleDegrees(int32_t units) {
    float degrees = static_cast<float>(units) * kDegreesPerUnit;
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) {
        degrees -= 360.0f;
    } else if (degrees < -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

float HUDFrameDrawer::WeaponRayLength(float range) {
    // A range that is zero, negative or NaN gives the longest ray instead of one without length.
    if (!(range > 0.0f)) {
        return kMaxWeaponRay;
    }
    return std::min(range, kMaxWeaponRay);
}

// A point in front of the camera is the line's end as it is. For one behind, the end is moved to
// kAimLineLength from the centre, in the direction of its projection. With the centre at 400, 300
// and the point at 430, 340 the offset is 30, 40 and its length 50, so the end lies 0.6 of
// kAimLineLength to the right and 0.8 down.
bool HUDFrameDrawer::AimLineEnd(float centreX, float centreY, float x, float y, bool inFront,
                                float& endX, float& endY) {
    endX = x;
    endY = y;
    if (inFront) {
        return true;
    }
    const float dx = x - centreX;
    const float dy = y - centreY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A target straight behind projects onto the centre: no direction to
    // draw toward (normalising it would divide by zero).
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return false;
    }
    endX = centreX + dx / length * kAimLineLength;
    endY = centreY + dy / length * kAimLineLength;
    return true;
}

// Finite coordinates decide success, not the projection call's own result. A point behind the
// camera can therefore succeed with inFront false, and the caller must judge that flag.
bool HUDFrameDrawer::ProjectToScreen(const Vector3d& point, float& x, float& y,
                                     bool& inFront) const {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return false;
    }
    engine3d::ScreenPoint projected;
    inFront = false;
    (void)engine->WorldToScreenAny(&point, &projected, inFront);
    x = projected.x;
    y = projected.y;
    return std::isfinite(x) && std::isfinite(y);
}

void HUDFrameDrawer::DrawAimLine(const Vector3d& target) {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || engine->GetThunk() == nullptr) {
        return;
    }
    float x = 0;
    float y = 0;
    bool inFront = false;
    if (!ProjectToScreen(target, x, y, inFront)) {
        return;
    }
    const float cx = engine->GetScreenWidth() * 0.5f;
    const float cy = engine->GetScreenHeight() * 0.5f;
    float ex = 0;
    float ey = 0;
    if (!AimLineEnd(cx, cy, x, y, inFront, ex, ey)) {
        return;
    }
    const float dx = ex - cx;
    const float dy = ey - cy;
    const float length = std::sqrt(dx * dx + dy * dy);
    // AimLineEnd accepts a target in front without testing its distance, so one exactly on the
    // screen centre arrives here with length 0 and would divide by zero below.
    if (!(length > 0.0f)) {
        return;
    }
    // One pixel wide: half a pixel to each side of the line.
    const float nx = -dy / length * 0.5f;
    // The offset is the line's direction turned by a quarter. A line straight to the right has dx
    // equal to length and dy 0, which gives nx 0 and ny 0.5.
    const float ny = dx / length * 0.5f;
    constexpr uint32_t kBlack = 0xFF000000u;
    // The corners run along one side of the line and back along the other; a crossed order would
    // twist the quad.
    const engine3d::ScreenVertex quad[4] = {
        FILE_LOCAL::Vertex(cx + nx, cy + ny, kBlack), FILE_LOCAL::Vertex(ex + nx, ey + ny, kBlack),
        FILE_LOCAL::Vertex(ex - nx, ey - ny, kBlack), FILE_LOCAL::Vertex(cx - nx, cy - ny, kBlack)};
    engine3d::MyThunk& thunk = *engine->GetThunk();
    thunk.DrawQuad(thunk.LocateMaterial(InternName("ui_null")), quad, false);
}

void HUDFrameDrawer::UpdateCrosshairs(GameObject& player) {
    HUDCrosshairSource* source = Source();
    // Everything is hidden first and UpdateCrosshair shows again what is in use, so a change of
    // weapon leaves no old crosshair on the screen.
    source->HideCrosshairs();
    CameraManager* camera = Camera();
    const bool thirdPerson = camera != nullptr && camera->IsThirdPerson();
    std::vector<HUDFramePlayer::Mount> mounts;
    Player().GetSeatMounts(player, mounts);
    // In first person the seat's mounts take the place of the held weapon, and each active mount
    // with a weapon is updated. In third person the code goes on to the held weapon, whose
    // crosshair is then hidden.
    if (!mounts.empty() && !thirdPerson) {
        source->ShowUnarmedCrosshair(false);
        for (const HUDFramePlayer::Mount& mount : mounts) {
            if (mount.active && mount.weapon != nullptr) {
                UpdateCrosshair(*mount.weapon, &mount, thirdPerson);
            }
        }
        return;
    }
    Weapon* weapon = Player().GetHeldWeapon(player);
    if (weapon == nullptr) {
        // The unarmed crosshair shows only in first person and only when no weapon is held.
        source->ShowUnarmedCrosshair(!thirdPerson);
        return;
    }
    source->ShowUnarmedCrosshair(false);
    UpdateCrosshair(*weapon, nullptr, thirdPerson);
}

void HUDFrameDrawer::UpdateCrosshair(Weapon& weapon, const HUDFramePlayer::Mount* mount,
                                     bool thirdPerson) {
    // Fetched before the third-person test: through HUDCrosshairLink the request also makes this
    // the HUD's active crosshair, even if it is hidden right after.
    HUDCrosshair* crosshair = Source()->GetCrosshair(Player().GetCrosshairName(weapon));
    if (crosshair == nullptr) {
        return;
    }
    if (thirdPerson) {
        crosshair->Hide();
        return;
    }
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        crosshair->Hide();
        return;
    }
    Vector3d aimPoint;
    float yaw = 0.0f;
    float pitch = 0.0f;
    // A weapon on a vehicle aims from the vehicle's position, along its orientation plus the
    // mount's angles, and no ray is traced. A mount without a vehicle takes the muzzle path below,
    // with yaw and pitch left at 0.
    if (mount != nullptr && mount->vehicle != nullptr) {
        yaw = MountAngleDegrees(mount->yaw);
        pitch = MountAngleDegrees(mount->pitch);
        // The mount's angles are added to a local copy in angle units, as ViewForward takes them;
        // the values in degrees are only for the cone of fire.
        std::array<int32_t, 3> angles = mount->vehicle->GetOrientation();
        angles[1] += mount->pitch;
        angles[2] += mount->yaw;
        aimPoint = mount->vehicle->GetPosition() +
                   ViewForward(angles) * WeaponRayLength(weapon.GetRange());
    } else {
        Vector3d start;
        std::array<int32_t, 3> angles{};
        if (!Player().GetMuzzleRay(weapon, start, angles)) {
            crosshair->Hide();
            return;
        }
        const Vector3d end = start + ViewForward(angles) * WeaponRayLength(weapon.GetRange());
        // The far end of the ray is the aim point unless the trace hits something nearer.
        aimPoint = end;
        SessionFace* game = HUDSession();
        const GameObject* holder = game != nullptr ? game->GetPlayerObject() : nullptr;
        // The player's own guid goes to the trace as the object to ignore, since the ray starts at
        // his weapon or eye; without a player object it is 0.
        const int32_t ignore = holder != nullptr ? static_cast<int32_t>(holder->GetGuid()) : 0;
        if (const engine3d::RayTraceTask* hit = engine->RayTrace(start, end, ignore, 0, nullptr);
            hit != nullptr && hit->hit != 0) {
            aimPoint = hit->hitPoint;
        }
        // A hit nearer than the weapon's tolerance (the muzzle in a wall)
        // has no aim point worth showing.
        if ((aimPoint - start).Length() <= Player().GetTolerance(weapon)) {
            crosshair->Hide();
            return;
        }
    }
    float x = 0;
    float y = 0;
    bool inFront = false;
    // A point behind the camera can still project to finite coordinates, so inFront is tested too;
    // otherwise a crosshair would appear for something out of view.
    if (!ProjectToScreen(aimPoint, x, y, inFront) || !inFront) {
        crosshair->Hide();
        return;
    }
    // The crosshair takes its offset from the screen centre: on a screen 800 wide, an x of 420
    // gives 20.
    const float offsetX = x - engine->GetScreenWidth() * 0.5f;
    const float offsetY = y - engine->GetScreenHeight() * 0.5f;
    // UpdateCrosshairs hid this crosshair at the start of the update, so it must be shown again.
    // Layout comes last, after the new cone, offset and ammunition count are in place.
    crosshair->Show();
    crosshair->UpdateConeOfFire(&weapon, yaw, pitch, offsetX, offsetY);
    crosshair->SetAmmoCount(weapon.GetAmmoCount(-1));
    crosshair->Layout();
}

bool HUDFrameDrawer::IsScreenshotWithoutUI() const {
    const Settings* settings = Settings::PeekInstance();
    // Without a settings object the answer is false.
    return settings != nullptr &&
           (settings->GetFlags() & FILE_LOCAL::kSettingsScreenshotWithoutUI) != 0;
}

bool HUDFrameDrawer::MustPlayerAct() const {
    const SessionFace* game = HUDSession();
    // Without a player object the answer is false, whatever the dead state or the respawn bit
    // says.
    return game != nullptr && game->GetPlayerObject() != nullptr &&
           (game->GetDeadState() != 0 || game->TestStateBit(SessionFace::kBitRespawnPending));
}

void HUDFrameDrawer::StartUITimer() {
    if (engine3d::Engine3d* engine = Engine()) {
        engine->StartTimer(kTimerUIRender);
    }
}

void HUDFrameDrawer::StopUITimer() {
    if (engine3d::Engine3d* engine = Engine()) {
        engine->StopTimer(kTimerUIRender);
    }
}

void HUDFrameDrawer::BeginUI(bool worldDrawn) {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    engine->StartTimer(kTimerWorldFlush);
    // What the world queued must be drawn before the flag and the render state change below, or it
    // would be drawn with the interface's settings.
    FlushQueues();
    engine->StopTimer(kTimerWorldFlush);
    engine3d::MyThunk* thunk = engine->GetThunk();
    if (thunk != nullptr) {
        // The world pass's drawing marks stay out of the interface: only the
        // lowest bit goes on with it, and the whole flag comes back after.
        mSavedStateFlag = thunk->GetRenderStateFlag();
        // A saved flag of 7 becomes 1 for the interface, and a saved 6 becomes 0.
        thunk->SetRenderStateFlag(mSavedStateFlag & 1u);
        mStateFlagSaved = true;
    }
    (void)engine->PushRenderState(kUIEnable, kUIDisable);
    // EndUI pops only when this is set, so a call without a matching BeginUI leaves the state
    // stack alone.
    mStatePushed = true;
    // Without a world pass nothing has painted over the target in this frame, so colour and depth
    // are cleared here. After one, clearing would erase the world under the interface.
    if (!worldDrawn) {
        engine->ClearTarget();
        engine->ClearDepth();
    }
    if (thunk != nullptr) {
        thunk->BeginUIDrawing();
    }
}

void HUDFrameDrawer::EndUI() {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    engine->StartTimer(kTimerFinalFlush);
    // Flushed before the pop, so that queued interface drawing still runs under the interface's
    // render state.
    FlushQueues();
    if (mStatePushed) {
        (void)engine->PopRenderState();
        mStatePushed = false;
    }
    engine3d::MyThunk* thunk = engine->GetThunk();
    if (thunk != nullptr) {
        thunk->EndUIDrawing();
    }
    engine->StopTimer(kTimerFinalFlush);
    // Has its own mark because BeginUI saves no flag when there is no thunk; without the test an
    // old value could be written back.
    if (thunk != nullptr && mStateFlagSaved) {
        thunk->SetRenderStateFlag(mSavedStateFlag);
        mStateFlagSaved = false;
    }
}
