/*
 * Lists the outfits that ClientOutfitManager announces as rows of a data source, which the listbox
 * displays and the headings sort. AttachWidget finds the widgets by path and listens to them;
 * DetachWidget undoes both while the page is still there. OnShow refreshes the rows, and
 * FollowListing does so again when one of the manager's two version numbers differs from the one
 * last seen. RefreshListing pairs rows with outfits through the decimal id in OutfitID and has
 * UpdateListingRow write the texts. A heading press changes only the source's sort key.
 */
#include "knclient/hud/social/HUDOutfitListPane.h"

#include "knclient/hud/HUD.h"
#include "knclient/hud/social/HUDOutfitPane.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "core/text/TextConversion.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kListingHelpTopic = "HUDOutfitListPane";

// The headings: the property each sorts by, the first direction and the
// kind.
struct ListingHeading {
    const char* name;
    const char* property;
    int32_t firstOrder;
    int32_t kind;
};
// Entry i belongs to mHeadings[i], so both arrays need the same length and order. Counts start
// descending, largest first, and need the integer kind because the rows hold text: as text, "9"
// would rank above "40".
constexpr ListingHeading kListingHeadings[4] = {
    {"NameHeading", "OutfitName", UIDataSource::kSortAscending, UIDataSource::kSortText},
    {"LeaderHeading", "OutfitLeader", UIDataSource::kSortAscending, UIDataSource::kSortText},
    {"MemberHeading", "MemberCount", UIDataSource::kSortDescending, UIDataSource::kSortInteger},
    {"PointHeading", "Points", UIDataSource::kSortDescending, UIDataSource::kSortInteger},
};

}  // namespace FILE_LOCAL
}  // namespace

HUDOutfitListPane::~HUDOutfitListPane() {
    HUDOutfitListPane::DetachWidget();
}

// Only a reference is kept, so the context must outlive the window.
HUDOutfitListPane::HUDOutfitListPane(const ClientContext& context) : mContext(context) {}

// A null widget counts as success and binds nothing; a widget the base class refuses gives false
// before any pointer here is set.
bool HUDOutfitListPane::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return widget == nullptr;
    }
    const auto button = [widget](const char* name) {
        return static_cast<UIButton*>(widget->GetObjectFromPathTyped(name, UITypeId::Button));
    };
    mCloseButton = button("CloseButton");
    mHelpButton = button("HelpButton");
    for (size_t i = 0; i < std::size(mHeadings); ++i) {
        mHeadings[i] = button(FILE_LOCAL::kListingHeadings[i].name);
    }
    mListbox = static_cast<UIListbox*>(
        widget->GetObjectFromPathTyped("OutfitListListbox", UITypeId::Listbox));
    if (mListbox != nullptr && mListbox->GetDataSource() == nullptr) {
        mListbox->SetDataSource(static_cast<UIDataSource*>(
            widget->GetObjectFromPathTyped(kListingSource, UITypeId::DataSource)));
    }
    SetWidgetsListening({mCloseButton, mHelpButton, mListbox}, this, true);
    for (UIButton* heading : mHeadings) {
        SetWidgetListening(heading, this, true);
    }
    SetFlag(kNeedsMouse, true);
    (void)LoadLayout();
    return true;
}

void HUDOutfitListPane::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    // Listening ends before the pointers are cleared, since they are this window's record of which
    // widgets to release.
    SetWidgetsListening({mCloseButton, mHelpButton, mListbox}, this, false);
    for (UIButton*& heading : mHeadings) {
        SetWidgetListening(heading, this, false);
        heading = nullptr;
    }
    mCloseButton = mHelpButton = nullptr;
    mListbox = nullptr;
    HUDWindow::DetachWidget();
}

UIDataSource* HUDOutfitListPane::Source() const {
    UIWidget* page = GetWidget();
    return page != nullptr ? static_cast<UIDataSource*>(
                                 page->GetObjectFromPathTyped(kListingSource, UITypeId::DataSource))
                           : nullptr;
}

void HUDOutfitListPane::OnShow(UIWidget* widget) {
    HUDWindow::OnShow(widget);
    if (widget != nullptr && widget == GetWidget()) {
        RefreshListing(false);
    }
}

void HUDOutfitListPane::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    // The HUD hides the window only if it holds this very object for the role; without a HUD, or
    // with another window there, the pane hides itself.
    if (button == mCloseButton) {
        // Through the HUD, which owns the window.
        if (auto* hud = GameHudOf(GetHUD());
            hud != nullptr && hud->GetWindow(HUDRole::kOutfitListPane) == this) {
            hud->HideOutfitListPane();
        } else {
            Hide();
        }
        return;
    }
    if (button == mHelpButton) {
        if (KorvaneUI* ui = mContext.ui) {
            ui->ShowHelpTopic(FILE_LOCAL::kListingHelpTopic);
        }
        return;
    }
    UIDataSource* source = mListbox != nullptr ? mListbox->GetDataSource() : Source();
    for (size_t i = 0; i < std::size(mHeadings); ++i) {
        if (button != mHeadings[i] || source == nullptr) {
            continue;
        }
        const FILE_LOCAL::ListingHeading& row = FILE_LOCAL::kListingHeadings[i];
        int32_t order = row.firstOrder;
        // A column other than the current one starts in its first direction: MemberHeading gives
        // descending, the next press ascending, the one after that descending.
        if (source->GetSortProperty() == row.property) {
            // A second press reverses.
            order = source->GetSortOrder() == UIDataSource::kSortAscending
                        ? UIDataSource::kSortDescending
                        : UIDataSource::kSortAscending;
        }
        source->SetSortKey(order, row.kind, row.property);
    }
}

void HUDOutfitListPane::UpdateListingRow(UIDataSource& source, UIData* row,
                                         const ClientSimpleOutfit& outfit) {
    UIRef<UIData> made;
    if (row == nullptr) {
        made = MakeUIRef<UIData>();
        row = made.Get();
    }
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    const ClientOutfit* own = outfits != nullptr ? outfits->GetOwnOutfit() : nullptr;
    // Membership counts only once accepted, so an outfit that has merely invited the player stays
    // white.
    const bool mine = own != nullptr && static_cast<uint32_t>(own->GetId()) == outfit.id &&
                      own->IsLocalAccepted();
    HUDOutfitPane::SetRowText(*row, "OutfitID", HUDOutfitPane::Decimal(outfit.id));
    // Names are shown as the server sent them, never as keys.
    HUDOutfitPane::SetRowText(*row, "OutfitName", outfit.name);
    HUDOutfitPane::SetRowText(*row, "OutfitLeader", outfit.leaderName);
    // Points are divided by 100 and cut, 12345 to 123, and the sort sees that text too, so 12345
    // and 12399 tie.
    HUDOutfitPane::SetRowText(*row, "Points", HUDOutfitPane::Decimal(outfit.points / 100));
    HUDOutfitPane::SetRowText(*row, "MemberCount", HUDOutfitPane::Decimal(outfit.memberCount));
    HUDOutfitPane::SetRowText(*row, "Color", mine ? u"#FFFF80" : u"#FFFFFF");
    // made is set just for a new row, which joins the source after its texts are complete.
    if (made) {
        (void)source.AddChild(row);
    }
}

void HUDOutfitListPane::RefreshListing(bool clear) {
    UIDataSource* source = Source();
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    // The versions are noted even when the source is missing, so FollowListing does not retry on
    // every frame.
    if (outfits != nullptr) {
        mSeenListing = outfits->GetListingVersion();
        mSeenRecords = outfits->GetRecordVersion();
    }
    if (source == nullptr) {
        return;
    }
    // Rows are updated unsorted, then sorted once.
    const int32_t order = source->GetSortOrder();
    source->SetSortKey(UIDataSource::kSortNone, source->GetSortKind(), source->GetSortProperty());
    if (clear) {
        source->Clear();
    }
    std::vector<const ClientSimpleOutfit*> listed;
    if (outfits != nullptr) {
        for (const ClientSimpleOutfit* outfit : outfits->GetSimpleOutfits()) {
            if (outfit != nullptr) {
                listed.push_back(outfit);
            }
        }
    }
    std::vector<const ClientSimpleOutfit*> seen;
    // Runs backwards, so removing a row cannot shift the index of one that is still to be visited.
    for (int32_t i = source->GetChildCount() - 1; i >= 0; --i) {
        UIData* row = source->GetChildByIndex(i);
        std::u16string id;
        // A row without an OutfitID cannot be paired and is left as it is.
        if (row == nullptr || !row->GetProperty("OutfitID", id)) {
            continue;
        }
        std::string narrow;
        (void)ToNarrowString(id, narrow);
        const auto outfitId = static_cast<uint32_t>(std::strtoul(narrow.c_str(), nullptr, 10));
        const ClientSimpleOutfit* found = nullptr;
        for (const ClientSimpleOutfit* outfit : listed) {
            if (outfit->id == outfitId) {
                found = outfit;
            }
        }
        if (found == nullptr) {
            // An outfit no longer announced loses its row.
            (void)source->RemoveChild(row);
            continue;
        }
        seen.push_back(found);
        UpdateListingRow(*source, row, *found);
    }
    for (const ClientSimpleOutfit* outfit : listed) {
        // An outfit that no row claimed gets a new one: with rows 3 and 5 and outfits 5 and 8
        // listed, row 3 goes, 5 is updated and 8 is added.
        if (std::find(seen.begin(), seen.end(), outfit) == seen.end()) {
            UpdateListingRow(*source, nullptr, *outfit);
        }
    }
    source->SetSortKey(order, source->GetSortKind(), source->GetSortProperty());
}

// Record changes count as well as listing changes, because the row colour depends on the own
// outfit and on whether the player is accepted there. RefreshListing stores both versions, so a
// change costs one refresh.
void HUDOutfitListPane::FollowListing() {
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    if (outfits != nullptr && (outfits->GetListingVersion() != mSeenListing ||
                               outfits->GetRecordVersion() != mSeenRecords)) {
        RefreshListing(false);
    }
}
