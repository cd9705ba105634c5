/*
 * Keeps the ground cells round the camera planted with quads and small meshes, fading tiles in and
 * out as it moves. Update settles the level and overall fade, matches tiles to cells, then ages,
 * builds and draws them. BuildTile picks types from the cell's dominant surface; BuildFlora and
 * BuildMeshes turn them into vertices in that tile's own two pool buffers. Both restart the shared
 * type and seed a generator from column and row, so a cell repeats its draws. HeightAt also leaves
 * the ground's normal in mNormalZ, which callers must read before the next lookup.
 */
#include "knclient/engine/DetailFlora.h"

#include <algorithm>
#include <cmath>

#include "core/math/CRandom.h"
#include "core/math/Matrix.h"
#include "core/text/SortItems.h"
#include "game_engine/Engine3d.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/GroundCoverFactory.h"
#include "knclient/engine/GroundCoverType.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/engine/WarpgateGroundEffect.h"
#include "knclient/world/GroundTriangleProbe.h"

namespace {

// Below this fade a tile counts as invisible: an unwanted one may be taken for another cell, and a
// cover fade this low skips the whole update.
constexpr float kFreeFade = 0.01f;
// For a unit normal this is the cosine of about 29.5 degrees; steeper ground gets no plants.
constexpr float kMinNormalZ = 0.87f;

// The item scale is in 256ths of a type's full count; the capacities limit the vertices built for
// one tile.
struct LevelParameters {
    int32_t itemScale;
    uint32_t floraCapacity;
    uint32_t meshCapacity;
};

// Scales of 85, 170 and 256 give about a third, two thirds and all of the items. Level 0 would
// land in the first case, so ItemScaleOf catches it beforehand.
LevelParameters ParametersOf(int32_t level) {
    if (level <= 1) {
        return {85, 400, 200};
    }
    if (level == 2) {
        return {170, 800, 400};
    }
    return {256, 1600, 800};
}

// Quads by the squared distance of their first vertex, farthest first.
class QuadsFarthestFirst final : public ItemSorter {
public:
    // Keeps a reference, so the distances must outlive the sorter.
    explicit QuadsFarthestFirst(const std::vector<float>& distances) : distances_(distances) {}

protected:
    int CompareItems(uint32_t a, uint32_t b) const override {
        const float da = distances_[a], db = distances_[b];
        return da > db ? -1 : (da < db ? 1 : 0);
    }

private:
    const std::vector<float>& distances_;
};

// A draw of the tile generator: the runtime generator's step.
int32_t Step(CRandom& random) {
    return random.Next();
}

// Lends the generator's state to the parameter and stores back what Evaluate leaves there, so
// parameter draws and Step draws share one sequence. Adding, removing or moving a draw changes
// everything scattered after it.
float Sample(engine3d::ScalarParameter& parameter, CRandom& random) {
    int32_t state = static_cast<int32_t>(random.GetState());
    const float value = parameter.Evaluate(state);
    random.Seed(static_cast<uint32_t>(state));
    return value;
}

// Types are shared between tiles, so their parameters may have been advanced by another tile.
// Restarting them before each build keeps a cell's result independent of the order in which tiles
// are built.
void RestartType(GroundCoverType& type) {
    type.density.Restart();
    type.meshCount.Restart();
    for (auto& p : type.width) {
        p.Restart();
    }
    for (auto& p : type.height) {
        p.Restart();
    }
    for (auto& slot : type.meshSlots) {
        slot.scale.Restart();
        slot.factor.Restart();
    }
}

// Bounds hold the three minima and then the three maxima. BuildTile starts them inverted at 1e9
// and -1e9, so the first point sets both ends.
void Grow(float bounds[6], float x, float y, float z) {
    bounds[0] = std::min(bounds[0], x);
    bounds[1] = std::min(bounds[1], y);
    bounds[2] = std::min(bounds[2], z);
    bounds[3] = std::max(bounds[3], x);
    bounds[4] = std::max(bounds[4], y);
    bounds[5] = std::max(bounds[5], z);
}

// Tests in x and y only, from the side of each edge the point lies on. Mixed signs mean outside,
// so either winding works and points on an edge count as inside. For corners (0,0), (4,0), (0,4),
// point (1,1) gives 4, 8, 4 and is inside; (5,1) gives 4 and -8 and is outside.
bool InTriangle(const Vector3d c[3], float x, float y) {
    auto side = [](const Vector3d& a, const Vector3d& b, float px, float py) {
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    };
    const float d1 = side(c[0], c[1], x, y), d2 = side(c[1], c[2], x, y),
                d3 = side(c[2], c[0], x, y);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

}  // namespace

// --- DetailFloraBufferPool ----------------------------------------------------

DetailFloraBufferPool::DetailFloraBufferPool(engine3d::Engine3d& engine) : mEngine(engine) {}

DetailFloraBufferPool::~DetailFloraBufferPool() {
    Release();
}

// Forgets the handles without releasing the buffers; Release is the call that gives them back.
void DetailFloraBufferPool::Clear() {
    mBuffers.fill(engine3d::E3DHandle{});
}

// Releases the old set first, so a repeated call does not leak it. A failed creation does not stop
// the loop: the rest are still made, the failed slot stays null, and the answer is false.
bool DetailFloraBufferPool::Fill() {
    Release();
    bool all = true;
    for (int i = 0; i < kBuffers; ++i) {
        mBuffers[size_t(i)] =
            mEngine.CreateVertexBuffer(kFormat, i < kTiles ? kFloraVertices : kMeshVertices);
        all = all && !mBuffers[size_t(i)].IsNull();
    }
    return all;
}

void DetailFloraBufferPool::Release() {
    for (auto& buffer : mBuffers) {
        if (!buffer.IsNull()) {
            (void)mEngine.ReleaseVertexBuffer(buffer);
        }
        buffer = {};
    }
}

// An index out of range gives a null handle, the same as an unfilled slot, so callers need only
// one test.
engine3d::E3DHandle DetailFloraBufferPool::GetFloraBuffer(int tile) const {
    return tile >= 0 && tile < kTiles ? mBuffers[size_t(tile)] : engine3d::E3DHandle{};
}

// Mesh buffers follow the flora buffers in the same array, so tile 0 has its mesh buffer at index
// kTiles.
engine3d::E3DHandle DetailFloraBufferPool::GetMeshBuffer(int tile) const {
    return tile >= 0 && tile < kTiles ? mBuffers[size_t(kTiles + tile)] : engine3d::E3DHandle{};
}

// --- DetailFlora ----------------------------------------------------------------

DetailFlora::DetailFlora(engine3d::Engine3d& engine, DetailFloraBufferPool& pool,
                         const WarpgateGroundEffect& markers, SurfaceFactory& surfaces)
    : mEngine(engine), mPool(pool), mMarkers(markers), mSurfaces(surfaces) {
    for (int i = 0; i < kTileCount; ++i) {
        // The pairing of tile and buffers is fixed here; a tile moved to another cell refills the
        // same two buffers.
        mTiles[size_t(i)].poolIndex = i;
    }
    RegisterCommand(InternName("df_test"), kTest);
}

DetailFlora::~DetailFlora() {
    if (mHeights != nullptr) {
        mHeights->ReleaseZone();
    }
}

int32_t DetailFlora::ItemScaleOf(int32_t level) {
    return level <= 0 ? 0 : ParametersOf(level).itemScale;
}

// Full cover below 2 units above the ground, then linear to nothing at 6: an altitude of 4 gives 1
// - 2 x 0.25 = 0.5.
float DetailFlora::CoverFadeAt(float altitude) {
    if (altitude > 6.0f) {
        return 0.0f;
    }
    return altitude < 2.0f ? 1.0f : 1.0f - (altitude - 2.0f) * 0.25f;
}

bool DetailFlora::HandleCommand(int id, const ArgList& args) {
    if (id != kTest || args.size() != 2) {
        return false;
    }
    mTestMode = true;
    // Tiles already standing are rebuilt with the test type at the next update that gets as far as
    // placing tiles.
    mForceRebuild = true;
    mTestType = InternName(args[1].c_str());
    if (GroundCoverFactory* factory = GroundCoverFactory::Instance()) {
        factory->ReloadTypes();
    }
    return true;
}

// Walks the surfaces in use and asks the factory for each type their specs name, so the loading
// happens here and not while tiles are built. Surfaces without a type or a spec are passed over.
void DetailFlora::LoadForMap() {
    GroundCoverFactory* factory = GroundCoverFactory::Instance();
    if (factory == nullptr) {
        return;
    }
    factory->GetModels().Clear();
    std::vector<StringRef> surfaces;
    mSurfaces.GetSurfaceNamesInUse(surfaces);
    for (auto it = surfaces.rbegin(); it != surfaces.rend(); ++it) {
        const GroundCoverSpec* spec = factory->FindSpec(*it);
        if (factory->GetType(*it) == nullptr || spec == nullptr) {
            continue;
        }
        for (StringRef name : GroundCoverFactory::CollectNames(*spec)) {
            // Loading the type reads its record and preloads its models.
            (void)factory->GetType(name);
        }
    }
    factory->ReloadTypes();
}

// Returns all tiles to the unused state: with no fade and no recent frame they can be claimed at
// once. The pool's buffers are left alone.
void DetailFlora::FreeAll() {
    if (mHeights != nullptr) {
        mHeights->ReleaseZone();
        mHeights.reset();
    }
    for (DetailTile& tile : mTiles) {
        tile.column = tile.row = -1;
        tile.lastWanted = -1;
        tile.fade = 0.0f;
        tile.status = 0;
    }
    mActive.clear();
}

// Answers the ground height, 0 where there is none, and sets mNormalZ for the same point. A set
// ground source replaces the probe completely.
float DetailFlora::HeightAt(float x, float y) {
    if (mGroundSource) {
        float height = 0.0f, normalZ = 0.0f;
        if (!mGroundSource(x, y, height, normalZ)) {
            height = 0.0f;
        }
        mNormalZ = normalZ;
        return height;
    }
    if (mHeights == nullptr) {
        mHeights = std::make_unique<GroundTriangleProbe>();
    }
    GroundTriangleProbe& p = *mHeights;
    // mNormalZ needs no update here, since it still belongs to this same point.
    if (p.cacheValid && p.cachedX == x && p.cachedY == y) {
        return p.cachedHeight;
    }
    // Neighbouring lookups often fall on one triangle, so the probe is refreshed only when the
    // point leaves it or no triangle was found last time.
    if (!p.cacheValid || !p.triangleFound || !InTriangle(p.corners, x, y)) {
        p.Refresh(x, y);
    }
    p.cacheValid = true;
    p.cachedX = x;
    p.cachedY = y;
    p.cachedHeight = p.triangleFound ? p.HeightAt(x, y) : 0.0f;
    mNormalZ = p.triangleFound ? p.planeNormal.z : 0.0f;
    return p.cachedHeight;
}

// Finds the height that the camera's altitude is measured from. Heights up to 0.5 count as no
// ground, which covers the 0 that HeightAt answers for a miss.
void DetailFlora::LocateGround(const Vector3d& camera) {
    const float here = HeightAt(camera.x, camera.y);
    if (here > 0.5f) {
        mGroundHeight = here;
        return;
    }
    // Over a gap the last height found stays in use, so the wide search runs only while none is
    // known.
    if (mGroundHeight != 0.0f) {
        return;
    }
    const float dx = camera.x - mLastSearch.x, dy = camera.y - mLastSearch.y;
    // The search can take 1,600 lookups, so it is repeated only once the camera is more than 10
    // units from the last attempt.
    if (dx * dx + dy * dy <= 100.0f) {
        return;
    }
    mLastSearch = camera;
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j) {
            const float fi = float(i), fj = float(j);
            // Tries the offset in all four quadrants, so the square searched reaches 19 units
            // either way from the camera.
            for (const auto& [sx, sy] : {std::pair{fj, fi}, {fj, -fi}, {-fj, fi}, {-fj, -fi}}) {
                const float h = HeightAt(camera.x + sx, camera.y + sy);
                if (h > 0.5f) {
                    mGroundHeight = h;
                    return;
                }
            }
        }
    }
}

void DetailFlora::Update(const Vector3d& camera) {
    mMinimumHeight = mWaterLevel + 1.0f;
    mCamera = camera;
    const int32_t level = LevelOf(ClientSettings::Get().detailFloraDensity);
    // The item scale and capacities depend on the level, so tiles built for another level are
    // dropped, not kept.
    if (level != mLevel) {
        FreeAll();
        mLevel = level;
    }
    if (mLevel <= 0) {
        mCoverFade = 0.0f;
        return;
    }
    LocateGround(camera);
    const float altitude = camera.z - mGroundHeight;
    mCoverFade = CoverFadeAt(altitude);
    // Nothing is drawn or aged from here on, but the active tiles keep their contents and fades
    // for when the camera comes back down.
    if (altitude > 6.0f || mCoverFade < kFreeFade) {
        return;
    }
    uint32_t fog = 0xFFFFFFFFu;
    float farDistance = 0, start = 0, end = 0;
    (void)mEngine.GetFogSettings(fog, farDistance, start, end);
    // Each channel is held at 96 or more so that dark fog does not blacken the plants: fog
    // 0x204080 gives 96, 96, 128. TerrainColour bakes the tint into the quads, so a standing tile
    // keeps it until it is rebuilt.
    mTint[0] = std::max<int32_t>(96, int32_t((fog >> 16) & 0xFF));
    mTint[1] = std::max<int32_t>(96, int32_t((fog >> 8) & 0xFF));
    mTint[2] = std::max<int32_t>(96, int32_t(fog & 0xFF));
    QuickMesh::SetTint(mTint[0], mTint[1], mTint[2]);

    // Advanced before any tile is marked, so that lastWanted equal to mFrame means wanted in this
    // update.
    ++mFrame;
    const int32_t cameraColumn = static_cast<int32_t>(camera.x) / 10;
    const int32_t cameraRow = static_cast<int32_t>(camera.y) / 10;
    std::vector<DetailTile*> kept;
    std::vector<std::pair<int32_t, int32_t>> missing;
    for (int32_t dr = -kBlockRadius; dr <= kBlockRadius; ++dr) {
        for (int32_t dc = -kBlockRadius; dc <= kBlockRadius; ++dc) {
            const int32_t column = cameraColumn + dc, row = cameraRow + dr;
            if (column < 0 || row < 0) {
                continue;
            }
            DetailTile* found = nullptr;
            for (DetailTile* tile : mActive) {
                if (tile->column == column && tile->row == row) {
                    found = tile;
                    break;
                }
            }
            if (found == nullptr) {
                missing.emplace_back(column, row);
                continue;
            }
            found->lastWanted = mFrame;
            if (found->fade < 1.0f) {
                // A tile that was fading out turns round from its present fade, without a jump or
                // a rebuild.
                found->status =
                    (found->status & ~uint32_t(DetailTile::kFadingOut)) | DetailTile::kFadingIn;
            }
            if (mForceRebuild) {
                found->needsBuild = true;
            }
            kept.push_back(found);
        }
    }
    // Runs after all wanted tiles have been marked; otherwise a tile still needed further on in
    // the block could be taken.
    for (const auto& [column, row] : missing) {
        DetailTile* free = nullptr;
        for (DetailTile& tile : mTiles) {
            // The fade test keeps a tile that can still be seen from jumping to another cell.
            if (tile.lastWanted != mFrame && tile.fade < kFreeFade) {
                free = &tile;
                break;
            }
        }
        if (free == nullptr) {
            // The cells left over stay missing and are tried again next update, when more tiles
            // may have faded out.
            break;
        }
        free->column = column;
        free->row = row;
        free->centreX = float(column) * kTileSize + 5.0f;
        free->centreY = float(row) * kTileSize + 5.0f;
        free->needsBuild = true;
        free->fade = 0.0f;
        free->status = DetailTile::kFadingIn;
        free->lastWanted = mFrame;
        kept.push_back(free);
    }
    std::vector<DetailTile*> active = kept;
    for (DetailTile* tile : mActive) {
        if (active.size() >= size_t(kTileCount)) {
            break;
        }
        // Drops tiles that have faded away, and also skips those already taken over for a new
        // cell, which carry this frame's mark.
        if (tile->lastWanted == mFrame || tile->fade <= kFreeFade) {
            continue;
        }
        if (std::find(active.begin(), active.end(), tile) != active.end()) {
            continue;
        }
        tile->status = (tile->status & ~uint32_t(DetailTile::kFadingIn)) | DetailTile::kFadingOut;
        active.push_back(tile);
    }
    mActive = std::move(active);

    Matrix identity;
    identity.SetIdentity();
    mEngine.SetWorldTransform(&identity, true);
    // Blended tiles have to be drawn from far to near; the distance is taken from tile centres and
    // ignores height.
    std::sort(mActive.begin(), mActive.end(), [&](const DetailTile* a, const DetailTile* b) {
        const float da = (a->centreX - camera.x) * (a->centreX - camera.x) +
                         (a->centreY - camera.y) * (a->centreY - camera.y);
        const float db = (b->centreX - camera.x) * (b->centreX - camera.x) +
                         (b->centreY - camera.y) * (b->centreY - camera.y);
        return da > db;
    });
    const float frameSeconds = mEngine.GetFrameDelta();
    // This pass ages and builds all tiles and draws their meshes; the quads follow in a second
    // pass that relies on the visible flag and colour set here.
    for (DetailTile* tile : mActive) {
        UpdateTile(*tile, frameSeconds);
    }
    for (DetailTile* tile : mActive) {
        const engine3d::E3DHandle buffer = mPool.GetFloraBuffer(tile->poolIndex);
        if (!tile->visible || !tile->hasFlora || buffer.IsNull() || tile->floraType == nullptr) {
            continue;
        }
        (void)mEngine.PushFactorRenderState(kFloraEnable, kFloraDisable, tile->colour);
        (void)mEngine.RenderVertexBuffer(buffer, tile->floraType->floraMaterial);
        (void)mEngine.PopRenderState();
    }
    // Cleared only at the end, so a request made while the early returns above apply stays
    // pending.
    mForceRebuild = false;
}

void DetailFlora::UpdateTile(DetailTile& tile, float frameSeconds) {
    if ((tile.status & DetailTile::kFadingIn) != 0) {
        tile.fade += frameSeconds * kFadeRate;
        if (tile.fade >= 1.0f) {
            tile.fade = 1.0f;
            tile.status &= ~uint32_t(DetailTile::kFadingIn);
        }
    } else if ((tile.status & DetailTile::kFadingOut) != 0) {
        tile.fade -= frameSeconds * kFadeRate;
        // Snapping to 0 puts the tile below the strict test for a free tile as well.
        if (tile.fade <= kFreeFade) {
            tile.fade = 0.0f;
            tile.status &= ~uint32_t(DetailTile::kFadingOut);
        }
    }
    if (tile.needsBuild) {
        BuildTile(tile);
    }
    tile.visible = false;
    // Without vertices the bounds are still inverted and must not reach the visibility test.
    if (!tile.hasFlora && tile.meshVertexCount == 0) {
        return;
    }
    if (mEngine.TestBoxVisibility({tile.bounds[0], tile.bounds[1], tile.bounds[2]},
                                  {tile.bounds[3], tile.bounds[4], tile.bounds[5]}) == 3) {
        return;
    }
    tile.visible = true;
    // The two fades multiply: 0.5 and 0.5 give 63.75, cut to 63, so the colour is 0x3FFFFFFF. The
    // white part leaves the vertex colours to decide the hue.
    const auto alpha = static_cast<uint32_t>(mCoverFade * tile.fade * 255.0f);
    tile.colour = (alpha << 24) | 0xFFFFFFu;
    const engine3d::E3DHandle meshes = mPool.GetMeshBuffer(tile.poolIndex);
    if (tile.meshVertexCount > 0 && !meshes.IsNull()) {
        (void)mEngine.PushFactorRenderState(kMeshEnable, kMeshDisable, tile.colour);
        (void)mEngine.RenderVertexBuffer(meshes, tile.meshMaterial);
        (void)mEngine.PopRenderState();
    }
}

// Clears the old contents first, so a tile reused for a bare cell does not draw what it held
// before.
void DetailFlora::BuildTile(DetailTile& tile) {
    tile.hasFlora = false;
    tile.floraVertexCount = 0;
    tile.meshVertexCount = 0;
    tile.floraType = tile.meshType = nullptr;
    const float empty[6] = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    std::copy(std::begin(empty), std::end(empty), tile.bounds);
    GroundCoverFactory* factory = GroundCoverFactory::Instance();
    SurfaceFactory& surfaces = mSurfaces;
    const int32_t surface = surfaces.GetDominantSurface(tile.column * 10, tile.row * 10, 10, 10);
    // Surface 0 means none and names are counted from 0, hence the minus one below; test mode
    // plants its type whatever the surface.
    if ((surface == 0 && !mTestMode) || factory == nullptr) {
        tile.needsBuild = false;
        return;
    }
    if (mTestMode) {
        tile.floraType = tile.meshType = factory->GetType(mTestType);
    } else {
        const StringRef surfaceName = surfaces.GetSurfaceName(surface - 1);
        tile.floraType =
            factory->GetType(factory->PickFlora(surfaceName, float(tile.column), float(tile.row)));
        // A flora type with a mesh count of its own supplies the meshes too; otherwise a separate
        // mesh type is picked for the surface.
        if (tile.floraType != nullptr && tile.floraType->meshCount.value != 0.0f) {
            tile.meshType = tile.floraType;
        } else {
            tile.meshType = factory->GetType(
                factory->PickMesh(surfaceName, float(tile.column), float(tile.row)));
        }
    }
    // The types name their materials; the engine's handles are found once.
    for (GroundCoverType* type : {tile.floraType, tile.meshType}) {
        if (type == nullptr) {
            continue;
        }
        ResolveMaterial(type->floraMaterialName, type->floraMaterial);
        ResolveMaterial(type->meshMaterialName, type->meshMaterial);
    }
    BuildFlora(tile);
    BuildMeshes(tile);
    tile.needsBuild = false;
}

void DetailFlora::ResolveMaterial(StringRef name, engine3d::E3DHandle& handle) {
    // A handle once found is kept in the shared type, while a failed lookup is tried again at the
    // next build.
    if (!handle.IsNull() || name.IsNull()) {
        return;
    }
    if (engine3d::Material* material = mEngine.GetMaterialFactory().LocateMaterial(name)) {
        handle = material->GetHandle();
    }
}

void DetailFlora::BuildFlora(DetailTile& tile) {
    const engine3d::E3DHandle buffer = mPool.GetFloraBuffer(tile.poolIndex);
    mLastFlora.clear();
    if (tile.floraType == nullptr) {
        return;
    }
    GroundCoverType& type = *tile.floraType;
    RestartType(type);
    // Column 3, row 2 gives seed 2051, so a cell that is left and revisited starts from the same
    // draws.
    CRandom random(uint32_t(tile.column + tile.row * 1024));
    const LevelParameters level = ParametersOf(mLevel);
    const auto count = static_cast<int32_t>(Sample(type.density, random));
    // Less than one whole item: at scale 85 a count of 3 gives 255 and plants nothing, while 4
    // gives 340 / 256 = 1.
    if (count * level.itemScale < 256) {
        return;
    }
    const int32_t items = count * level.itemScale / 256;
    std::vector<QuickMeshVertex> vertices;
    for (int32_t item = 0; item < items; ++item) {
        // One item adds at most two quads, 12 vertices. With a capacity of 400, a size of 384
        // still passes and ends at 396 at most, while 390 stops.
        if (vertices.size() >= size_t(level.floraCapacity) - 12) {
            break;
        }
        const int32_t d1 = Step(random), d2 = Step(random), d3 = Step(random);
        (void)Step(random);
        // A draw of 0 lands half a tile below the centre and 32,767 half a tile above it.
        const float x = tile.centreX + (float(d1) / 32767.0f - 0.5f) * kTileSize;
        const float y = tile.centreY + (float(d2) / 32767.0f - 0.5f) * kTileSize;
        const int32_t angle = d3 % 16384;
        // Taken from the state after a fourth draw, as a table index of 0 to 255; the table entry
        // is then cut to one of four cells.
        const uint32_t tableIndex = (random.GetState() >> 16) & 0xFFu;
        const int32_t cell = type.cellTable[tableIndex] & 3;
        const float w = Sample(type.width[size_t(cell)], random);
        // The height parameter is a ratio to the half width: 0.5 and 1.2 make a quad 1.0 wide and
        // 0.6 high.
        const float h = Sample(type.height[size_t(cell)], random) * w;
        (void)AddQuad(tile, x, y, angle, cell, w, h, vertices);
        if (type.crossed[size_t(cell)]) {
            (void)AddQuad(tile, x, y, angle + 4096, cell, w, h, vertices);
        }
    }
    if (vertices.empty()) {
        return;
    }
    tile.buildCamera = mCamera;
    // Back to front once, at build time.
    SortQuadsBackToFront(vertices, mCamera);
    mLastFlora = std::move(vertices);
    // Counted from mLastFlora because the local vector has just been moved from.
    tile.floraVertexCount = uint32_t(mLastFlora.size());
    tile.hasFlora = true;
    if (!buffer.IsNull()) {
        if (uint8_t* bytes = mEngine.LockVertexBuffer(buffer)) {
            std::copy(mLastFlora.begin(), mLastFlora.end(),
                      reinterpret_cast<QuickMeshVertex*>(bytes));
            (void)mEngine.UnlockVertexBuffer(buffer, tile.floraVertexCount);
        }
    }
}

// Sorts whole quads of six vertices by their first vertex. The vertex count must be a multiple of
// six, as AddQuad leaves it; any remainder would be lost.
void DetailFlora::SortQuadsBackToFront(std::vector<QuickMeshVertex>& vertices,
                                       const Vector3d& from) {
    const size_t count = vertices.size() / 6;
    std::vector<float> distances(count);
    std::vector<uint32_t> order(count);
    for (size_t i = 0; i < count; ++i) {
        const QuickMeshVertex& v = vertices[i * 6];
        const float dx = v.x - from.x, dy = v.y - from.y, dz = v.z - from.z;
        distances[i] = dx * dx + dy * dy + dz * dz;
        order[i] = uint32_t(i);
    }
    QuadsFarthestFirst(distances).SortItems(order.data(), int32_t(count));
    std::vector<QuickMeshVertex> sorted;
    sorted.reserve(count * 6);
    for (const uint32_t quad : order) {
        sorted.insert(sorted.end(), vertices.begin() + ptrdiff_t(quad * 6),
                      vertices.begin() + ptrdiff_t(quad * 6 + 6));
    }
    vertices = std::move(sorted);
}

// Answers the ground colour brightened and tinted, or 0 where nothing may grow. The opaque alpha
// keeps even black ground distinct from 0. A channel of 10 with tint 128 gives (80 + 64) x 128 /
// 256 = 72.
uint32_t DetailFlora::TerrainColour(float x, float y) const {
    SurfaceTexel texel;
    int32_t special = 0;
    if (!mSurfaces.GetSurfaceAt(static_cast<int32_t>(x), static_cast<int32_t>(y), texel, special) ||
        special != SurfaceFactory::kOrdinary) {
        return 0;
    }
    const uint32_t channels[3] = {(texel.colour >> 10) & 31u, (texel.colour >> 5) & 31u,
                                  texel.colour & 31u};
    uint32_t out = 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const uint32_t c =
            std::min<uint32_t>(255, (channels[i] * 8 + 64) * uint32_t(mTint[i]) / 256);
        out |= c << (16 - 8 * i);
    }
    return out;
}

// Stands one upright quad on the ground, each foot at its own height. All tests come before the
// first vertex is added, so a refused quad leaves the list and the bounds untouched.
bool DetailFlora::AddQuad(DetailTile& tile, float x, float y, int32_t angle, int32_t cell, float w,
                          float h, std::vector<QuickMeshVertex>& out) {
    const float c = mEngine.AngleCos(angle) * w, s = mEngine.AngleSin(angle) * w;
    const float x1 = x + c, y1 = y + s, x2 = x - c, y2 = y - s;
    const float z1 = HeightAt(x1, y1);
    const float z2 = HeightAt(x2, y2);
    if (z1 <= mMinimumHeight || z2 <= mMinimumHeight) {
        return false;
    }
    // This is the normal under the second foot, the last point looked up.
    if (mNormalZ < kMinNormalZ) {
        return false;
    }
    if (mMarkers.IsInZone(x, y)) {
        return false;
    }
    const uint32_t c1 = TerrainColour(x1, y1), c2 = TerrainColour(x2, y2);
    if (c1 == 0 || c2 == 0) {
        return false;
    }
    const GroundCoverType& type = *tile.floraType;
    const float ou = type.cellOriginU[size_t(cell)], ov = type.cellOriginV[size_t(cell)];
    const float su = type.cellSizeU, sv = type.cellSizeV;
    const QuickMeshVertex a{x1, y1, z1, c1, ou, ov + sv};
    const QuickMeshVertex b{x1, y1, z1 + h, c1, ou, ov};
    const QuickMeshVertex cc{x2, y2, z2 + h, c2, ou + su, ov};
    const QuickMeshVertex d{x2, y2, z2, c2, ou + su, ov + sv};
    // Two triangles that share the diagonal from a to cc, six vertices in all, which the sort
    // relies on.
    out.insert(out.end(), {a, b, cc, a, cc, d});
    for (const QuickMeshVertex* v : {&a, &b, &cc, &d}) {
        Grow(tile.bounds, v->x, v->y, v->z);
    }
    return true;
}

// Collects the places first and picks models afterwards, so the draws for positions come before
// those for models. The bounds go on growing from those BuildFlora left, giving one box for both.
void DetailFlora::BuildMeshes(DetailTile& tile) {
    const engine3d::E3DHandle buffer = mPool.GetMeshBuffer(tile.poolIndex);
    if (tile.meshType == nullptr || buffer.IsNull()) {
        return;
    }
    GroundCoverType& type = *tile.meshType;
    RestartType(type);
    CRandom random(uint32_t(tile.column + tile.row * 1024));
    const LevelParameters level = ParametersOf(mLevel);
    const auto count = static_cast<int32_t>(Sample(type.meshCount, random));
    if (count * level.itemScale <= 255) {
        return;
    }
    struct Place {
        Vector3d position, normal;
    };
    std::vector<Place> places;
    const int32_t tries = count * level.itemScale / 256;
    for (int32_t i = 0; i < tries; ++i) {
        const int32_t d1 = Step(random), d2 = Step(random);
        const float x = tile.centreX + (float(d1) / 32767.0f - 0.5f) * kTileSize;
        const float y = tile.centreY + (float(d2) / 32767.0f - 0.5f) * kTileSize;
        const float z = HeightAt(x, y);
        if (z < mMinimumHeight || mNormalZ < kMinNormalZ || mMarkers.IsInZone(x, y)) {
            continue;
        }
        // The probe still holds the triangle of the lookup just made; a ground source supplies no
        // full normal, so straight up is used.
        const Vector3d normal =
            mHeights != nullptr && !mGroundSource ? mHeights->planeNormal : Vector3d{0, 0, 1};
        places.push_back({{x, y, z}, normal});
    }
    std::vector<QuickMeshVertex> vertices;
    // Carries on from where the placement draws stopped; this one value serves both the slot pick
    // and the spin.
    uint32_t seed = random.GetState();
    for (const Place& place : places) {
        GroundCoverType::MeshPick pick;
        if (!type.PickMeshSlot(seed, pick) || pick.model == nullptr) {
            continue;
        }
        // Fourteen bits, 0 to 16,383, cover exactly one turn.
        const int32_t spin = int32_t((seed >> 16) & 0x3FFF);
        if (!pick.model->AddInstance(place.position, place.normal, pick.scale, pick.factor,
                                     vertices, tile.bounds, level.meshCapacity, spin,
                                     pick.colourMode)) {
            // A refused instance ends the loop, and the vertices gathered so far are still
            // uploaded.
            break;
        }
    }
    tile.meshVertexCount = uint32_t(vertices.size());
    tile.meshMaterial = type.meshMaterial;
    if (!vertices.empty()) {
        if (uint8_t* bytes = mEngine.LockVertexBuffer(buffer)) {
            std::copy(vertices.begin(), vertices.end(), reinterpret_cast<QuickMeshVertex*>(bytes));
            (void)mEngine.UnlockVertexBuffer(buffer, tile.meshVertexCount);
        }
    }
}
