// The player pane's search criteria dialog: its rows, the toggling of a
// row, and the search that goes to the world server with its cool-down.
#include <vector>

#include "core/TimedEvent.h"
#include "core/text/StringRef.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/social/HUDPlayerPaneParts.h"
#include "knclient/hud/views/CertificationRows.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

using namespace playerpane;

// Fills the criteria list from the bits stored in mCriteria, lets clicks change the rows and
// mAnyCertification, and reads the rows back into a mask when a search is sent. Bit n stands for
// certification n, and an mCriteria of zeros checks the any row. A squad leader may check several
// certifications, a solo player one at a time. Sending stores the choice for the next fill and
// starts a timed event, and the search button stays disabled until OnTimedEvent clears
// mSearchEvent.
void AddCriterion(UIDataSource& rows, const std::u16string& text, int32_t id, bool heading,
                  bool checked) {
    UIRef<UIData> row = MakeUIRef<UIData>();
    Set(row.Get(), "Internationalize", text);
    if (heading) {
        Set(row.Get(), "IsHeading", u"true");
        Set(row.Get(), "IsNotHeading", u"false");
    } else {
        Set(row.Get(), "IsNotHeading", u"true");
        Set(row.Get(), "IsChecked", Bool(checked));
    }
    row->SetId(id);
    (void)rows.AddChild(row.Get());
}

bool IsChecked(const UIData* row) {
    return Property(row, "IsChecked") == u"true";
}

}  // namespace FILE_LOCAL
}  // namespace

void HUDPlayerPane::FillSearchCriteria() {
    UIDataSource* rows = GetRows(kCriteriaListbox);
    const Avatar* avatar = PlayerAvatar();
    if (rows == nullptr || avatar == nullptr) {
        return;
    }
    rows->Clear();
    const bool solo = !playerpane::LeadsSquad();
    const Certifications* own = avatar->GetCertifications();
    // A solo player's rows are narrowed by his own certifications, so without that set the list
    // stays empty. A leader's rows are built without it.
    if (solo && own == nullptr) {
        return;
    }
    bool anyBit = false;
    for (uint8_t byte : mCriteria) {
        anyBit = anyBit || byte != 0;
    }
    FILE_LOCAL::AddCriterion(
        *rows,
        mContext.strings.GetString(solo ? "@PlayerAvatarSearchAnyCertificationsSolo"
                                        : "@PlayerAvatarSearchAnyCertificationsLeader"),
        kAnyCertificationRow, false, !anyBit);
    std::vector<StringRef> names;
    GetCertificationNames(names);
    std::vector<CertificationRow> entries;
    BuildCertificationRows(entries, names, avatar->GetEmpire(), solo ? &own->GetSet() : nullptr);
    for (const CertificationRow& entry : entries) {
        const int32_t id = entry.sortNumber;
        // Id 10 is byte 1, bit 2, so its row is checked when mCriteria[1] has 0x04. The heading
        // and id tests come first, to keep other rows from indexing the array.
        const bool set = !entry.heading && id < kCertificationCount &&
                         (mCriteria[static_cast<size_t>(id / 8)] & (1u << (id % 8))) != 0;
        FILE_LOCAL::AddCriterion(*rows, entry.text, id, entry.heading, set);
    }
}

void HUDPlayerPane::ToggleCriterion() {
    UIListbox* list = GetListbox(kCriteriaListbox);
    UIDataSource* rows = GetRows(kCriteriaListbox);
    UIData* row = list != nullptr ? list->GetSelectedItem() : nullptr;
    // Heading rows are built without an IsChecked property, so a click on one only drops the
    // selection.
    if (row == nullptr || rows == nullptr || !playerpane::Has(row, "IsChecked")) {
        if (list != nullptr) {
            list->SetSelectedItemIndex(-1);
        }
        return;
    }
    const bool checked = !FILE_LOCAL::IsChecked(row);
    const bool anyRow = row->GetId() == kAnyCertificationRow;
    // The any row cannot be unchecked by a click: something must be asked.
    playerpane::Set(row, "IsChecked", playerpane::Bool(checked || anyRow));
    const bool solo = !playerpane::LeadsSquad();
    // Checking the any row clears the certifications, and checking a certification clears the any
    // row. For a solo player it also clears the other certifications: with 3 checked, a click on 5
    // leaves only 5, where a leader keeps both.
    for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
        UIData* other = rows->GetChildByIndex(i);
        if (other == row || !playerpane::Has(other, "IsChecked")) {
            continue;
        }
        const int32_t id = other->GetId();
        if (anyRow && id < kCertificationCount) {
            playerpane::Set(other, "IsChecked", u"false");
        } else if (!anyRow && checked &&
                   (id == kAnyCertificationRow || (solo && id < kCertificationCount))) {
            playerpane::Set(other, "IsChecked", u"false");
        }
    }
    // GetSearchCriteria reads this flag, not the any row's property, so the two have to change
    // together.
    if (anyRow) {
        mAnyCertification = true;
    } else if (checked) {
        mAnyCertification = false;
    }
    list->SetSelectedItemIndex(-1);
}

void HUDPlayerPane::SendSearch() {
    uint8_t mask[6] = {};
    if (!GetSearchCriteria(mask)) {
        return;
    }
    const Avatar* avatar = PlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
        world->SendAvatarSearchCriteria(avatar->GetGuid(), mask);
        world->SendGenericAction35();
        // TakeSearchAnswer drops answers until this is set, and then takes only those that carry
        // the guid stored here.
        mSearchSent = true;
        mSearchGuid = avatar->GetGuid();
    }
    // Under the any flag the mask has a bit for every listed certification. Stored as it is, it
    // would check all of them on the next fill; zeros check the any row instead.
    for (size_t i = 0; i < mCriteria.size(); ++i) {
        mCriteria[i] = mAnyCertification ? 0 : mask[i];
    }
    SessionFace* game = HUDSession();
    if (TimedEventManager* timed = game != nullptr ? game->GetTimedEvents() : nullptr) {
        // An older event left running would end the new cool-down early.
        if (mSearchEvent != nullptr) {
            timed->RemoveTimedEvent(mSearchEvent, this);
        }
        mSearchEvent = timed->AddTimedEvent(0, kSearchCooldownMs, 0, 0, 0, this);
    }
    UpdateFindButtons();
}

bool HUDPlayerPane::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    (void)event;
    // Cleared first, because UpdateFindButtons enables the search button only while this pointer
    // is null.
    mSearchEvent = nullptr;
    UpdateFindButtons();
    return true;
}
