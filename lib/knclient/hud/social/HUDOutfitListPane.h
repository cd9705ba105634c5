#pragma once
#include <cstdint>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class UIButton;
class UIData;
class UIDataSource;
class UIListbox;
struct ClientSimpleOutfit;

// The list of all outfits the server announces: name, leader, member count
// and points, sorted by the headings.  The HUD makes it once and shows it
// from the outfit key (no outfit and none to found) and from the outfit
// pane's list button.
class HUDOutfitListPane : public HUDWindow {
public:
    static constexpr const char* kListingSource = "/DataSources.OutfitListing";

    explicit HUDOutfitListPane(const ClientContext& context);
    ~HUDOutfitListPane() override;

    // One row per announced outfit, updated in place with sorting off.
    void RefreshListing(bool clear);
    // Once a frame while shown: the rows follow the outfit manager's list
    // when it was rebuilt.
    void FollowListing();

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;

private:
    const ClientContext& mContext;
    void UpdateListingRow(UIDataSource& source, UIData* row, const ClientSimpleOutfit& outfit);
    UIDataSource* Source() const;

    UIButton* mCloseButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIButton* mHeadings[4] = {};
    UIListbox* mListbox = nullptr;
    uint32_t mSeenListing = 0;
    uint32_t mSeenRecords = 0;
};
