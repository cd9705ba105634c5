// The named waypoint marks on the overhead map's waypoint layer: clamped
// images placed, replaced and removed, and safe when the map goes first.
#include <gtest/gtest.h>

#include "knclient/hud/MapWaypointMarks.h"
#include "knclient/hud/OverheadMapUI.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/ui/overlay/UIOverlayClampedImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"

namespace hudtest {
namespace {

class MapWaypointMarksTest : public HUDFixture {
protected:
    static constexpr uint32_t kZone = 4;
    UIOverlayLayer* Layer() const {
        OverheadMapUI* map = hud->GetOverheadMap();
        return map != nullptr ? map->GetLayer(kZone, MapLayer::kWaypoint) : nullptr;
    }
};

TEST_F(MapWaypointMarksTest, AMarkIsAClampedImageOnTheZonesWaypointLayerUntilRemoved) {
    ASSERT_NE(Layer(), nullptr);
    MapWaypointMarks marks;
    const StringRef beacon = InternName("beacon");
    ASSERT_TRUE(marks.Add(hud->GetOverheadMap(), kZone, beacon, 1000.0f, 2000.0f, 0x00FF80));
    UIOverlayClampedImage* mark = marks.Find(beacon);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(Layer()->GetChildCount(), 1u);
    EXPECT_EQ(Layer()->FindChildByName(beacon), mark);
    EXPECT_EQ(mark->mClampMode, UIOverlayClampedImage::kBoxAlongRay);
    EXPECT_FLOAT_EQ(mark->mMargin, 5.0f);
    EXPECT_FLOAT_EQ(mark->GetPosition().x, 1000.0f);
    EXPECT_FLOAT_EQ(mark->GetPosition().y, 2000.0f);
    // Shown with the map on the zone (the waypoint option is on by default).
    hudPage->SetVisible(true);
    ASSERT_TRUE(ui->ToggleOverheadMap(false));
    hud->GetOverheadMap()->Recenter(kZone);
    EXPECT_TRUE(mark->IsShownWithParents());

    // The same name again moves the mark instead of adding one.
    ASSERT_TRUE(marks.Add(hud->GetOverheadMap(), kZone, beacon, 10.0f, 20.0f, 0x00FF80));
    EXPECT_EQ(Layer()->GetChildCount(), 1u);
    EXPECT_FLOAT_EQ(marks.Find(beacon)->GetPosition().x, 10.0f);

    marks.Remove(beacon);
    EXPECT_EQ(marks.Find(beacon), nullptr);
    EXPECT_EQ(Layer()->GetChildCount(), 0u);
    // An unknown name or a zone without a map removes and adds nothing.
    marks.Remove(InternName("nothing"));
    EXPECT_FALSE(marks.Add(hud->GetOverheadMap(), 999, beacon, 0.0f, 0.0f, 0));
    EXPECT_FALSE(marks.Add(nullptr, kZone, beacon, 0.0f, 0.0f, 0));
    EXPECT_EQ(marks.GetCount(), 0u);
}

TEST_F(MapWaypointMarksTest, MarksOutliveTheMapThatShowedThem) {
    MapWaypointMarks marks;
    ASSERT_TRUE(marks.Add(hud->GetOverheadMap(), kZone, InternName("a"), 1.0f, 2.0f, 0));
    // The HUD and its map go first; the marks are then let go alone.
    ui->SetHUD(nullptr);
    hud = nullptr;
    marks.Remove(InternName("a"));
    EXPECT_EQ(marks.GetCount(), 0u);
}

}  // namespace
}  // namespace hudtest
