/*
 * Declares the engine's types by name alone, so headers can hold pointers and references to them
 * without including their definitions. Code that calls a member, takes a size or derives from one
 * of these types must include the full header.
 */
#pragma once
// The types the engine object and its faces name without needing them whole.

struct Matrix;
// These types live in the global namespace. Declared inside engine3d they would become new,
// unrelated types, and pointers to them would not match the real ones.
class E3D_BoundingVolume;
class FileLoader;
class MyMem;
class EngineLogFile;
class KorvaneSearch;
namespace platform::device {
class Device;
}

namespace engine3d {

class Engine3d;

class CommandParser;
// Keep struct or class as in the definition; some compilers warn on a mismatch or encode the
// keyword in linked names.
struct RayTraceRequest;
class E3D_FileServices;
class Engine3dGlobals;
class MyThunk;
class PerformanceMonitor;
class PrefetchQueue;
class MeshRender;
class MeshItemCoreRenderer;
class DynamicMeshQueue;
class SpritePipeline;
class ScreenPipeline;
class TextureFactory;
class RenderCore;
class GammaFader;
class DynamicLightFactory;
class LightFactory;
class MaterialFactory;
class UberMesh;
class UberMeshManager;
class VideoServices;
class AddendumFactory;
class AnimationFactory;
class AnimationPackageFactory;
class AttachmentRuleFactory;
class BoneTemplateFactory;
class LODCurveFactory;
class MeshFactory;
class MeshFaceCache;
class WavePackageFactory;
class MeshSequence;
class MeshSequenceFactory;
class EffectFactory;
class EffectLayerDrawer;
class EffectPackageFactory;
class MeshActionFactory;
class MeshSystem;
class E3D_AnimationCallback;
class E3D_MeshCallback;
class E3D_AudioCallback;
class Universe;
class RayTraceFactory;
class RangeSearchManager;
class FastPhysicsFactory;
class Engine3dWorld;
class E3D_LeafNodeInterface;
class E3D_MeshCallback;
class E3D_RayTraceCallback;
class E3D_SpherePackMessageInterface;
class E3D_SpherePackRaytraceCallback;
class SearchListener;
struct LeafNodeInfo;
struct RayTraceTask;
struct SpherePackInfo;
struct CollisionTri;
struct CollisionSphere;
struct CollisionCylinder;
struct CollisionBox;
struct ScreenPoint;
struct RenderFacadeState;
class Effect;
class TimeOfDayCycle;
class Video;
class LightRecord;
class DecalFactory;
class DecalFilter;
class ShadowFactory;
class Texture;

}  // namespace engine3d
