#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

struct Matrix;

namespace engine3d {

class DecalPackage;
class Effect;
class EffectInterface;
class Effector;
class FastPhysicsFactory;
class Material;
class MeshSystem;
struct RayTraceRequest;

// Where effect scripts find their decal packages (the decal database).
class DecalPackageLocator {
public:
    virtual ~DecalPackageLocator() = default;
    // Null when the database holds no package of that name.
    virtual DecalPackage* LocateDecalPackage(StringRef name) = 0;
    // Places (or extends) a decal of the package at an effect's hit.
    virtual void CreateDecal(DecalPackage*, const RayTraceRequest&, const Vector3d& /*position*/,
                             const int32_t (&/*orientation*/)[3]) {}
};

// What creating an effect reaches outside the effect's own records: name
// look-ups, the world for decals, the attachment and the physics group.
class EffectServices {
public:
    virtual ~EffectServices() = default;
    virtual Material* LocateMaterial(StringRef) { return nullptr; }
    // The mesh system, marked in use.
    virtual MeshSystem* LocateMeshSystem(StringRef) { return nullptr; }
    virtual Effector* LocateEffector(StringRef, int /*mode*/) { return nullptr; }
    // An immediate ray trace for a decal; true on a hit.
    virtual bool TraceDecalRay(const Vector3d&, const Vector3d&, RayTraceRequest&) { return false; }
    virtual void CreateDecal(DecalPackage*, const RayTraceRequest&, const Vector3d& /*position*/,
                             const int32_t (&/*orientation*/)[3]) {}
    // True when the object takes the effect.
    virtual bool AttachEffect(EffectInterface*, Effect&, int32_t /*index*/) { return false; }
    // The world matrix of the attachment's bone or slot; null when none.
    virtual const Matrix* AttachmentMatrix(EffectInterface*, int32_t /*index*/) { return nullptr; }
    virtual void DetachEffect(EffectInterface*, Effect&) {}
    // Hands an effect's dynamic light back (fading transient lights out).
    virtual void ReleaseDynamicLight(void* /*light*/, float /*fadeTime*/) {}
    // True when the effect joined the physics group.
    virtual bool JoinPhysicsGroup(Effect&, FastPhysicsFactory* /*group*/) { return false; }
    // The next instantiation serial.
    virtual uint32_t NextSerial() = 0;
    [[noreturn]] virtual void RaiseError(const char* text, const char* file, int line) = 0;
};

}  // namespace engine3d
