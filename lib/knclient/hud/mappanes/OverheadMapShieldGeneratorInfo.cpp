/*
 * Shows the state of one shield generator by polling the world server and painting the answers
 * into four rows. Open stores the generator's identifier and gets a repeating timed event started;
 * each tick sends one request, and answers arrive through OnAttribute, which drops those for other
 * identifiers and turns raw values into percentages with the generator's property record. Hiding
 * or detaching stops the poll and clears the identifier, so late answers match nothing.
 */
#include "knclient/hud/mappanes/OverheadMapShieldGeneratorInfo.h"

#include "core/FileLocal.h"

#include <string>

#include "core/text/StringRef.h"
#include "core/text/WideFormat.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/buildings/generators/ShieldGeneratorProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The three name tables are indexed by Row, so their entries must keep the order of that enum and
// number kRowCount.
constexpr const char* kIconNames[] = {"HealthIcon", "ShieldIcon", "AmmoIcon", "RadarIcon"};
constexpr const char* kLabelNames[] = {"HealthText", "ShieldText", "AmmoText", "RadarText"};
constexpr const char* kStatusNames[] = {"HealthStatus", "ShieldStatus", "AmmoStatus",
                                        "RadarStatus"};

// Null when the session, its game host or the world session is absent; callers test the result
// before sending.
KorvaneComm* ShieldWindowWorld() {
    SessionFace* game = HUDSession();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    return host != nullptr ? host->GetWorldSession() : nullptr;
}

ShieldGeneratorProperties* ShieldWindowRecord() {
    PropertiesManager* records = PropertiesManager::Instance();
    return records != nullptr ? records->FindShieldGeneratorProperties(
                                    InternName(OverheadMapShieldGeneratorInfo::kRecordName))
                              : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

OverheadMapShieldGeneratorInfo::OverheadMapShieldGeneratorInfo(OverheadMapUI* map)
    : OverheadMapSideWindow(map, "HUDShieldGeneratorInfo") {}

OverheadMapShieldGeneratorInfo::~OverheadMapShieldGeneratorInfo() {
    OverheadMapShieldGeneratorInfo::DetachWidget();
}

bool OverheadMapShieldGeneratorInfo::AttachWidget(UIWidget* page) {
    if (!OverheadMapSideWindow::AttachWidget(page)) {
        return false;
    }
    mDeconstruct = FindTyped<UIButton>(page, "Deconstruct", UITypeId::Button);
    if (mDeconstruct != nullptr) {
        mDeconstruct->AddCallback(this);
    }
    for (int32_t row = 0; row < kRowCount; ++row) {
        mIcons[row] = FindTyped<UIWidget>(page, FILE_LOCAL::kIconNames[row], UITypeId::Image);
        mLabels[row] = FindTyped<UIText>(page, FILE_LOCAL::kLabelNames[row], UITypeId::Text);
        mStatus[row] = FindTyped<UIText>(page, FILE_LOCAL::kStatusNames[row], UITypeId::Text);
    }
    SetFlag(kNeedsMouse | kActivateOnHover, true);
    (void)LoadLayout();
    return true;
}

void OverheadMapShieldGeneratorInfo::DetachWidget() {
    // The timed event holds this window as its callback, so it is removed before anything else is
    // let go; the destructor comes through here too.
    StopPolling();
    if (mDeconstruct != nullptr) {
        mDeconstruct->RemoveCallback(this);
    }
    mDeconstruct = nullptr;
    for (int32_t row = 0; row < kRowCount; ++row) {
        mIcons[row] = nullptr;
        mLabels[row] = nullptr;
        mStatus[row] = nullptr;
    }
    mGeneratorId = 0;
    mCanDeconstruct = false;
    OverheadMapSideWindow::DetachWidget();
}

void OverheadMapShieldGeneratorInfo::Open(uint16_t generatorId, bool own) {
    // Both values are set before the window shows, because StartShowing enables the button from
    // mCanDeconstruct and the polls send mGeneratorId.
    mGeneratorId = generatorId;
    mCanDeconstruct = own;
    UIWidget* page = GetWidget();
    if (page != nullptr && page->IsVisible()) {
        // No show event comes for a shown page: start over here.
        StartShowing();
        return;
    }
    (void)SetVisible(true);
}

void OverheadMapShieldGeneratorInfo::OnShow(UIWidget* widget) {
    if (widget != nullptr && widget == GetWidget()) {
        StartShowing();
    }
}

void OverheadMapShieldGeneratorInfo::OnHide(UIWidget* widget) {
    if (widget != nullptr && widget == GetWidget()) {
        StopPolling();
        mGeneratorId = 0;
        mCanDeconstruct = false;
    }
}

void OverheadMapShieldGeneratorInfo::StartShowing() {
    // Rows go back to red without numbers, so nothing from a generator shown earlier stays on
    // screen while the first answer is awaited.
    ResetStatus();
    // An earlier poll must end before a new one is added: mPoll holds a single event, and
    // overwriting it would leave the old one running with no pointer to remove it by.
    StopPolling();
    SessionFace* game = HUDSession();
    mEvents = game != nullptr ? game->GetTimedEvents() : nullptr;
    if (mEvents != nullptr) {
        // At once, then every 2 s until hidden.
        mPoll = mEvents->AddTimedEvent(kPollEvent, 0, kPollMilliseconds, -1, 0, this);
    }
    if (mDeconstruct != nullptr) {
        mDeconstruct->SetEnabled(mCanDeconstruct);
    }
}

void OverheadMapShieldGeneratorInfo::StopPolling() {
    if (mPoll != nullptr && mEvents != nullptr) {
        mEvents->RemoveTimedEvent(mPoll, this);
    }
    // Clearing the pointer makes a repeated call harmless and lets IsPolling report false.
    mPoll = nullptr;
}

void OverheadMapShieldGeneratorInfo::OnButtonPressed(UIWidget* button) {
    // The title bar gets the press first. Null is refused separately, since it would equal
    // mDeconstruct on a page without that button.
    if (HandleTitleButton(button) || button == nullptr || button != mDeconstruct) {
        return;
    }
    // Ownership is tested on the press itself and not left to the button's enabled state.
    if (!mCanDeconstruct) {
        return;
    }
    // The request goes out before Hide, because OnHide sets mGeneratorId to 0.
    if (KorvaneComm* world = FILE_LOCAL::ShieldWindowWorld()) {
        world->SendRequestDestroy(mGeneratorId);
    }
    Hide();
}

bool OverheadMapShieldGeneratorInfo::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event != nullptr && event->type == kPollEvent) {
        RequestStatus();
    }
    // The poll goes on until the window hides.
    return false;
}

void OverheadMapShieldGeneratorInfo::RequestStatus() {
    SessionFace* game = HUDSession();
    GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    KorvaneComm* world = FILE_LOCAL::ShieldWindowWorld();
    // Identifier 0 stands for no generator. A tick that lacks the avatar or the world session
    // sends nothing, but the event stays scheduled, so the next tick tries again.
    if (mGeneratorId == 0 || avatar == nullptr || world == nullptr) {
        return;
    }
    // The request is itself an attribute message: it names the generator, kAttributeWorking and
    // the avatar's identifier. In an answer, the same attribute number carries the bits that
    // OnAttribute reads.
    KorvaneAttributeMessage message(mGeneratorId, kAttributeWorking, avatar->GetGuid());
    (void)world->SendNetMessage(message, true);
}

void OverheadMapShieldGeneratorInfo::ResetStatus() {
    for (int32_t row = 0; row < kRowCount; ++row) {
        SetRowColor(static_cast<Row>(row), false);
        if (mStatus[row] != nullptr) {
            mStatus[row]->SetVisible(false);
        }
    }
}

void OverheadMapShieldGeneratorInfo::SetRowColor(Row row, bool green) {
    UIColor colour;
    colour.SetFromARGB(green ? kGreen : kRed);
    // The casts give the braced list one element type. A widget that the page lacks is null here
    // and is skipped.
    for (UIWidget* widget : {mIcons[row], static_cast<UIWidget*>(mLabels[row]),
                             static_cast<UIWidget*>(mStatus[row])}) {
        if (widget != nullptr) {
            widget->SetColor(colour);
        }
    }
}

void OverheadMapShieldGeneratorInfo::SetStatusPercent(UIText* text, int64_t percent) {
    if (text == nullptr) {
        return;
    }
    std::u16string shown;
    (void)WideFormatAppend(shown, u"%d%%", static_cast<int64_t>(percent));
    text->SetText(shown);
    // ResetStatus hides the text, so the first value to arrive has to bring it back.
    text->SetVisible(true);
}

void OverheadMapShieldGeneratorInfo::OnAttribute(uint16_t objectId, uint32_t attribute,
                                                 uint32_t value) {
    // The test for 0 is needed because mGeneratorId is 0 while nothing is shown, and an answer for
    // object 0 would otherwise match.
    if (objectId == 0 || objectId != mGeneratorId) {
        return;
    }
    const ShieldGeneratorProperties* record = FILE_LOCAL::ShieldWindowRecord();
    if (record == nullptr) {
        return;
    }
    // A maximum of 0 in a record would divide by zero: it counts as 1.
    auto share = [value](uint32_t maximum) -> int64_t {
        // Widened to 64 bits before multiplying, since a value of 50,000,000 times 100 no longer
        // fits in 32 bits. The division drops the fraction, so 2 of 3 gives 66, and a value above
        // the maximum gives more than 100.
        return static_cast<int64_t>(static_cast<uint64_t>(value) * 100u /
                                    (maximum != 0 ? maximum : 1u));
    };
    switch (attribute) {
        case kAttributeHealth: {
            // The health maximum is a float, so this row does its own division: 450 of 600 gives
            // 75. A maximum of zero or less counts as 1.
            const float maximum = record->maxHealth > 0.0f ? record->maxHealth : 1.0f;
            SetStatusPercent(mStatus[kHealth],
                             static_cast<int64_t>(static_cast<float>(value) * 100.0f / maximum));
            // Health has no bit in the working mask, so a health answer is what turns this row
            // green.
            SetRowColor(kHealth, true);
            break;
        }
        case kAttributeWorking:
            // One bit for each of the other rows: a value of 5, binary 101, turns shield and radar
            // green and ammo red.
            SetRowColor(kShield, (value & 1u) != 0);
            SetRowColor(kAmmo, (value & 2u) != 0);
            SetRowColor(kRadar, (value & 4u) != 0);
            break;
        // This answer and the two below set only the number; the colour of their rows is left to
        // the working bits.
        case kAttributeShield:
            SetStatusPercent(mStatus[kShield], share(record->shieldMaxHealth));
            break;
        case kAttributeAmmo:
            SetStatusPercent(mStatus[kAmmo], share(record->maxAmmoCharge));
            break;
        case kAttributeRadar:
            SetStatusPercent(mStatus[kRadar], share(record->maxRadarCharge));
            break;
        default:
            break;
    }
}
