#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "meshchunkwriter/MeshFileWriter.h"

// The records of a mesh system that its chunk file and a combined file lay
// out alike.  The two containers differ only in how a string is stored, so
// each stream type gives its own `WriteMeshText(stream, text)`.

template <class Stream>
void WriteMeshBox(Stream& out, const std::array<float, 6>& box) {
    for (float f : box) {
        out.F32(f);
    }
}

// A mesh record: names, kind, box, section numbering and the section count.
template <class Stream, class Mesh>
void WriteMeshRecord(Stream& out, const Mesh& m) {
    WriteMeshText(out, m.name);
    WriteMeshText(out, m.owner);
    out.U32(m.kind);
    WriteMeshBox(out, m.bounds);
    out.U32(m.nextSectionIndex).U32(m.meshIndex);
    out.U32(m.declaredSectionCount.value_or(uint32_t(m.sections.size())));
}

// A section record up to and with its index count.
template <class Stream, class Section>
void WriteSectionHeader(Stream& out, const Section& s) {
    WriteMeshText(out, s.material);
    out.U32(s.flags).U32(s.sectionIndex).U32(s.meshIndex).U32(s.meshKind).U32(s.vertexFormat);
    WriteMeshBox(out, s.bounds);
    out.U32(uint32_t(s.indices.size()));
}

// Contour count, then each contour's point count and points.
template <class Stream>
void WriteContours(Stream& out, const std::vector<std::vector<std::array<float, 3>>>& contours) {
    out.U32(uint32_t(contours.size()));
    for (const auto& contour : contours) {
        out.U32(uint32_t(contour.size()));
        for (const auto& p : contour) {
            out.Floats({p[0], p[1], p[2]});
        }
    }
}

// A skeleton's name, bone count and bones.
template <class Stream>
void WriteSkeletonBones(Stream& out, const MeshFileSkeleton& s) {
    WriteMeshText(out, s.name);
    out.U32(s.declaredBoneCount.value_or(uint32_t(s.bones.size())));
    for (const MeshFileBone& b : s.bones) {
        WriteMeshText(out, b.name);
        out.I32(b.parent).I32(b.flags);
        for (float f : b.position) {
            out.F32(f);
        }
        for (float f : b.rotation) {
            out.F32(f);
        }
        for (float f : b.basis) {
            out.F32(f);
        }
    }
}

// The skin count and skins of the newer skeleton layout.
template <class Stream>
void WriteSkeletonSkins(Stream& out, const MeshFileSkeleton& s) {
    out.U32(uint32_t(s.skins.size()));
    for (const MeshFileSkin& skin : s.skins) {
        WriteMeshText(out, skin.name);
        out.I32(skin.value);
    }
}
