// HUD: the player's avatar viewer, which fills the data sources the
// inventory and shortcut windows bind to by path.
#include <array>

#include "core/FileLocal.h"
#include "knclient/hud/AvatarViewer.h"
#include "knclient/hud/HUD.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kInventorySourcePath = "/DataSources.Inventory";
constexpr const char* kShortcutSourcePath = "/DataSources.Shortcuts";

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
    UIDataSource* inventory = FILE_LOCAL::FindPlayerSource(page, FILE_LOCAL::kInventorySourcePath);
    UIDataSource* shortcuts = FILE_LOCAL::FindPlayerSource(page, FILE_LOCAL::kShortcutSourcePath);
    for (UIDataSource* source : std::array<UIDataSource*, 2>{inventory, shortcuts}) {
        if (source != nullptr) {
            source->Clear();
        }
    }
    if (mPlayerObject == nullptr || !mPlayerObject->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    mAvatarViewer = std::make_unique<AvatarViewer>(inventory, shortcuts);
    mAvatarViewer->BindAvatar(mPlayerObject);
}
