/*
 * Tests the tactical overlay of the overhead map, from choosing a cell's colour, through grid
 * sizes and overlay boxes, to the settings window. The colour and grid tests call the display
 * directly. The fixture tests pack a cell list, pass it through the session's receiver and then
 * look at the boxes the display made. The display settings are static members of OverheadMapUI, so
 * a test changes them in place and they have to be put back afterwards. Order matters in the
 * fixture tests: the grid is set before cells arrive, and cells received while the map is closed
 * are only counted as pending.
 */
#include "knclient/hud/map/OverheadMapTacticalDisplay.h"

#include <gtest/gtest.h>

#include "core/BitStream.h"
#include "knclient/hud/map/OverheadMapTacticalOverlayControls.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/squads/TacticsLayer.h"
#include "knclient/ui/overlay/UIOverlayBox.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knobjects/shared/buildings/MapProperties.h"
#include "knshare/zones/TacticsCell.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UISliderbar.h"

namespace {

// The tactical settings the map window shares, restored after each test.
struct SavedSettings {
    // The flags are copied here because an array can't be copied by a member initializer; the
    // other three settings are captured by their initializers below. Both happen on construction,
    // so an instance has to exist before the first setting is changed.
    SavedSettings() {
        for (int e = 0; e < 3; ++e) {
            show[e] = OverheadMapUI::gTacticalShowEmpire[e];
        }
    }
    ~SavedSettings() {
        for (int e = 0; e < 3; ++e) {
            OverheadMapUI::gTacticalShowEmpire[e] = show[e];
        }
        OverheadMapUI::gTacticalShowDetection = detection;
        OverheadMapUI::gTacticalInfluenceGain = gain;
        OverheadMapUI::gTacticalDetectionOpacity = opacity;
    }
    bool show[3];
    bool detection = OverheadMapUI::gTacticalShowDetection;
    int32_t gain = OverheadMapUI::gTacticalInfluenceGain;
    int32_t opacity = OverheadMapUI::gTacticalDetectionOpacity;
};

// Builds a cell from raw levels in fifteenths, so 9 stands for an influence of 0.6 and 15 for 1.0.
// The detected flag is independent of the levels, which allows a cell with detection and no
// influence.
TacticsCell Cell(uint32_t au, uint32_t ol, uint32_t zu, bool detected = false) {
    TacticsCell cell;
    cell.mFirstLevel.mValue = au;
    cell.mSecondLevel.mValue = ol;
    cell.mThirdLevel.mValue = zu;
    cell.mActive.mValue = detected;
    return cell;
}

TEST(OverheadMapTacticalColourTest, TheDominantShownEmpireColoursTheCellWithAlphaByGain) {
    SavedSettings saved;
    struct Case {
        float influence[3];
        bool detected;
        bool show[3];
        bool showDetection;
        int32_t gain;
        int32_t opacity;
        uint32_t colour;
    };
    // Colours are ARGB. The expected alphas at gain 50 fit 0.2 + 0.75 x influence, times 255 and
    // truncated: 0.5 gives 0.575 x 255 = 146, or 0x92. The influence used is that of the strongest
    // shown empire, not the sum, so the contested first row has the same alpha as the red one
    // after it. Detection alone uses opacity / 100 instead: 50 gives 127, or 0x7F.
    const Case cases[] = {
        // 0.5 is not above 1.2 x (0.3 + 0.2): contested.
        {{0.5f, 0.3f, 0.2f}, false, {true, true, true}, true, 50, 50, 0x92FFFF00u},
        // OL hidden: 0.5 > 1.2 x 0.2.
        {{0.5f, 0.3f, 0.2f}, false, {true, false, true}, true, 50, 50, 0x92FF0000u},
        // 0.95 x 255 truncated; clamped at gain 100.
        {{1.0f, 0.0f, 0.0f}, false, {true, true, true}, true, 50, 50, 0xF2FF0000u},
        {{1.0f, 0.0f, 0.0f}, false, {true, true, true}, true, 100, 50, 0xFFFF0000u},
        {{0.0f, 0.6f, 0.0f}, false, {true, true, true}, true, 50, 50, 0xA50000FFu},
        {{0.0f, 0.0f, 0.6f}, false, {true, true, true}, true, 50, 50, 0xA5FF00FFu},
        // A tie: the lower empire wins but the cell is contested.
        {{0.4f, 0.4f, 0.0f}, false, {true, true, true}, true, 50, 50, 0x7FFFFF00u},
        // Detection only: the opacity decides the alpha.
        {{0.0f, 0.0f, 0.0f}, true, {true, true, true}, true, 50, 50, 0x7F00FFFFu},
        {{0.0f, 0.0f, 0.0f}, true, {true, true, true}, false, 50, 50, 0u},
        {{0.0f, 0.0f, 0.0f}, false, {true, true, true}, true, 50, 50, 0u},
        // Influence only of hidden empires counts as none.
        {{0.7f, 0.0f, 0.0f}, true, {false, true, true}, true, 50, 100, 0xFF00FFFFu},
    };
    for (const Case& c : cases) {
        for (int e = 0; e < 3; ++e) {
            OverheadMapUI::gTacticalShowEmpire[e] = c.show[e];
        }
        OverheadMapUI::gTacticalShowDetection = c.showDetection;
        OverheadMapUI::gTacticalInfluenceGain = c.gain;
        OverheadMapUI::gTacticalDetectionOpacity = c.opacity;
        EXPECT_EQ(OverheadMapTacticalDisplay::ColorOfInfluences(c.influence, c.detected), c.colour)
            << c.influence[0] << " " << c.influence[1] << " " << c.influence[2];
    }
    // A cell's levels are fifteenths: 15 of AU alone is full influence.
    OverheadMapUI::gTacticalShowEmpire[0] = OverheadMapUI::gTacticalShowEmpire[1] = true;
    OverheadMapUI::gTacticalInfluenceGain = 50;
    // The last row of the table left empire 0 hidden, hence the flags set again above; without
    // that this cell would have no colour. 15 / 15 = 1.0 gives the same value as the third row.
    EXPECT_EQ(OverheadMapTacticalDisplay::GetCellColor(Cell(15, 0, 0)), 0xF2FF0000u);
}

TEST(OverheadMapTacticalGridTest, AMapRecordSetsTheGridAndAZeroCountKeepsTheCellSize) {
    // The display can be built without a map. Until a record is read it has 40 cells across, and
    // 8192 / 40 = 204.8.
    OverheadMapTacticalDisplay display(nullptr, 0);
    EXPECT_EQ(display.GetGridWidth(), 40u);
    EXPECT_FLOAT_EQ(display.GetCellWidth(), 204.8f);
    MapProperties record;
    record.cellsX = 2;
    record.cellsY = 4;
    record.mapWidth = 4096.0f;
    record.mapHeight = 8192.0f;
    // Each axis is divided by its own count: 4096 / 2 and 8192 / 4 both give 2048.
    display.ReadGrid(&record);
    EXPECT_EQ(display.GetGridWidth(), 2u);
    EXPECT_FLOAT_EQ(display.GetCellWidth(), 2048.0f);
    EXPECT_FLOAT_EQ(display.GetCellHeight(), 2048.0f);
    record.cellsX = 0;
    record.cellsY = 0;
    // With a count of zero there is nothing to divide by, so the sizes from the previous record
    // stay while the count itself becomes 0.
    display.ReadGrid(&record);
    EXPECT_EQ(display.GetGridWidth(), 0u);
    EXPECT_FLOAT_EQ(display.GetCellWidth(), 2048.0f);
    EXPECT_FLOAT_EQ(display.GetCellHeight(), 2048.0f);
    // No cells to draw and nothing divides by the empty width.
    display.RedrawCells(true);
    display.DrawCell(3);
    EXPECT_EQ(display.GetBoxCount(), 0u);
    // A null record is accepted and does not bring back the default of 40 cells.
    display.ReadGrid(nullptr);
    EXPECT_EQ(display.GetGridWidth(), 0u);
}

class OverheadMapTacticalDisplayTest : public hudtest::HUDFixture {
protected:
    // The saved member is initialized before this body runs, so it captures the settings as they
    // were before the known defaults below overwrite them. The map stays null when there is no
    // HUD; a constructor can't use ASSERT macros, so each test checks the map first.
    OverheadMapTacticalDisplayTest() {
        map = hud != nullptr ? hud->GetOverheadMap() : nullptr;
        for (int e = 0; e < 3; ++e) {
            OverheadMapUI::gTacticalShowEmpire[e] = true;
        }
        OverheadMapUI::gTacticalShowDetection = true;
        OverheadMapUI::gTacticalInfluenceGain = 50;
        OverheadMapUI::gTacticalDetectionOpacity = 50;
    }
    // The server's list as the session receives it.
    void Receive(const TacticsVector& cells) {
        // Packing and reading back sends the cells down the same route as a network message,
        // observer included. The ASSERT below only leaves this helper, so after a failure the
        // calling test carries on.
        BitStream out(256);
        cells.Pack(out, 0);
        BitStream in(out.GetData(), out.GetBytesWritten());
        ASSERT_TRUE(game->Receiver().OnTactics(TacticsMessage(), in));
    }
    // A 2 x 2 grid over the whole map.
    OverheadMapTacticalDisplay* ShowOnTwoByTwo() {
        map->ShowTacticalOverlay(true);
        OverheadMapTacticalDisplay* display = map->GetTacticalDisplay();
        if (display != nullptr) {
            // Only the counts are set; the map size comes from the record's defaults, and the
            // corners checked later expect 8192, so a cell is 4096 wide. Call this before Receive,
            // or the cells are laid out on a different grid.
            MapProperties record;
            record.cellsX = record.cellsY = 2;
            display->ReadGrid(&record);
        }
        return display;
    }
    SavedSettings saved;
    OverheadMapUI* map = nullptr;
};

TEST_F(OverheadMapTacticalDisplayTest, TheOverlayToggleMakesAndDropsTheObserverOfTheSessionsCells) {
    ASSERT_NE(map, nullptr);
    ASSERT_NE(game->Managers().GetTactics(), nullptr);
    // Starts from a known state, since a toggle depends on whether the overlay is already on.
    map->ShowTacticalOverlay(false);
    EXPECT_EQ(map->GetTacticalDisplay(), nullptr);
    hud->ToggleTacticalDisplay();
    ASSERT_NE(map->GetTacticalDisplay(), nullptr);
    EXPECT_TRUE(map->IsLayerOptionOn(OverheadMapUI::kLayerTactical));
    EXPECT_EQ(game->Managers().GetTactics()->GetVector().GetObserver(), map->GetTacticalDisplay());
    hud->ToggleTacticalDisplay();
    EXPECT_EQ(map->GetTacticalDisplay(), nullptr);
    EXPECT_FALSE(map->IsLayerOptionOn(OverheadMapUI::kLayerTactical));
    // The list is expected to keep an observer after the display is dropped; null here is a
    // failure.
    EXPECT_NE(game->Managers().GetTactics()->GetVector().GetObserver(), nullptr);
}

TEST_F(OverheadMapTacticalDisplayTest, EachColouredCellGetsAFilledBoxOverItsRectangle) {
    ASSERT_NE(map, nullptr);
    (void)map->SetVisible(true);
    OverheadMapTacticalDisplay* display = ShowOnTwoByTwo();
    ASSERT_NE(display, nullptr);
    TacticsVector cells;
    cells.Append(Cell(15, 0, 0));
    cells.Append(Cell(0, 9, 0));
    cells.Append(Cell(0, 0, 0));
    cells.Append(Cell(0, 0, 0, true));
    Receive(cells);
    // The count is of boxes, not cells: the third cell has neither influence nor detection, so
    // index 2 has no box while index 3 keeps its own place.
    ASSERT_EQ(display->GetBoxCount(), 3u);
    EXPECT_EQ(display->GetBox(2), nullptr);
    UIOverlayBox* red = display->GetBox(0);
    UIOverlayBox* detected = display->GetBox(3);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(detected, nullptr);
    EXPECT_EQ(red->mFillColor, 0xF2FF0000u);
    // Only the colour bits are compared here; the alpha would depend on 9 / 15 = 0.6 and the gain.
    EXPECT_EQ(display->GetBox(1)->mFillColor & 0x00FFFFFFu, 0x0000FFu);
    EXPECT_EQ(detected->mFillColor, 0x7F00FFFFu);
    // Index 3 on a grid two wide is column 3 % 2 = 1 and row 3 / 2 = 1, so the box runs from 4096
    // to 8192 on both axes.
    EXPECT_FLOAT_EQ(detected->mCorner0.x, 4096.0f);
    EXPECT_FLOAT_EQ(detected->mCorner0.y, 4096.0f);
    EXPECT_FLOAT_EQ(detected->mCorner1.x, 8192.0f);
    EXPECT_FLOAT_EQ(detected->mCorner1.y, 8192.0f);
    EXPECT_EQ(red->GetParent(), map->GetLayer(display->GetZone(), MapLayer::kTactics));

    // A change of settings recolours the same box; a cell losing its colour
    // loses its box.
    OverheadMapUI::gTacticalShowEmpire[0] = false;
    OverheadMapUI::gTacticalShowDetection = false;
    // Writing the settings does not redraw by itself; this call applies them. Cell 0 had only the
    // hidden empire's influence and cell 3 only detection, so just cell 1 keeps a box.
    map->ForwardTacticalDisplay(true);
    EXPECT_EQ(display->GetBox(0), nullptr);
    EXPECT_EQ(display->GetBox(3), nullptr);
    EXPECT_EQ(display->GetBoxCount(), 1u);
    OverheadMapUI::gTacticalShowEmpire[0] = true;
    map->ForwardTacticalDisplay(true);
    ASSERT_NE(display->GetBox(1), nullptr);
    UIOverlayBox* blue = display->GetBox(1);
    OverheadMapUI::gTacticalInfluenceGain = 100;
    map->ForwardTacticalDisplay(true);
    // Comparing pointers shows that the box was reused and not replaced. At gain 100 an influence
    // of 0.6 already reaches the alpha limit, hence 0xFF.
    EXPECT_EQ(display->GetBox(1), blue);
    EXPECT_EQ(blue->mFillColor, 0xFF0000FFu);
}

TEST_F(OverheadMapTacticalDisplayTest, ChangesWhileTheMapIsClosedWaitForItToOpen) {
    ASSERT_NE(map, nullptr);
    (void)map->SetVisible(false);
    OverheadMapTacticalDisplay* display = ShowOnTwoByTwo();
    ASSERT_NE(display, nullptr);
    TacticsVector cells;
    cells.Append(Cell(15, 0, 0));
    cells.Append(Cell(0, 15, 0));
    Receive(cells);
    EXPECT_EQ(display->GetBoxCount(), 0u);
    // Both received cells wait here, although the display exists and has its grid.
    EXPECT_EQ(display->GetPendingCount(), 2u);
    (void)map->SetVisible(true);
    // Opening the map must draw the pending cells with the same display, otherwise the pointer
    // used below would be out of date.
    ASSERT_EQ(map->GetTacticalDisplay(), display);
    EXPECT_EQ(display->GetPendingCount(), 0u);
    EXPECT_EQ(display->GetBoxCount(), 2u);

    // Cells leaving the list clear the whole drawing.
    TacticsVector none;
    Receive(none);
    EXPECT_EQ(display->GetBoxCount(), 0u);
    // An index past the list draws nothing.
    display->DrawCell(7);
    EXPECT_EQ(display->GetBoxCount(), 0u);
}

TEST_F(OverheadMapTacticalDisplayTest, DetachingTheMapWithTheOverlayOnFreesTheBoxesFirst) {
    ASSERT_NE(map, nullptr);
    (void)map->SetVisible(true);
    ASSERT_NE(ShowOnTwoByTwo(), nullptr);
    TacticsVector cells;
    cells.Append(Cell(15, 0, 0));
    Receive(cells);
    ASSERT_EQ(map->GetTacticalDisplay()->GetBoxCount(), 1u);
    map->DetachWidget();
    EXPECT_EQ(map->GetTacticalDisplay(), nullptr);
    // Changing a level makes the second list differ from the first, so there is a real change to
    // pass on after the map has let go of its display.
    cells.At(0).mFirstLevel.mValue = 3;
    Receive(cells);  // no observer left behind
    EXPECT_NE(game->Managers().GetTactics()->GetVector().GetObserver(), nullptr);
}

}  // namespace

namespace {

TEST_F(OverheadMapTacticalDisplayTest, TheSettingsWindowFollowsTheOverlayAndRedrawsIt) {
    ASSERT_NE(map, nullptr);
    OverheadMapTacticalOverlayControls* controls = map->GetTacticalOverlayControls();
    ASSERT_NE(controls, nullptr);
    UIWidget* page = controls->GetWidget();
    ASSERT_NE(page, nullptr);
    // A static_cast checks nothing at run time, so the type id passed to each lookup has to match
    // the class it is cast to.
    auto* gain = static_cast<UISliderbar*>(
        page->GetObjectFromPathTyped("Controls.InfluenceGainSlider", UITypeId::Sliderbar));
    auto* au = static_cast<UICheckbox*>(
        page->GetObjectFromPathTyped("Controls.TRCheckbox", UITypeId::Checkbox));
    auto* close =
        static_cast<UIButton*>(page->GetObjectFromPathTyped("Title.CloseButton", UITypeId::Button));
    auto* noData = page->GetObjectFromPathTyped("NoData", UITypeId::Page);
    ASSERT_NE(gain, nullptr);
    ASSERT_NE(au, nullptr);
    ASSERT_NE(close, nullptr);
    ASSERT_NE(noData, nullptr);

    (void)map->SetVisible(true);
    OverheadMapTacticalDisplay* display = ShowOnTwoByTwo();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(page->IsVisible());
    // No cells yet: the window says so.
    EXPECT_TRUE(static_cast<UIWidget*>(noData)->IsVisible());
    // The controls show the values set by the fixture's constructor.
    EXPECT_TRUE(au->IsChecked());
    EXPECT_EQ(gain->GetValue(), 50);

    TacticsVector cells;
    cells.Append(Cell(15, 0, 0));
    Receive(cells);
    ASSERT_NE(display->GetBox(0), nullptr);
    EXPECT_EQ(display->GetBox(0)->mFillColor, 0xF2FF0000u);
    // The gain slider redraws with the new gain.
    gain->SetValue(20, true);
    EXPECT_EQ(OverheadMapUI::gTacticalInfluenceGain, 20);
    ASSERT_NE(display->GetBox(0), nullptr);
    // Gain 20 scales the influence by 0.3 instead of 0.75, so full influence gives 0.2 + 0.3 =
    // 0.5, and 127 is 0x7F. No explicit redraw is requested; moving the slider does it.
    EXPECT_EQ(display->GetBox(0)->mFillColor, 0x7FFF0000u);
    // Unticking AU hides its influence.
    au->SetChecked(false);
    // The test calls the press handler itself after setting the tick; the handler copies the tick
    // to the setting and redraws. Cell 0 has no other influence and no detection, so its box goes.
    controls->OnCheckboxPressed(au);
    EXPECT_FALSE(OverheadMapUI::gTacticalShowEmpire[0]);
    EXPECT_EQ(display->GetBox(0), nullptr);
    // Syncing writes the controls without redrawing or writing back.
    OverheadMapUI::gTacticalShowEmpire[0] = true;
    controls->SyncControls();
    EXPECT_TRUE(au->IsChecked());
    // Empire 0 is shown again by now, so any redraw would have brought this box back; its absence
    // proves that syncing did not draw.
    EXPECT_EQ(display->GetBox(0), nullptr);

    // Its close button switches the overlay off.
    controls->OnButtonPressed(close);
    // The local display pointer no longer belongs to the map from here on and must not be used.
    EXPECT_EQ(map->GetTacticalDisplay(), nullptr);
    EXPECT_FALSE(map->IsLayerOptionOn(OverheadMapUI::kLayerTactical));
    EXPECT_FALSE(page->IsVisible());
}

}  // namespace
