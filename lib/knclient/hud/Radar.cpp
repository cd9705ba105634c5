/*
 * Keeps the radar's range and turns nearby objects into a list of blips. The shown range follows a
 * target range: zooming jumps to a table step, while a range set without the jump is approached a
 * little on each Update. Each range change recomputes the cull radius and the label. Update then
 * searches around the player, reduces the objects it keeps to plain facts and hands them to
 * PlaceBlips, which filters them and sets the alert. Window settings supply the starting range,
 * with the user's options taking precedence for the per-area ranges.
 */
#include "knclient/hud/Radar.h"

#include <cmath>
#include <cstdio>

#include "core/IniFile.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/widgets/UIText.h"

namespace {

// The window's size keys are written with the status line's 11 pixels
// unless the window flag 3 says it has none.
constexpr int32_t kStatusLineHeight = 11;

// A null parent gives null, so lookups can be nested without a check at each level; a child that
// is not a widget also gives null.
UIWidget* FindChild(UIWidget* parent, const char* name) {
    return parent != nullptr ? dynamic_cast<UIWidget*>(parent->GetChild(name)) : nullptr;
}

// The step of a range that is exactly one of the table's; -1 otherwise.
int32_t StepOf(float range) {
    // The comparison is exact: 200 finds its step, 150 gives -1.
    for (int32_t i = 0; i < Radar::kStepCount; ++i) {
        if (Radar::kSteps[i] == range) {
            return i;
        }
    }
    return -1;
}

RadarOptions ReadUserOptions(const RadarOptions& fallback) {
    // The options hold step numbers (0 for 50 m, 1 for 100, 2 for 200); a
    // number outside the table keeps the layout's range.
    const Settings& settings = Settings::GetInstance();
    const auto stepRange = [&settings](const char* name, float fallbackRange) {
        // A stored 1 gives 100 m, while a stored 7 or -1 falls back.
        const int32_t step = settings.GetInt(name);
        return step >= 0 && step < Radar::kStepCount ? Radar::kSteps[step] : fallbackRange;
    };
    RadarOptions options = fallback;
    options.indoorRange = stepRange("game radar indoor", fallback.indoorRange);
    options.courtyardRange = stepRange("game radar courtyard", fallback.courtyardRange);
    options.outdoorRange = stepRange("game radar outdoor", fallback.outdoorRange);
    options.rotate = settings.GetBool("game radar rotate");
    return options;
}

}  // namespace

bool Radar::AttachWidget(UIWidget* widget) {
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    UIWidget* mapPage = FindChild(widget, "MapPage");
    for (const char* hidden : {"RadarGlow", "FOV"}) {
        if (UIWidget* child = FindChild(mapPage, hidden)) {
            child->SetVisible(false);
        }
    }
    SetHoverOpacity(0.85f);
    SetNormalOpacity(0.2f);
    SetFlag(kActivateOnHover, true);
    SetRange(kSteps[mRangeIndex], true);
    // SetRange returns early when the range is unchanged, so this call makes sure the new widget's
    // label is written.
    RefreshRange();
    widget->SetVisible(true);
    (void)LoadLayout();
    return true;
}

// Jumps straight to the step, ending any gradual move. A nonzero code is broadcast even if the
// range stays the same, once an object manager is known.
void Radar::SetStep(int32_t index, uint32_t code) {
    mRangeIndex = index;
    const float range = kSteps[index];
    if (range != mRange || range != mTargetRange) {
        mRange = range;
        mTargetRange = range;
        RefreshRange();
    }
    if (code != 0 && mObjects != nullptr) {
        mObjects->BroadcastCode(code);
    }
}

// Lower steps are shorter ranges. At step 0 wrapping goes to the longest range and passes code 0,
// so no zoom code is broadcast.
void Radar::ZoomIn(bool wrap) {
    if (mRangeIndex > 0) {
        SetStep(mRangeIndex - 1, kCodeZoomIn);
    } else if (wrap) {
        SetStep(kStepCount - 1, 0);
    }
}

// The mirror of ZoomIn: past the last step, wrapping returns to the shortest range, again without
// a broadcast.
void Radar::ZoomOut(bool wrap) {
    if (mRangeIndex < kStepCount - 1) {
        SetStep(mRangeIndex + 1, kCodeZoomOut);
    } else if (wrap) {
        SetStep(0, 0);
    }
}

// With both set the shown range jumps; otherwise only the target changes and StepRange closes the
// gap. The step index is left alone, so a caller that wants later zooming to continue from the new
// range sets mRangeIndex itself, as LoadWindowSettings does.
void Radar::SetRange(float range, bool both) {
    // Asking for the shown range while moving away from it stops the move
    // (comparing with the shown range alone would let it run on).
    if (range == mRange && range == mTargetRange) {
        return;
    }
    mTargetRange = range;
    if (both) {
        mRange = range;
    }
    RefreshRange();
}

void Radar::RefreshRange() {
    // The circle has to reach the corners of a square extending mRange to each side: a range of
    // 100 gives about 141.4, unless the cap is lower.
    mCullRadius = std::min(std::sqrt(2.0f) * mRange, kMaxCullRadius);
    mCullRadiusSq = mCullRadius * mCullRadius;
    char text[32];
    std::snprintf(text, sizeof(text), "%.0fm", static_cast<double>(mRange));
    mRangeText = text;
    if (auto* label =
            dynamic_cast<UIText*>(FindChild(FindChild(GetWidget(), "MapPage"), "Range"))) {
        // Widening character by character works because the text is plain ASCII.
        label->SetLocalText(std::u16string(mRangeText.begin(), mRangeText.end()));
    }
}

void Radar::StepRange() {
    if (mRange == mTargetRange) {
        return;
    }
    const float gap = mTargetRange - mRange;
    // Moves by a fixed amount per call, not per unit of time. A gap smaller than one step lands
    // exactly on the target, so the equality test above ends the move instead of letting it swing
    // around the target.
    mRange =
        std::fabs(gap) < kRangeStep ? mTargetRange : mRange + (gap > 0 ? kRangeStep : -kRangeStep);
    RefreshRange();
}

// Only stores the values; the shown range does not change here.
void Radar::ApplyOptions(const RadarOptions& options) {
    mRanges = options;
}

void Radar::SetSquadRing(bool on) {
    mShowSquadRing = on;
    // Switching the ring off hides the glow at once, while switching it on only sets the flag.
    if (!on) {
        if (UIWidget* glow = FindChild(FindChild(GetWidget(), "MapPage"), "RadarGlow")) {
            glow->SetVisible(false);
        }
    }
    if (!IsPersistent()) {
        SetPersistent(true);
    }
}

bool Radar::LoadWindowSettings(const char* section, const IniFile& file) {
    const float distance = static_cast<float>(file.ReadFloat(section, "distance", 200.0));
    // Starts from the current options so that fields not read from the file carry over.
    RadarOptions ranges = mRanges;
    ranges.indoorRange = static_cast<float>(file.ReadFloat(section, "inside_range", 50.0));
    ranges.courtyardRange = static_cast<float>(file.ReadFloat(section, "base_range", 100.0));
    ranges.outdoorRange = static_cast<float>(file.ReadFloat(section, "outside_range", 200.0));
    // The user's options win over the layout's ranges.
    ApplyOptions(ReadUserOptions(ranges));
    // Only a range of the table is taken; anything else keeps the step.
    if (const int32_t step = StepOf(distance); step >= 0) {
        mRangeIndex = step;
        SetRange(kSteps[step], true);
    }
    if (UIWidget* widget = GetWidget()) {
        mWidth = widget->GetSize().x;
        // A widget 120 high is recorded as 131, or as 120 when flag 3 is set.
        mHeight = widget->GetSize().y + (HasFlag(1u << 3) ? 0 : kStatusLineHeight);
    }
    mShowSquadRing = file.ReadBool(section, "squad_exp_range_ring", true);
    return true;
}

bool Radar::SaveWindowSettings(const char* section, const IniFile& file) {
    bool ok = file.WriteFloat(section, "distance", mRange);
    // The write stands left of the && so that it runs even after an earlier one failed; the result
    // is true only if all succeeded.
    ok = file.WriteInt(section, "mode", 0) && ok;
    ok = file.WriteInt(section, "w", mWidth) && ok;
    ok = file.WriteInt(section, "h", mHeight) && ok;
    ok = file.WriteFloat(section, "inside_range", mRanges.indoorRange) && ok;
    ok = file.WriteFloat(section, "base_range", mRanges.courtyardRange) && ok;
    ok = file.WriteFloat(section, "outside_range", mRanges.outdoorRange) && ok;
    ok = file.WriteBool(section, "squad_exp_range_ring", mShowSquadRing) && ok;
    return ok;
}

// An empty key means the object gets no blip. Vehicles are recognised by a kind of 0 or more, not
// by class id, so they are handled in the default case.
std::string Radar::BlipKey(const RadarObjectFacts& object) {
    switch (object.classId) {
        case ObjectClassId::Avatar:
            return object.armorType == 2 ? "max" : "soldier";
        case ObjectClassId::MonolithUnit:
            return "monolithunit";
        case ObjectClassId::CaptureFlag:
            return "captureflag";
        case ObjectClassId::MotionSensor:
            return "motionsensor";
        case ObjectClassId::SensorShield:
            return "sensor_shield";
        case ObjectClassId::Projectile:
            return "missile";
        case ObjectClassId::TeleportPad:
            return "router_telepad";
        case ObjectClassId::ZureModule:
            return "zuremodule";
        default:
            return object.vehicleKind >= 0 ? "vehicle" : "";
    }
}

void Radar::PlaceBlips(const std::vector<RadarObjectFacts>& objects, const RadarCoverage& coverage,
                       const std::vector<RadarSensorShield>& shields, bool blinded, bool jammed,
                       bool playerCarriesBall) {
    // A jammed radar keeps the alert of its last clear frame; a blinded one
    // raises it.
    if (blinded) {
        mRadarAlert = true;
    } else if (!jammed) {
        mRadarAlert = playerCarriesBall;
    }
    // Cleared before the early return, so a blinded or jammed radar shows nothing rather than old
    // blips.
    mBlips.clear();
    if (blinded || jammed) {
        return;
    }
    for (const RadarObjectFacts& object : objects) {
        // Objects beyond the pool size are not examined, so the order of the input decides which
        // ones are shown.
        if (mBlips.size() >= kBlipPool) {
            break;
        }
        // Destroyed objects are dropped, except avatars, which stay on the radar.
        if ((object.destroyed && object.classId != ObjectClassId::Avatar) ||
            radar::IsHidden(object, coverage, shields)) {
            continue;
        }
        RadarBlip blip;
        blip.key = BlipKey(object);
        if (blip.key.empty()) {
            continue;
        }
        blip.x = object.x;
        blip.y = object.y;
        // The hostile flag marks an object as an enemy even when it belongs to the radar's own
        // empire.
        blip.enemy = object.empire != coverage.empire || object.hostile;
        blip.capturePulse = object.classId == ObjectClassId::MonolithUnit ||
                            object.classId == ObjectClassId::CaptureFlag || object.carriesBall;
        blip.modulePulse = object.classId == ObjectClassId::ZureModule || object.carriesModule;
        // The loop can only raise the alert, so one set for the player's own ball survives
        // whatever the objects are.
        mRadarAlert = mRadarAlert || blip.capturePulse || blip.modulePulse;
        mBlips.push_back(std::move(blip));
    }
}

// Copies what the blip rules need, so PlaceBlips never touches the game objects themselves.
RadarObjectFacts Radar::Describe(const GameObject& object) {
    RadarObjectFacts facts;
    facts.classId = object.GetObjectClassId();
    facts.x = object.GetPosition().x;
    facts.y = object.GetPosition().y;
    facts.empire = object.GetEmpire();
    facts.destroyed = object.IsDestroyed();
    facts.carriesBall = object.HasCarriedBall();
    facts.carriesModule = object.IsCarryingModule();
    facts.cloaked = object.IsCloaked();
    facts.radarStealthLevel = object.GetRadarStealthLevel();
    if (const auto* avatar = dynamic_cast<const Avatar*>(&object)) {
        facts.armorType = avatar->GetArmorType();
    }
    if (dynamic_cast<const Vehicle*>(&object) != nullptr) {
        // The client vehicle's kind has not joined the object model: every
        // vehicle reads as kind 1, which the stealth rules treat alike.
        facts.vehicleKind = 1;
        // Replaces the object's own class id, so all vehicles reach BlipKey under one id and end
        // as "vehicle".
        facts.classId = ObjectClassId::Vehicle;
    }
    return facts;
}

bool Radar::Update(GameObjectManager* objects, float dt) {
    (void)dt;
    KorvaneGame* game = KorvaneGame::GetCurrent();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    if (player == nullptr || objects == nullptr) {
        return false;
    }
    // Remembered so that SetStep can broadcast zoom codes between updates.
    if (mObjects == nullptr) {
        mObjects = objects;
    }
    // Done before the search, so that the search and the distance test below use the same, current
    // radius.
    StepRange();
    std::vector<GameObject*> found;
    std::vector<float> distances;
    (void)objects->FindObjectsInRadius(player->GetPosition(), ObjectClassId::GameObject,
                                       mCullRadius, found, distances);
    std::vector<RadarObjectFacts> facts;
    facts.reserve(found.size());
    GameObject* ride = player->GetRootParent();
    for (GameObject* object : found) {
        // The player and the root object he is attached to are left out, so neither gets a blip.
        if (object == nullptr || object == player || object == ride) {
            continue;
        }
        const float dx = object->GetPosition().x - player->GetPosition().x;
        const float dy = object->GetPosition().y - player->GetPosition().y;
        // Height is ignored, and squares are compared to avoid a root. With a squared radius of
        // 20000, offsets of 90 and 100 give 18100 and stay; 110 and 100 give 22100 and drop out.
        if (dx * dx + dy * dy >= mCullRadiusSq) {
            continue;
        }
        facts.push_back(Describe(*object));
    }
    RadarCoverage coverage;
    coverage.empire = player->GetEmpire();
    PlaceBlips(facts, coverage, {}, false, false, player->HasCarriedBall());
    return true;
}
