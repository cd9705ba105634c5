// The favourites tab of the battle-frame screen: which saved frame
// loadouts may be loaded here, their purchase delays at a pad, and which of
// the Load, Save and Delete buttons work.
#include <string>

#include "core/GameClock.h"
#include "knclient/objects/terminals/ClientBFMTerminal.h"
#include "knclient/terminals/BFMTerminalUI.h"
#include "knclient/terminals/TerminalWidgets.h"
#include "knclient/terminals/VehicleRows.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"

void BFMTerminalUI::RefreshFavorites() {
    Avatar* avatar = GetAvatar();
    UIDataSource* rows = GetFavoritesDataSource();
    if (avatar == nullptr || rows == nullptr || GetTerminal() == nullptr) {
        return;
    }
    auto* terminal = dynamic_cast<ClientBFMTerminal*>(GetClientTerminal());
    GameObject* seat = avatar->GetParent();
    const terminalwidgets::AvailabilityColours colours(Context().colours);
    UIObjectList children;
    rows->GetChildren(children);
    for (UIBaseObject* child : children) {
        auto* row = static_cast<UIData*>(child);
        bool empty = true;
        std::string chassis;
        std::u16string time;
        bool available = row->GetPropertyBoolean("isEmpty", empty) && !empty &&
                         row->GetPropertyNarrow("chassisName", chassis) && !chassis.empty();
        const StringRef type = InternName(chassis.c_str());
        available = available && DriverAcceptsArmor(type, avatar->GetArmorType());
        // At a loadout terminal only the frame the player sits in loads.
        if (available && !IsPadTerminal()) {
            available = seat != nullptr && seat->IsKindOf(ObjectClassId::Vehicle) &&
                        seat->GetClassName() == type;
        }
        (void)row->GetProperty("time", time);
        if (available && !time.empty()) {
            available = false;
        } else if (available && IsPadTerminal()) {
            available =
                avatar->IsTraining() || (terminal != nullptr && terminal->OffersChassis(type));
        }
        colours.Mark(*row, available);
    }
    UpdateFavoriteButtons();
}

bool BFMTerminalUI::RefreshFavoriteTimers() {
    Avatar* avatar = GetAvatar();
    UIDataSource* rows = GetFavoritesDataSource();
    if (avatar == nullptr || rows == nullptr || GetSelectedTab() != kFavorites) {
        return false;
    }
    const uint32_t now = Context().clock.wallSeconds;
    bool ranOut = false;
    UIObjectList children;
    rows->GetChildren(children);
    for (UIBaseObject* row : children) {
        std::string chassis;
        const bool typed = row->GetPropertyNarrow("chassisName", chassis) && !chassis.empty();
        const uint32_t end = typed ? avatar->GetPurchaseTimer(InternName(chassis.c_str())) : 0;
        std::u16string old;
        (void)row->GetProperty("time", old);
        // Delays count only where frames are bought.
        if (typed && end > now && IsPadTerminal()) {
            (void)row->SetProperty("time", PurchaseDelayText(end - now));
        } else if (!old.empty()) {
            (void)row->SetProperty("time", u"");
            ranOut = true;
        }
    }
    return ranOut;
}

void BFMTerminalUI::UpdateFavoriteButtons() {
    UIListbox* list = GetFavoritesListbox();
    UIData* row = list != nullptr ? list->GetSelectedItem() : nullptr;
    const bool empty = terminalwidgets::ReadFlag(row, "isEmpty", true);
    const bool available = terminalwidgets::ReadFlag(row, "available", false);
    const bool seated = UsableFrame() != nullptr;
    if (UIButton* load = GetLoadButton()) {
        load->SetEnabled(!empty && available && (IsPadTerminal() || seated));
    }
    if (UIButton* save = GetSaveButton()) {
        save->SetEnabled(!IsPadTerminal() && row != nullptr && seated);
    }
    if (UIButton* remove = GetDeleteButton()) {
        remove->SetEnabled(!empty);
    }
}

bool BFMTerminalUI::IsFavoriteLoadable(UIData& row) const {
    return terminalwidgets::ReadFlag(&row, "available", false);
}

void BFMTerminalUI::OnEmptyFavoriteChosen() {
    // Only a loadout terminal saves; a pad has nothing to save from.
    if (IsPadTerminal()) {
        PlayUISound(kErrorSound);
    } else {
        OpenSaveFavoriteDialog();
    }
}

void BFMTerminalUI::OnFavoriteLoadSent() {
    // Only a pad waits for the frame the load brings, and only for a load
    // that went out: one queued on a link that is down may get no answer.
    mPurchasePending = IsPadTerminal() && ConnectedWorld() != nullptr;
}
