// The terminals family's client classes.
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/terminals/ClientBFMTerminal.h"
#include "knclient/objects/terminals/ClientBuildingResourceSilo.h"
#include "knclient/objects/terminals/ClientCaptureTerminal.h"
#include "knclient/objects/terminals/ClientCertificationTerminal.h"
#include "knclient/objects/terminals/ClientMainTerminal.h"
#include "knclient/objects/terminals/ClientOrderTerminal.h"
#include "knclient/objects/terminals/ClientPainTerminal.h"
#include "knclient/objects/terminals/ClientProximityTerminals.h"
#include "knclient/objects/terminals/ClientShieldGenerator.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knclient/objects/terminals/ClientTerminalKinds.h"
#include "knclient/objects/terminals/ClientVehiclePurchaseTerminal.h"

// Ties each class id to the function that constructs its client class. Naming ConstructInPlace for
// a class instantiates it, so the class must be complete here, hence the header for every kind. A
// new kind needs its header, its id and a line below.
void RegisterTerminalObjects(ClientObjectRegistry& registry) {
    using Id = ClientClassId;
    // The registry's key is a plain int32_t; converting in one place keeps the lines below typed
    // by the enum.
    auto add = [&](Id id, ClientObjectRegistry::Constructor constructor) {
        registry.Register(static_cast<int32_t>(id), constructor);
    };
    // The base class itself, for terminals that need none of the overrides the kinds below bring.
    add(Id::Terminal, &ClientObjectRegistry::ConstructInPlace<ClientTerminal>);
    add(Id::ZureModuleFactory, &ClientObjectRegistry::ConstructInPlace<ClientZureModuleFactory>);
    // Needs its own class although it adds a single query: built as a plain ClientTerminal it
    // would lose its HasMeshNames rule.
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
    // This class and the vehicle terminal next to it each keep their own ownItems and build their
    // rows differently, so their ids cannot share a constructor.
    add(Id::RearmTerminal, &ClientObjectRegistry::ConstructInPlace<ClientRearmTerminal>);
    add(Id::VehiclePurchaseTerminal,
        &ClientObjectRegistry::ConstructInPlace<ClientVehiclePurchaseTerminal>);
    add(Id::OrderTerminal, &ClientObjectRegistry::ConstructInPlace<ClientOrderTerminal>);
    add(Id::MedicalTerminal, &ClientObjectRegistry::ConstructInPlace<ClientMedicalTerminal>);
    add(Id::PainTerminal, &ClientObjectRegistry::ConstructInPlace<ClientPainTerminal>);
    add(Id::ShieldGenerator, &ClientObjectRegistry::ConstructInPlace<ClientShieldGenerator>);
    add(Id::RepairTerminal, &ClientObjectRegistry::ConstructInPlace<ClientRepairTerminal>);
    add(Id::AncientWeaponRechargeTerminal,
        &ClientObjectRegistry::ConstructInPlace<ClientAncientWeaponRechargeTerminal>);
}
