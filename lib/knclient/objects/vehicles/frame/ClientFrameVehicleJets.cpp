// The frame's jets show its thrust: each of the five jet groups of every
// effect set burns high, medium or low by a fraction of the capacitor, and
// the idle jets and flames burn while the frame flies.  Every attached mesh
// the type names as a child effect mesh carries one such set.
#include <algorithm>

#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/flight/ThrusterEffectController.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"

void ClientFrameVehicle::OnEffectPackageAdded(StringRef name, E3DHandle mesh) {
    mSpheres.AddChildMesh(name, mesh);
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || mesh.IsNull() || mFrameProperties == nullptr ||
        mFrameProperties->childEffectMeshSeqNames.count(name) == 0) {
        return;
    }
    const E3DHandle package = engine->CreateEffectPackage(mesh, name);
    if (package.IsNull()) {
        return;
    }
    auto jets = std::make_unique<ThrusterEffectController>();
    jets->Attach(package, Queue());
    jets->BindEffects();
    mJets.AddJetEffects(std::move(jets));
}

void ClientFrameVehicle::OnEffectPackageRemoved(E3DHandle mesh) {
    mSpheres.DropChildMesh(mesh);
    mJets.DropJetEffectsOn(mesh);
}
