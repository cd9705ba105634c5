// The battle-plan text tool of the overhead map: a click in text mode
// opens the map's edit box on the plan's text under the mouse or at a new
// point; Enter (or the next click) stores what was typed, an empty box
// removing the text; Escape shows the text as it stood.
#include "knclient/hud/map/OverheadMapUI.h"

#include "core/FileLocal.h"

#include "knclient/hud/map/OverheadMapBattleplan.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "knshare/zones/ClientBattleplanManager.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// A box never narrower than this, with room for the caret after the text.
constexpr int32_t kMinimumWidth = 16;
constexpr int32_t kCaretRoom = 8;

// The local player's own plan as the map draws it; null without one.
OverheadMapBattleplan* LocalPlan(ClientBattleplanManager& manager) {
    ClientBattleplan* plan = manager.GetPlan(manager.GetLocalCharacterId(), false);
    return dynamic_cast<OverheadMapBattleplan*>(plan);
}

UIOverlayText* EditedLabel(uint32_t zone, int32_t id) {
    ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
    OverheadMapBattleplan* plan = manager != nullptr ? LocalPlan(*manager) : nullptr;
    return plan != nullptr && id >= 0 ? plan->GetLabel(zone, id) : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

void OverheadMapTextEdit::OpenTextEdit() {
    ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
    if (mMapUi.mEditTextbox == nullptr || manager == nullptr || mMapUi.mSelectedZone == 0) {
        return;
    }
    CloseTextEdit(true);
    const auto zone = static_cast<int32_t>(mMapUi.mSelectedZone);
    const UIManager* ui = UIManager::Find();
    const UIPoint mouse = ui != nullptr ? ui->GetLastMouseCoord() : UIPoint(0, 0);
    // The texts remember where they were drawn relative to the map view.
    const UIPoint origin =
        mMapUi.mMapView != nullptr ? mMapUi.mMapView->GetWorldLocation() : UIPoint(0, 0);
    const int32_t found = manager->FindMarkerAt(
        zone, {static_cast<float>(mouse.x - origin.x), static_cast<float>(mouse.y - origin.y)});
    std::u16string text;
    uint32_t colour = 0;
    if (const BattleplanMarker* marker = found >= 0 ? manager->GetMarker(zone, found) : nullptr) {
        mMapUi.mEditTextId = found;
        mMapUi.mEditTextPosition[0] = marker->position.x;
        mMapUi.mEditTextPosition[1] = marker->position.y;
        text = marker->text;
        colour = GetBattleplanColor(marker->colour);
        if (UIOverlayText* label = FILE_LOCAL::EditedLabel(mMapUi.mSelectedZone, found)) {
            label->SetVisible(false);
        }
    } else {
        int32_t slot = -1;
        float world[2] = {0.0f, 0.0f};
        if (!manager->FindFreeMarkerSlot(zone, slot) || !mMapUi.MouseWorldPoint(world)) {
            return;
        }
        mMapUi.mEditTextId = slot;
        mMapUi.mEditTextPosition[0] = world[0];
        mMapUi.mEditTextPosition[1] = world[1];
        colour = GetBattleplanColor(manager->GetColour());
    }
    mMapUi.mEditTextZone = mMapUi.mSelectedZone;
    mMapUi.mEditTextColour = colour;
    mMapUi.mInputState |= OverheadMapUI::kInputTextBox;
    mMapUi.mEditTextbox->SetLocalText(text);
    mMapUi.SetEditTextColor(colour & 0xFFFFFFu);
    (void)mMapUi.mEditTextbox->SetProperty("Editable", u"true");
    (void)mMapUi.mEditTextbox->SetProperty("MaxLength", u"64");
    (void)mMapUi.mEditTextbox->SetProperty("MaxLines", u"1");
    mMapUi.mEditTextbox->SetMinimumSize(UIPoint(1, 16));
    mMapUi.mEditTextbox->SetEnabled(true);
    mMapUi.mEditTextbox->SetGetsInput(true);
    PositionTextEdit();
    const auto end = static_cast<int32_t>(mMapUi.mEditTextbox->GetLocalText().size());
    mMapUi.mEditTextbox->SetCaret(end);
    mMapUi.mEditTextbox->SetSelection(0, end);
    mMapUi.mEditTextbox->SetFocus();
}

void OverheadMapTextEdit::CloseTextEdit(bool commit) {
    if (mMapUi.mEditTextbox == nullptr) {
        return;
    }
    if ((mMapUi.mInputState & OverheadMapUI::kInputTextBox) != 0) {
        ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
        const auto zone = static_cast<int32_t>(mMapUi.mEditTextZone);
        const std::u16string& text = mMapUi.mEditTextbox->GetLocalText();
        if (commit && manager != nullptr && text.empty()) {
            (void)manager->DeleteMarker(zone, mMapUi.mEditTextId);
        } else if (commit && manager != nullptr) {
            // Typed text is stored as typed: the plan shows it literally.
            const auto colour =
                static_cast<uint8_t>(FindNearestBattleplanColor(mMapUi.mEditTextColour));
            (void)manager->PlaceMarker(zone,
                                       {mMapUi.mEditTextPosition[0], mMapUi.mEditTextPosition[1]},
                                       static_cast<uint8_t>(mMapUi.mEditTextId), colour, text);
        }
        // A text that still exists shows again: as it stood when the edit
        // was dropped, or when the plan refused it (a snapshot in progress),
        // never left hidden.
        if (UIOverlayText* label =
                FILE_LOCAL::EditedLabel(mMapUi.mEditTextZone, mMapUi.mEditTextId)) {
            label->SetVisible(true);
        }
    }
    if (mMapUi.mEditTextbox->IsVisible()) {
        SetTextInput(false);
        mMapUi.mEditTextbox->SetVisible(false);
    }
    mMapUi.mInputState &= ~(OverheadMapUI::kInputTextBox | OverheadMapUI::kInputTextCaptured);
}

void OverheadMapTextEdit::PositionTextEdit() {
    if (mMapUi.mEditTextbox == nullptr ||
        (mMapUi.mInputState & OverheadMapUI::kInputTextBox) == 0 || mMapUi.mMapView == nullptr) {
        return;
    }
    float screen[2] = {0.0f, 0.0f};
    mMapUi.mMapView->MapToScreen(mMapUi.mEditTextPosition, screen);
    const auto length = static_cast<int32_t>(mMapUi.mEditTextbox->GetLocalText().size());
    int32_t width = mMapUi.mEditTextbox->MeasureLinePrefix(0, length) + FILE_LOCAL::kCaretRoom;
    width = width < FILE_LOCAL::kMinimumWidth ? FILE_LOCAL::kMinimumWidth : width;
    const int32_t height = mMapUi.mEditTextbox->GetSize().y;
    mMapUi.mEditTextbox->SetSize(UIPoint(width, height));
    // Whole pixels by truncation toward zero, in the box's parent's frame.
    UIPoint origin(0, 0);
    if (const auto* parent = As<const UIWidget>(mMapUi.mEditTextbox->GetParent())) {
        origin = parent->GetWorldLocation();
    }
    mMapUi.mEditTextbox->SetLocation(
        UIPoint(static_cast<int32_t>(screen[0]) - width / 2 - origin.x,
                static_cast<int32_t>(screen[1]) - height / 2 - origin.y));
    mMapUi.mEditTextbox->SetVisible(true);
}

void OverheadMapTextEdit::SetTextInput(bool on) {
    if ((mMapUi.mInputState & OverheadMapUI::kInputTextBox) == 0 && on) {
        return;
    }
    if (KorvaneUI* ui = mMapUi.mContext.ui) {
        (void)ui->SetKeyboardCapture(on);
    }
    if (on) {
        mMapUi.mInputState |= OverheadMapUI::kInputTextCaptured;
    } else {
        mMapUi.mInputState &= ~OverheadMapUI::kInputTextCaptured;
    }
}

void OverheadMapUI::OnTextboxChanged(UIWidget* textbox) {
    if (textbox != nullptr && textbox == mEditTextbox) {
        PositionTextEdit();
    }
}

void OverheadMapUI::OnTextboxGotFocus(UIWidget* textbox) {
    if (textbox != nullptr && textbox == mEditTextbox) {
        SetTextInput(true);
    }
}

void OverheadMapUI::OnTextboxLostFocus(UIWidget* textbox) {
    if (textbox != nullptr && textbox == mEditTextbox) {
        SetTextInput(false);
    }
}

bool OverheadMapTextEdit::IsTextEditOpen() const {
    return (mMapUi.mInputState & OverheadMapUI::kInputTextBox) != 0;
}

int32_t OverheadMapTextEdit::GetEditTextId() const {
    return mMapUi.mEditTextId;
}

UITextbox* OverheadMapTextEdit::GetEditTextbox() const {
    return mMapUi.mEditTextbox;
}

OverheadMapToolbar* OverheadMapTextEdit::GetDroppodToolbar() const {
    return mMapUi.mDroppodToolbar;
}

OverheadMapToolbar* OverheadMapTextEdit::GetOrbitalStrikeToolbar() const {
    return mMapUi.mOrbitalStrikeToolbar;
}
