#pragma once
#include <map>
#include <memory>
#include <vector>

#include "core/StringRef.h"

namespace engine3d {

class MeshSection;

// A material pair of an addendum: sections of the first material load with
// the second.
struct AddendumMaterial {
    StringRef first;
    StringRef second;

    // The second name when the section's material is the first.
    bool Apply(const MeshSection& section, StringRef& out) const;
};

// What the addendum script adds to one mesh system without changing its file.
class Addendum {
public:
    explicit Addendum(StringRef meshSystem) : name(meshSystem) {}

    // Writes the section's material name, or the second name of the first
    // material pair whose first name it is (then true).
    bool SwapSectionMaterial(const MeshSection& section, StringRef& out) const;

    StringRef name;
    std::vector<AddendumMaterial> materials;
};

// The addenda by mesh-system name.
class AddendumFactory {
public:
    // The addendum of a mesh system, or null.
    Addendum* FindAddendum(StringRef name) const;

private:
    std::map<StringRef, std::unique_ptr<Addendum>> addenda_;
};

}  // namespace engine3d
