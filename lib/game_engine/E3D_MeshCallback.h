#pragma once
#include <cstdint>

#include "core/text/StringRef.h"

class Matrix;
class Vector3d;

namespace engine3d {

class Material;
struct MeshSectionDraw;

// The visitor that mesh systems, quad trees and the universe call while they
// walk geometry.  Subclasses override what they need; the defaults do nothing
// except OnTriangle, which counts.
class E3D_MeshCallback {
public:
    // Most triangles a walk hands to one callback.
    static constexpr int32_t kDefaultWalkLimit = 2048;

    virtual ~E3D_MeshCallback() = default;
    // Never overridden; kept for the slot order of the walkers.
    virtual void OnBegin(uint32_t, uint32_t) {}
    virtual void OnCylinder(const Vector3d& /*centre*/, float /*height*/, float /*radius*/,
                            uint32_t /*owner*/, uint32_t /*owner2*/) {}
    virtual void OnOrientedBox(const Matrix& /*frame*/, const Vector3d& /*min*/,
                               const Vector3d& /*max*/, uint32_t /*owner*/, uint32_t /*owner2*/) {}
    virtual void OnSphere(const Vector3d& /*centre*/, float /*radius*/, uint32_t /*owner*/,
                          uint32_t /*owner2*/) {}
    virtual void OnMeshSection(MeshSectionDraw* /*section*/, Material* /*material*/,
                               const Matrix* /*transform*/, uint32_t, uint32_t, uint32_t) {}
    virtual void OnPackedTriangle(const int16_t* /*corners*/, const Matrix* /*frame*/,
                                  uint32_t /*material*/, uint32_t, uint32_t) {}
    // A mesh system's triangle: its vertex format, the section's owner name
    // and material, and the three whole vertex records of that format.
    virtual void OnInstance(int32_t /*format*/, StringRef /*owner*/, Material* /*material*/,
                            const void* /*a*/, const void* /*b*/, const void* /*c*/) {}
    virtual void OnTriangle(Material* /*material*/, const Vector3d& /*a*/, const Vector3d& /*b*/,
                            const Vector3d& /*c*/) {
        ++calls;
    }
    // One transformed section triangle: as OnInstance, with a value of the
    // material (its tile rate).
    virtual void OnTriangleWeb(int32_t /*format*/, StringRef /*owner*/, Material* /*material*/,
                               const void* /*a*/, const void* /*b*/, const void* /*c*/,
                               float /*value*/) {}

    // A box query's section triangle: three vertex indices of a section,
    // with the matrices the query was given.
    virtual void OnSectionTriangle(const void* /*section*/, uint16_t /*a*/, uint16_t /*b*/,
                                   uint16_t /*c*/, const Matrix* /*matrix*/,
                                   const Matrix* /*extra*/) {}
    // A box query's triangle in item space, with the matrices it was given.
    virtual void OnItemTriangle(Material* /*material*/, const Vector3d& /*a*/,
                                const Vector3d& /*b*/, const Vector3d& /*c*/,
                                const Matrix* /*matrix*/, const Matrix* /*extra*/) {}

    int32_t walkLimit = kDefaultWalkLimit;
    int32_t calls = 0;
};

}  // namespace engine3d
