// The character window's Achievements tab: the awards received and the
// three the character displays.
#include <cstdio>
#include <string>

#include "core/FileLocal.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "knclient/hud/views/CharacterInfoParts.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AwardProperties.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "knobjects/shared/avatar/AwardTables.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// The message's state that takes an award away.
constexpr uint32_t kNotifyRemoved = 2;

// Null stands for no manager, a negative id (-1 marks an empty display slot) or whatever the
// manager has no record for; callers must test it.
AwardProperties* Record(int32_t id) {
    AwardPropertyManager* awards = AwardPropertyManager::Get();
    return awards != nullptr && id >= 0 ? awards->GetAwardProperties(id) : nullptr;
}

// Two steps: the record gives the bar's colour index, and the manager turns that into the packed
// colour. Without a manager the result is 0.
uint32_t PaletteColour(const AwardProperties& record, size_t bar) {
    AwardPropertyManager* awards = AwardPropertyManager::Get();
    return awards != nullptr ? static_cast<uint32_t>(awards->GetAwardColor(record.GetBarColor(bar)))
                             : 0;
}

// A null key becomes an empty string, so Localized is not handed a null pointer.
std::u16string Key(StringRef key) {
    return charinfo::Localized(key.c_str() != nullptr ? key.c_str() : "");
}

// The award's row of the list, its properties in the list's order.
UIRef<UIData> MakeAwardRow(const AvatarAwardMessage& message) {
    UIRef<UIData> row = MakeUIRef<UIData>();
    // The award's id doubles as the row's id: OnAvatarAward removes rows by it and OnAwardSelected
    // starts the drag with it.
    row->SetId(static_cast<int32_t>(message.GetAwardId()));
    const auto time = static_cast<int64_t>(message.GetCompletedTime());
    std::u16string date;
    FormatDateOf(date, time);
    (void)row->SetProperty("DateReceived", date);
    std::u16string sortKey;
    // Year first and zero-padded, so that sorting the key as text gives the order of time, which
    // the displayed date need not do.
    FormatTime(sortKey, time, "%Y-%m-%d %H-%M-%S");
    (void)row->SetProperty("DateReceivedSortKey", sortKey);
    (void)row->SetProperty("t", u"/Icons.award_ribbon");
    const AwardProperties* record = Record(static_cast<int32_t>(message.GetAwardId()));
    // An award without a record keeps a row with its id, dates and icon, but none of the
    // properties below.
    if (record == nullptr) {
        return row;
    }
    for (size_t bar = 0; bar < AwardProperties::kBarColorCount; ++bar) {
        char name[16];
        char colour[16];
        std::snprintf(name, sizeof(name), "color%zu", bar);
        // Six is the least width: 0x001A2B3C gives "#1A2B3C", while a value with a top byte set
        // runs to eight digits. The buffer holds both.
        std::snprintf(colour, sizeof(colour), "#%06X", PaletteColour(*record, bar));
        (void)row->SetProperty(name, ToWideString(colour));
    }
    (void)row->SetProperty("AwardName", Key(record->displayName));
    (void)row->SetProperty("AwardLevel", charinfo::Decimal(record->awardLevel));
    (void)row->SetProperty("AwardLevelDisplay",
                           charinfo::Localized(AwardLevelText(record->awardLevel)));
    (void)row->SetProperty("AwardTitle", Key(record->title));
    (void)row->SetProperty("displayable", record->displayable ? u"true" : u"false");
    return row;
}

}  // namespace FILE_LOCAL
}  // namespace

// Acts on completed awards and removals; a notice of mere progress is ignored. The list and the
// displayed slots are handled apart, so a missing list does not keep a removed award's slots from
// being given up.
void CharacterInfoOverlay::OnAvatarAward(const AvatarAwardMessage& message) {
    const bool removed = message.GetExtra() == FILE_LOCAL::kNotifyRemoved;
    if (!message.IsCompleted() && !removed) {
        return;
    }
    const auto id = static_cast<int32_t>(message.GetAwardId());
    auto* list = Get<UIListbox>(kAwardList);
    if (UIDataSource* source = list != nullptr ? list->GetDataSource() : nullptr) {
        // A grant received again replaces its row.
        (void)source->RemoveChildById(id);
        if (!removed) {
            (void)source->AddChild(FILE_LOCAL::MakeAwardRow(message).Get());
        }
    }
    if (mAvatar == nullptr || !removed) {
        return;
    }
    // Does not stop at the first match, so an award shown in several slots is taken out of each.
    // The -1 sent is the value RefreshDisplayedAwards reads as no award.
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (mAvatar->GetDisplayedAward(static_cast<uint32_t>(slot)) == id) {
            SendDisplayedAward(slot, -1);
        }
    }
}

// The heading picks the property to sort by. Choosing the current one again flips the order;
// another one starts ascending.
void CharacterInfoOverlay::SortAwardList(UIWidget* heading) {
    auto* list = Get<UIListbox>(kAwardList);
    UIDataSource* source = list != nullptr ? list->GetDataSource() : nullptr;
    // A null heading must stop here, as it would match any heading widget that is itself null.
    if (source == nullptr || heading == nullptr) {
        return;
    }
    const char* property = nullptr;
    int32_t kind = UIDataSource::kSortText;
    if (heading == mWidgets[kDateHeading]) {
        property = "DateReceivedSortKey";
    } else if (heading == mWidgets[kNameHeading]) {
        property = "AwardName";
    } else if (heading == mWidgets[kTypeHeading]) {
        // By the level's number, not its display text.
        property = "AwardLevel";
        // As text, level "10" would come before "9".
        kind = UIDataSource::kSortInteger;
    } else if (heading == mWidgets[kTitleHeading]) {
        property = "AwardTitle";
    } else {
        return;
    }
    int32_t order = UIDataSource::kSortAscending;
    if (source->GetSortProperty() == property) {
        order = source->GetSortOrder() == UIDataSource::kSortAscending
                    ? UIDataSource::kSortDescending
                    : UIDataSource::kSortAscending;
    }
    source->SetSortKey(order, kind, property);
}

// Redraws the slots from what the avatar holds now, so it can be called again at any time; without
// an avatar all slots go back to the empty look.
void CharacterInfoOverlay::RefreshDisplayedAwards() {
    if (mAvatar == nullptr) {
        ResetDisplayedAwards();
        return;
    }
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        const int32_t id = mAvatar->GetDisplayedAward(static_cast<uint32_t>(slot));
        // An id without a record is treated like an empty slot, so the slot does not keep the
        // previous award's name and icon.
        const AwardProperties* record = id != -1 ? FILE_LOCAL::Record(id) : nullptr;
        if (record == nullptr) {
            ResetDisplayedAward(slot);
            continue;
        }
        charinfo::SetText(mDisplayWidgets[slot][kDisplayName],
                          FILE_LOCAL::Key(record->displayName));
        UIWidget* icon = mDisplayWidgets[slot][kDisplayIcon];
        // The name is already set by now, so a slot without an icon widget still shows its award's
        // name.
        if (icon == nullptr) {
            continue;
        }
        for (size_t bar = 0; bar < AwardProperties::kBarColorCount; ++bar) {
            const std::string name = "Bar" + std::to_string(bar);
            // The bars are found by name below the icon, "Bar0" onwards, and only as images; one
            // that is not there is skipped and the others are still coloured.
            auto* image =
                static_cast<UIWidget*>(icon->GetObjectFromPathTyped(name, UITypeId::Image));
            if (image == nullptr) {
                continue;
            }
            const uint32_t argb = FILE_LOCAL::PaletteColour(*record, bar);
            // The packed value is alpha, red, green, blue from the top byte down, while UIColor
            // takes alpha last: 0xFF204060 gives red 0x20, green 0x40, blue 0x60, alpha 0xFF.
            image->SetColor(UIColor(static_cast<uint8_t>(argb >> 16),
                                    static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                                    static_cast<uint8_t>(argb >> 24)));
        }
        // Needed because ResetDisplayedAward hides the icon; shown after the bars have their new
        // colours.
        icon->SetVisible(true);
    }
}

// The range test guards the index into mDisplayWidgets. This changes the widgets alone; the
// avatar's stored award stays as it is.
void CharacterInfoOverlay::ResetDisplayedAward(int32_t slot) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    charinfo::SetText(mDisplayWidgets[slot][kDisplayName],
                      charinfo::Localized("@DisplayAwardNoAward"));
    charinfo::SetShown(mDisplayWidgets[slot][kDisplayIcon], false);
}

void CharacterInfoOverlay::ResetDisplayedAwards() {
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        ResetDisplayedAward(slot);
    }
}

// Empties the rows but leaves the list's data source attached and the displayed slots untouched.
void CharacterInfoOverlay::ClearAwardList() {
    auto* list = Get<UIListbox>(kAwardList);
    if (UIDataSource* source = list != nullptr ? list->GetDataSource() : nullptr) {
        source->Clear();
    }
}

// Selecting a displayable award picks it up for dragging. Any other outcome drops the selection,
// and a row that may not be displayed also brings up a dialog.
void CharacterInfoOverlay::OnAwardSelected() {
    auto* list = Get<UIListbox>(kAwardList);
    UIData* row = list->GetSelectedItem();
    HUD* hud = Hud();
    HUDDragAndDropManager* drag = hud != nullptr ? hud->GetDragAndDropManager() : nullptr;
    if (row != nullptr && charinfo::RowFlag(row, "displayable", true)) {
        // Starts only when no object or shortcut is being dragged, so that an award does not
        // displace either. An earlier award drag is cancelled first and replaced by this one.
        if (drag != nullptr && drag->GetDraggedObject() == nullptr && !drag->IsShortcutDragged()) {
            drag->CancelAwardDrag();
            drag->BeginAwardDrag(row->GetId());
        }
        return;
    }
    DropAwardSelection();
    // After the selection is dropped the row is only compared with null, not read. With no row
    // selected there is nothing to explain, so no dialog appears.
    if (row != nullptr) {
        if (KorvaneUI* ui = mContext.ui) {
            ui->ShowOKDialogText("@AwardNotDisplayable");
        }
    }
}
