// The terminals family's client classes.  The selling and service kinds
// whose own behaviour is not built yet present their objects as the base
// terminal (its catalogue, ambient key and notices).
#include "knclient/game/ClientClassChoice.h"
#include "knclient/game/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/terminals/ClientBFMTerminal.h"
#include "knclient/objects/terminals/ClientBuildingResourceSilo.h"
#include "knclient/objects/terminals/ClientCaptureTerminal.h"
#include "knclient/objects/terminals/ClientCertificationTerminal.h"
#include "knclient/objects/terminals/ClientMainTerminal.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knclient/objects/terminals/ClientTerminalKinds.h"
#include "knclient/objects/terminals/ClientVehiclePurchaseTerminal.h"

void RegisterTerminalObjects(ClientObjectRegistry& registry) {
    using Id = ClientClassId;
    auto add = [&](Id id, ClientObjectRegistry::Constructor constructor) {
        registry.Register(static_cast<int32_t>(id), constructor);
    };
    add(Id::Terminal, &ClientObjectRegistry::ConstructInPlace<ClientTerminal>);
    add(Id::ZureModuleFactory, &ClientObjectRegistry::ConstructInPlace<ClientZureModuleFactory>);
    add(Id::SpawnTerminal, &ClientObjectRegistry::ConstructInPlace<ClientSpawnTerminal>);
    add(Id::CaptureTerminal, &ClientObjectRegistry::ConstructInPlace<ClientCaptureTerminal>);
    add(Id::MainTerminal, &ClientObjectRegistry::ConstructInPlace<ClientMainTerminal>);
    add(Id::BuildingResourceSilo,
        &ClientObjectRegistry::ConstructInPlace<ClientBuildingResourceSilo>);
    add(Id::CertificationTerminal,
        &ClientObjectRegistry::ConstructInPlace<ClientCertificationTerminal>);
    add(Id::ImplantTerminalInterface,
        &ClientObjectRegistry::ConstructInPlace<ClientImplantTerminalInterface>);
    add(Id::BFMTerminal, &ClientObjectRegistry::ConstructInPlace<ClientBFMTerminal>);
    add(Id::RearmTerminal, &ClientObjectRegistry::ConstructInPlace<ClientRearmTerminal>);
    add(Id::VehiclePurchaseTerminal,
        &ClientObjectRegistry::ConstructInPlace<ClientVehiclePurchaseTerminal>);
    for (Id id : {Id::OrderTerminal, Id::AncientWeaponRechargeTerminal, Id::RepairTerminal,
                  Id::PainTerminal, Id::MedicalTerminal}) {
        add(id, &ClientObjectRegistry::ConstructInPlace<ClientTerminal>);
    }
}
