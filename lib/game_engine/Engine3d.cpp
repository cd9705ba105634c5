/*
 * Owns the engine's subsystems and wires them together with raw pointers, which makes the order of
 * creation and release matter throughout. The constructor builds the options, renderer, materials,
 * animation cache and spatial world; Initialize adds the factories that need those, from addenda
 * to decals, and starts the render core. A frame opens in RunFrame and closes in EndScene, which
 * flushes the queued meshes first. The destructor releases users before what they use and clears
 * pointers held by parts that live longer. The MyThunk methods at the end forward to the engine,
 * its render core, its mesh renderer and its material factory.
 */
#include "game_engine/Engine3d.h"

#include <cmath>

#include "core/Services.h"
#include "core/diagnostics/Output.h"
#include "core/engine3d/CommandParser.h"
#include "core/files/FileLoader.h"
#include "core/memory/MyMem.h"
#include "core/text/KorvaneSearch.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/EngineLink.h"
#include "game_engine/MyThunk.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/SearchListener.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/effects/EffectEngineHooks.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/effects/EffectLayerDrawer.h"
#include "game_engine/effects/PointTrail.h"
#include "game_engine/materials/LightSetup.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/DynamicMeshBatch.h"
#include "game_engine/mesh/MeshAction.h"
#include "game_engine/mesh/MeshFaceCache.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshItemCoreRenderer.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/mesh/UberMeshManager.h"
#include "game_engine/render/DeferredRenderQueues.h"
#include "game_engine/render/GammaFader.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderFacadeState.h"
#include "game_engine/render/ScreenBatches.h"
#include "game_engine/render/SpriteBatches.h"
#include "game_engine/resources/AddendumFactory.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/resources/AttachmentRuleFactory.h"
#include "game_engine/resources/BoneTemplateFactory.h"
#include "game_engine/resources/DynamicLightFactory.h"
#include "game_engine/resources/LODCurveFactory.h"
#include "game_engine/resources/WavePackageFactory.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "game_engine/shadows/ShadowFactory.h"
#include "game_engine/textures/TextureFactory.h"
#include "game_engine/textures/Video.h"
#include "game_engine/world/Engine3dWorld.h"
#include "game_engine/world/FastPhysics.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/RayTraceFactory.h"
#include "game_engine/world/Universe.h"

namespace engine3d {

namespace {

// The constructor appends these right after the main file, so they take positions 1 to 5 of
// uberMeshes_, and LoadUberMeshes relies on that.
constexpr const char* kPatchNames[Engine3d::kPatchMeshes] = {
    "./patch1/patch1", "./patch2/patch2", "./patch3/patch3", "./patch4/patch4", "./patch5/patch5"};
constexpr const char* kLowDetailVehicles = "./patch1/vehicles_low";

// Client objects register their sphere packs for the searches through this:
// the category mask is what the search tree filters on, and the object hears
// its sphere pack's messages through the listener the engine keeps for it.
int RegisterSearchListener(void* packRecord, KorvaneSearch* owner, int32_t flags,
                           int32_t searchMask, uint32_t categoryMask) {
    Engine3d* engine = Engine3d::Instance();
    auto* record = static_cast<HandleRecord*>(packRecord);
    // Without an engine or a handle record nothing is registered and the result is 0. The handle
    // built below takes the record's present generation, so it matches the record as it stands at
    // this call.
    if (engine == nullptr || record == nullptr) {
        return 0;
    }
    return engine->SetSpherePackSearchListener(E3DHandle{record, record->generation}, owner,
                                               static_cast<uint32_t>(flags),
                                               static_cast<uint32_t>(searchMask), categoryMask)
               ? 1
               : 0;
}

}  // namespace

// The constructor registers the engine and the destructor unregisters it, so callers outside that
// span must be ready for null, as the search hook above is.
Engine3d* Engine3d::Instance() {
    return Services::Get<Engine3d>();
}

// The family bases receive the engine before its own members are constructed, so their
// constructors may keep the reference but must not use those members through it. A null uberName
// means no combined mesh files are made, and LoadUberMeshes then returns false.
Engine3d::Engine3d(E3D_FileServices& files, const std::array<int32_t, kSizingValues>& sizing,
                   const char* uberName, EngineFolders folders)
    : Engine3dMeshes(*this),
      Engine3dLooks(*this),
      Engine3dAnimation(*this),
      Engine3dQuadTrees(*this),
      Engine3dMeshStates(*this),
      Engine3dSpherePacks(*this),
      Engine3dCollision(*this),
      Engine3dPackages(*this),
      Engine3dEffects(*this),
      Engine3dResources(*this),
      Engine3dTextures(*this),
      files_(files),
      sizing_(sizing),
      folders_(std::move(folders)) {
    // Registration comes before the parts are built, so code reached from the steps below can
    // already find the engine, but it may meet members that are still null.
    Services::Register<Engine3d>(this);
    KorvaneSearch::SetSpherePackListenerHook(&RegisterSearchListener);

    parser_ = std::make_unique<CommandParser>();
    Step("CommandParser");
    options_ = std::make_unique<Engine3dGlobals>(folders_.writable, folders_.content);
    // The option files must be read at this point because the arena size, the memory limits and
    // the texture loader flag below are taken from the options.
    options_->ReadOptionFiles();
    Step("Engine3dGlobals");

    // Without a combined mesh the fixed arena size is used and the arenaSize option has no effect.
    const int32_t arena = uberName == nullptr ? kArenaWithoutUber : options_->arenaSize;
    memory_ = std::make_unique<MyMem>(arena, options_->limits);
    Step("MyMem");

    // A log that is still current is closed before this engine opens its own file in the writable
    // folder.
    if (EngineLogFile* open = EngineLogFile::Current(); open != nullptr) {
        open->Close();
    }
    log_ = std::make_unique<EngineLogFile>();
    (void)log_->Open(folders_.writable + "/engine3d.txt");
    // The figure is in decimal megabytes, rounded down by the integer division: an arena of
    // 64500000 is logged as 64.
    Engine3dLog("Engine3d::Engine3d: MyMem(%d MB)\n", arena / 1000000);
    Step("EngineLog");

    thunk_ = std::make_unique<MyThunk>(*this);
    Step("MyThunk");
    // When the flag is off, loader_ stays null and the texture factory below is given that null
    // pointer.
    if ((options_->GetOptionFlags() & e3dflag::kNewTexture) != 0) {
        loader_ = std::make_unique<FileLoader>();
        Step("FileLoader");
    }
    // The mesh-system demand registry and the device object list take their
    // places here as their families land.
    prefetch_ = std::make_unique<PrefetchQueue>();
    Step("PrefetchQueue");
    meshRender_ = std::make_unique<MeshRender>();
    dynamicMeshes_ = std::make_unique<DynamicMeshQueue>();
    // The mesh renderer borrows the queue through a raw pointer, so the destructor releases
    // meshRender_ before dynamicMeshes_.
    meshRender_->SetDynamicMeshQueue(dynamicMeshes_.get());
    // Mesh drawing finds the renderer, the prefetch queue and the options
    // through the services hub.
    meshRender_->SetPrefetchQueue(prefetch_.get());
    meshRender_->SetOptions(options_.get());
    Services::Register<MeshRender>(meshRender_.get());
    Step("MeshRender");
    // The screen and sprite pipelines follow the mesh render list.

    angles_.resize(kAngleUnits);
    cosines_.resize(kAngleUnits);
    sines_.resize(kAngleUnits);
    // Entry i holds the angle i * 2 pi / kAngleUnits with its cosine and sine. A quarter of the
    // way through the table the angle is about 1.5708, the cosine about 0 and the sine about 1.
    // The full turn has no entry of its own, so an index must be wrapped into 0 to kAngleUnits -
    // 1.
    for (int i = 0; i < kAngleUnits; ++i) {
        const float radians = static_cast<float>(i) * (2.0f * 3.14159265358979f / kAngleUnits);
        angles_[size_t(i)] = radians;
        cosines_[size_t(i)] = std::cos(radians);
        sines_[size_t(i)] = std::sin(radians);
    }
    Step("AngleTables");

    RenderCoreLinks links;
    links.options = options_.get();
    links.meshList = meshRender_.get();
    links.residency = prefetch_.get();
    // The render core owns the vertex-buffer manager and the index buffers.
    core_ = std::make_unique<RenderCore>(links);
    // The core is given the wrapper instead of an application, so it has a render app to call from
    // the start; SetRenderApp later puts the real application behind the same wrapper.
    core_->SetRenderApp(&wrapper_);
    // This closes a circle: the core took the mesh renderer through its links, and the renderer
    // can learn of the core only once that exists. The destructor cuts this pointer before it
    // frees the core.
    meshRender_->SetRenderCore(core_.get());
    sprites_ = std::make_unique<SpritePipeline>(*core_);
    screens_ = std::make_unique<ScreenPipeline>(*core_);
    core_->GetDeferredQueues().SetPipelines(sprites_.get(), screens_.get());
    itemRenderer_ = std::make_unique<MeshItemCoreRenderer>(*core_, *meshRender_);
    // The renderer is set on the MeshItem class and not on single items, so it is shared, and the
    // destructor must clear it before itemRenderer_ goes.
    MeshItem::SetRenderer(itemRenderer_.get());
    Step("RenderCore");
    // The texture factory comes first: the materials find their textures
    // through it.
    textures_ = std::make_unique<TextureFactory>(*core_, folders_.content, loader_.get(), &files_);
    // The prefetch queue was made before there were textures or materials, so it receives both by
    // setter once they exist.
    prefetch_->SetTextureFactory(textures_.get());
    Step("TextureFactory");
    // Material, effect, light, attachment, universe, bone-template and
    // ray-trace factories take their places here.
    lights_ = std::make_unique<LightFactory>(core_.get());
    core_->SetLightLocator(lights_.get());
    MaterialLinks materialLinks;
    materialLinks.core = core_.get();
    materialLinks.meshList = meshRender_.get();
    materialLinks.lights = lights_.get();
    materialLinks.files = &files_;
    materialLinks.textures = textures_.get();
    materialLinks.contentRoot = folders_.content;
    materials_ = std::make_unique<MaterialFactory>(materialLinks);
    core_->SetMaterialBinder(materials_.get());
    prefetch_->SetMaterialPriming(materials_.get());
    dynamicLights_ = std::make_unique<DynamicLightFactory>(*core_, *lights_);
    materials_->InitSubFactories();
    attachmentRules_ = std::make_unique<AttachmentRuleFactory>();
    boneTemplates_ = std::make_unique<BoneTemplateFactory>();

    gamma_ = std::make_unique<GammaFader>(*core_);
    Step("GammaControl");
    wavePackages_ = std::make_unique<WavePackageFactory>();
    // Shadow, decal, mesh-sequence, wave-package and animation factories and
    // fast physics follow the gamma control.

    // The animation cache reads packs from the content folder and lists
    // itself into the writable one; its read and unload timers run on the
    // monitor once that exists.
    AnimationFactoryLinks animationLinks;
    animationLinks.files = &files_;
    animationLinks.contentRoot = folders_.content;
    animationLinks.writableFolder = folders_.writable;
    animations_ = std::make_unique<AnimationFactory>(animationLinks);
    Step("AnimationFactory");

    uberManager_ = std::make_unique<UberMeshManager>();
    if (uberName != nullptr) {
        // mainUber_ points at the object held by the unique_ptr, not at the vector's slot, so it
        // stays valid when the patches and later files make the vector grow.
        mainUber_ = uberMeshes_
                        .emplace_back(std::make_unique<UberMesh>(
                            InternName(uberName), uberManager_.get(), folders_.content))
                        .get();
        uberManager_->SetMainFile(mainUber_);
        Step("UberMesh");
        for (const char* patch : kPatchNames) {
            uberMeshes_.push_back(std::make_unique<UberMesh>(InternName(patch), uberManager_.get(),
                                                             folders_.content));
            Step("UberMesh");
        }
    }

    // The monitor links to the core, the mesh renderer and the options and so has to be built
    // after them. The core, the combined mesh files and the animation cache are older than the
    // monitor and get it by setter; the destructor takes it back from the same three before the
    // monitor goes.
    PerformanceMonitor::Links monitorLinks;
    monitorLinks.core = core_.get();
    monitorLinks.meshList = meshRender_.get();
    monitorLinks.options = options_.get();
    monitor_ = std::make_unique<PerformanceMonitor>(folders_.writable, monitorLinks);
    core_->SetMonitor(monitor_.get());
    for (auto& uber : uberMeshes_) {
        uber->SetMonitor(monitor_.get());
    }
    animations_->SetMonitor(monitor_.get());
    Step("PerformanceMonitor");

    // The spatial world.
    universe_ = std::make_unique<Universe>(Universe::Links{
        options_.get(), monitor_.get(), materials_.get(), nullptr, prefetch_.get()});
    rayTraces_ = std::make_unique<RayTraceFactory>(sizing_[0], sizing_[1], sizing_[2], sizing_[3],
                                                   sizing_[4], sizing_[5]);
    // The ray traces and fast physics both keep to the universe made above, so the destructor
    // releases them before it.
    rayTraces_->SetWorld(universe_.get());
    rangeSearch_ = std::make_unique<RangeSearchManager>();
    rangeSearch_->SetMonitor(monitor_.get());
    physics_ = FastPhysicsFactory::Create(false, 5, universe_.get());
    physics_->SetMonitor(monitor_.get());
    world_ = std::make_unique<Engine3dWorld>();
}

// Releases the parts in an explicit order instead of leaving it to member order. Parts made by the
// constructor are used without a check, while those made by Initialize may be null if it never
// ran: calls through them are guarded, and reset on an empty pointer does nothing.
Engine3d::~Engine3d() {
    // The world goes first: it reads the monitor, the options and the materials.
    // The effect packages hand their kept instances back first and outlive
    // the world, whose placed meshes' actions release their packages.
    if (effectPackages_ != nullptr) {
        effectPackages_->DropEffectFactory();
    }
    // The placements' states hold instances of animated items: they let go
    // of them while the instance factory is still there.
    if (world_ != nullptr) {
        world_->ReleaseInstanceStates();
    }
    // Instances give their decals and shadows back to the mark factories.
    if (sequences_ != nullptr) {
        sequences_.reset();
    }
    // The core outlives the shadow factory, which Initialize installed as its after-scene pass, so
    // the pass is removed before shadows_ is freed.
    core_->SetAfterScenePass(nullptr);
    decals_.reset();
    shadows_.reset();
    // Running effects hold materials, mesh systems and attachments.
    effects_.reset();
    // What the world rows made refers to the universe and the range search.
    universe_->SetWorld(nullptr, nullptr, nullptr, nullptr, nullptr);
    world_.reset();
    physics_.reset();
    rangeSearch_.reset();
    rayTraces_.reset();
    universe_.reset();
    // The action maker is a static setting of MeshState and would otherwise keep pointing at the
    // factory released on the next line.
    MeshState::SetActionMaker(nullptr);
    meshActions_.reset();
    effectPackages_.reset();
    core_->SetMonitor(nullptr);
    for (auto& uber : uberMeshes_) {
        uber->SetMonitor(nullptr);
    }
    animations_->SetMonitor(nullptr);
    monitor_.reset();
    // Instances hold their bases' mesh systems: they go first.
    sequences_.reset();
    builtMeshSystems_.clear();
    animationHandles_.clear();
    // The files give their mesh systems back to the factory as they go.
    uberMeshes_.clear();
    packages_.reset();
    curves_.reset();
    meshes_.reset();
    // The manager is not released in this body and lives until the members are destroyed, so it
    // must not keep a pointer to the mesh factory that has just gone.
    uberManager_->SetFactory(nullptr);
    addenda_.reset();
    wavePackages_.reset();
    gamma_.reset();
    boneTemplates_.reset();
    attachmentRules_.reset();
    dynamicLights_.reset();
    // The core and the prefetch queue outlive the materials, so both lose their pointers first.
    // The light locator and the texture factory below are detached in the same way before their
    // owners are reset.
    core_->SetMaterialBinder(nullptr);
    prefetch_->SetMaterialPriming(nullptr);
    // Sections queued since the last frame's end name materials about to go.
    meshRender_->DropQueuedMaterials();
    materials_.reset();
    core_->SetLightLocator(nullptr);
    lights_.reset();
    prefetch_->SetTextureFactory(nullptr);
    textures_.reset();
    meshRender_->SetRenderCore(nullptr);
    MeshItem::SetRenderer(nullptr);
    itemRenderer_.reset();
    screens_.reset();
    sprites_.reset();
    core_.reset();
    // Instances and the render core's camera shakes held animations.
    animations_.reset();
    // Unregistering needs the pointer, so it has to come before the reset that empties
    // meshRender_.
    Services::Unregister<MeshRender>(meshRender_.get());
    meshRender_.reset();
    dynamicMeshes_.reset();
    prefetch_.reset();
    loader_.reset();
    thunk_.reset();
    log_.reset();
    memory_.reset();
    // The options go near the end because the core, the mesh renderer, the universe and several
    // factories were given a raw pointer to them.
    options_.reset();
    parser_.reset();
    // The engine stays registered until its parts are gone, so code run by the teardown above can
    // still find it, though with some members already empty.
    Services::Unregister<Engine3d>(this);
    EngineLink::EngineGone(this);
}

// Builds the remaining factories on the first call and then starts the render core, whose result
// it returns. A filled addenda_ marks the building as done, so a second call skips to Startup and
// does not replace factories that others point to.
bool Engine3d::Initialize() {
    // The material factory's start joins here as its family lands.
    // "shadows.lst" is read before the mesh factory exists (mesh loading reads
    // its name maps), "decals.lst" after the effects (entries name effects).
    if (addenda_ == nullptr) {
        addenda_ = std::make_unique<AddendumFactory>();
        (void)addenda_->LoadAddendumFile();
        Step("AddendumFactory");
        // Mesh systems and items look their package definitions up as they
        // load; the packages start effects once the effect factory exists.
        effectPackages_ = std::make_unique<EffectPackageFactory>(nullptr, core_.get());
        Step("EffectPackageFactory");
        // The mesh factory reads through the two databases, so they come first.
        curves_ = std::make_unique<LODCurveFactory>();
        Step("LODCurveFactory");
        packages_ = std::make_unique<AnimationPackageFactory>();
        Step("AnimationPackageFactory");
        ShadowLinks shadowLinks;
        shadowLinks.core = core_.get();
        shadowLinks.materials = materials_.get();
        shadowLinks.textures = textures_.get();
        shadowLinks.universe = universe_.get();
        shadowLinks.options = options_.get();
        shadowLinks.prefetch = prefetch_.get();
        shadowLinks.monitor = monitor_.get();
        shadows_ = std::make_unique<ShadowFactory>(shadowLinks);
        (void)shadows_->LoadDatabase();
        // The core keeps a raw pointer to the shadow factory from here on, which is why the
        // destructor clears it.
        core_->SetAfterScenePass(shadows_.get());
        Step("ShadowFactory");
        MeshLinks links;
        links.files = &files_;
        links.vertexBuffers = &core_->GetVertexBufferManager();
        links.indexBuffers = &core_->GetIndexBufferFactory();
        links.materials = materials_.get();
        links.core = core_.get();
        links.addenda = addenda_.get();
        links.curves = curves_.get();
        links.packages = packages_.get();
        links.effectPackages = effectPackages_.get();
        links.swapPackages = &effectPackages_->GetSwapSource();
        faceCache_ = std::make_unique<MeshFaceCache>();
        links.faceCache = faceCache_.get();
        links.names = shadows_.get();
        meshes_ = std::make_unique<MeshFactory>(links);
        meshes_->SetUberMeshManager(uberManager_.get());
        // Mesh factory and manager now know each other. The combined mesh files were given this
        // manager in the constructor, before there was a factory.
        uberManager_->SetFactory(meshes_.get());
        Step("MeshFactory");
        MeshSequenceLinks sequenceLinks;
        sequenceLinks.meshes = meshes_.get();
        sequenceLinks.curves = curves_.get();
        sequenceLinks.rules = attachmentRules_.get();
        sequenceLinks.materials = materials_.get();
        sequenceLinks.meshRender = meshRender_.get();
        sequenceLinks.core = core_.get();
        sequenceLinks.options = options_.get();
        // Sequences read the swap source back from the mesh factory's links, so both work from the
        // one that belongs to effectPackages_.
        sequenceLinks.swaps = meshes_->GetLinks().swapPackages;
        sequences_ = std::make_unique<MeshSequenceFactory>(sequenceLinks);
        Step("MeshSequenceFactory");
        EffectFactoryLinks effectLinks;
        effectLinks.compile.lights = lights_.get();
        effectLinks.options = options_.get();
        effectLinks.materials = materials_.get();
        effectLinks.prefetch = prefetch_.get();
        effectLinks.meshes = meshes_.get();
        effectLinks.core = core_.get();
        effectLinks.files = &files_;
        // The link takes audio_ as it stands now; assigning the member later does not change this
        // copy.
        effectLinks.audio = audio_;
        effectLinks.universe = universe_.get();
        effectLinks.rayTraces = rayTraces_.get();
        effectLinks.lights = dynamicLights_.get();
        effectLinks.waves = wavePackages_.get();
        effects_ = std::make_unique<EffectFactory>(effectLinks);
        // Layers reach the deferred queues and the mesh rings; trails come
        // from the "PointTrail" pool and go back to it.
        EffectDrawLinks drawLinks;
        drawLinks.core = core_.get();
        drawLinks.meshes = meshRender_.get();
        drawLinks.rays = rayTraces_.get();
        effectDrawer_ = std::make_unique<EffectLayerDrawer>(drawLinks);
        effects_->GetEngineHooks().SetDrawer(effectDrawer_.get());
        effects_->SetTrailFreer(DeletePointTrail);
        // The built-in script: a power node's sparks and light.
        effects_->CompileBuiltInScript();
        Step("EffectFactory");
        // The packages were created without an effect factory because the mesh factory needs the
        // packages and the effect factory needs the mesh factory. The missing link is filled in
        // here.
        effectPackages_->SetEffectFactory(effects_.get());
        MeshActionLinks actionLinks;
        actionLinks.core = core_.get();
        actionLinks.sequences = sequences_.get();
        actionLinks.animations = packages_.get();
        actionLinks.packages = effectPackages_.get();
        meshActions_ = std::make_unique<MeshActionFactory>(actionLinks);
        MeshState::SetActionMaker(meshActions_.get());
        DecalLinks decalLinks;
        decalLinks.core = core_.get();
        decalLinks.materials = materials_.get();
        decalLinks.effects = effects_.get();
        decalLinks.universe = universe_.get();
        decalLinks.options = options_.get();
        decalLinks.prefetch = prefetch_.get();
        decalLinks.monitor = monitor_.get();
        decalLinks.sequences = sequences_.get();
        decals_ = std::make_unique<DecalFactory>(decalLinks);
        (void)decals_->LoadDatabase();
        // Decal entries name effects, so the effect factory has to exist before the decals load.
        // Its link back to them is therefore written into its existing link record afterwards.
        effects_->GetLinks().compile.decals = decals_.get();
        // Sequence instances give their decals and shadows back to these two factories, so
        // sequences_ must be released before either of them.
        sequences_->SetMarkFactories(decals_.get(), shadows_.get());
        Step("DecalFactory");
    }
    Step("Startup");
    return core_->Startup(0) != 0;
}

void Engine3d::SetVideoServices(VideoServices* video) {
    // The video factory keeps the pointer in its context and the engine takes no ownership, so the
    // services must live for as long as videos may use them.
    materials_->GetVideoFactory().GetContext().services = video;
}

// Swaps the application behind the wrapper, so the pointer given to the core is the same one as
// before, and then rebuilds the sprite and screen pipelines on the core.
void Engine3d::SetRenderApp(E3D_RenderApp* app) {
    wrapper_.SetApplication(app);
    core_->SetRenderApp(&wrapper_);
    meshRender_->SetRenderCore(core_.get());
    // Assigning the new pipelines frees the old ones, which the deferred queues still point to.
    // SetPipelines must follow before anything is drawn.
    sprites_ = std::make_unique<SpritePipeline>(*core_);
    screens_ = std::make_unique<ScreenPipeline>(*core_);
    core_->GetDeferredQueues().SetPipelines(sprites_.get(), screens_.get());
}

bool Engine3d::RunFrame() {
    return core_->BeginFrame() != 0;
}

void Engine3d::SetFrameRate(float fps) {
    meshRender_->SetFrameRate(fps);
}

float Engine3d::GetFrameRate() const {
    return meshRender_->GetFrameRate();
}

// The core holds the time. GetFrameDelta reads the frame time set here, while GetTotalTime and
// GetTotalMilliseconds read the core's accumulated figures.
void Engine3d::AdvanceTime(float seconds) {
    core_->SetFrameTime(seconds);
}

float Engine3d::GetFrameDelta() const {
    return core_->GetFrameTime();
}

float Engine3d::GetTotalTime() const {
    return core_->GetAccumulatedTime();
}

uint32_t Engine3d::GetTotalMilliseconds() const {
    return core_->GetAccumulatedMs();
}

bool Engine3d::EndScene() {
    // Queued meshes have to be drawn while the scene is still open, the ordinary queues ahead of
    // the late one, so both flushes precede the core's EndScene.
    meshRender_->FlushMeshQueues();
    meshRender_->FlushLateMeshQueue();
    const bool ended = core_->EndScene();
    // The end-of-frame work from here on runs even when the core reports failure, which is only
    // passed back to the caller. Sequences are checked because they do not exist before
    // Initialize.
    if (sequences_ != nullptr) {
        sequences_->EndFrame();
    }
    textures_->EndFrame();
    prefetch_->ServicePending();
    prefetch_->Flush();
    Step("TextureEndFrame");
    return ended;
}

// Adds a file to the engine's list and returns a handle, while the engine keeps ownership. Nothing
// is loaded yet, and names are not compared, so asking twice for one name gives two files.
E3DHandle Engine3d::CreateUberMesh(StringRef name) {
    UberMesh* mesh =
        uberMeshes_
            .emplace_back(std::make_unique<UberMesh>(name, uberManager_.get(), folders_.content))
            .get();
    return E3DHandle::Of(mesh->GetHandle());
}

// The result is that of the main file alone; a patch or low-detail file that fails to load does
// not change it. Without a main file it returns false before loading anything.
bool Engine3d::LoadUberMeshes(bool lowDetailVehicles) {
    if (mainUber_ == nullptr) {
        return false;
    }
    const bool loaded = mainUber_->Load(false);
    // Position 0 is the main file, so the patches start at 1. The upper bound leaves out files
    // added later through CreateUberMesh: with five patches and eight files in the list, positions
    // 1 to 5 are loaded here.
    for (size_t i = 1; i <= kPatchMeshes && i < uberMeshes_.size(); ++i) {
        (void)uberMeshes_[i]->Load(false);
    }
    if (lowDetailVehicles) {
        const E3DHandle low = CreateUberMesh(InternName(kLowDetailVehicles));
        (void)static_cast<UberMesh*>(low.record->object)->Load(false);
    }
    return loaded;
}

// Shuts down the application wrapper alone; the engine's subsystems stay until the destructor.
void Engine3d::Shutdown() {
    wrapper_.Shutdown();
}

// MyThunk operations of this family.
// The client's see-through pass is the interior draw's bracket.
void MyThunk::BeginTranslucentPass(uint32_t textureFactor) {
    engine_.BeginInteriorDraw(textureFactor);
}

void MyThunk::EndTranslucentPass() {
    (void)engine_.EndInteriorDraw();
}

void MyThunk::FlushMeshQueues() {
    engine_.GetMeshRender().FlushMeshQueues();
}

void MyThunk::FlushLateMeshQueue() {
    engine_.GetMeshRender().FlushLateMeshQueue();
}

void MyThunk::BeginUIDrawing() {
    engine_.GetRenderCore().BeginUIDrawing();
}

void MyThunk::EndUIDrawing() {
    engine_.GetRenderCore().EndUIDrawing();
}

uint32_t MyThunk::GetRenderStateFlag() const {
    return engine_.GetRenderCore().GetRenderStateFlag();
}

void MyThunk::SetRenderStateFlag(uint32_t value) {
    engine_.GetRenderCore().SetRenderStateFlag(value);
}

void MyThunk::SetRenderMode(int mode) {
    // Nine modes, 0 to 8.
    if (mode < 0 || mode > 8) {
        return;
    }
    MeshRender& meshes = engine_.GetMeshRender();
    // The old mode must be compared before the new one is stored, and the store must come before
    // ApplyRenderMode, which is not told the mode. Going from 2 to 3 stores 3 and updates the
    // materials, setting 3 again skips that update, and 9 never gets this far.
    const bool changed = meshes.GetRenderMode() != mode;
    meshes.SetRenderMode(mode);
    if (changed) {
        engine_.GetMaterialFactory().ApplyRenderMode();
    }
}

int MyThunk::GetRenderMode() const {
    return engine_.GetMeshRender().GetRenderMode();
}

void MyThunk::FlushRenderQueues() {
    (void)engine_.GetRenderCore().FlushRenderQueues();
}

float MyThunk::GetFrameTime() {
    // Despite the method's name this is the accumulated time, not the length of the last frame,
    // which the engine gives through GetFrameDelta.
    return engine_.GetTotalTime();
}

uint32_t MyThunk::GetHandleWord(E3DHandle handle) {
    // A handle without a record yields 0, as in GetHandleWord2, and GetHandleRecord yields null,
    // so callers need not test for an empty handle first.
    return handle.record != nullptr ? static_cast<uint32_t>(handle.record->tag) : 0;
}

void* MyThunk::GetHandleRecord(E3DHandle handle) {
    return handle.record != nullptr ? handle.record->object : nullptr;
}

uint32_t MyThunk::GetHandleWord2(E3DHandle handle) {
    // This is the record's present generation, not the one stored in the handle, so the two can
    // differ once the record has moved on.
    return handle.record != nullptr ? handle.record->generation : 0;
}

}  // namespace engine3d
