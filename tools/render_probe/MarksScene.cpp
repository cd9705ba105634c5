/*
 * Sets up a small world in which shadows and decals on flat ground can be drawn and their pixels
 * checked. Start writes the content into temporary folders, starts an engine on it and tiles the
 * ground; the other engine calls need it to have succeeded. AddCaster and PlaceDecal then add
 * marks, and Frame draws the bare ground with the marks over it. PixelAt and CheckShadow read the
 * resulting picture by projecting world points with the engine's current camera. Parts holds the
 * engine, the ground and the folders, and takes them down in order.
 */
#include "render_probe/MarksScene.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/files/DataBaseManager.h"
#include "core/math/Matrix.h"
#include "dbcompiler/DbCompiler.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/render/RenderAppWrapper.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "game_engine/shadows/ShadowFactory.h"
#include "game_engine/world/RayTraceTask.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "meshchunkwriter/MeshFileWriter.h"

namespace render_probe {

namespace dev = platform::device;
using namespace engine3d;

namespace {
namespace FILE_LOCAL {

// An application whose frames do nothing: the scene drives the engine.
class IdleApp : public E3D_RenderApp {
public:
    bool Startup(int) override { return true; }
    void Shutdown() override {}
    bool Frame() override { return true; }
    void OnDeviceRestored() override {}
};

// An error from creating the folders is not reported by itself: if the folder is missing, the
// stream fails to open and the result is false.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    return WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The set-up the shadows give their material's first stage: the colour and
// the alpha of the caster's target, which holds the black silhouette on
// transparent white, so the shadow darkens the ground under the outline and
// leaves the rest of its square as it was.  Clamped, so that ground beyond
// the target's edges takes no silhouette from the far side.
std::vector<uint8_t> BuildStages() {
    DbCompiler compiler("sc_begin");
    // Both selectarg1 operations pass the texture through alone, so nothing else is mixed into the
    // silhouette's colour or alpha.
    compiler.AddRecordText("shadow",
                           "sc_begin shadow\nsc_colorop selectarg1\nsc_colorarg1 texture\n"
                           "sc_alphaop selectarg1\nsc_alphaarg1 texture\nsc_addressu clamp\n"
                           "sc_addressv clamp\nsc_end\n");
    return compiler.BuildFile();
}

}  // namespace FILE_LOCAL
}  // namespace

// The file services, the app and the ground are handed to the engine by reference or pointer, so
// they have to outlive it.
struct MarksScene::Parts {
    dev::Device& device;
    uint32_t width, height;
    // Both stay empty until Start has made the folder, which the destructor relies on.
    std::string content, writable;
    AssetFileServices files;
    FILE_LOCAL::IdleApp app;
    TriangleSet ground;
    std::unique_ptr<Engine3d> engine;

    Parts(dev::Device& d, uint32_t w, uint32_t h) : device(d), width(w), height(h) {}
    // Copes with a Start that stopped at any step. The engine goes before the database manager,
    // and the folders go last, once nothing is left that reads from them.
    ~Parts() {
        if (engine != nullptr) {
            // Sets the same world again without the ground, so that it no longer refers to the
            // triangle set held here.
            engine->GetUniverse().SetWorld("map01", nullptr, nullptr, nullptr, nullptr);
            engine.reset();
            DataBaseManager::DestroyInstance();
        }
        // With an error code remove_all reports failure without throwing a filesystem error, which
        // must not leave a destructor.
        std::error_code ec;
        for (const std::string& folder : {content, writable}) {
            if (!folder.empty()) {
                std::filesystem::remove_all(folder, ec);
            }
        }
    }
};

MarksScene::MarksScene(dev::Device& device, uint32_t width, uint32_t height)
    : parts_(std::make_unique<Parts>(device, width, height)) {}

// Defined here because Parts is complete only in this file, and the unique_ptr needs the whole
// type to delete it.
MarksScene::~MarksScene() = default;

// On failure prints the reason and returns false; what was set up so far is left for the Parts
// destructor. Call it once per scene: another call would overwrite the folder names, and the first
// pair would stay on disk.
bool MarksScene::Start() {
    using namespace FILE_LOCAL;
    Parts& p = *parts_;
    for (std::string* folder : {&p.content, &p.writable}) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvane-marks-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs a writable string. The name is kept only
        // on success, so the destructor does not try to remove a folder that was never made.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "render_probe: no folder for the marks scene\n");
            return false;
        }
        *folder = pattern;
    }
    const std::filesystem::path models = std::filesystem::path(p.content) / "Models";
    // The plate casts a render-to-texture shadow, its light 5.7 units above
    // it and a little to +x.
    if (!WriteFile(models / "plate.msh", BuildMeshFile(FlatPlate())) ||
        !WriteText(models / "shadows.lst",
                   "shadow_begin plate\nshadow_material plain\nshadow_scale 10\n"
                   "shadow_bound 8 1 2\nshadow_terrain\nshadow_render_to_texture\nshadow_end\n") ||
        !WriteFile(models / "stages.adb", BuildStages()) ||
        !WriteText(models / "decals.lst",
                   "decal_begin bullet\ndecal_material plain\ndecal_size 4\ndecal_end\n")) {
        std::fprintf(stderr, "render_probe: cannot write the marks content\n");
        return false;
    }
    // The manager is created on the content folder before the engine. The files were just written
    // loose, hence allowLooseReads.
    DataBaseManager::CreateInstance(p.content).allowLooseReads = true;
    DataBaseManager::GetInstance().AddPath("Models");
    p.engine = std::make_unique<Engine3d>(p.files, std::array<int32_t, 6>{64, 256, 256, 32, 32, 8},
                                          nullptr, EngineFolders{p.writable, p.content});
    // The screen size, the device and the app are all set before Initialize.
    RenderCore& core = p.engine->GetRenderCore();
    core.SetScreenWidth(float(p.width));
    core.SetScreenHeight(float(p.height));
    core.SetDevice(&p.device);
    p.engine->SetRenderApp(&p.app);
    if (!p.engine->Initialize()) {
        std::fprintf(stderr, "render_probe: the engine did not start\n");
        return false;
    }
    // The same material name that the shadow and decal lists above refer to.
    Material* plain = p.engine->GetMaterialFactory().LocateMaterial(InternName("plain"));
    // Small cells, so that marks cover only the cells under them.
    for (float x = -48; x < 48; x += 4) {
        for (float y = -48; y < 48; y += 4) {
            p.ground.AddQuad({x, y, -1}, {x + 4, y, -1}, {x + 4, y + 4, -1}, {x, y + 4, -1}, 1,
                             plain);
        }
    }
    p.engine->GetUniverse().SetWorld("map01", nullptr, &p.ground, nullptr, nullptr);
    p.engine->GetThunk()->SetShadowMode(ShadowFactory::kModeRenderToTexture);
    return true;
}

// Valid only after Start has created the engine; before that there is nothing to refer to.
Engine3d& MarksScene::GetEngine() {
    return *parts_->engine;
}

// Returns null if the sequence could not be created. A second call makes Frame draw the new caster
// in place of the earlier one.
MeshSequence* MarksScene::AddCaster() {
    Engine3d& engine = *parts_->engine;
    caster_ = engine.GetMeshSequenceFactory()->CreateMeshSequence(InternName("plate"));
    if (caster_ != nullptr) {
        // Six units above the ground at z = -1.
        caster_->position = {0, 0, 5};
        (void)engine.SetShadowState(caster_->GetHandle(), true);
    }
    return caster_;
}

bool MarksScene::PlaceDecal(float x, float y) {
    Engine3d& engine = *parts_->engine;
    RayTraceTask task;
    // Straight down from z = 5 to z = -5, crossing the ground at -1. Beyond 48 units from the
    // origin in x or y there is no ground to hit. The traced task then tells CreateDecal where to
    // put the mark.
    task.Begin({x, y, 5}, {x, y, -5}, tracebit::kStatic);
    engine.GetUniverse().RayTrace(task, tracebit::kStatic);
    return engine.GetThunk()->CreateDecal(InternName("bullet"), task) == 1;
}

// The camera 20 units above the origin looking down, y up the screen.
void MarksScene::Look() {
    RenderCore& core = parts_->engine->GetRenderCore();
    // Up is +y because the view runs along z, and an up vector parallel to the view would leave
    // the camera's roll undefined.
    core.SetCamera(0, 0, 20, 0, 0, 0, 0, 1, 0);
    core.SetProjection(1.5707964f, 0.75f, 1.0f, 1000.0f);
    core.SetViewport(0, 0, int(parts_->width) - 1, int(parts_->height) - 1);
}

// The bare ground: one unlit quad of kGround at z = -1.
void MarksScene::DrawGround() {
    struct LitVertex {
        float x, y, z;
        uint32_t diffuse;
        float u, v;
    };
    // Two units beyond the tiled ground on each side, so the tiles' edges at 48 still lie over
    // drawn ground.
    const float g = 50;
    // Strip order: the second and third corners are the diagonal shared by the two triangles.
    // Without a texture the coordinates can all be 0.
    const LitVertex quad[4] = {{-g, g, -1, kGround, 0, 0},
                               {g, g, -1, kGround, 0, 0},
                               {-g, -g, -1, kGround, 0, 0},
                               {g, -g, -1, kGround, 0, 0}};
    Matrix identity;
    identity.SetIdentity();
    Engine3d& engine = *parts_->engine;
    // The corners are already in world units, so no transform from an earlier draw may apply.
    engine.GetRenderCore().SetWorldTransform(&identity, true);
    dev::Device& d = parts_->device;
    // Unlit, so that the pixels keep kGround itself, the colour LooksLikeGround compares with.
    d.SetRenderState(dev::rs::kLighting, 0);
    d.SetRenderState(dev::rs::kCullMode, 1);
    d.SetTexture(0, nullptr);
    // The format must agree with LitVertex: position, colour and one pair of texture coordinates,
    // in that order.
    d.SetVertexShader(0x142);
    d.DrawPrimitiveUP(dev::PrimitiveType::kTriangleStrip, 2, quad, sizeof(LitVertex));
    // The states above went straight to the device, past the engine. Without the reset its cache
    // could hold stale values and skip changes that later draws need.
    engine.ResetRenderStateCache();
}

// If BeginScene fails, nothing is drawn, ended or presented. After that point a failed caster is
// remembered, but the frame is still finished.
bool MarksScene::Frame() {
    Engine3d& engine = *parts_->engine;
    Look();
    if (!engine.BeginScene()) {
        return false;
    }
    // The ground comes first, as the decals and shadows are laid over its colour.
    DrawGround();
    bool ok = true;
    if (caster_ != nullptr) {
        // The last argument repeats the camera position from Look; change the two together.
        ok = engine.RenderMeshSequence(caster_->GetHandle(), 0.016f, {0, 0, 20});
    }
    engine.GetThunk()->RenderDecalsAndShadows();
    // EndScene stands on the left so that && cannot skip it when ok is already false; Present
    // below is placed likewise.
    ok = engine.EndScene() && ok;
    return parts_->device.Present() == dev::result::kOk && ok;
}

// Gives the pixel's colour without its top byte, or 0 for a point outside the picture, which a
// caller cannot tell from black.
uint32_t MarksScene::PixelAt(const std::vector<uint32_t>& image, uint32_t rowLength,
                             const Vector3d& world) {
    ScreenPoint p;
    bool onScreen = false;
    (void)parts_->engine->WorldToScreen(&world, &p, onScreen);
    const uint32_t x = uint32_t(p.x), y = uint32_t(p.y);
    // rowLength counts pixels and may exceed the width: with 640 a row, pixel (10, 2) is at 2 *
    // 640 + 10 = 1290.
    const size_t at = size_t(y) * rowLength + x;
    if (!onScreen || x >= parts_->width || y >= parts_->height || x >= rowLength ||
        at >= image.size()) {
        return 0;
    }
    return image[at] & 0xFFFFFF;
}

// Each channel must be within the tolerance by itself, so a shift in one is not hidden by the
// others. A difference equal to the tolerance still passes.
bool MarksScene::LooksLikeGround(uint32_t rgb) {
    for (int shift : {0, 8, 16}) {
        const int channel = int((rgb >> shift) & 0xFF), ground = int((kGround >> shift) & 0xFF);
        if (uint32_t(std::abs(channel - ground)) > kGroundTolerance) {
            return false;
        }
    }
    return true;
}

// An empty string means the shadow is right; otherwise the text describes the first mismatch. The
// camera must still be the one the image was drawn with.
std::string MarksScene::CheckShadow(const std::vector<uint32_t>& image, uint32_t rowLength) {
    // A plain sum of the channels, 0 to 765: 0x102030 gives 16 + 32 + 48 = 96.
    const auto brightness = [](uint32_t rgb) {
        return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
    };
    char line[160];
    const uint32_t under = PixelAt(image, rowLength, kUnderOutline);
    // Equal brightness fails too, as that is what bare ground without a shadow gives.
    if (brightness(under) >= brightness(kGround & 0xFFFFFF)) {
        std::snprintf(line, sizeof line, "ground under the caster's outline reads %06x, not darker",
                      under);
        return line;
    }
    // Catches a shadow that darkens its whole square instead of just the outline.
    for (const Vector3d& point : kBesideOutline) {
        const uint32_t beside = PixelAt(image, rowLength, point);
        if (!LooksLikeGround(beside)) {
            std::snprintf(line, sizeof line,
                          "ground beside the shadow's outline at (%g, %g) reads %06x, not bare "
                          "ground %06x",
                          double(point.x), double(point.y), beside, kGround & 0xFFFFFF);
            return line;
        }
    }
    return {};
}

}  // namespace render_probe
