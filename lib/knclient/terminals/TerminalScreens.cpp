/*
 * Chooses the window for an object, by view mode first and then by the object's kind, and gives
 * that choice to the HUD as its view factory. In terminal mode the kinds are tested one after
 * another and the first match wins, so the order of the tests is part of the behaviour. A null
 * result means that the object has no window in that mode.
 */
#include "knclient/terminals/TerminalScreens.h"

#include "knclient/hud/HUD.h"
#include "knclient/terminals/AmmoTerminalUI.h"
#include "knclient/terminals/AvatarViewerUI.h"
#include "knclient/terminals/BFMTerminalUI.h"
#include "knclient/terminals/BFMViewerUI.h"
#include "knclient/terminals/CertificationTerminalUI.h"
#include "knclient/terminals/ContainerViewerUI.h"
#include "knclient/terminals/ImplantTerminalUI.h"
#include "knclient/terminals/MainTerminalUI.h"
#include "knclient/terminals/OrderTerminalUI.h"
#include "knclient/terminals/RearmTerminalUI.h"
#include "knclient/terminals/VehicleTerminalUI.h"
#include "knclient/terminals/VehicleView.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

std::unique_ptr<HUDView> MakeTerminalView(const ClientContext& context, GameObject* object,
                                          int32_t mode) {
    if (object == nullptr) {
        return nullptr;
    }
    if (mode == HUDView::kModeVehicle) {
        // The vehicle and battle-frame modes end in their own branch: an object of the wrong kind
        // gets null here and does not fall through to the terminal or container tests.
        return object->IsKindOf(ObjectClassId::Avatar)
                   ? std::make_unique<VehicleView>(context, object)
                   : nullptr;
    }
    if (mode == HUDView::kModeBattleFrame) {
        return object->IsKindOf(ObjectClassId::FrameVehicle)
                   ? std::make_unique<BFMViewerUI>(context, object)
                   : nullptr;
    }
    if (mode != HUDView::kModeTerminal) {
        return nullptr;
    }
    // Another soldier or a corpse shows what it carries.
    if (object->IsKindOf(ObjectClassId::Avatar)) {
        // Avatars are taken before the inventory-grid test at the end, so one that has a grid
        // still gets this viewer.
        return std::make_unique<AvatarViewerUI>(context, object);
    }
    // The narrowest kind first: a kind may derive from another.
    if (object->IsKindOf(ObjectClassId::ShieldGenerator)) {
        return std::make_unique<AmmoTerminalUI>(context, object);
    }
    if (object->IsKindOf(ObjectClassId::RearmTerminal)) {
        return std::make_unique<RearmTerminalUI>(context, object);
    }
    if (object->IsKindOf(ObjectClassId::VehiclePurchaseTerminal)) {
        return std::make_unique<VehicleTerminalUI>(context, object);
    }
    if (object->IsKindOf(ObjectClassId::OrderTerminal)) {
        return std::make_unique<OrderTerminalUI>(context, object);
    }
    if (object->IsKindOf(ObjectClassId::BFMTerminal)) {
        return std::make_unique<BFMTerminalUI>(context, object);
    }
    if (object->IsKindOf(ObjectClassId::MainTerminal)) {
        return std::make_unique<MainTerminalUI>(context, object);
    }
    if (object->IsKindOf(ObjectClassId::ImplantTerminalInterface)) {
        return std::make_unique<ImplantTerminalUI>(context, object);
    }
    if (object->IsKindOf(ObjectClassId::CertificationTerminal)) {
        return std::make_unique<CertificationTerminalUI>(context, object);
    }
    // Anything else that holds items shows them.
    if (object->GetInventoryGrid() != nullptr) {
        // This test comes last because a terminal with a grid of its own would otherwise open as a
        // plain container.
        return std::make_unique<ContainerViewerUI>(context, object);
    }
    return nullptr;
}

void InstallTerminalScreens(HUD& hud) {
    // The factory keeps a reference to the HUD's context, not a copy, so the context must live as
    // long as the factory can be called.
    hud.ObjectViews().SetViewFactory([&context = hud.Context()](GameObject* object, int32_t mode) {
        return MakeTerminalView(context, object, mode);
    });
}
