#pragma once
#include <type_traits>

#include "game_engine/EngineHandle.h"

namespace engine3d {

class AnimationSystem;
class BoneTemplate;
class CollisionZone;
class Effect;
class EffectPackage;
class Effector;
class FlatFile;
class LeafNode;
class Material;
class MeshSequence;
class MeshState;
class MeshSystem;
class PortalMembership;
class QuadTree;
class SpherePack;
class SpherePackFactory;
class Texture;
class UberMesh;
class VertexBuffer;
class Video;

// The tag each handle-carrying class installs, so that a check names only the
// class and can never pair it with another class's tag.
template <class T>
struct HandleTagOf;
template <HandleTag Tag>
using HandleTagIs = std::integral_constant<HandleTag, Tag>;
template <>
struct HandleTagOf<AnimationSystem> : HandleTagIs<HandleTag::AnimationSystem> {};
template <>
struct HandleTagOf<BoneTemplate> : HandleTagIs<HandleTag::BoneTemplate> {};
template <>
struct HandleTagOf<CollisionZone> : HandleTagIs<HandleTag::CollisionZone> {};
template <>
struct HandleTagOf<Effect> : HandleTagIs<HandleTag::Effect> {};
template <>
struct HandleTagOf<EffectPackage> : HandleTagIs<HandleTag::EffectPackage> {};
template <>
struct HandleTagOf<Effector> : HandleTagIs<HandleTag::Effector> {};
template <>
struct HandleTagOf<FlatFile> : HandleTagIs<HandleTag::FlatFile> {};
template <>
struct HandleTagOf<LeafNode> : HandleTagIs<HandleTag::LeafNode> {};
template <>
struct HandleTagOf<Material> : HandleTagIs<HandleTag::Material> {};
template <>
struct HandleTagOf<MeshSequence> : HandleTagIs<HandleTag::MeshSequence> {};
template <>
struct HandleTagOf<MeshState> : HandleTagIs<HandleTag::MeshState> {};
template <>
struct HandleTagOf<MeshSystem> : HandleTagIs<HandleTag::MeshSystem> {};
template <>
struct HandleTagOf<PortalMembership> : HandleTagIs<HandleTag::PortalMembership> {};
template <>
struct HandleTagOf<QuadTree> : HandleTagIs<HandleTag::QuadTree> {};
template <>
struct HandleTagOf<SpherePack> : HandleTagIs<HandleTag::SpherePack> {};
template <>
struct HandleTagOf<SpherePackFactory> : HandleTagIs<HandleTag::SpherePackFactory> {};
template <>
struct HandleTagOf<Texture> : HandleTagIs<HandleTag::Texture> {};
template <>
struct HandleTagOf<UberMesh> : HandleTagIs<HandleTag::UberMesh> {};
template <>
struct HandleTagOf<VertexBuffer> : HandleTagIs<HandleTag::VertexBuffer> {};
template <>
struct HandleTagOf<Video> : HandleTagIs<HandleTag::Video> {};

// Checks one handle argument of a facade operation and logs why it is
// refused, with the operation's text:
//   null                "Validate::Get: Null <type> Pointer Passed to <op>"
//   wrong tag           "Validate::Get: <type> Pointer Invalid, bogus type field. <op>"
//   released or reused  "Validate::Get: <type> Pointer Has Empty Contents. <op>."
// (a wrong tag on a released object logs the last two).  An empty
// AnimationSystem handle is reported once per run.  Only the record's words
// are read, never the object.
class Validate {
public:
    static void* Get(E3DHandle handle, HandleTag tag, const char* operation);
    template <class T>
    static T* Get(E3DHandle handle, HandleTag tag, const char* operation) {
        return static_cast<T*>(Get(handle, tag, operation));
    }
    // The same with the class's own tag.
    template <class T>
    static T* Get(E3DHandle handle, const char* operation) {
        return Get<T>(handle, HandleTagOf<T>::value, operation);
    }
    // Runs a row's body on the checked object; false when it is refused.
    template <class T, class Body>
    static bool With(E3DHandle handle, const char* operation, Body&& body) {
        T* object = Get<T>(handle, operation);
        if (object == nullptr) {
            return false;
        }
        body(*object);
        return true;
    }
    // An optional argument: null is accepted silently (answers true with
    // out null); otherwise as Get with the class's own tag.
    template <class T>
    [[nodiscard]] static bool GetOptional(E3DHandle handle, const char* operation, T*& out) {
        out = nullptr;
        if (handle.record == nullptr) {
            return true;
        }
        out = Get<T>(handle, operation);
        return out != nullptr;
    }
    // For tests: the once-only AnimationSystem line may come again.
    static void ResetOnceOnlyWarning();
};

}  // namespace engine3d
