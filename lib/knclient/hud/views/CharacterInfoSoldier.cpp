// The character window's Soldier tab: name, ranks and progress, points,
// black ops, the battle-frame imprint, certifications and implant slots.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/CertificationRows.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "knclient/hud/views/CharacterInfoParts.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// What the figures fall back to without a game properties record.
constexpr uint32_t kNeededWithoutRecord = 99;
// A bar stays short of full until the server reports the slot initialised.
constexpr float kTimerCeiling = 0.95f;
// Milliseconds between redraws of the implant bars; the test in UpdateImplantTimers needs more
// than this to have passed, not exactly this.
constexpr uint32_t kTimerStepMs = 2000;
// The implant-state colours of the HUD's colour table (those of the
// shortcut icons): activation requested, active, deactivation requested.
constexpr int32_t kColourActivating = 79;
constexpr int32_t kColourActive = 80;
constexpr int32_t kColourDeactivating = 81;

// A progress p shown on two bars: the large one moves in tenths, the small
// one fills inside the current tenth.
void SetSplitProgress(UIWidget* large, UIWidget* small, float progress) {
    double whole = 0.0;
    // A progress of 0.47 becomes 4.7, which splits into 4 and 0.7: the large bar shows 0.4 and the
    // small one 0.7. A full 1.0 gives a full large bar and an empty small one.
    const double fraction = std::modf(static_cast<double>(progress) * 10.0, &whole);
    charinfo::SetProgress(large, static_cast<float>(whole * 0.1));
    charinfo::SetProgress(small, static_cast<float>(fraction));
}

std::u16string Unsigned(uint32_t value) {
    return charinfo::Decimal(value);
}

std::u16string ProgressText(uint32_t done, uint32_t needed) {
    std::u16string out;
    const std::u16string format = charinfo::Localized("@BFMProgressFormat");
    // The two numbers stay in named strings because FormatText gets bare pointers into them.
    const std::u16string a = Unsigned(done);
    const std::u16string b = Unsigned(needed);
    FormatText(out, format.c_str(), a.c_str(), b.c_str());
    return out;
}

// A requirement of zero counts as met, which also keeps the division away from zero. The quotient
// is not capped, so 12 of 10 gives 1.2.
float Ratio(uint32_t done, uint32_t needed) {
    return needed == 0 ? 1.0f : static_cast<float>(done) / static_cast<float>(needed);
}

// Either the session or its properties record can be absent, and both cases end in the same
// fallback.
uint32_t KillsNeeded() {
    SessionFace* game = HUDSession();
    GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr;
    return properties != nullptr ? properties->bfmNumKillsToImprint : kNeededWithoutRecord;
}

// Alpha is left out of the text, so white gives "#FFFFFF"; RefreshImplantSlot sends the opacity as
// a separate property.
std::u16string ColourText(const UIColor& colour) {
    char text[16];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return ToWideString(text);
}

std::u16string FloatText(float value) {
    // "%f" writes six decimals, so 0.5 becomes "0.500000".
    char text[32];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    return ToWideString(text);
}

}  // namespace FILE_LOCAL
}  // namespace

// ---- summary ----

void CharacterInfoOverlay::RefreshSummary() {
    // With no avatar bound, the tab is blanked rather than left showing the previous figures.
    if (mAvatar == nullptr) {
        ClearSummary();
        return;
    }
    const Avatar& avatar = *mAvatar;
    charinfo::SetText(mWidgets[kCharacterName], avatar.GetNameText());
    charinfo::SetText(mWidgets[kBattleRank], FILE_LOCAL::Unsigned(avatar.GetBattleRank()));
    ShowBattleProgress(avatar.GetBattleRankProgress());
    charinfo::SetText(mWidgets[kCommandRank], FILE_LOCAL::Unsigned(avatar.GetCommandRank()));
    FILE_LOCAL::SetSplitProgress(mWidgets[kCommandProgressLarge], mWidgets[kCommandProgressSmall],
                                 avatar.GetCommandRankProgress());
    charinfo::SetText(mWidgets[kCertificationPoints],
                      charinfo::Decimal(avatar.GetAvailableCertificationPoints()));
    char grief[32];
    // The points are a float and are shown rounded to a whole number, so 12.6 reads "13".
    std::snprintf(grief, sizeof(grief), "%.0f", static_cast<double>(avatar.GetGriefPoints()));
    charinfo::SetText(mWidgets[kGriefPoints], ToWideString(grief));
    charinfo::SetEnabled(mWidgets[kFlairButton], IsBattleRankAbove23(avatar.GetBattleRank()));
    UIWidget* button = mWidgets[kBlackOpsButton];
    UIWidget* timer = mWidgets[kBlackOpsTimer];
    // Button and timer are handled as a pair: if either widget is missing, neither is touched.
    if (button != nullptr && timer != nullptr) {
        const bool blackOps = avatar.TestFlag(GameObject::kFlagPrivileged);
        button->SetEnabled(blackOps);
        button->SetVisible(blackOps);
        timer->SetVisible(blackOps);
        // Comes after the visibility change because RefreshBlackOpsTimer does nothing while the
        // timer is hidden; in the other order a timer just shown would keep its old text.
        RefreshBlackOpsTimer();
    }
}

void CharacterInfoOverlay::ShowBattleProgress(float progress) {
    FILE_LOCAL::SetSplitProgress(mWidgets[kBattleProgressLarge], mWidgets[kBattleProgressSmall],
                                 progress);
}

// Puts the tab's figures into their no-avatar state: empty texts, bars at zero, and the flair and
// black ops controls off.
void CharacterInfoOverlay::ClearSummary() {
    for (Widget text :
         {kCharacterName, kBattleRank, kCommandRank, kCertificationPoints, kGriefPoints}) {
        charinfo::SetText(mWidgets[text], std::u16string());
    }
    for (Widget bar : {kBattleProgressLarge, kBattleProgressSmall, kCommandProgressLarge,
                       kCommandProgressSmall}) {
        charinfo::SetProgress(mWidgets[bar], 0.0f);
    }
    charinfo::SetEnabled(mWidgets[kFlairButton], false);
    if (mWidgets[kBlackOpsButton] != nullptr && mWidgets[kBlackOpsTimer] != nullptr) {
        mWidgets[kBlackOpsButton]->SetEnabled(false);
        mWidgets[kBlackOpsButton]->SetVisible(false);
        mWidgets[kBlackOpsTimer]->SetVisible(false);
    }
    // The imprint is blanked here too, but RefreshSummary does not fill it again; that takes a
    // separate call to RefreshBfmImprint.
    ClearBfmImprint();
}

void CharacterInfoOverlay::RefreshBlackOpsTimer() {
    auto* timer = Get<UIText>(kBlackOpsTimer);
    // A hidden timer is skipped, so calls made outside black ops cost no formatting.
    if (timer == nullptr || !timer->IsVisible() || mAvatar == nullptr) {
        return;
    }
    const uint32_t end = mAvatar->GetCountdownEnd();
    const uint32_t now = mContext.clock.wallSeconds;
    char16_t text[32];
    // Both times are unsigned seconds, so the comparison must come before the subtraction. With an
    // end of 100 and a now of 130 the text shows zero, where a plain difference would wrap to over
    // four billion.
    timer->SetLocalText(FormatDuration(text, end > now ? end - now : 0, true));
}

// ---- battle-frame imprint ----

void CharacterInfoOverlay::RefreshBfmImprint() {
    // The imprint area has three states: page and text both hidden without an avatar, only the
    // text once imprinted, and only the page with its two bars while captures and kills are still
    // being counted.
    if (mAvatar == nullptr) {
        ClearBfmImprint();
        return;
    }
    UIWidget* page = mWidgets[kImprintPage];
    if (mAvatar->TestAvatarFlag(Avatar::kImprinted)) {
        charinfo::SetShown(page, false);
        charinfo::SetShown(mWidgets[kImprintedText], true);
        return;
    }
    charinfo::SetShown(mWidgets[kImprintedText], false);
    // The imprinted text has already been hidden by now, so a missing page only skips the bars and
    // their figures.
    if (page == nullptr) {
        return;
    }
    page->SetVisible(true);
    const uint32_t captures = mAvatar->GetCavernCaptures();
    const uint32_t capturesNeeded = mAvatar->GetBfmImprintCaptureRequirement();
    // Bar and text use the same pair of numbers: 3 captures of 12 fill a quarter of the bar.
    charinfo::SetProgress(mWidgets[kCaptureProgress], FILE_LOCAL::Ratio(captures, capturesNeeded));
    charinfo::SetText(mWidgets[kCaptureText], FILE_LOCAL::ProgressText(captures, capturesNeeded));
    // Without a game properties record the kills fall back to 99 needed,
    // as the captures do.
    const uint32_t kills = mAvatar->GetCavernKills();
    const uint32_t killsNeeded = FILE_LOCAL::KillsNeeded();
    charinfo::SetProgress(mWidgets[kKillProgress], FILE_LOCAL::Ratio(kills, killsNeeded));
    charinfo::SetText(mWidgets[kKillText], FILE_LOCAL::ProgressText(kills, killsNeeded));
}

// Hides both the page and the imprinted text, and empties the bars and figures so that nothing
// stale shows when the page returns.
void CharacterInfoOverlay::ClearBfmImprint() {
    charinfo::SetShown(mWidgets[kImprintPage], false);
    charinfo::SetProgress(mWidgets[kCaptureProgress], 0.0f);
    charinfo::SetProgress(mWidgets[kKillProgress], 0.0f);
    charinfo::SetText(mWidgets[kCaptureText], std::u16string());
    charinfo::SetText(mWidgets[kKillText], std::u16string());
    charinfo::SetShown(mWidgets[kImprintedText], false);
}

// ---- certifications ----

void CharacterInfoOverlay::RefreshCertifications() {
    auto* list = Get<UIListbox>(kCertificationList);
    UIDataSource* source = list != nullptr ? list->GetDataSource() : nullptr;
    // Clearing comes before the avatar checks, so an unbound avatar or one without certifications
    // leaves an empty list instead of the old rows.
    if (source != nullptr) {
        source->Clear();
    }
    if (mAvatar == nullptr || source == nullptr || mAvatar->GetCertifications() == nullptr) {
        return;
    }
    std::vector<StringRef> names;
    mAvatar->GetCertifications()->GetNames(names);
    std::vector<CertificationRow> rows;
    // The avatar's certification names and empire go in, and display rows come out, headings among
    // them.
    BuildCertificationRows(rows, names, mAvatar->GetEmpire());
    for (const CertificationRow& row : rows) {
        // Each row gets its own data object. The heading flag is stored twice with opposite
        // values, so exactly one of the two properties is "true".
        UIRef<UIData> data = MakeUIRef<UIData>();
        (void)data->SetProperty("Internationalize", row.text);
        (void)data->SetProperty("IsHeading", row.heading ? u"true" : u"false");
        (void)data->SetProperty("IsNotHeading", row.heading ? u"false" : u"true");
        (void)source->AddChild(data.Get());
    }
    // Runs once all rows are in the source; the early return above skips it.
    SetRowWidths(list);
}

// ---- implant slots ----

void CharacterInfoOverlay::RefreshImplants() {
    // The first pass resets every slot and the second fills only those in use, so a slot that was
    // emptied or lies beyond the avatar's limit ends up blank.
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        // A kind of -1 marks the slot as empty. The other fields keep their old values, so readers
        // must check the kind first.
        mImplantShortcuts[slot].kind = -1;
        auto* grid = static_cast<UIGrid*>(mSlotWidgets[slot][kImplantGrid]);
        if (grid != nullptr && grid->GetDataSource() != nullptr) {
            grid->GetDataSource()->Clear();
        }
        if (UIWidget* box = mSlotWidgets[slot][kImplantCheck]) {
            charinfo::SetChecked(box, false);
            box->SetEnabled(false);
        }
    }
    Implants* implants = mAvatar != nullptr ? mAvatar->GetImplants() : nullptr;
    if (implants == nullptr) {
        return;
    }
    // The limit is capped to the three slots the window has: an avatar allowed 5 fills 3, one
    // allowed 2 leaves the last slot blank. The minimum is taken while still unsigned, so the cast
    // cannot turn negative.
    const auto count = static_cast<int32_t>(std::min<uint32_t>(mAvatar->GetMaxImplants(), 3));
    for (int32_t slot = 0; slot < count; ++slot) {
        const int32_t type = implants->GetImplantType(static_cast<uint32_t>(slot));
        // No implant in this slot; it keeps the blank state from the first pass.
        if (type == -1) {
            continue;
        }
        Shortcut& shortcut = mImplantShortcuts[slot];
        // Starts from a default shortcut so that nothing from the slot's previous implant carries
        // over.
        shortcut = Shortcut();
        shortcut.kind = 2;
        const StringRef name = ImplantNameFromType(type);
        // A null name pointer is replaced by an empty string before it is stored.
        shortcut.name = name.c_str() != nullptr ? name.c_str() : "";
        auto* grid = static_cast<UIGrid*>(mSlotWidgets[slot][kImplantGrid]);
        if (UIDataSource* source = grid != nullptr ? grid->GetDataSource() : nullptr) {
            UIRef<UIData> row = MakeUIRef<UIData>();
            // The id is the slot number, by which RefreshImplantSlot finds this row again.
            row->SetId(slot);
            (void)row->SetProperty("L", u"0,0");
            (void)row->SetProperty("E", u"1,1");
            (void)row->SetProperty("T", u"/Icons.shortcut");
            (void)row->SetProperty("guid", charinfo::Decimal(slot));
            (void)row->SetProperty("name", ToWideString(shortcut.name.c_str()));
            (void)source->AddChild(row.Get());
        }
        // Must follow the AddChild above, since it looks the row up to set its opacity and colour.
        RefreshImplantSlot(slot);
    }
}

void CharacterInfoOverlay::RefreshImplantSlot(int32_t slot) {
    // The checkbox is required: without it the slot's bar and icon tint are not updated either.
    if (mAvatar == nullptr || slot < 0 || slot >= kSlotCount ||
        mSlotWidgets[slot][kImplantCheck] == nullptr) {
        return;
    }
    Implants* implants = mAvatar->GetImplants();
    if (implants == nullptr) {
        return;
    }
    const auto index = static_cast<uint32_t>(slot);
    const int32_t state = implants->GetState(index);
    std::string reason;
    UIWidget* box = mSlotWidgets[slot][kImplantCheck];
    // The call also reports a reason through its second argument, which is not used here; only the
    // yes or no decides whether the box can be pressed.
    box->SetEnabled(mAvatar->CanActivateImplant(index, reason));
    // The box is already checked while activation is pending, and unchecked as soon as
    // deactivation is pending.
    charinfo::SetChecked(box,
                         state == Implants::kStateActive || state == Implants::kStateActivating);
    const bool initialised = implants->IsSlotInitialized(index);
    // Zeroing the start time stops the timer, because UpdateImplantTimers skips a slot whose start
    // is 0. Without that, its next step would pull the full bar back to 0.95 or less.
    if (initialised && mSlotWidgets[slot][kImplantProgress] != nullptr) {
        charinfo::SetProgress(mSlotWidgets[slot][kImplantProgress], 1.0f);
        mImplantTimerStart[slot] = 0;
        mImplantTimerEnd[slot] = 0;
    }
    auto* grid = static_cast<UIGrid*>(mSlotWidgets[slot][kImplantGrid]);
    UIDataSource* source = grid != nullptr ? grid->GetDataSource() : nullptr;
    UIData* row = source != nullptr ? source->GetChildById(slot) : nullptr;
    // An empty slot has no row, so there is no icon to tint.
    if (row == nullptr) {
        return;
    }
    UIColor colour(255, 255, 255, 255);
    float opacity = 1.0f;
    // Initialisation is tested before the state: an uninitialised slot is white at half opacity
    // whatever its state. An initialised slot in none of the three states stays white and opaque.
    if (!initialised) {
        opacity = 0.5f;
    } else if (state == Implants::kStateActive) {
        colour = mContext.colours.GetColor(FILE_LOCAL::kColourActive);
    } else if (state == Implants::kStateActivating) {
        colour = mContext.colours.GetColor(FILE_LOCAL::kColourActivating);
    } else if (state == Implants::kStateDeactivating) {
        colour = mContext.colours.GetColor(FILE_LOCAL::kColourDeactivating);
    }
    (void)row->SetProperty("opacity", FILE_LOCAL::FloatText(opacity));
    (void)row->SetProperty("imagecolor", FILE_LOCAL::ColourText(colour));
}

void CharacterInfoOverlay::StartImplantTimer(int32_t slot, float fraction, GameObject* avatar) {
    if (slot < 0 || slot >= kSlotCount || mSlotWidgets[slot][kImplantProgress] == nullptr) {
        return;
    }
    charinfo::SetProgress(mSlotWidgets[slot][kImplantProgress], fraction);
    // A complete slot needs no timer, so only the bar is set.
    if (fraction >= 1.0f) {
        return;
    }
    // The avatar comes from the caller, not from mAvatar, and its class is checked before the
    // downcast.
    Implants* implants = avatar != nullptr && IsOfClass(avatar, ObjectClassId::Avatar)
                             ? static_cast<Avatar*>(avatar)->GetImplants()
                             : nullptr;
    // Without implants the delay is 0, so start and end coincide and UpdateImplantTimers shows the
    // bar at its ceiling.
    const uint32_t seconds =
        implants != nullptr ? implants->GetInitDelay(static_cast<uint32_t>(slot)) : 0;
    const uint32_t duration = seconds * 1000;
    // The part already done counts back from now, in whole milliseconds.
    const auto done = static_cast<uint32_t>(fraction * static_cast<float>(duration));
    // With a 10 second delay, a fraction of 0.25 and a clock at 50000, 2500 ms are done: the timer
    // runs from 47500 to 57500, and the bar carries on from a quarter.
    mImplantTimerStart[slot] = mContext.clock.now - done;
    mImplantTimerEnd[slot] = mImplantTimerStart[slot] + duration;
}

void CharacterInfoOverlay::UpdateImplantTimers() {
    const uint32_t now = mContext.clock.now;
    // Limits the redraws when called every frame. The unsigned difference stays correct when the
    // millisecond clock wraps past its maximum.
    if (now - mImplantTimerLastUpdate <= FILE_LOCAL::kTimerStepMs) {
        return;
    }
    mImplantTimerLastUpdate = now;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        UIWidget* bar = mSlotWidgets[slot][kImplantProgress];
        // A start of 0 means that no timer runs for this slot.
        if (bar == nullptr || mImplantTimerStart[slot] == 0) {
            continue;
        }
        const uint32_t length = mImplantTimerEnd[slot] - mImplantTimerStart[slot];
        float shown = FILE_LOCAL::kTimerCeiling;
        // A zero length would divide by zero; such a slot goes straight to the ceiling.
        if (length != 0) {
            // For a timer from 47500 to 57500, a clock at 55000 shows 0.75. From 57000 on the bar
            // holds at 0.95, until RefreshImplantSlot finds the slot initialised and fills it.
            shown = std::min(
                FILE_LOCAL::kTimerCeiling,
                static_cast<float>(now - mImplantTimerStart[slot]) / static_cast<float>(length));
        }
        charinfo::SetProgress(bar, shown);
    }
}
