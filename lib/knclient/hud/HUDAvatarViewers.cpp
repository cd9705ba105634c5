// HUD: the player's avatar viewer, which fills the data sources the
// inventory, shortcut and favourites windows bind to by path.
#include <array>

#include "core/FileLocal.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/views/AvatarViewer.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

namespace {
namespace FILE_LOCAL {

// In the viewer's order: inventory, shortcuts, then the equipment, vehicle
// and battle-frame favourites.
constexpr std::array<const char*, 5> kPlayerSourcePaths = {
    "/DataSources.Inventory", "/DataSources.Shortcuts", "/DataSources.InventoryFavorites",
    "/DataSources.VehicleFavorites", "/DataSources.BFMFavorites"};

UIDataSource* FindPlayerSource(UIPage* page, const char* path) {
    return page != nullptr ? static_cast<UIDataSource*>(
                                 page->GetObjectFromPathTyped(path, UITypeId::DataSource))
                           : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

void HUD::RebindAvatarViewer() {
    // The old player's viewer goes first, so its rows never mix with the
    // new player's.
    mAvatarViewer.reset();
    UIPage* page = GetPage();
    std::array<UIDataSource*, FILE_LOCAL::kPlayerSourcePaths.size()> sources{};
    for (size_t i = 0; i < sources.size(); ++i) {
        sources[i] = FILE_LOCAL::FindPlayerSource(page, FILE_LOCAL::kPlayerSourcePaths[i]);
        if (sources[i] != nullptr) {
            sources[i]->Clear();
        }
    }
    if (mPlayerObject == nullptr || !mPlayerObject->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    mAvatarViewer =
        std::make_unique<AvatarViewer>(sources[0], sources[1], sources[2], sources[3], sources[4]);
    mAvatarViewer->BindAvatar(mPlayerObject);
}
