// How a soldier looks: the body model of his suit (or his coffin), the head
// by empire, suit, sex and head number with its skin and rank swap package,
// the command-rank armour pieces, the award mesh with its ribbons, hats,
// shades and the earpiece with the outfit logo.  Everything is rebuilt from
// the shared avatar; released meshes go through the frame's deferred queue.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameStateManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AwardProperties.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace {
namespace FILE_LOCAL {

// Dresses a soldier's 3D body with separate meshes, choosing each from interned name tables by the
// shared avatar's state. RebuildModel makes the head, then the body, and ResolveBones hangs head,
// armour, award, hat and head gear on the body's bones. The Refresh methods can also run alone;
// each reads the avatar afresh and adds or removes its own pieces. Head handle, attached pieces
// and decal live on the soldier, so Render draws what AvatarLooks built. The body mesh must exist
// before anything can be attached, and replaced handles go through QueueMeshRelease.
constexpr int32_t kExosuitHeavy = 2;
constexpr int32_t kExosuitStealth = 3;
constexpr int32_t kExosuitStandard = 4;
// The second avatar flag word's bit 0: the earpiece.
constexpr uint32_t kEarpieceFlag = Avatar::kAppearanceOption32;
constexpr uint32_t kBeretFlag = Avatar::kAppearanceOption29;
constexpr uint32_t kHatFlag = Avatar::kAppearanceOption30;
constexpr uint32_t kShadesFlag = Avatar::kAppearanceOption31;
// Head numbers 0 to 4 get names. The avatar's head field is three bits wide, so 5 to 7 can be
// asked for but find no entry in the head map.
constexpr int32_t kHeadsPerSex = 5;
// The award ribbons' texture: 32 x 32 cells.
constexpr int32_t kRibbonCells = 32;
constexpr float kRibbonCell = 1.0f / 32.0f;
// One past the last of the 32 x 32 = 1024 cells, so RibbonCell refuses it and the ribbon is
// hidden.
constexpr int32_t kHiddenRibbon = 1024;

// The process's name tables, built on the first head set-up.
struct AppearanceNames {
    // [empire][sex 0 male, 1 female][piece 1..5 -> 0..4]
    StringRef armorPieces[3][2][5];
    // These four tables share the layout [empire][sex index] and are read with EmpireIndex and
    // SexIndex, which keep both subscripts in range.
    StringRef berets[3][2];
    StringRef hats[3][2];
    StringRef shades[3][2];
    StringRef earpieces[3][2];
    // The event hats, the same for every empire: [sex][plain, beret, hat].
    StringRef eventHats[2][3];
    // Indexed [award slot][ribbon]: the material names on the award mesh, so slot 1, ribbon 3 is
    // "award_bar_b3".
    StringRef ribbons[4][10];
    // Keyed by AvatarLooks::HeadModelKey; a soldier outside the three empires and two sexes has no
    // entry here.
    std::map<int32_t, StringRef> heads;
};

// The static local is filled once by the lambda, and C++ makes that first call thread-safe. Later
// calls return the same table, so references into it stay valid while the soldiers are drawn.
const AppearanceNames& Names() {
    static const AppearanceNames names = [] {
        AppearanceNames n;
        static const char* const kEmpires[3] = {"au", "ol", "zu"};
        // Order matters: index 0 must be male to agree with SexIndex, and the empire order must
        // agree with the avatar's empire numbers 0 to 2.
        static const char* const kSexes[2] = {"m_", "f_"};
        // Same order as kPieceBones; both are indexed by kind - 1, so moving an entry in one
        // without the other would hang a piece on the wrong bone.
        static const char* const kPieces[5] = {"left_shinpad", "right_shinpad", "left_forearm",
                                               "right_forearm", "backplate"};
        for (int e = 0; e < 3; ++e) {
            for (int s = 0; s < 2; ++s) {
                const std::string empire = kEmpires[e];
                const std::string sex = kSexes[s];
                for (int p = 0; p < 5; ++p) {
                    // Empire 0, male, piece 0 gives "aum_left_shinpad". The other tables put the
                    // empire last, as in "beret_m_au".
                    n.armorPieces[e][s][p] = InternName((empire + sex + kPieces[p]).c_str());
                }
                n.berets[e][s] = InternName(("beret_" + sex + empire).c_str());
                n.hats[e][s] = InternName(("hat_" + sex + empire).c_str());
                n.shades[e][s] = InternName(("Shades_" + sex + empire).c_str());
                n.earpieces[e][s] = InternName(("earpiece_" + sex + empire).c_str());
            }
        }
        // RefreshHat picks by position: 0 without a hat flag, 1 for the beret flag, 2 for the hat
        // flag.
        static const char* const kEventHats[3] = {"cowboy", "gday", "widebrim"};
        for (int s = 0; s < 2; ++s) {
            for (int h = 0; h < 3; ++h) {
                n.eventHats[s][h] =
                    InternName((std::string(kEventHats[h]) + (s == 0 ? "_m" : "_f")).c_str());
            }
        }
        for (int slot = 0; slot < 4; ++slot) {
            for (int digit = 0; digit < 10; ++digit) {
                // "award_bar_a0" takes 12 characters and the terminator, so 16 bytes are enough
                // for every slot and digit.
                char name[16];
                std::snprintf(name, sizeof name, "award_bar_%c%d", 'a' + slot, digit);
                n.ribbons[slot][digit] = InternName(name);
            }
        }
        // The first name of a key stays.
        for (int32_t empire = 0; empire < 3; ++empire) {
            // Here sex is the avatar's own number, 1 or 2, not the 0 or 1 used to index the other
            // tables, because HeadModelKey expects it that way.
            for (int32_t sex = 1; sex <= 2; ++sex) {
                for (int32_t head = 0; head < kHeadsPerSex; ++head) {
                    auto add = [&](int32_t key, StringRef name) {
                        n.heads.emplace(AvatarLooks::HeadModelKey(head, sex, key, empire), name);
                    };
                    // Suits 0 to 3 are keyed by their own number. The standard suit has two head
                    // models instead, so its number 4 is used for the one worn under a hat and the
                    // spare number 5 for the one without.
                    for (int32_t exosuit = 0; exosuit <= 3; ++exosuit) {
                        add(exosuit, AvatarLooks::AvatarHeadModelName(empire, exosuit, sex, head,
                                                                      false, false));
                    }
                    add(5, AvatarLooks::AvatarHeadModelName(empire, kExosuitStandard, sex, head,
                                                            false, false));
                    add(4, AvatarLooks::AvatarHeadModelName(empire, kExosuitStandard, sex, head,
                                                            true, true));
                }
            }
        }
        return n;
    }();
    return names;
}

// The tables' sex index: 0 male (sex 1), 1 otherwise.
int SexIndex(int32_t sex) {
    // A sex not yet set also lands on 1, so the result can index the tables before the soldier is
    // dressed.
    return sex == 1 ? 0 : 1;
}

// Whether the head-model map can hold the soldier's head at all.
bool IsDressed(const Avatar& avatar) {
    // Needed because HeadModelKey folds every sex other than 1 together and does not limit the
    // empire, so an unset soldier could otherwise match another soldier's key.
    const int32_t sex = avatar.GetSex();
    const int32_t empire = avatar.GetEmpire();
    return (sex == 1 || sex == 2) && empire >= 0 && empire <= 2;
}

int EmpireIndex(int32_t empire) {
    // Keeps table lookups in bounds for a soldier without a valid empire: -1 reads row 0 and 3
    // reads row 2. The head lookup does not clamp; it turns such soldiers away through IsDressed.
    return std::clamp(empire, 0, 2);
}

// The armour pieces' bones (body bone, piece bone) of kinds 1 to 5.
struct PieceBones {
    const char* body;
    const char* piece;
};
constexpr PieceBones kPieceBones[5] = {{"bip01_l_calf", "hp_l_calf"},
                                       {"bip01_r_calf", "hp_r_calf"},
                                       {"bip01_l_forearm", "hp_l_forearm"},
                                       {"bip01_r_forearm", "hp_r_forearm"},
                                       {"bip01_spine1", "hp_spine"}};

StringRef Interned(const char* name) {
    return InternName(name);
}

}  // namespace FILE_LOCAL
}  // namespace

// Packs the choice into one integer: head in bits 0 to 2, male in bit 3, suit key from bit 4,
// empire from bit 7. Head 2, female, suit key 5, empire 1 gives 2 + 0 + 80 + 128 = 210; the male
// one gives 218. The suit key must stay below 8, or it would run into the empire bits.
int32_t AvatarLooks::HeadModelKey(int32_t head, int32_t sex, int32_t exosuitKey, int32_t empire) {
    return (head & 7) | (sex == 1 ? 8 : 0) | (exosuitKey * 16) | (empire * 128);
}

// An unknown key gives the null name, which callers must test before making a mesh from it.
StringRef AvatarLooks::HeadModelName(int32_t key) {
    const auto& heads = FILE_LOCAL::Names().heads;
    const auto found = heads.find(key);
    return found != heads.end() ? found->second : StringRef::NullName();
}

// Once this holds, head, armour, award and hat are all left off and GetMeshNames swaps the body
// for a coffin.
bool AvatarLooks::IsCoffin() const {
    return mSoldier.GetAvatar()->TestAvatarFlag(Avatar::kCorpseReleased);
}

// The option counts only from battle rank 24 upwards; below that the flag is ignored even if it is
// set.
bool AvatarLooks::IsBareHead() const {
    const Avatar& avatar = *mSoldier.GetAvatar();
    return avatar.GetBattleRank() > 23 && avatar.TestAvatarFlag(Avatar::kHeadgearOption);
}

// Takes both the privileged flag on the game object and a suit marked as compatible. A missing
// armour record counts as no, so the soldier then gets the ordinary rank look.
bool AvatarLooks::IsBlackOps() const {
    const ClientArmorProperties* armor = mSoldier.Condition().GetArmorRecord();
    return mSoldier.mGameObject->TestFlag(GameObject::kFlagPrivileged) && armor != nullptr &&
           armor->TestItemFlag(ItemProperties::kBlackopsCompatible);
}

// Reads as false while the properties manager or the game properties are not there, so hats fall
// back to the soldier's own flags.
bool ClientAvatar::IsManagerOption13Set() {
    PropertiesManager* properties = PropertiesManager::Instance();
    const GameProperties* game = properties != nullptr ? properties->GetGameProperties() : nullptr;
    return game != nullptr && game->TestGameFlag(GameProperties::kUseCowboyHats);
}

// The standard suit always qualifies. Another suit needs the bare-head option as well, and heavy
// and stealth never qualify. RefreshHat and RefreshHeadGear both rely on this test.
bool AvatarLooks::WearsHeadGear() const {
    const int32_t exosuit = mSoldier.GetAvatar()->GetExosuitType();
    return exosuit == FILE_LOCAL::kExosuitStandard ||
           (IsBareHead() && exosuit != FILE_LOCAL::kExosuitHeavy &&
            exosuit != FILE_LOCAL::kExosuitStealth);
}

// Coffin first, then the suit's model, then the base class's names. The coffin test must lead,
// since a dead soldier may still have armour that would name a living body.
std::vector<StringRef> ClientAvatar::GetMeshNames() const {
    const Avatar& avatar = *GetAvatar();
    if (mLooks.IsCoffin()) {
        static const StringRef kCoffins[3] = {FILE_LOCAL::Interned("coffin_au"),
                                              FILE_LOCAL::Interned("coffin_ol"),
                                              FILE_LOCAL::Interned("coffin_zu")};
        static const StringRef kEventCoffins[3] = {FILE_LOCAL::Interned("pie"),
                                                   FILE_LOCAL::Interned("cake"),
                                                   FILE_LOCAL::Interned("doughnuts")};
        const SessionFace* game = Session();
        const ClientGameStateManager* state = game != nullptr ? game->GetGameState() : nullptr;
        // Without a session or a game state the ordinary coffins are used.
        const bool eventMode = state != nullptr && state->GetGameStateValue() == kEventGameState;
        // The clamped empire picks one of three, so the answer is a single name even for a soldier
        // with no valid empire.
        return {
            (eventMode ? kEventCoffins : kCoffins)[FILE_LOCAL::EmpireIndex(avatar.GetEmpire())]};
    }
    std::string model;
    // Without armour no suit model is looked up, and the base class decides.
    if (avatar.GetArmor() != nullptr &&
        GetAvatarModelName(avatar.GetEmpire(), avatar.GetExosuitType(), avatar.GetSex(), model,
                           avatar.GetWeaponLoadoutId())) {
        return {InternName(model.c_str())};
    }
    return ClientGameObject::GetMeshNames();
}

void AvatarLooks::ObserveServerSettings() {
    GameObjectManager* objects = mSoldier.mGameObject->GetManager();
    // Registers at most once. The flag stores the registration's own result, so a failed attempt,
    // or a call made before there is a manager, can be repeated later.
    if (mSoldier.mObservesServerSettings || objects == nullptr) {
        return;
    }
    mSoldier.mObservesServerSettings =
        objects->AddCodeObserver((&mSoldier), Game_ServerSettingChanged);
}

// Must accept the same cases as GetMeshNames: a coffin, a suit with a model, or names from the
// base class. The model string is only there because the lookup needs somewhere to write.
bool ClientAvatar::HasMeshNames() const {
    if (ClientGameObject::HasMeshNames()) {
        return true;
    }
    const Avatar& avatar = *GetAvatar();
    std::string model;
    return mLooks.IsCoffin() ||
           (avatar.GetArmor() != nullptr &&
            GetAvatarModelName(avatar.GetEmpire(), avatar.GetExosuitType(), avatar.GetSex(), model,
                               avatar.GetWeaponLoadoutId()));
}

// Render also checks this before drawing head and pieces, so the first-person player does not see
// his own head from inside.
bool ClientAvatar::GetDrawMeshes() const {
    return ClientGameObject::GetDrawMeshes() && !mBody.IsFirstPersonPlayer();
}

void ClientAvatar::Render(const ClientRenderContext& context) {
    // Out of sight and not forced into the draw (the player seen from
    // inside, a soldier his seat hides) only his raised shield is drawn.
    if (!TestFlag(Flag::kVisible) && !TestFlag(Flag::kAutoTargetTouched)) {
        engine3d::Engine3d* engine = Engine();
        if (engine != nullptr && mStateBits.Test(kBitShieldShown) &&
            !mLooks.GetShieldMesh().IsNull()) {
            (void)engine->RenderMeshSequence(mLooks.GetShieldMesh(), 0.0f, context.eye);
        }
        // Returning here also skips the base class's drawing, so nothing but the shield can appear
        // for a hidden soldier.
        return;
    }
    // A soldier walking out of his seat or lying dead where he arrived
    // keeps the training look off.
    SetFlag(Flag::kVrEffectBlocked,
            mStateBits.Test(kBitDismountAnimating) || mStateBits.Test(kBitDeadOnArrival));
    ClientGameObject::Render(context);
    engine3d::Engine3d* engine = Engine();
    // The base class has drawn the body by now. Head and pieces are separate sequences, so they
    // need their own tests: no body, not drawn, hidden in a container, alpha of 0.01 or less, or a
    // mesh state being set each leave them out. Without these tests a head could float where no
    // body is shown.
    if (engine == nullptr || GetMeshSequence(0).IsNull() || !TestFlag(Flag::kDrawn) ||
        TestFlag(Flag::kHiddenInContainer) || GetAlphaScale() <= 0.01f || !GetDrawMeshes() ||
        !MeshState().IsNull()) {
        return;
    }
    if (!mHeadMesh.IsNull()) {
        (void)engine->RenderMeshSequence(mHeadMesh, 0.0f, context.eye);
    }
    for (const AttachedMesh& piece : mAttachedMeshes) {
        (void)engine->RenderMeshSequence(piece.sequence, 0.0f, context.eye);
    }
    if (mStateBits.Test(kBitShieldShown) && !mLooks.GetShieldMesh().IsNull()) {
        (void)engine->RenderMeshSequence(mLooks.GetShieldMesh(), 0.0f, context.eye);
    }
}

// Takes over both handles, so callers must forget theirs right after. Null handles are skipped,
// which lets callers pass whatever they hold without testing. The effect package goes ahead of the
// mesh it was created on.
void AvatarLooks::QueueMeshRelease(E3DHandle sequence, E3DHandle package) {
    engine3d::Engine3d* engine = mSoldier.Engine();
    DeferredCommandQueue* queue = mSoldier.Queue();
    // Without a frame queue nothing is drawing, and a full one would drop
    // the request while the handle is forgotten all the same: both release
    // at once (the engine frees the instance at the frame's end).
    if (!package.IsNull()) {
        ReleaseRequest release;
        release.kind = ReleaseRequest::kEffectPackage;
        release.package = package;
        (void)DeferredCommandQueue::QueueOrRelease(queue, engine, release);
    }
    if (sequence.IsNull()) {
        return;
    }
    ReleaseRequest request;
    request.kind = ReleaseRequest::kMeshSequence;
    request.sequence = sequence;
    (void)DeferredCommandQueue::QueueOrRelease(queue, engine, request);
}

// Null means no piece of this kind is worn. There is at most one per kind, because AttachMesh
// looks here before it makes another.
engine3d::E3DHandle AvatarLooks::GetAttachment(int32_t kind) const {
    for (const AttachedMesh& piece : mSoldier.mAttachedMeshes) {
        if (piece.kind == kind) {
            return piece.sequence;
        }
    }
    return engine3d::E3DHandle();
}

// Hangs a piece on the body and returns it, or null if there is no engine, body, name or mesh. A
// piece of the same kind that is already worn is kept and attached again, and the name is then not
// looked at. A caller that may want a different mesh must call RemoveAttachment first, as
// RefreshHat does.
engine3d::E3DHandle AvatarLooks::AttachMesh(int32_t kind, StringRef name, StringRef bodyBone,
                                            StringRef pieceBone) {
    engine3d::Engine3d* engine = mSoldier.Engine();
    const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
    if (engine == nullptr || body.IsNull()) {
        return engine3d::E3DHandle();
    }
    engine3d::E3DHandle piece = GetAttachment(kind);
    // Remembered because alpha and the list entry are for new pieces only; listing a reused one
    // again would draw and release it twice.
    const bool made = piece.IsNull();
    if (made) {
        if (name.IsNull()) {
            return engine3d::E3DHandle();
        }
        piece = engine->CreateMeshSequence(name);
        if (piece.IsNull()) {
            return engine3d::E3DHandle();
        }
    }
    (void)engine->ResetRootNodeTransform(piece);
    (void)engine->AttachSequence(piece, body, bodyBone, pieceBone);
    if (made) {
        (void)engine->SetAlpha(piece, mSoldier.GetAppliedAlpha(), 0, 2, true);
        // From here the soldier's list owns the handle, and it leaves only through
        // RemoveAttachment or ReleaseAttachedMeshes.
        mSoldier.mAttachedMeshes.push_back({kind, piece});
    }
    return piece;
}

void AvatarLooks::RemoveAttachment(int32_t kind) {
    for (auto it = mSoldier.mAttachedMeshes.begin(); it != mSoldier.mAttachedMeshes.end(); ++it) {
        if (it->kind == kind) {
            QueueMeshRelease(it->sequence);
            mSoldier.mAttachedMeshes.erase(it);
            // Must leave at once, since the erase has made the iterator invalid.
            return;
        }
    }
}

// Joins the head's "head" bone to the body's "bip01_head". Run again whenever the body mesh is
// replaced, since the head is a sequence of its own and survives that change.
void AvatarLooks::ResetAndAttachHead() {
    engine3d::Engine3d* engine = mSoldier.Engine();
    const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
    if (engine == nullptr || body.IsNull() || mSoldier.mHeadMesh.IsNull()) {
        return;
    }
    static const StringRef kHeadBone = InternName("head");
    static const StringRef kBodyHeadBone = InternName("bip01_head");
    (void)engine->ResetRootNodeTransform(mSoldier.mHeadMesh);
    (void)engine->AttachSequence(mSoldier.mHeadMesh, body, kBodyHeadBone, kHeadBone);
}

void AvatarLooks::InitializeHeadMeshSequence() {
    // The old head goes before any test, so each early return below leaves the soldier headless
    // rather than wearing an outdated head. Both handles are cleared straight after, or a later
    // call would release them twice.
    QueueMeshRelease(mSoldier.mHeadMesh, mHeadEffects);
    mSoldier.mHeadMesh = engine3d::E3DHandle();
    mHeadEffects = engine3d::E3DHandle();
    const Avatar& avatar = *mSoldier.GetAvatar();
    if (IsCoffin()) {
        return;
    }
    engine3d::Engine3d* engine = mSoldier.Engine();
    if (engine == nullptr) {
        return;
    }
    // A soldier is made before his create message dresses him: until he has
    // a sex and one of the three empires no head model can be his, and that
    // is no missing model to report.  He stays headless until he is dressed.
    if (!FILE_LOCAL::IsDressed(avatar)) {
        return;
    }
    // Picks the suit part of the key. A standard suit gives 4 with a beret, hat or the event hats,
    // and 5 without. Suits 0 and 1 borrow those same standard heads when the bare-head option
    // applies. A heavy suit keeps its own number, 2.
    const int32_t exosuit = avatar.GetExosuitType();
    const bool hat = ClientAvatar::IsManagerOption13Set() ||
                     avatar.TestAvatarFlag(FILE_LOCAL::kBeretFlag) ||
                     avatar.TestAvatarFlag(FILE_LOCAL::kHatFlag);
    int32_t key = exosuit;
    if (exosuit == FILE_LOCAL::kExosuitStandard ||
        (IsBareHead() && (exosuit == 0 || exosuit == 1))) {
        key = hat ? 4 : 5;
    }
    // Bits 4 to 6 of the appearance hold the head and bits 0 to 3 the skin: 0x23 means head 2 and
    // skin 3.
    const int32_t head = (avatar.GetAppearance() >> 4) & 7;
    const StringRef name =
        HeadModelName(HeadModelKey(head, avatar.GetSex(), key, avatar.GetEmpire()));
    mSoldier.mHeadMesh = name.IsNull() ? engine3d::E3DHandle() : engine->CreateMeshSequence(name);
    // Reached both when the key has no name and when the engine cannot make the mesh; an empty
    // name in the log tells the first case from the second.
    if (mSoldier.mHeadMesh.IsNull()) {
        klog::Log(LogLevel::Error, "ClientAvatar", "InitializeHeadMeshSequence",
                  "Could not initialize head mesh sequence '%s' for avatar %d",
                  name.IsNull() ? "" : name.c_str(), static_cast<int>(avatar.GetGuid()));
        return;
    }
    // Skin and rank materials are put on the new mesh, and it is attached, before its effect
    // package is created from it.
    RefreshHeadMaterials();
    ResetAndAttachHead();
    mHeadEffects = engine->CreateEffectPackage(mSoldier.mHeadMesh, name);
    // Hat, shades and earpiece hang on the body, so they wait for one. If it is not there yet,
    // ResolveBones adds them once it is, under the same active flag.
    if (mSoldier.mGameObject->TestFlag(GameObject::kFlagActive) &&
        !mSoldier.GetMeshSequence(0).IsNull()) {
        RefreshHat();
        RefreshHeadGear();
    }
}

// Lists packages from the best the rank allows down to swap00, so a head without the higher ones
// still finds a lower one. Rank 10 gives swap02, swap01, swap00; rank 25 starts at swap04.
std::vector<std::string> AvatarLooks::RankSwapPackages(uint32_t battleRank) {
    const int32_t top = battleRank >= 25 ? 4 : battleRank >= 14 ? 3 : battleRank >= 7 ? 2 : 1;
    std::vector<std::string> packages;
    for (int32_t n = top; n >= 0; --n) {
        char package[8];
        std::snprintf(package, sizeof package, "swap%02d", n);
        packages.emplace_back(package);
    }
    return packages;
}

// Turns a bar colour into a texture cell, counting backwards from the last. Value 900 gives cell
// 1023 - 900 = 123, so column 27, row 3 and material "award_clr_123". Value 0 is cell 1023 in the
// far corner. Outside 0 to 1023 it returns false and leaves the outputs untouched.
bool AvatarLooks::RibbonCell(int32_t value, std::string& material, int32_t& column, int32_t& row) {
    if (value < 0 || value >= FILE_LOCAL::kHiddenRibbon) {
        return false;
    }
    const int32_t cell = FILE_LOCAL::kHiddenRibbon - 1 - value;
    material = "award_clr_" + std::to_string(cell);
    column = cell % FILE_LOCAL::kRibbonCells;
    row = cell / FILE_LOCAL::kRibbonCells;
    return true;
}

void AvatarLooks::RefreshHeadMaterials() {
    engine3d::Engine3d* engine = mSoldier.Engine();
    if (engine == nullptr || mSoldier.mHeadMesh.IsNull()) {
        return;
    }
    const Avatar& avatar = *mSoldier.GetAvatar();
    (void)engine->RemoveMaterial(mSoldier.mHeadMesh, StringRef::NullName());
    // Stays false if the blackops package is refused, so the head then falls back to the rank
    // packages instead of getting none.
    bool swapped = false;
    if (IsBlackOps()) {
        static const StringRef kBlackOps = InternName("blackops");
        swapped = engine->SetSwapPackage(mSoldier.mHeadMesh, kBlackOps, StringRef::NullName()) != 0;
    }
    if (!swapped) {
        // Stops at the first package the head accepts, which is the highest one because of the
        // list's order.
        for (const std::string& package : RankSwapPackages(avatar.GetBattleRank())) {
            if (engine->SetSwapPackage(mSoldier.mHeadMesh, InternName(package.c_str()),
                                       StringRef::NullName()) != 0) {
                break;
            }
        }
    }
    const bool male = avatar.GetSex() == 1;
    // The low four bits choose the letter: 0 gives "maleheada", 3 gives "maleheadd".
    const std::string skin = std::string(male ? "male" : "female") + "head" +
                             static_cast<char>('a' + (avatar.GetAppearance() & 0xF));
    static const StringRef kMaleSkin = InternName("maleheada");
    static const StringRef kFemaleSkin = InternName("femaleheada");
    // Head models carry skin "a" of their sex, so that is the name to swap away from.
    const StringRef from = male ? kMaleSkin : kFemaleSkin;
    const StringRef to = InternName(skin.c_str());
    // The model's own skin needs no swap (and no swap record).
    if (to != from) {
        (void)engine->SwapMaterial(mSoldier.mHeadMesh, from, to, StringRef::NullName());
    }
}

// Command rank adds pieces in order: rank 3 shows both shins and the left forearm, rank 5 and
// above also the right forearm and back plate. Lowering the rank removes the extra ones on the
// next call.
void AvatarLooks::RefreshCommandRankArmor() {
    if (mSoldier.GetMeshSequence(0).IsNull() || IsCoffin()) {
        return;
    }
    const Avatar& avatar = *mSoldier.GetAvatar();
    const int32_t exosuit = avatar.GetExosuitType();
    int32_t pieces = std::min<int32_t>(static_cast<int32_t>(avatar.GetCommandRank()), 5);
    if (exosuit == FILE_LOCAL::kExosuitStealth || exosuit == FILE_LOCAL::kExosuitHeavy ||
        IsBlackOps()) {
        // Zero rather than a return, so the loop below still takes off pieces worn before the
        // change of suit.
        pieces = 0;
    }
    const auto& names = FILE_LOCAL::Names();
    const int e = FILE_LOCAL::EmpireIndex(avatar.GetEmpire());
    const int s = FILE_LOCAL::SexIndex(avatar.GetSex());
    for (int32_t kind = ClientAvatar::kAttachLeftShin; kind <= ClientAvatar::kAttachBackPlate;
         ++kind) {
        if (kind > pieces) {
            RemoveAttachment(kind);
            continue;
        }
        // Kinds start at 1 and the tables at 0, hence the - 1 here and in the name lookup.
        const FILE_LOCAL::PieceBones& bones = FILE_LOCAL::kPieceBones[kind - 1];
        (void)AttachMesh(kind, names.armorPieces[e][s][kind - 1], InternName(bones.body),
                         InternName(bones.piece));
    }
}

// The award is always taken off and built anew, so each early return below means no award is worn.
// It needs a body, an armour record that names an award mesh, and at least one displayed award;
// coffins and black ops show none.
void AvatarLooks::RefreshAwardMesh() {
    RemoveAttachment(ClientAvatar::kAttachAward);
    const Avatar& avatar = *mSoldier.GetAvatar();
    const ClientArmorProperties* armor = mSoldier.Condition().GetArmorRecord();
    engine3d::Engine3d* engine = mSoldier.Engine();
    const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
    if (engine == nullptr || body.IsNull() || IsCoffin() || armor == nullptr || IsBlackOps()) {
        return;
    }
    bool shown = false;
    for (uint32_t place = 0; place < 4; ++place) {
        // A negative number marks an empty place; one filled place out of four is enough.
        shown = shown || avatar.GetDisplayedAward(place) >= 0;
    }
    if (!shown || armor->awardMesh.IsNull() || armor->awardMesh == StringRef::EmptyName()) {
        return;
    }
    const engine3d::E3DHandle award = engine->CreateMeshSequence(armor->awardMesh);
    if (award.IsNull()) {
        return;
    }
    // Entered in the list before anything else is done to it, so the usual release paths already
    // cover it.
    mSoldier.mAttachedMeshes.push_back({ClientAvatar::kAttachAward, award});
    static const StringRef kUpperArm = InternName("bip01_l_upperarm");
    (void)engine->ResetRootNodeTransform(award);
    (void)engine->AttachSequence(award, body, kUpperArm);
    // The ribbons go on after the mesh is attached; RefreshAwardMesh always hands over a fresh
    // mesh.
    ApplyAwardRibbons(award);
    (void)engine->SetAlpha(award, mSoldier.GetAppliedAlpha(), 0, 2, true);
}

// Paints the 4 x 10 ribbon materials of the award mesh, one slot per displayed award. All ribbons
// share one texture, and each colour is a material whose texture transform is shifted to its cell.
void AvatarLooks::ApplyAwardRibbons(E3DHandle awardMesh) {
    engine3d::Engine3d* engine = mSoldier.Engine();
    if (engine == nullptr) {
        return;
    }
    const Avatar& avatar = *mSoldier.GetAvatar();
    const auto& names = FILE_LOCAL::Names();
    (void)engine->RemoveMaterial(awardMesh, StringRef::NullName());
    AwardPropertyManager* awards = AwardPropertyManager::Get();
    static const StringRef kTexture = InternName("awards_tex");
    engine3d::MyThunk* thunk = engine->GetThunk();
    const engine3d::E3DHandle texture =
        thunk != nullptr ? thunk->LocateTexture(kTexture) : engine3d::E3DHandle();
    for (int slot = 0; slot < 4; ++slot) {
        const int32_t number = avatar.GetDisplayedAward(static_cast<uint32_t>(slot));
        // An empty place or an unknown award leaves this null, and all ten ribbons of that slot
        // are hidden below.
        AwardProperties* award =
            number >= 0 && awards != nullptr ? awards->GetAwardProperties(number) : nullptr;
        for (int ribbon = 0; ribbon < 10; ++ribbon) {
            const StringRef material = names.ribbons[slot][ribbon];
            const auto value = award != nullptr
                                   ? static_cast<int32_t>(award->GetBarColor(size_t(ribbon)))
                                   : FILE_LOCAL::kHiddenRibbon;
            std::string colourName;
            int32_t column = 0;
            int32_t row = 0;
            if (!RibbonCell(value, colourName, column, row)) {
                (void)engine->HideMaterial(awardMesh, material, 0);
                continue;
            }
            const StringRef name = InternName(colourName.c_str());
            const engine3d::E3DHandle colour = engine->CreateMaterialFromTexture(name, texture);
            // A texture transform offset to the cell's centre.
            std::array<float, 16> transform{};
            transform[0] = transform[5] = transform[10] = transform[15] = 1.0f;
            // 0.015625 is half a cell, 1/64. Column 27 gives 0.015625 + 0.84375 = 0.859375, the
            // middle of the cell, which keeps sampling away from the neighbouring colours.
            // Elements 8 and 9 carry the shift; the rest is the identity.
            transform[8] = 0.015625f + FILE_LOCAL::kRibbonCell * static_cast<float>(column);
            transform[9] = 0.015625f + FILE_LOCAL::kRibbonCell * static_cast<float>(row);
            if (!colour.IsNull()) {
                (void)engine->SetMaterialTextureTransform(colour, transform.data(), 0);
            }
            (void)engine->SwapMaterial(awardMesh, material, name, StringRef::NullName());
            (void)engine->ShowMaterial(awardMesh, material, 0);
        }
    }
}

// Takes the old hat off first, because AttachMesh would keep it whatever the new name is. With
// neither flag set and no event the name stays null and the head is left without a hat.
void AvatarLooks::RefreshHat() {
    if (IsCoffin()) {
        return;
    }
    RemoveAttachment(ClientAvatar::kAttachHat);
    if (!WearsHeadGear()) {
        return;
    }
    const Avatar& avatar = *mSoldier.GetAvatar();
    const auto& names = FILE_LOCAL::Names();
    const int e = FILE_LOCAL::EmpireIndex(avatar.GetEmpire());
    const int s = FILE_LOCAL::SexIndex(avatar.GetSex());
    StringRef name = StringRef::NullName();
    const bool beret = avatar.TestAvatarFlag(FILE_LOCAL::kBeretFlag);
    const bool hat = avatar.TestAvatarFlag(FILE_LOCAL::kHatFlag);
    if (ClientAvatar::IsManagerOption13Set()) {
        // The game's event dresses every head-gear wearer in a hat of its own.
        name = names.eventHats[s][beret ? 1 : hat ? 2 : 0];
    } else if (beret) {
        name = names.berets[e][s];
    } else if (hat) {
        name = names.hats[e][s];
    }
    if (name.IsNull()) {
        return;
    }
    static const StringRef kHeadBone = InternName("head");
    static const StringRef kBodyHeadBone = InternName("bip01_head");
    (void)AttachMesh(ClientAvatar::kAttachHat, name, kBodyHeadBone, kHeadBone);
    // A newly made hat still carries its placeholder, so the logo has to be put on each time.
    RefreshHatLogo();
}

// Puts the outfit's decal on the hat, or the empire's logo when there is no decal. Does nothing
// without a hat.
void AvatarLooks::RefreshHatLogo() {
    engine3d::Engine3d* engine = mSoldier.Engine();
    const engine3d::E3DHandle hat = GetAttachment(ClientAvatar::kAttachHat);
    if (engine == nullptr || hat.IsNull()) {
        return;
    }
    static const StringRef kPlaceholder = InternName("hb_decal_placeholder");
    static const StringRef kLogos[3] = {InternName("logo_au"), InternName("logo_ol"),
                                        InternName("logo_zu")};
    const StringRef logo = !mSoldier.mDecalMaterial.IsNull()
                               ? mSoldier.mDecalMaterial
                               : kLogos[FILE_LOCAL::EmpireIndex(mSoldier.GetAvatar()->GetEmpire())];
    (void)engine->SwapMaterial(hat, kPlaceholder, logo, StringRef::NullName());
}

// Shades and earpiece follow their own flags and can be worn together. Unlike the hat they are not
// remade on each call: a worn one is only attached again.
void AvatarLooks::RefreshHeadGear() {
    if (IsCoffin()) {
        return;
    }
    const Avatar& avatar = *mSoldier.GetAvatar();
    if (!WearsHeadGear()) {
        RemoveAttachment(ClientAvatar::kAttachShades);
        RemoveAttachment(ClientAvatar::kAttachEarpiece);
        return;
    }
    const auto& names = FILE_LOCAL::Names();
    const int e = FILE_LOCAL::EmpireIndex(avatar.GetEmpire());
    const int s = FILE_LOCAL::SexIndex(avatar.GetSex());
    static const StringRef kHeadBone = InternName("head");
    static const StringRef kBodyHeadBone = InternName("bip01_head");
    if (avatar.TestAvatarFlag(FILE_LOCAL::kShadesFlag)) {
        (void)AttachMesh(ClientAvatar::kAttachShades, names.shades[e][s], kBodyHeadBone, kHeadBone);
    } else {
        RemoveAttachment(ClientAvatar::kAttachShades);
    }
    if (avatar.TestAvatarFlag(FILE_LOCAL::kEarpieceFlag)) {
        (void)AttachMesh(ClientAvatar::kAttachEarpiece, names.earpieces[e][s], kBodyHeadBone,
                         kHeadBone);
    } else {
        RemoveAttachment(ClientAvatar::kAttachEarpiece);
    }
}

// Shows the stored decal on the body, or hides the body's "decal" material when there is none, so
// the model's own one is not seen.
void AvatarLooks::RefreshOutfitDecal() {
    engine3d::Engine3d* engine = mSoldier.Engine();
    const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
    if (engine == nullptr || body.IsNull()) {
        return;
    }
    static const StringRef kDecal = InternName("decal");
    if (mSoldier.mDecalMaterial.IsNull()) {
        (void)engine->HideMaterial(body, kDecal, 0);
        return;
    }
    (void)engine->SwapMaterial(body, kDecal, mSoldier.mDecalMaterial, StringRef::NullName());
    (void)engine->ShowMaterial(body, kDecal, 0);
}

// Run after each new body mesh: everything tied to the old skeleton is looked up or attached again
// here, ending with the body animation.
void AvatarLooks::ResolveBones() {
    engine3d::Engine3d* engine = mSoldier.Engine();
    const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
    static const StringRef kBoneNames[3] = {InternName("Bip01"), InternName("Bip01_R_Toe0"),
                                            InternName("Bip01_L_Toe0")};
    for (size_t i = 0; i < mSoldier.mFootBones.size(); ++i) {
        // Falls back to index 0 without an engine or body, so no index from an earlier skeleton is
        // kept.
        mSoldier.mFootBones[i] =
            engine != nullptr && !body.IsNull() ? engine->GetBoneIndex(body, kBoneNames[i]) : 0;
    }
    if (engine != nullptr && !body.IsNull()) {
        Vector3d pelvis;
        Vector3d toe;
        // The height is the pelvis above the right toe. If either bone cannot be read, the
        // previous height stays.
        if (engine->GetSkeletonBonePos(body, mSoldier.mFootBones[0], pelvis) &&
            engine->GetSkeletonBonePos(body, mSoldier.mFootBones[1], toe)) {
            mSoldier.mPelvisHeight = pelvis.z - toe.z;
        }
    }
    // A head that is still there only moves to the new body; it is built here only when missing,
    // for example when the soldier was not dressed earlier.
    if (mSoldier.mHeadMesh.IsNull()) {
        InitializeHeadMeshSequence();
    } else {
        ResetAndAttachHead();
    }
    RefreshCommandRankArmor();
    RefreshAwardMesh();
    if (mSoldier.mGameObject->TestFlag(GameObject::kFlagActive)) {
        RefreshHat();
        RefreshHeadGear();
    }
    RefreshShieldMesh();
    mSoldier.Body().CreateBodyAnimation();
}

// The new head may be made before there is a body to hold it; ResolveBones attaches it afterwards.
// If the body cannot be made, that step is left out.
void AvatarLooks::RebuildModel() {
    InitializeHeadMeshSequence();
    if (mSoldier.InitializeMeshSequence()) {
        ResolveBones();
    }
}

// Covers the head only. AttachMesh and RefreshAwardMesh give new pieces the same applied alpha
// when they are made.
void AvatarLooks::ApplyHeadAlpha() {
    if (engine3d::Engine3d* engine = mSoldier.Engine();
        engine != nullptr && !mSoldier.mHeadMesh.IsNull()) {
        (void)engine->SetAlpha(mSoldier.mHeadMesh, mSoldier.GetAppliedAlpha(), 0, 2, true);
    }
}

// Clears the handles after queuing them, so a second call finds nulls and an empty list and
// releases nothing twice.
void AvatarLooks::ReleaseAppearance() {
    QueueMeshRelease(mSoldier.mHeadMesh, mHeadEffects);
    mSoldier.mHeadMesh = engine3d::E3DHandle();
    mHeadEffects = engine3d::E3DHandle();
    ReleaseAttachedMeshes();
}

void AvatarLooks::ReleaseAttachedMeshes() {
    // QueueMeshRelease does not touch the list, so it can be walked safely and emptied in one go;
    // RemoveAttachment in this loop would erase under the iterator.
    for (const AttachedMesh& piece : mSoldier.mAttachedMeshes) {
        QueueMeshRelease(piece.sequence);
    }
    mSoldier.mAttachedMeshes.clear();
}

void ClientAvatar::ShowInCharacterView() {
    // Set before the tests, so the view is remembered even if there is no body or animation yet to
    // play.
    mLooks.SetCharacterView(true);
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || GetMeshSequence(0).IsNull() || mBodyAnimation.IsNull()) {
        return;
    }
    (void)engine->TriggerAnimation(mBodyAnimation, GetAnimationIndex(1, 1), 1.0f, E3DHandle());
}

// Keeps a reference to the soldier, who must therefore outlive this object.
AvatarLooks::AvatarLooks(ClientAvatar& soldier) : mSoldier(soldier) {}

// Does not queue any mesh itself; ReleaseAppearance is the call that hands them back.
AvatarLooks::~AvatarLooks() = default;

engine3d::E3DHandle AvatarLooks::GetHeadMesh() const {
    return mSoldier.mHeadMesh;
}

StringRef AvatarLooks::GetDecalMaterial() const {
    return mSoldier.mDecalMaterial;
}

// Only stores the name. RefreshOutfitDecal and RefreshHatLogo must run afterwards for body and hat
// to show it.
void AvatarLooks::SetDecalMaterial(StringRef material) {
    mSoldier.mDecalMaterial = material;
}

uint32_t AvatarLooks::GetBurnMask() const {
    return mSoldier.mBurnMask;
}

// Without a backpack mesh the handle is null, which Render checks before drawing the shield.
engine3d::E3DHandle AvatarLooks::GetShieldMesh() const {
    return mBackpackMesh != nullptr ? mBackpackMesh->sequence : engine3d::E3DHandle();
}
