/*
 * Draws the tags that float over the 3-D world and keeps a record of them for the frame. Draw asks
 * the NameTagSource for nearby objects, turns their facts into DrawnTag records and renders them
 * through one shared text widget, one shared image and a canvas placed at a world point. Start has
 * to succeed before Draw, because the drawing methods use those three without a null check. Update
 * advances the blink that DrawOneTag reads, and aim points gathered by AddReticule stay until
 * ClearReticules. Marker edits and marker drawing call CheckZone first, which swaps the list when
 * the zone changes.
 */
#include "knclient/hud/radar/NameDisplayManager.h"

#include <algorithm>
#include <cmath>

#include "core/diagnostics/Log.h"
#include "core/math/BallisticAim.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/registry/GameObject.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UITextStyle.h"

namespace {

// The position in this table is the icon number: DrawOneTag indexes the loaded styles with a
// support flag's bit number, so the order has to match the Icon enum, with the reticule last,
// beyond the six support bits.
constexpr const char* kIconNames[NameDisplayManager::kIconCount] = {
    "SupportIcons.medical",          "SupportIcons.hack", "SupportIcons.armor_repair",
    "SupportIcons.equipment_repair", "SupportIcons.ace",  "SupportIcons.uplink_device",
    "SupportIcons.lazer_reticule",
};
constexpr const char* kFontName = "Fonts.OverheadFont";
// Names are centred in a fixed box this wide. Start shifts the canvas left by half of it, and
// RenderIcon and DrawReticules add the 500 back before placing their images, so all three depend
// on the same value.
constexpr int32_t kTextWidth = 1000;
constexpr int32_t kTextHeight = 60;
// The render-state override around the tags.
constexpr uint32_t kStateEnable = 0x84;
constexpr uint32_t kStateDisable = 0x4342;
constexpr float kReticuleOpacity = 0.8f;
constexpr float kFullDetection = 3.0f;

// Colour table slots and their defaults.
struct ColourSlot {
    int32_t index;
    UIColor fallback;
};
constexpr ColourSlot kFriend{14, {64, 255, 64, 255}};
constexpr ColourSlot kFriendPassenger{15, {112, 219, 133, 255}};
constexpr ColourSlot kEnemy{16, {255, 64, 64, 255}};
constexpr ColourSlot kEnemyPassenger{17, {255, 119, 0, 255}};
constexpr ColourSlot kPlatoon[3] = {
    {18, {255, 220, 0, 255}}, {19, {150, 64, 255, 255}}, {20, {255, 130, 0, 255}}};
constexpr ColourSlot kEquipmentOwned{35, {255, 220, 0, 255}};
constexpr ColourSlot kSecondBar{48, {46, 76, 230, 255}};

// A missing table and an entry equal to a default-built UIColor are treated alike: both give the
// slot's own colour.
UIColor ColourOf(const ColourSlot& slot) {
    const ColorManager* table = ColorManager::PeekInstance();
    const UIColor colour = table != nullptr ? table->GetColor(slot.index) : UIColor();
    return colour == UIColor() ? slot.fallback : colour;
}

float Fraction(float value, float maximum) {
    return maximum > 0.0f ? std::clamp(value / maximum, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

// mSource refers to the object that mSourceOwned holds, so source must not be null and
// mSourceOwned must stay declared before mSource.
NameDisplayManager::NameDisplayManager(std::unique_ptr<NameTagSource> source,
                                       engine3d::Engine3d* engine, std::string markerFolder)
    : mSourceOwned(std::move(source)),
      mSource(*mSourceOwned),
      mEngine(engine),
      mZoneMarkers(std::move(markerFolder)) {
    mNearby.reserve(100);
}

NameDisplayManager::~NameDisplayManager() = default;

bool NameDisplayManager::Start() {
    mNameText = MakeUIRef<UIText>();
    mIconImage = MakeUIRef<UIImage>();
    mCanvas = MakeUIRef<WorldCanvas>(mEngine);
    if (mNameText.Get() == nullptr || mIconImage.Get() == nullptr || mCanvas.Get() == nullptr) {
        return false;
    }
    mNameText->SetSize(UIPoint(kTextWidth, kTextHeight));
    mNameText->SetTextAlignment(UITextStyle::kAlignCenter);
    // The 1000-pixel text is centred on the projected point.
    mCanvas->Translate(-kTextWidth / 2, 0);
    mCanvas->SetSecondBarColor(ColourOf(kSecondBar));
    FindStyles();
    ClearReticules();
    return true;
}

// Only entries that are still null are looked up, so a style found once is kept and repeated calls
// from AddReticule and Draw fill in whatever Start could not get.
void NameDisplayManager::FindStyles() {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    if (ui == nullptr) {
        return;
    }
    if (mFont == nullptr) {
        mFont = static_cast<UITextStyle*>(ui->FindUIObject(kFontName, UITypeId::TextStyle));
        if (mFont != nullptr && mNameText.Get() != nullptr) {
            mNameText->SetFont(mFont);
        }
    }
    for (size_t i = 0; i < kIconCount; ++i) {
        if (mIcons[i] == nullptr) {
            mIcons[i] =
                static_cast<UIImageStyle*>(ui->FindUIObject(kIconNames[i], UITypeId::ImageStyle));
        }
    }
}

void NameDisplayManager::Update(float dt) {
    mBlinkTime += dt;
    // At most one flip happens per call and the remainder is carried over: two steps of 0.1 s
    // reach 0.2, flip the phase and leave 0.05.
    if (mBlinkTime > kBlinkSeconds) {
        mBlinkPhase = !mBlinkPhase;
        mBlinkTime -= kBlinkSeconds;
    }
    if (mNeedsZoneCheck) {
        mTrainingZone = mSource.IsTrainingZone();
        mNeedsZoneCheck = false;
    }
}

void NameDisplayManager::Reset() {
    ResetZoneState();
    ClearReticules();
}

void NameDisplayManager::ResetZoneState() {
    mTrainingZone = false;
    mNeedsZoneCheck = true;
}

void NameDisplayManager::ClearReticules() {
    mReticules.clear();
    mHasReticules = false;
}

// Points add up over calls until ClearReticules. A shot with no ballistic solution, or a call made
// before the reticule style is found, adds nothing.
void NameDisplayManager::AddReticule(const Vector3d& start, const Vector3d& target, float speed,
                                     float gravity) {
    FindStyles();
    if (mIcons[kIconReticule] == nullptr) {
        return;
    }
    Vector3d flatter;
    Vector3d steeper;
    if (SolveBallisticAim(start, target, speed, gravity, flatter, steeper) == 0) {
        return;
    }
    // One second along the launch direction: where the gunner aims.
    mReticules.push_back(start + flatter);
    mHasReticules = true;
}

// The first match wins, and squads and ownership count only for friends. A friend with
// platoonSquad 1 who is also in the player's squad gets the second platoon colour; an enemy with
// the same values gets the plain enemy colour.
UIColor NameDisplayManager::PickColour(bool friendly, int32_t platoonSquad, bool inPlayerSquad,
                                       bool ownedByPlayer, bool passenger) {
    if (!friendly) {
        return ColourOf(passenger ? kEnemyPassenger : kEnemy);
    }
    if (platoonSquad >= 0 && platoonSquad < 3) {
        return ColourOf(kPlatoon[platoonSquad]);
    }
    if (inPlayerSquad) {
        return ColourOf(kPlatoon[0]);
    }
    if (ownedByPlayer && !passenger) {
        return ColourOf(kEquipmentOwned);
    }
    return ColourOf(passenger ? kFriendPassenger : kFriend);
}

// Loads only when the zone number differs from the list's, so the call in each Draw does not
// reload. A negative zone leaves the list already loaded in place.
void NameDisplayManager::CheckZone() {
    const int32_t zone = mSource.GetZone();
    // Outside any zone (before the first one is entered) there is no file.
    if (zone >= 0 && zone != mZoneMarkers.GetZone()) {
        mZoneMarkers.LoadZoneMarkers(zone);
    }
}

// CheckZone runs before the edit so that the marker joins the current zone's list, not the one
// loaded for an earlier zone; the removals below rely on the same order.
bool NameDisplayManager::AddZoneMarker(float x, float y, float z, uint32_t colour,
                                       const std::u16string& label) {
    CheckZone();
    return mZoneMarkers.AddZoneMarker(x, y, z, colour, label);
}

bool NameDisplayManager::RemoveZoneMarker(const std::u16string& label) {
    CheckZone();
    return mZoneMarkers.RemoveZoneMarker(label);
}

bool NameDisplayManager::RemoveNearestZoneMarker(const GameObject* avatar) {
    CheckZone();
    return mZoneMarkers.RemoveNearestZoneMarker(avatar != nullptr ? avatar->GetPosition()
                                                                  : Vector3d());
}

bool NameDisplayManager::RemoveAllZoneMarkers() {
    CheckZone();
    return mZoneMarkers.RemoveAllZoneMarkers();
}

void NameDisplayManager::Draw(GameObject& avatar, int32_t mode) {
    mDrawn.clear();
    mDrawMode = mode;
    // The crosshair flag is cleared here because DrawReticules, which otherwise reports it, is
    // skipped; the last answer would linger without this.
    if (!mHasReticules && mode == 2) {
        mSource.SetReticuleUnderCrosshair(false);
        return;
    }
    FindStyles();
    engine3d::MyThunk* thunk = mEngine != nullptr ? mEngine->GetThunk() : nullptr;
    // Meshes queued so far are flushed before the state override goes on, so that it does not
    // reach them, and the queues are flushed again before the pop so that the tags are drawn under
    // it. Push and pop test the same thunk pointer, which keeps them paired.
    if (thunk != nullptr) {
        thunk->FlushMeshQueues();
        thunk->FlushLateMeshQueue();
        (void)mEngine->PushRenderState(kStateEnable, kStateDisable);
    }
    DrawReticules();
    if (mode != 2) {
        if (mFont != nullptr) {
            DrawObjectTags(avatar);
        }
        CheckZone();
        DrawZoneMarkers();
    }
    if (thunk != nullptr) {
        thunk->FlushRenderQueues();
        (void)mEngine->PopRenderState();
    }
}

void NameDisplayManager::DrawReticules() {
    bool anyNearCentre = false;
    for (const Vector3d& point : mReticules) {
        mCanvas->SetWorldPosition(point, 0.0f);
        const bool nearCentre = mCanvas->IsOnScreen() && mCanvas->IsNearScreenCentre();
        anyNearCentre = anyNearCentre || nearCentre;
        const UIColor colour = nearCentre ? UIColor(255, 255, 0, 255) : UIColor(255, 255, 255, 255);
        DrawnTag tag;
        tag.kind = DrawnTag::Kind::kReticule;
        tag.position = point;
        tag.colour = colour;
        tag.opacity = kReticuleOpacity;
        tag.icon = kIconReticule;
        tag.nearCentre = nearCentre;
        mDrawn.push_back(tag);
        UIImageStyle* style = mIcons[kIconReticule];
        if (style == nullptr || !mCanvas->IsOnScreen()) {
            continue;
        }
        const UIPoint size = style->GetSize();
        mIconImage->SetStyle(style);
        mIconImage->SetSize(size);
        mIconImage->SetColor(colour);
        mCanvas->PushState();
        mCanvas->SetOpacity(kReticuleOpacity);
        mCanvas->MultiplyColor(colour);
        // The left half ends on the point; the right half is the same image
        // turned half a turn about its centre.
        mCanvas->Translate(kTextWidth / 2 - size.x, -size.y / 2);
        mIconImage->Render(*mCanvas);
        mCanvas->PopState();
        mCanvas->PushState();
        mCanvas->SetOpacity(kReticuleOpacity);
        mCanvas->MultiplyColor(colour);
        // The half turn throws the image up and to the left of the canvas origin, so the origin
        // goes to its far corner. For a 40 by 31 image the left half covers x -40 to 0 and y -15
        // to 16; this one starts at x 40, y 31 - 15 = 16 and covers x 0 to 40 over the same rows.
        mCanvas->Translate(kTextWidth / 2 + size.x, size.y - size.y / 2);
        mCanvas->Rotate(0.5f);
        mIconImage->Render(*mCanvas);
        mCanvas->PopState();
    }
    mSource.SetReticuleUnderCrosshair(anyNearCentre);
}

void NameDisplayManager::DrawObjectTags(GameObject& avatar) {
    mNearby.clear();
    mSource.GetNearby(mNearby);
    NameTagFacts facts;
    for (GameObject* object : mNearby) {
        if (object == nullptr || object == &avatar) {
            continue;
        }
        // Whatever Describe does not set must read as its default; otherwise one object's icon or
        // passengers could show on the next.
        facts = NameTagFacts();
        if (!mSource.Describe(*object, avatar, facts) || !facts.eligible) {
            continue;
        }
        DrawOneTag(avatar, facts);
    }
}

void NameDisplayManager::DrawOneTag(GameObject& avatar, const NameTagFacts& facts) {
    // With a threshold of 1, a level of exactly 1 keeps an enemy hidden, and 1.5 shows it at half
    // opacity. A friend's name skips this test, but its bars do not.
    const float v = facts.detectionLevel;
    // An enemy fades in with its detection; a friend is always named.
    if (!facts.friendly && !(v > facts.detectionThreshold)) {
        return;
    }
    if (facts.avatar && facts.hiddenName) {
        return;
    }
    DrawnTag tag;
    tag.position = facts.head;
    tag.text = facts.name;
    if (facts.linkDead) {
        tag.text += u" (LD)";
    }
    if (facts.friendly) {
        StringTable& words = StringTable::GetInstance();
        std::u16string second;
        if (facts.lookingForSquadMembers) {
            second = u"[" + std::u16string(words.Lookup("@LookingForSquadmembersDisplay")) + u"]";
        } else if (facts.lookingForSquad) {
            second = u"[" + std::u16string(words.Lookup("@LookingForSquadDisplay")) + u"]";
        } else if (mDrawMode == 1) {
            second = facts.outfit.empty() ? std::u16string(words.Lookup("@NoOutfitDisplay"))
                                          : u"[" + facts.outfit + u"]";
        }
        if (!second.empty()) {
            tag.text += u"\n" + second;
        }
        // Only six bits count, so the icon number never reaches the reticule's. The lowest set bit
        // wins: 0x0C has bits 2 and 3 set and shows icon 2, armour repair.
        const uint32_t support = facts.supportFlags & 0x3Fu;
        for (int32_t bit = 0; bit < 6 && support != 0; ++bit) {
            if ((support & (1u << bit)) != 0) {
                tag.icon = bit;
                break;
            }
        }
    }
    tag.colour = PickColour(facts.friendly, facts.platoonSquad, facts.inPlayerSquad,
                            facts.ownedByPlayer, false);
    tag.opacity = facts.friendly ? 1.0f : std::clamp(v / kFullDetection, 0.0f, 1.0f);
    // A player who has just emoted or spoken blinks.
    if (facts.emoteTime != 0 && facts.emoteTime > mSource.Now() && !mBlinkPhase) {
        // At zero opacity RenderText draws nothing, while the bars keep their own opacity and
        // stay.
        tag.opacity = 0.0f;
    }
    const bool targeting =
        mSource.HasTargetingImplant() && (!facts.avatar || facts.targetingReplyFresh);
    const bool alive = facts.health > 0.0f;
    // A friend needs detection for its bars and an enemy needs targeting; a training zone grants
    // them regardless, even at zero health.
    tag.bars = (facts.friendly && v > facts.detectionThreshold && alive) ||
               (!facts.friendly && alive && targeting) || mTrainingZone;
    tag.barOpacity = std::clamp(v / kFullDetection, 0.0f, 1.0f);
    tag.health = Fraction(facts.health, facts.maxHealth);
    tag.hasSecond =
        facts.hasSecond && (facts.friendly || !facts.avatar || targeting || mTrainingZone);
    tag.second = Fraction(facts.second, facts.maxSecond);
    // Recorded before the on-screen test, so mDrawn can also hold tags that were not rendered.
    mDrawn.push_back(tag);

    mCanvas->SetWorldPosition(facts.head, 0.0f);
    if (!mCanvas->IsOnScreen()) {
        return;
    }
    RenderText(tag.text, tag.colour, tag.opacity);
    // Squared lengths are compared, which avoids a square root. While the range is still 0 no
    // distance is below the limit, so the icon stays off until SetShadowsightRange is called.
    const Vector3d offset = facts.head - avatar.GetPosition();
    if (facts.shadowsight && !facts.linkDead && offset.Dot(offset) < mShadowsightRangeSq &&
        mEngine != nullptr && mEngine->GetThunk() != nullptr) {
        mCanvas->PushState();
        mCanvas->SetOpacity(tag.opacity);
        mCanvas->SetColor(UIColor(tag.colour.r, tag.colour.g, tag.colour.b,
                                  static_cast<uint8_t>(std::lround(tag.opacity * 255.0f))));
        const float half = static_cast<float>(mNameText->GetTextExtent().x) * 0.5f;
        mCanvas->DrawIconBeside(
            half, mEngine->GetThunk()->LocateMaterial(InternName("hud_icon_shadowsight")));
        mCanvas->PopState();
    }
    if (tag.bars) {
        mCanvas->SetWorldPosition(facts.head, kBarLift);
        mCanvas->PushState();
        mCanvas->SetOpacity(tag.barOpacity);
        mCanvas->DrawBars(tag.health, tag.colour, tag.hasSecond, tag.second);
        mCanvas->PopState();
        // The support icon is placed from the name's own point, so the lift made for the bars is
        // undone first.
        mCanvas->SetWorldPosition(facts.head, 0.0f);
    }
    if (tag.icon >= 0) {
        // Ten more pixels make room for the bars: an icon 32 pixels high starts 43 pixels above
        // the point with them and 33 without.
        RenderIcon(mIcons[tag.icon], tag.colour, tag.bars ? 11.0f : 1.0f);
    }
    DrawPassengers(facts);
}

// Called last in DrawOneTag because it moves the canvas down from the vehicle's point and does not
// move it back. Rows have full opacity whatever the vehicle's detection level, and ownership is
// passed as false, so an occupant never takes the owned-equipment colour.
void NameDisplayManager::DrawPassengers(const NameTagFacts& facts) {
    float below = 0.0f;
    for (const NameTagFacts::Passenger& passenger : facts.passengers) {
        DrawnTag tag;
        tag.kind = DrawnTag::Kind::kPassenger;
        tag.text = passenger.name + (passenger.linkDead ? u" (LD)" : u"");
        tag.position = facts.head - Vector3d(0.0f, 0.0f, below);
        tag.colour = PickColour(passenger.friendly, passenger.platoonSquad, passenger.inPlayerSquad,
                                false, true);
        mDrawn.push_back(tag);
        mCanvas->SetWorldPosition(facts.head, -below);
        RenderText(tag.text, tag.colour, 1.0f);
        below += kPassengerStep;
    }
}

void NameDisplayManager::DrawZoneMarkers() {
    for (const auto& marker : mZoneMarkers.GetMarkers()) {
        DrawnTag tag;
        tag.kind = DrawnTag::Kind::kMarker;
        tag.text = marker->label;
        tag.position = Vector3d(marker->x, marker->y, marker->z);
        // The colour is packed as 0xRRGGBB, and the casts keep one byte each: 0xFF8000 becomes
        // 255, 128, 0. Bits above the low 24 are ignored and the marker is opaque.
        tag.colour = UIColor(static_cast<uint8_t>(marker->colour >> 16),
                             static_cast<uint8_t>(marker->colour >> 8),
                             static_cast<uint8_t>(marker->colour), 255);
        mDrawn.push_back(tag);
        mCanvas->SetWorldPosition(tag.position, 0.0f);
        RenderText(tag.text, tag.colour, 1.0f);
    }
}

// Draws at the canvas's current world position, so callers set that first. The pushed state keeps
// this opacity from leaking into the next tag.
void NameDisplayManager::RenderText(const std::u16string& text, const UIColor& colour,
                                    float opacity) {
    if (!mCanvas->IsOnScreen() || mFont == nullptr || opacity <= 0.0f) {
        return;
    }
    mNameText->SetLocalText(text);
    mNameText->SetTextColor(colour);
    mCanvas->PushState();
    mCanvas->SetOpacity(opacity);
    mNameText->Render(*mCanvas);
    mCanvas->PopState();
}

void NameDisplayManager::RenderIcon(UIImageStyle* style, const UIColor& colour, float above) {
    if (style == nullptr || !mCanvas->IsOnScreen()) {
        return;
    }
    const UIPoint size = style->GetSize();
    mIconImage->SetStyle(style);
    mIconImage->SetSize(size);
    mCanvas->PushState();
    mCanvas->MultiplyColor(colour);
    // Centred above the name, at full opacity.
    mCanvas->Translate(kTextWidth / 2 - size.x / 2,
                       -size.y - static_cast<int32_t>(std::lround(above)));
    mIconImage->Render(*mCanvas);
    mCanvas->PopState();
}
