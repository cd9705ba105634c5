/*
 * Puts terminal and container screens on the HUD with objects built by hand in place of a running
 * game. Three of the routines make their objects in static holders, hand raw pointers to a new
 * view, open it through the HUD and then check that the page has the parts the view needs.
 * ShowTerminalRows differs: it opens no view and fills the lists of the markup's pages directly.
 * The views do not own the objects, so these must stay alive until the views are gone, and
 * ReleaseTerminalsObjects then frees them.
 */
#include "ui_probe/ProbeTerminals.h"

#include <memory>
#include <vector>

#include "core/GameClock.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/views/ContainerViewer.h"
#include "knclient/terminals/BFMTerminalUI.h"
#include "knclient/terminals/BFMViewerUI.h"
#include "knclient/terminals/CertificationTerminalUI.h"
#include "knclient/terminals/ContainerViewerUI.h"
#include "knclient/terminals/TerminalItemGrid.h"
#include "knclient/terminals/VehicleRows.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarProperties.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicleProperties.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui_probe/ProbeSession.h"

namespace ui_probe {

namespace {

// The type name, widened, doubles as the display name, so no string table is needed.
TerminalItem Row(const char* name, uint32_t flags) {
    TerminalItem entry;
    entry.typeName = InternName(name);
    entry.flags = flags;
    entry.displayName = ToWideString(name);
    return entry;
}

// The icon styles of the sample content, as the screens look them up.
bool FindIcon(UIBaseObject& root, StringRef name, ItemIcon& icon) {
    const std::string path = std::string("/ItemIcons1GridHigh.") + name.c_str();
    auto* style =
        static_cast<UIImageStyle*>(root.GetObjectFromPathTyped(path, UITypeId::ImageStyle));
    if (style == nullptr) {
        return false;
    }
    icon.path = path;
    icon.width = style->GetWidth();
    icon.height = style->GetHeight();
    return true;
}

// The crate both trunk viewers show: 2 x 2 cells.
struct Crate {
    // Declared before the object made from its address, so that it is destroyed after it. The
    // other holders here keep the same order.
    InventoryObjectProperties record;
    std::unique_ptr<InventoryObject> object;
};

// The trunk and its crate, made without an object manager: the viewer reads
// only their own state.
struct TrunkObjects {
    VehicleProperties trunkRecord;
    std::unique_ptr<Vehicle> trunk;
    Crate crate;
};
TrunkObjects& TheTrunk() {
    static TrunkObjects objects;
    return objects;
}

// The frame and its crate, made the same way.
struct FrameObjects {
    FrameVehicleProperties frameRecord;
    std::unique_ptr<FrameVehicle> frame;
    Crate crate;
};
FrameObjects& TheFrame() {
    static FrameObjects objects;
    return objects;
}

// A trunk's record: 10 x 5 cells.
void SizeTrunk(VehicleProperties& record, const char* type) {
    record.typeName = InternName(type);
    record.inventoryWidth = 10;
    record.inventoryHeight = 5;
}

// The trunk (made of a record SizeTrunk filled) made ready, with the crate
// made and put in its cell (3, 1).
bool StockTrunk(Vehicle& trunk, Crate& crate, uint16_t crateGuid, std::string& error) {
    // The grid is asked for only after PostCreate has succeeded; a trunk without one ends here,
    // before any crate is made.
    if (!trunk.PostCreate() || trunk.GetInventoryGrid() == nullptr) {
        error = "the trunk has no cells";
        return false;
    }
    crate.record.typeName = InternName("sample_crate");
    crate.record.iconWidth = 2;
    crate.record.iconHeight = 2;
    crate.object = std::make_unique<InventoryObject>(&crate.record, crateGuid);
    // Slots run row by row, 10 to a row: cell (3, 1) is one full row plus 3, the 13th slot after
    // the first. The 10 must match the inventoryWidth set in SizeTrunk. The trunk gets a raw
    // pointer, and the crate's holder remains the owner.
    trunk.AddChild(crate.object.get(), Vehicle::kTrunkFirstSlot + 10 + 3);
    return true;
}

// The player soldier and the certification terminal, made without an
// object manager: the screen reads the soldier's timer and both positions.
struct CertificationObjects {
    AvatarProperties soldierRecord;
    GameObjectProperties terminalRecord;
    std::unique_ptr<Avatar> soldier;
    std::unique_ptr<GameObject> terminal;
};
CertificationObjects& TheCertificationTerminal() {
    static CertificationObjects objects;
    return objects;
}

TerminalItem Entry(const char* name, const char16_t* display, int32_t cost) {
    TerminalItem entry;
    entry.typeName = InternName(name);
    entry.displayName = display;
    entry.cost = cost;
    return entry;
}

}  // namespace

// Both words build the same screen; "stopped" then moves the clock on. The arguments and the HUD
// are checked first, so a bad line leaves the objects of an earlier one alone.
bool ShowCertificationTerminal(KorvaneUI& ui, std::istringstream& in, std::string& error) {
    std::string when;
    HUD* hud = dynamic_cast<HUD*>(ui.GetHUD());
    if (!(in >> when) || (when != "running" && when != "stopped")) {
        error = "certterminal needs running or stopped";
        return false;
    }
    if (hud == nullptr || hud->GetPage() == nullptr) {
        error = "certterminal needs the HUD (hud)";
        return false;
    }
    CertificationObjects& objects = TheCertificationTerminal();
    objects.soldierRecord.typeName = InternName("avatar");
    objects.soldier = std::make_unique<Avatar>(&objects.soldierRecord, 1);
    objects.terminalRecord.typeName = InternName("cert_terminal");
    objects.terminal = std::make_unique<GameObject>(&objects.terminalRecord, 2);
    GameClock* clock = GameClock::Get();
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, which gives the timer's hours, minutes and
    // seconds each a value other than zero.
    if (!objects.soldier->PostCreate() || !objects.soldier->SetCertificationCooldown(3725)) {
        error = "the soldier has no unlearn timer";
        return false;
    }
    ProbeSession().SetPlayerObject(objects.soldier.get(), 0, 0);
    auto view = std::make_unique<CertificationTerminalUI>(hud->Context(), objects.terminal.get());
    // Set while the probe still holds the view, because OpenView takes it over and leaves this
    // pointer empty. The rows are fixed here, so the lists do not depend on what the soldier has
    // learned.
    view->SetEntrySource(
        [](std::vector<TerminalItem>& unacquired, std::vector<TerminalItem>& acquired) {
            unacquired = {Entry("weapons", u"Weapons", -1), Entry("Medical", u"Medical", 2),
                          Entry("Hacking", u"Hacking", 3)};
            acquired = {Entry("standard_assault", u"Standard Assault", 0)};
        });
    // A null result from OpenView stays null through the cast, so one test covers both a view that
    // did not open and one without its rectangle.
    auto* screen = dynamic_cast<CertificationTerminalUI*>(hud->OpenView(std::move(view)));
    if (screen == nullptr || screen->GetUnlearnRect() == nullptr) {
        error = "the hud page has no CertificationTerminal with its UnlearnRect";
        return false;
    }
    if (when == "stopped") {
        // Two clocks have to move: wallSeconds by the whole cooldown, so that no time is left, and
        // now by one millisecond more than the check interval, so that the screen's next look is
        // due. OnClock is then called directly, without waiting for a frame.
        clock->wallSeconds += 3725;
        clock->now += CertificationTerminalUI::kTimerCheckMs + 1;
        screen->OnClock(clock);
    }
    return true;
}

bool ShowContainerView(KorvaneUI& ui, std::string& error) {
    HUD* hud = dynamic_cast<HUD*>(ui.GetHUD());
    if (hud == nullptr || hud->GetPage() == nullptr) {
        error = "containerview needs the HUD (hud)";
        return false;
    }
    TrunkObjects& objects = TheTrunk();
    SizeTrunk(objects.trunkRecord, "sample_trunk");
    // The guids differ among the objects made here: 3 and 4 for the trunk and its crate, 5 and 6
    // for the frame and its crate.
    objects.trunk = std::make_unique<Vehicle>(&objects.trunkRecord, 3);
    if (!StockTrunk(*objects.trunk, objects.crate, 4, error)) {
        return false;
    }
    auto* viewer = dynamic_cast<ContainerViewerUI*>(
        hud->OpenView(std::make_unique<ContainerViewerUI>(hud->Context(), objects.trunk.get())));
    if (viewer == nullptr || viewer->GetContainerViewer() == nullptr) {
        error = "the hud page has no ContainerView with its grid";
        return false;
    }
    // Without an object manager the viewer watches nothing: the row is
    // listed here as the viewer lists an arrival.
    viewer->GetContainerViewer()->AddItem(objects.crate.object.get());
    return true;
}

bool ShowBFMView(KorvaneUI& ui, std::string& error) {
    HUD* hud = dynamic_cast<HUD*>(ui.GetHUD());
    if (hud == nullptr || hud->GetPage() == nullptr) {
        error = "bfmview needs the HUD (hud)";
        return false;
    }
    FrameObjects& objects = TheFrame();
    SizeTrunk(objects.frameRecord, "sample_walker");
    objects.frame = std::make_unique<FrameVehicle>(&objects.frameRecord, 5);
    if (!StockTrunk(*objects.frame, objects.crate, 6, error)) {
        // Replaces the message StockTrunk left, so the script's error names the frame.
        error = "the frame's trunk has no cells";
        return false;
    }
    const UIPoint at(50, 100);
    // Unlike the container view, this one is opened at a given point, passed by address.
    auto* viewer = dynamic_cast<BFMViewerUI*>(
        hud->OpenView(std::make_unique<BFMViewerUI>(hud->Context(), objects.frame.get()), &at));
    if (viewer == nullptr || viewer->GetContainerViewer() == nullptr) {
        error = "the hud page has no BFMView with its trunk grid";
        return false;
    }
    // Without an object manager the viewer watches nothing: the row is
    // listed here as the viewer lists an arrival.
    viewer->GetContainerViewer()->AddItem(objects.crate.object.get());
    return true;
}

// Needs only the markup's "hud" page, not an attached HUD. The lookups ask for a type id, which is
// what the static casts rely on.
bool ShowTerminalRows(KorvaneUI& ui, std::istringstream& in, std::string& error) {
    std::string which;
    auto* hud = static_cast<UIPage*>(ui.FindUIObject("hud", UITypeId::Page));
    if (!(in >> which) || (which != "weapons" && which != "vehicles")) {
        error = "terminalrows needs weapons or vehicles";
        return false;
    }
    if (hud == nullptr) {
        error = "the markup has no hud page";
        return false;
    }
    const bool weapons = which == "weapons";
    auto* page = static_cast<UIPage*>(
        hud->GetObjectFromPathTyped(weapons ? "BFMTerminal" : "VehicleTerminal", UITypeId::Page));
    auto* rows = page != nullptr
                     ? static_cast<UIDataSource*>(page->GetObjectFromPathTyped(
                           weapons ? "WeaponsPage.OrderTerminalDataSource" : "VehicleDataSource",
                           UITypeId::DataSource))
                     : nullptr;
    if (rows == nullptr) {
        error = "the hud page has no " + which + " list";
        return false;
    }
    UIBaseObject& root = *page;
    if (weapons) {
        // A copy of the screen's own layout, so the width set next changes this fill alone.
        ItemGridRules rules = BFMTerminalUI::Layout().grid;
        rules.listboxWidth = 300;
        // The lambda holds the page by reference, which is enough because the rules are used only
        // within this call.
        rules.findIcon = [&root](StringRef name, ItemIcon& icon) {
            return FindIcon(root, name, icon);
        };
        (void)FillItemGrid(*rows,
                           {Row("frame_gun", TerminalItem::kAvailable),
                            Row("sample_frame", TerminalItem::kAvailable | TerminalItem::kLocked)},
                           rules);
        // The weapon list sits on a page nested in the terminal's page, so both must be made
        // visible. The vehicle list lies directly on its page and needs only the last step.
        if (auto* list =
                static_cast<UIPage*>(page->GetObjectFromPathTyped("WeaponsPage", UITypeId::Page))) {
            list->SetVisible(true);
        }
    } else {
        VehicleRowRules rules;
        rules.listboxWidth = 300;
        rules.findIcon = [&root](StringRef name, ItemIcon& icon) {
            return FindIcon(root, name, icon);
        };
        // False for the jeep and true for any other name, so the two rows show both outcomes of
        // the armour test.
        rules.armorOk = [](StringRef name) { return name != InternName("jeep"); };
        (void)FillVehicleRows(
            ui.Context(), *rows,
            {Row("jeep", TerminalItem::kAvailable), Row("buggy", TerminalItem::kAvailable)}, rules);
    }
    page->SetVisible(true);
    return true;
}

// Each crate goes before the trunk that has it as a child, and the terminal before the soldier.
// Resetting an empty holder does nothing, so this can run whichever lines were used.
void ReleaseTerminalsObjects() {
    TheTrunk().crate.object.reset();
    TheTrunk().trunk.reset();
    TheFrame().crate.object.reset();
    TheFrame().frame.reset();
    TheCertificationTerminal().terminal.reset();
    TheCertificationTerminal().soldier.reset();
}

}  // namespace ui_probe
