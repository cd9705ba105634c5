/*
 * Drives one respawn pane: it binds the page's caption and map view, shows a zone's overlay map
 * there, and turns clicks and hovering into respawn requests and lit markers. The markers belong
 * to the layers of the map window, which the pane asks for by its own zone, so SetZone must name
 * the zone whose map it passes. Clicks come in through the callback registered on the map widget,
 * while hovering is worked out anew on each UpdateHover call.
 */
#include "knclient/hud/map/OverheadMapRespawn.h"

#include "core/FileLocal.h"

#include <cctype>

#include "core/text/StringRef.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

UIFloatPoint MousePoint() {
    const UIManager* manager = UIManager::Find();
    const UIPoint at = manager != nullptr ? manager->GetLastMouseCoord() : UIPoint(0, 0);
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

// Compares without regard to case. The loop ends when either name does, and the last test then
// demands that both have: "OverheadMapX" stops at 'X' against the terminator and fails.
bool IsMapViewType(const char* name) {
    const char* wanted = "OverheadMap";
    for (; *name != '\0' && *wanted != '\0'; ++name, ++wanted) {
        if (std::tolower(static_cast<unsigned char>(*name)) !=
            std::tolower(static_cast<unsigned char>(*wanted))) {
            return false;
        }
    }
    return *name == *wanted;
}

}  // namespace FILE_LOCAL
}  // namespace

OverheadMapRespawn::~OverheadMapRespawn() {
    OverheadMapRespawn::DetachWidget();
}

bool OverheadMapRespawn::AttachWidget(UIWidget* page) {
    if (!HUDWindow::AttachWidget(page) || page == nullptr) {
        return false;
    }
    mCaption = static_cast<UIText*>(page->GetObjectFromPathTyped("MapText", UITypeId::Text));
    mMapWidget = static_cast<UIWidget*>(page->GetObjectFromPath("Map"));
    if (mMapWidget != nullptr) {
        mMapWidget->AddCallback(this);
        // A markup read without the client's tags names the type but makes
        // no map view: only the real widget counts.
        if (FILE_LOCAL::IsMapViewType(mMapWidget->GetTypeName())) {
            // With any other widget the view stays null; the caption still works, while clicks and
            // hovering do nothing.
            mMapView = dynamic_cast<UIOverheadMap*>(mMapWidget);
        }
    }
    (void)LoadLayout();
    return true;
}

// Each step tests its own pointer, so this can run on a pane never attached or already detached,
// as the destructor does. The callback and the shown map go first, while the widgets are still
// held by the window.
void OverheadMapRespawn::DetachWidget() {
    if (mMapWidget != nullptr) {
        mMapWidget->RemoveCallback(this);
    }
    if (mMapView != nullptr) {
        mMapView->SetMap(nullptr);
    }
    mMapWidget = nullptr;
    mMapView = nullptr;
    mCaption = nullptr;
    if (GetWidget() != nullptr) {
        (void)SaveLayout();
        HUDWindow::DetachWidget();
    }
}

void OverheadMapRespawn::SetZone(uint32_t zone, UIOverlayMap* map) {
    mZone = zone;
    if (mCaption != nullptr) {
        const char* label = GetZoneLabelKey(static_cast<int32_t>(zone));
        // Zone 0, or a zone without a label key, empties the caption, so the previous zone's name
        // does not linger.
        mCaption->SetText(zone != 0 && label != nullptr ? OverheadMapUI::Localize(label)
                                                        : std::u16string());
    }
    if (mMapView != nullptr) {
        mMapView->SetMap(map);
    }
}

UIOverlayMap* OverheadMapRespawn::GetShownMap() const {
    return mMapView != nullptr ? mMapView->GetMap() : nullptr;
}

bool OverheadMapRespawn::OnMessage(UIWidget* widget, const UIMessage& message) {
    const bool result = HUDWindow::OnMessage(widget, message);
    if (widget == nullptr || widget != mMapView || mMap == nullptr ||
        message.kind != UIMessage::LeftButtonUp) {
        return result;
    }
    UIOverlayLayer* layer = mMap->GetLayer(mZone, static_cast<int32_t>(MapLayer::kRespawn));
    UIOverlayObject* picked =
        layer != nullptr ? layer->PickAt(FILE_LOCAL::MousePoint(), true, nullptr) : nullptr;
    // The layer can yield objects other than respawn points, so the name is tested before the key
    // is used to look up marker data.
    if (picked == nullptr || picked->mName != InternName("RespawnOverlayObject")) {
        return result;
    }
    const OverheadMapUI::RespawnMarkerData* data = mMap->FindRespawnMarkerData(picked->mKey);
    if (data == nullptr) {
        return result;
    }
    // The pane asks for the point's kind alone; the map's own click sends
    // kind, value and zone.
    if (mMap->CheckRespawnZone(data->zone, true)) {
        mMap->RequestRespawn(data->kind, 0, 0);
    }
    return result;
}

// Works with two sublayers of the zone: the normal markers (1), which are picked and lit, and
// their mouse-over marks (0), which are shown or hidden.
void OverheadMapRespawn::UpdateHover() {
    UIWidget* page = GetWidget();
    if (mMap == nullptr || mMapView == nullptr || mMapView->GetMap() == nullptr ||
        page == nullptr || !page->IsVisible()) {
        return;
    }
    UIOverlayLayer* normal = mMap->GetRespawnSublayer(mZone, 1);
    UIOverlayLayer* over = mMap->GetRespawnSublayer(mZone, 0);
    if (normal == nullptr || over == nullptr) {
        return;
    }
    // Everything is reset before the mouse is tested, so leaving a marker or the whole view also
    // clears the last highlight.
    for (UIOverlayObject* marker = normal->GetFirstChild(); marker != nullptr;
         marker = marker->GetNextSibling()) {
        marker->SetHighlighted(false);
    }
    for (UIOverlayObject* marker = over->GetFirstChild(); marker != nullptr;
         marker = marker->GetNextSibling()) {
        marker->SetVisible(false);
    }
    const UIFloatPoint mouse = FILE_LOCAL::MousePoint();
    const UIRect rect = mMapView->GetWorldRect();
    // Right and bottom are exclusive: a view from 100 to 300 takes 100 but not 300.
    if (mouse.x < static_cast<float>(rect.left) || mouse.x >= static_cast<float>(rect.right) ||
        mouse.y < static_cast<float>(rect.top) || mouse.y >= static_cast<float>(rect.bottom)) {
        return;
    }
    UIOverlayObject* picked = normal->PickAt(mouse, true, nullptr);
    if (picked == nullptr || picked->mName != InternName("RespawnOverlayObject")) {
        return;
    }
    picked->SetHighlighted(true);
    picked->HighlightChildren(false, nullptr);
    for (UIOverlayObject* marker = over->GetFirstChild(); marker != nullptr;
         marker = marker->GetNextSibling()) {
        // The shared key ties a point to its mouse-over marks, so several marks with one key all
        // appear.
        if (marker->mKey == picked->mKey) {
            marker->SetVisible(true);
        }
    }
}
