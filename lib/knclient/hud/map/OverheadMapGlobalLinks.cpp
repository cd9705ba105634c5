// The warp-gate links of the overhead map's global views: lines between the
// planets of the interstellar page and the links of the cluster page.
#include "knclient/hud/map/OverheadMapUI.h"

#include "core/FileLocal.h"

#include <algorithm>
#include <cmath>

#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneWarpgateLink.h"
#include "ui/UIPage.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIPolyLine.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Line widths and the sizes and distances below are in interface pixels, not map units, so they do
// not change with the zoom.
constexpr float kGlobalLinkWidth = 8.0f;
constexpr float kClusterLineWidth = 24.0f;
constexpr float kClusterLinkOpacity = 0.8f;
constexpr int32_t kWarpDotSize = 24;
constexpr int32_t kPointerSize = 20;
constexpr int32_t kOutsideOffset = 75;
constexpr int32_t kLabelWidth = 160;
constexpr int32_t kLabelHeight = 16;
constexpr int32_t kLabelGap = 10;
constexpr uint32_t kWarpgateBuildingType = 8;
// One full turn in radians; dividing an angle by it gives the fraction of a turn that SetRotation
// is handed.
constexpr float kTurn = 6.28318530718f;

UIColor LinkArgb(uint32_t argb) {
    UIColor colour;
    colour.SetFromARGB(argb);
    return colour;
}

struct LinkRect {
    float left;
    float top;
    float right;
    float bottom;
};

// The edges are in world coordinates of the interface, with y growing downward, so bottom is the
// larger number. Callers subtract their pane's origin before they place anything.
LinkRect RectOf(const UIWidget* widget) {
    const UIPoint at = widget->GetWorldLocation();
    const UIPoint size = widget->GetSize();
    return {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.x + size.x),
            static_cast<float>(at.y + size.y)};
}

// Left squared because it is only used to compare lengths, where the root would change nothing.
float SquaredLength(const UIFloatPoint& a, const UIFloatPoint& b) {
    return (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
}

// The shortest of three connectors between two rectangles: across the
// facing left and right sides, across the facing top and bottom sides, and
// between the facing corners.
void ShortestConnector(const LinkRect& a, const LinkRect& b, UIFloatPoint& from, UIFloatPoint& to) {
    const float ax = (a.left + a.right) * 0.5f;
    const float ay = (a.top + a.bottom) * 0.5f;
    const float bx = (b.left + b.right) * 0.5f;
    const float by = (b.top + b.bottom) * 0.5f;
    // Equal centres count as right and below. Both ends of each candidate use the same flag, so
    // the chosen sides always face each other.
    const bool bRight = bx >= ax;
    const bool bBelow = by >= ay;
    // Take a as (0,0)-(10,10) and b as (30,40)-(40,50). The squared lengths are 2000 for the
    // sides, 1800 for top and bottom and 1300 for the corners, so the corners win. With b level
    // with a at (30,0)-(40,10), they are 400, 1000 and 500, and the sides win.
    const UIFloatPoint candidates[3][2] = {
        {{bRight ? a.right : a.left, ay}, {bRight ? b.left : b.right, by}},
        {{ax, bBelow ? a.bottom : a.top}, {bx, bBelow ? b.top : b.bottom}},
        {{bRight ? a.right : a.left, bBelow ? a.bottom : a.top},
         {bRight ? b.left : b.right, bBelow ? b.top : b.bottom}},
    };
    size_t best = 0;
    for (size_t i = 1; i < 3; ++i) {
        // The strict comparison keeps the earlier candidate on a tie, so sides go before top and
        // bottom, and those before corners.
        if (SquaredLength(candidates[i][0], candidates[i][1]) <
            SquaredLength(candidates[best][0], candidates[best][1])) {
            best = i;
        }
    }
    from = candidates[best][0];
    to = candidates[best][1];
}

// A line of two points given in pixels of the parent, spread over the whole
// parent; null when the parent has no area.
UIRef<UIPolyLine> MakeLinkLine(UIWidget* parent, const UIImageStyle* style, uint32_t colour,
                               float width, UIFloatPoint from, UIFloatPoint to) {
    // The size is the divisor for the points below, so an empty parent has to be refused here.
    // Callers must test the returned reference before using it.
    const UIPoint size = parent->GetSize();
    if (size.x <= 0 || size.y <= 0) {
        return UIRef<UIPolyLine>();
    }
    UIRef<UIPolyLine> line = MakeUIRef<UIPolyLine>();
    line->SetStyle(const_cast<UIImageStyle*>(style));
    line->SetLocation(UIPoint(0, 0));
    line->SetSize(size);
    (void)line->SetProperty("PackLocation", u"left,top");
    (void)line->SetProperty("PackSize", u"1,1");
    line->SetColor(LinkArgb(colour));
    line->SetThickness(width);
    // The widget covers its whole parent, not just the stroke, so it must take no input or it
    // would catch clicks meant for what lies under it.
    line->SetEnabled(false);
    line->SetGetsInput(false);
    const auto w = static_cast<float>(size.x);
    const auto h = static_cast<float>(size.y);
    // Points are stored as fractions of the parent, so the line stretches along with it: x = 200
    // in a parent 800 wide becomes 0.25.
    line->AddPoint(UIFloatPoint(from.x / w, from.y / h));
    line->AddPoint(UIFloatPoint(to.x / w, to.y / h));
    // Starts hidden; the Show methods decide which links appear. BuildPlanetMapLinks is the
    // exception and turns its lines on itself.
    line->SetVisible(false);
    return line;
}

// A small image centred on a point in pixels of its parent.
UIRef<UIImage> MakeLinkImage(const UIImageStyle* style, int32_t side, UIFloatPoint centre) {
    UIRef<UIImage> image = MakeUIRef<UIImage>();
    image->SetStyle(const_cast<UIImageStyle*>(style));
    image->SetSize(UIPoint(side, side));
    // The location is the top left corner, hence half a side back from the rounded centre: side 24
    // around x = 100.4 starts at 100 - 12 = 88.
    image->SetLocation(UIPoint(static_cast<int32_t>(std::lround(centre.x)) - side / 2,
                               static_cast<int32_t>(std::lround(centre.y)) - side / 2));
    (void)image->SetProperty("PackLocation", u"proportional,proportional");
    image->SetEnabled(false);
    image->SetGetsInput(false);
    image->SetVisible(false);
    return image;
}

}  // namespace FILE_LOCAL
}  // namespace

// Each flag picks a group to destroy: continent covers the three kinds on the interstellar page,
// cluster all the others. Links of a group not picked stay in the list in their old order, which
// lets either page be rebuilt alone.
void OverheadMapUI::DestroyGlobalLinks(bool continent, bool cluster) {
    std::vector<GlobalLinkWidget> kept;
    for (const GlobalLinkWidget& link : mGlobalLinks) {
        const bool planetLink = link.kind == GlobalLinkKind::kContinent ||
                                link.kind == GlobalLinkKind::kCavern ||
                                link.kind == GlobalLinkKind::kPlanetMap;
        if (planetLink ? !continent : !cluster) {
            kept.push_back(link);
            continue;
        }
        // The animation has to stop before the parent lets go of the line, since the record holds
        // only a plain pointer that may dangle after RemoveChild. Dots, labels and pointers are no
        // polylines and skip this.
        if (auto* line = As<UIPolyLine>(link.widget)) {
            StopLineAnimation(line);
        }
        if (link.parent != nullptr) {
            (void)link.parent->RemoveChild(link.widget);
        }
    }
    mGlobalLinks = std::move(kept);
}

void OverheadMapUI::BuildContinentLinks() {
    // Clears before the checks below, so when the zone data or the pane is absent the page ends up
    // without links and not with outdated ones.
    DestroyGlobalLinks(true, false);
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    UIWidget* connections = mInterstellarMap != nullptr
                                ? As<UIWidget>(mInterstellarMap->GetObjectFromPath("Connections"))
                                : nullptr;
    if (zones == nullptr || connections == nullptr) {
        return;
    }
    const UIImageStyle* style = GetMiscImage("WarpLine");
    const UIPoint origin = connections->GetWorldLocation();
    for (const ZoneWarpgateLink* link : zones->GetWarpgateLinks()) {
        const auto first = static_cast<int32_t>(link->firstZone);
        const auto second = static_cast<int32_t>(link->secondZone);
        const int32_t firstMap = GetZoneMapDataId(first);
        const int32_t secondMap = GetZoneMapDataId(second);
        // Continents sharing one map-data id are one planet: their links
        // belong to the cluster page.
        if (firstMap == secondMap) {
            continue;
        }
        const PlanetRecord* a = FindPlanet(static_cast<uint32_t>(firstMap));
        const PlanetRecord* b = FindPlanet(static_cast<uint32_t>(secondMap));
        // Both planets need a star widget, because the line is measured between the two star
        // rectangles.
        if (a == nullptr || b == nullptr || a->star == nullptr || b->star == nullptr) {
            continue;
        }
        // One cavern end is enough to make the whole link a cavern link, which settles both its
        // colour and its kind.
        const bool cavern = IsCavernZone(first) || IsCavernZone(second);
        UIFloatPoint from;
        UIFloatPoint to;
        FILE_LOCAL::ShortestConnector(FILE_LOCAL::RectOf(a->star), FILE_LOCAL::RectOf(b->star),
                                      from, to);
        // Star rectangles are in world coordinates but the line wants pixels of its pane: with the
        // pane at x = 100, an edge at 260 becomes 160.
        const UIFloatPoint shift(static_cast<float>(origin.x), static_cast<float>(origin.y));
        UIRef<UIPolyLine> line = FILE_LOCAL::MakeLinkLine(
            connections, style,
            cavern ? ClientZoneDataManager::GetCavernLinkColor() : link->displayColor,
            FILE_LOCAL::kGlobalLinkWidth, UIFloatPoint(from.x - shift.x, from.y - shift.y),
            UIFloatPoint(to.x - shift.x, to.y - shift.y));
        // A link is recorded only once the pane has taken the widget. The local reference ends
        // with this pass of the loop, so a pointer recorded without a parent would dangle.
        if (line.Get() == nullptr || !connections->AddChild(line.Get())) {
            continue;
        }
        mGlobalLinks.push_back({cavern ? GlobalLinkKind::kCavern : GlobalLinkKind::kContinent,
                                {link->firstZone, link->secondZone},
                                line.Get(),
                                connections});
    }
    // Runs after the clearing above, which removed the planet-map lines too; BuildPlanetMapLinks
    // only adds and would double them if called on its own.
    BuildPlanetMapLinks();
    // The chosen planet keeps its links shown across a rebuild.
    const PlanetRecord* shown = FindPlanet(mShownMapId);
    // The rebuilt lines all start hidden, so a selected planet needs its links turned on again
    // here.
    if (shown != nullptr && shown->selected) {
        ShowPlanetLinks(mShownMapId, true);
    }
}

void OverheadMapUI::BuildPlanetMapLinks() {
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    UIWidget* connections = mInterstellarMap != nullptr
                                ? As<UIWidget>(mInterstellarMap->GetObjectFromPath("Connections"))
                                : nullptr;
    if (zones == nullptr || connections == nullptr) {
        return;
    }
    const UIPoint origin = connections->GetWorldLocation();
    for (const ZoneWarpgateLink* link : zones->GetWarpgateLinks()) {
        const int32_t mapId = GetZoneMapDataId(static_cast<int32_t>(link->firstZone));
        // The counterpart of the filter in BuildContinentLinks: here both zones must lie on the
        // same planet. Id 0 is refused first, or two zones without map data would pass as sharing
        // one.
        if (mapId == 0 || mapId != GetZoneMapDataId(static_cast<int32_t>(link->secondZone)) ||
            !IsSharedMapDataId(mapId)) {
            continue;
        }
        const PlanetRecord* planet = FindPlanet(static_cast<uint32_t>(mapId));
        if (planet == nullptr) {
            continue;
        }
        const uint32_t ends[2] = {link->firstZone, link->secondZone};
        const uint32_t guids[2] = {link->firstGuid, link->secondGuid};
        UIFloatPoint points[2];
        bool placed = true;
        // Both gates must be found, along with a map view for each zone. The first failure ends
        // the loop, and the link is then skipped whole, with no half-placed line left behind.
        for (size_t i = 0; i < 2 && placed; ++i) {
            const auto view = planet->maps.find(ends[i]);
            const ZoneBuildingInfo* gate = zones->FindBuildingInfo(ends[i], guids[i]);
            placed = view != planet->maps.end() && view->second != nullptr && gate != nullptr;
            if (!placed) {
                break;
            }
            float screen[2] = {0.0f, 0.0f};
            // The gate's map position goes to screen and then to pane pixels. This happens once
            // per build, so a map that is panned or zoomed afterwards needs a rebuild to keep the
            // line on its gates.
            view->second->MapToScreen(gate->GetPosition(), screen);
            points[i] = UIFloatPoint(screen[0] - static_cast<float>(origin.x),
                                     screen[1] - static_cast<float>(origin.y));
        }
        if (!placed) {
            continue;
        }
        UIRef<UIPolyLine> line = FILE_LOCAL::MakeLinkLine(
            connections, GetMiscImage("WarpLine"), kPlanetMapLinkColor, 2.0f, points[0], points[1]);
        if (line.Get() == nullptr) {
            continue;
        }
        line->SetOpacity(FILE_LOCAL::kClusterLinkOpacity);
        // Shown at once, because ShowPlanetLinks passes over this kind and would never turn it on.
        line->SetVisible(true);
        if (connections->AddChild(line.Get())) {
            mGlobalLinks.push_back(
                {GlobalLinkKind::kPlanetMap, {ends[0], ends[1]}, line.Get(), connections});
        }
    }
}

void OverheadMapUI::ShowPlanetLinks(uint32_t zoneOrMapId, bool on) {
    // Zero must not reach the comparison below, where it would match any zone whose map-data id is
    // 0.
    if (zoneOrMapId == 0) {
        return;
    }
    for (const GlobalLinkWidget& link : mGlobalLinks) {
        if (link.kind != GlobalLinkKind::kContinent && link.kind != GlobalLinkKind::kCavern) {
            continue;
        }
        bool touches = false;
        // The argument may name either a zone or a whole planet, so each end is compared by zone
        // id and by map-data id. A link has one visibility for both ends: when moving from one
        // planet to another, turn the old one off before the new one on, or a link they share ends
        // up hidden.
        for (uint32_t zone : link.zones) {
            touches =
                touches || zone == zoneOrMapId ||
                static_cast<uint32_t>(GetZoneMapDataId(static_cast<int32_t>(zone))) == zoneOrMapId;
        }
        if (touches) {
            link.widget->SetVisible(on);
        }
    }
}

// Every link with at least one end on the page gets a dot at each warp gate there. With both ends
// on the page it also gets a line; with one, a label and a pointer to the zone outside. All are
// built hidden, and ShowClusterLinks picks the ones to show.
void OverheadMapUI::BuildClusterLinks() {
    DestroyGlobalLinks(false, true);
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    UIWidget* pane = mCluster.pane;
    if (zones == nullptr || pane == nullptr) {
        return;
    }
    const UIImageStyle* dotStyle = GetMiscImage("WarpDots");
    const UIImageStyle* pointerStyle = GetMiscImage("TriangleImage");
    const UITextStyle* font = GetTextStyle(MapTextSize::kMedium);
    const UIPoint origin = pane->GetWorldLocation();
    for (const ZoneWarpgateLink* link : zones->GetWarpgateLinks()) {
        const uint32_t ends[2] = {link->firstZone, link->secondZone};
        const uint32_t guids[2] = {link->firstGuid, link->secondGuid};
        // A view that stays null marks an end that is not on the page, either for lack of a map or
        // because its gate was not found. The rest of the loop reads only this array to tell the
        // cases apart.
        UIOverheadMap* views[2] = {nullptr, nullptr};
        UIFloatPoint points[2];
        const ZoneBuildingInfo* gates[2] = {nullptr, nullptr};
        for (size_t i = 0; i < 2; ++i) {
            const auto found = mCluster.maps.find(ends[i]);
            gates[i] = zones->FindBuildingInfo(ends[i], guids[i]);
            if (found == mCluster.maps.end() || found->second == nullptr || gates[i] == nullptr) {
                continue;
            }
            views[i] = found->second;
            float screen[2] = {0.0f, 0.0f};
            views[i]->MapToScreen(gates[i]->GetPosition(), screen);
            points[i] = UIFloatPoint(screen[0] - static_cast<float>(origin.x),
                                     screen[1] - static_cast<float>(origin.y));
        }
        if (views[0] == nullptr && views[1] == nullptr) {
            continue;
        }
        const uint32_t colour = GetEmpireColor(link->empire);
        for (size_t i = 0; i < 2; ++i) {
            // The view is tested before the gate is read: views[i] is set only after gates[i] was
            // found, so past the first test the gate cannot be null.
            if (views[i] == nullptr || dotStyle == nullptr ||
                gates[i]->GetBuildingType() != FILE_LOCAL::kWarpgateBuildingType) {
                continue;
            }
            UIRef<UIImage> dot =
                FILE_LOCAL::MakeLinkImage(dotStyle, FILE_LOCAL::kWarpDotSize, points[i]);
            dot->SetOpacity(FILE_LOCAL::kClusterLinkOpacity);
            dot->SetColor(FILE_LOCAL::LinkArgb(colour));
            if (pane->AddChild(dot.Get())) {
                mGlobalLinks.push_back(
                    {GlobalLinkKind::kClusterDot, {ends[0], ends[1]}, dot.Get(), pane});
            }
        }
        // A missing line still ends in the continue, so a link with both ends on the page never
        // gets a label.
        if (views[0] != nullptr && views[1] != nullptr) {
            UIRef<UIPolyLine> line =
                FILE_LOCAL::MakeLinkLine(pane, GetMiscImage("WarpLine"), colour,
                                         FILE_LOCAL::kClusterLineWidth, points[0], points[1]);
            if (line.Get() != nullptr) {
                line->SetOpacity(FILE_LOCAL::kClusterLinkOpacity);
                if (pane->AddChild(line.Get())) {
                    mGlobalLinks.push_back(
                        {GlobalLinkKind::kClusterLine, {ends[0], ends[1]}, line.Get(), pane});
                }
            }
            continue;
        }
        // One end outside the cluster: its name and a pointer beside the
        // inside end, away from the map's nearer edges.
        const size_t inside = views[0] != nullptr ? 0 : 1;
        const uint32_t insideZone = ends[inside];
        const uint32_t outsideZone = ends[1 - inside];
        const UIPoint mapAt = views[inside]->GetWorldLocation();
        const UIPoint mapSize = views[inside]->GetSize();
        // The map's edges are moved into the pane's pixels, the same space as points[], so that
        // they can be compared with p.
        const float left = static_cast<float>(mapAt.x - origin.x);
        const float top = static_cast<float>(mapAt.y - origin.y);
        const float right = left + static_cast<float>(mapSize.x);
        const float bottom = top + static_cast<float>(mapSize.y);
        const UIFloatPoint p = points[inside];
        const auto offset = static_cast<float>(FILE_LOCAL::kOutsideOffset);
        const UIFloatPoint q(right - p.x < p.x - left ? p.x + offset : p.x - offset,
                             bottom - p.y < p.y - top ? p.y - offset : p.y + offset);
        // A later link of the same zone replaces the earlier label.
        std::vector<GlobalLinkWidget> kept;
        // Matches on zones[0], which holds the inside zone in label and pointer records. Each
        // inside zone thus keeps one label and one pointer, those of its last link in the list;
        // lines and dots are carried over untouched.
        for (const GlobalLinkWidget& old : mGlobalLinks) {
            if ((old.kind == GlobalLinkKind::kClusterLabel ||
                 old.kind == GlobalLinkKind::kClusterPointer) &&
                old.zones[0] == insideZone) {
                (void)old.parent->RemoveChild(old.widget);
                continue;
            }
            kept.push_back(old);
        }
        mGlobalLinks = std::move(kept);

        UIRef<UIText> label = MakeUIRef<UIText>();
        if (font != nullptr) {
            label->SetFont(const_cast<UITextStyle*>(font));
        }
        const char* key = GetZoneLabelKey(static_cast<int32_t>(outsideZone));
        // A zone without a label key still gets its widget, with empty text.
        label->SetText(key != nullptr ? Localize(key) : std::u16string());
        label->SetTextAlignment(UITextStyle::kAlignCenter);
        label->SetSize(UIPoint(FILE_LOCAL::kLabelWidth, FILE_LOCAL::kLabelHeight));
        // Centred on q across and set above it. For q = (300, 200) the label starts at x = 300 -
        // 80 = 220 and y = 200 - 10 - 16 = 174 and ends at y = 190, just where the 20 pixel
        // pointer centred on q begins.
        label->SetLocation(
            UIPoint(static_cast<int32_t>(std::lround(q.x)) - FILE_LOCAL::kLabelWidth / 2,
                    static_cast<int32_t>(std::lround(q.y)) - FILE_LOCAL::kLabelGap -
                        FILE_LOCAL::kLabelHeight));
        (void)label->SetProperty("PackLocation", u"proportional,proportional");
        (void)label->SetProperty("PackSize", u"fixed,fixed");
        label->SetEnabled(false);
        label->SetGetsInput(false);
        label->SetVisible(false);
        if (pane->AddChild(label.Get())) {
            // The inside zone must go first: both the replacement above and ShowClusterLinks look
            // at zones[0] alone for these kinds.
            mGlobalLinks.push_back(
                {GlobalLinkKind::kClusterLabel, {insideZone, outsideZone}, label.Get(), pane});
        }
        if (pointerStyle != nullptr) {
            UIRef<UIImage> pointer =
                FILE_LOCAL::MakeLinkImage(pointerStyle, FILE_LOCAL::kPointerSize, q);
            // Swapping the arguments and negating y, which grows downward, makes 0 point straight
            // up and the angle grow clockwise. From p to a q 75 right and 75 up, atan2(75, 75) is
            // an eighth of a turn, 0.125; with q 75 right and 75 down it is 0.375.
            pointer->SetRotation(std::atan2(q.x - p.x, -(q.y - p.y)) / FILE_LOCAL::kTurn);
            if (pane->AddChild(pointer.Get())) {
                mGlobalLinks.push_back({GlobalLinkKind::kClusterPointer,
                                        {insideZone, outsideZone},
                                        pointer.Get(),
                                        pane});
            }
        }
    }
    ShowClusterLinks(mSelectedZone);
}

// Works on the cluster kinds only. Zone 0 stands for no selection: touches is then false for every
// link, so lines, dots, labels and pointers are all hidden.
void OverheadMapUI::ShowClusterLinks(uint32_t zone) {
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    const bool onPage = zone != 0 && mCluster.maps.count(zone) != 0;
    for (const GlobalLinkWidget& link : mGlobalLinks) {
        const bool touches = zone != 0 && (link.zones[0] == zone || link.zones[1] == zone);
        switch (link.kind) {
            case GlobalLinkKind::kClusterLine: {
                if (!touches) {
                    link.widget->SetVisible(false);
                    break;
                }
                if (zones == nullptr || !zones->IsZoneActive(link.zones[0]) ||
                    !zones->IsZoneActive(link.zones[1])) {
                    break;
                }
                link.widget->SetVisible(true);
                // The names at both ends of a shown line are raised to full opacity. A zone
                // without texts is skipped, and this method never lowers an opacity again.
                for (uint32_t end : link.zones) {
                    const auto texts = mCluster.texts.find(end);
                    if (texts == mCluster.texts.end()) {
                        continue;
                    }
                    for (UIText* text : texts->second) {
                        if (text != nullptr) {
                            text->SetOpacity(1.0f);
                        }
                    }
                }
                break;
            }
            case GlobalLinkKind::kClusterDot:
                link.widget->SetVisible(touches && onPage);
                break;
            case GlobalLinkKind::kClusterLabel:
            case GlobalLinkKind::kClusterPointer:
                // Compares the inside zone only, so choosing the zone named on the label does not
                // bring up the label itself.
                link.widget->SetVisible(zone != 0 && link.zones[0] == zone);
                break;
            // The planet kinds share the list but belong to ShowPlanetLinks, so their visibility
            // must not be touched here.
            default:
                break;
        }
    }
}

// Each build destroys just its own group, so the second does not wipe out the first. The layers
// are refreshed last, when the new widgets are in place.
void OverheadMapUI::RefreshClusterLinks() {
    BuildContinentLinks();
    BuildClusterLinks();
    RefreshLayers();
}

void OverheadMapUI::RefreshAllLinks() {
    RefreshClusterLinks();
}
