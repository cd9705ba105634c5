// The overhead map's cluster page: the continents of one shared map-data id
// side by side, each in a map widget of its own, and the choice of one of
// them as the shown continent.
#include "knclient/hud/map/OverheadMapUI.h"

#include "core/FileLocal.h"

#include <vector>

#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Fills mCluster from a page's widgets and keeps the side-by-side continent maps in step with the
// chosen one. BindClusterPage reads integer properties to learn which continent a widget belongs
// to, attaches the zone maps and registers this window for their callbacks; ClearClusterPage
// undoes that. HandleClusterMessage turns a clicked map widget into its zone through zoneOfMap and
// passes it to SelectClusterContinent, which changes the shown continent, the opacities and the
// links.
constexpr float kClusterDimOpacity = 0.5f;

UIWidget* ClusterChild(UIWidget* under, const char* name) {
    return under != nullptr ? static_cast<UIWidget*>(under->GetObjectFromPath(name)) : nullptr;
}

// A null parent gives an empty list, so a pane without one of the named groups simply binds
// nothing for it.
std::vector<UIWidget*> ClusterChildren(UIWidget* under) {
    std::vector<UIWidget*> out;
    if (under == nullptr) {
        return out;
    }
    UIObjectList children;
    under->GetChildren(children);
    for (UIBaseObject* child : children) {
        if (auto* widget = As<UIWidget>(child)) {
            out.push_back(widget);
        }
    }
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

void OverheadMapUI::BindClusterPage(UIPage* page) {
    // Runs even for a null page, which makes binding null the way to detach; on a rebind it
    // removes the callbacks from the earlier page's maps.
    ClearClusterPage();
    if (page == nullptr) {
        return;
    }
    mClusterEmpireLock = FILE_LOCAL::ClusterChild(page, "EmpireLock");
    UIWidget* pane = FILE_LOCAL::ClusterChild(page, "Oskel");
    int32_t planet = 0;
    if (pane == nullptr || !pane->GetPropertyInteger("PlanetID", planet) || planet <= 0) {
        return;
    }
    mCluster.planetId = static_cast<uint32_t>(planet);
    mCluster.pane = pane;
    for (UIWidget* child : FILE_LOCAL::ClusterChildren(FILE_LOCAL::ClusterChild(pane, "Maps"))) {
        int32_t zone = 0;
        auto* view = dynamic_cast<UIOverheadMap*>(child);
        if (view == nullptr || !child->GetPropertyInteger("ContinentId", zone) || zone <= 0) {
            continue;
        }
        const auto number = static_cast<uint32_t>(zone);
        view->SetMap(GetZoneMap(number));
        view->AddCallback(this);
        // If two widgets name the same continent, both stay clickable here, while maps keeps the
        // later one for the opacity changes.
        mCluster.zoneOfMap[view] = number;
        mCluster.maps[number] = view;
    }
    for (UIWidget* child : FILE_LOCAL::ClusterChildren(FILE_LOCAL::ClusterChild(pane, "Text"))) {
        int32_t id = 0;
        // A text's id carries two numbers: the hundreds give the kind, 0 to 3, and the rest the
        // continent. 204 is kind 2 of continent 4; 200 names no continent and is skipped.
        auto* text = As<UIText>(child);
        if (text == nullptr || !child->GetPropertyInteger("ContinentId", id) || id <= 0 ||
            id >= 400 || id % 100 == 0) {
            continue;
        }
        const auto kind = static_cast<size_t>(id / 100);
        auto& texts = mCluster.texts[static_cast<uint32_t>(id % 100)];
        // The first text of a kind wins; a later duplicate is not recorded.
        if (texts[kind] == nullptr) {
            texts[kind] = text;
        }
        // The status texts show only when a status is known.
        if (kind == 1 || kind == 2) {
            text->SetVisible(false);
        }
    }
    for (UIWidget* child :
         FILE_LOCAL::ClusterChildren(FILE_LOCAL::ClusterChild(pane, "Overlays"))) {
        int32_t zone = 0;
        if (child->GetPropertyInteger("ContinentId", zone) && zone > 0) {
            mCluster.overlays[static_cast<uint32_t>(zone)] = child;
        }
    }
    for (UIWidget* child :
         FILE_LOCAL::ClusterChildren(FILE_LOCAL::ClusterChild(pane, "DominionIcon"))) {
        int32_t id = 0;
        // Icon ids are the continent plus 800, so 804 belongs to continent 4. Icons start hidden.
        if (child->GetPropertyInteger("ContinentId", id) && id > 800 && id < 900) {
            mCluster.dominionIcons[static_cast<uint32_t>(id - 800)] = child;
            child->SetVisible(false);
        }
    }
    BuildClusterLinks();
}

void OverheadMapUI::ClearClusterPage() {
    DestroyGlobalLinks(false, true);
    // Goes through zoneOfMap because it holds each bound widget, and before the record is reset,
    // since the reset forgets them. The cast holds because BindClusterPage enters nothing but
    // UIOverheadMap widgets.
    for (auto& [widget, zone] : mCluster.zoneOfMap) {
        auto* view = static_cast<UIOverheadMap*>(widget);
        view->SetMap(nullptr);
        view->RemoveCallback(this);
    }
    mCluster = ClusterRecord();
    mClusterEmpireLock = nullptr;
}

void OverheadMapUI::SelectClusterContinent(uint32_t mapId, uint32_t zone) {
    const auto signedZone = static_cast<int32_t>(zone);
    // The zone must belong to the given map-data id, and that id must be a shared one; otherwise
    // nothing changes.
    if (mapId == 0 || zone == 0 || static_cast<uint32_t>(GetZoneMapDataId(signedZone)) != mapId ||
        !IsSharedMapDataId(static_cast<int32_t>(mapId))) {
        return;
    }
    // Placed ahead of the early return, so choosing the current continent again still shows its
    // map.
    ShowZoneMap(zone);
    if (mapId == mShownMapId && zone == mSelectedZone) {
        return;
    }
    SetShownContinent(zone);
    // The bound pane serves one map-data id and is hidden when the chosen continent belongs to
    // another.
    if (mCluster.pane != nullptr) {
        mCluster.pane->SetVisible(mapId == mCluster.planetId);
    }
    for (auto& [number, view] : mCluster.maps) {
        const float opacity = number == zone ? 1.0f : FILE_LOCAL::kClusterDimOpacity;
        view->SetOpacity(opacity);
        const auto texts = mCluster.texts.find(number);
        if (texts == mCluster.texts.end()) {
            continue;
        }
        // Slots stay null for kinds the page has no text for.
        for (UIText* text : texts->second) {
            if (text != nullptr) {
                text->SetOpacity(opacity);
            }
        }
    }
    ShowClusterLinks(zone);
    RefreshLayers();
}

bool OverheadMapUI::HandleClusterMessage(UIWidget* widget, const UIMessage& message) {
    if (!IsClusterViewShown() || widget == nullptr ||
        (message.kind != UIMessage::LeftButtonUp && message.kind != UIMessage::LeftDoubleClick)) {
        return false;
    }
    const auto found = mCluster.zoneOfMap.find(widget);
    if (found == mCluster.zoneOfMap.end() || !IsPickable(found->second)) {
        return false;
    }
    const uint32_t zone = found->second;
    SelectClusterContinent(mCluster.planetId, zone);
    // A double click selects first and then leaves the cluster view; a continent that is pickable
    // but not selectable keeps the view open.
    if (message.kind == UIMessage::LeftDoubleClick && IsSelectable(zone)) {
        SetClusterView(false);
    }
    return true;
}
