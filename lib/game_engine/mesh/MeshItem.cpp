/*
 * Reads placed copies of mesh systems from a stream, links them to their resources, and runs
 * queries and draws on them. Loading only fills fields; Resolve turns the names into pointers,
 * flags and material swaps, and items read from a combined file wait for LoadFixup to do so.
 * Changing state lives outside the item, in a PortalSystemState array picked by stateIndex.
 * Segment queries, box queries and draws share one visit counter, so NewVisit must be called
 * before each walk or items already met are skipped. Drawing goes through one global renderer, and
 * without it nothing is queued.
 */
#include "game_engine/mesh/MeshItem.h"

#include <algorithm>
#include <string>

#include "core/diagnostics/Log.h"
#include "core/files/ChunkedData.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/SwapPackage.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshFileReads.h"
#include "game_engine/mesh/MeshLinks.h"
#include "game_engine/mesh/MeshSection.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/MeshSystemAABB.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/portal/PortalSystemState.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/resources/AddendumFactory.h"
#include "game_engine/resources/AnimationPackageFactory.h"

namespace engine3d {

// While this is nonzero, Draw leaves out items flagged kSuppressible unless their state has a
// detail cache.
uint8_t gPortalItemSuppression = 0;

namespace {

// 1 at start: a new item's stamp is 0, so it is drawn before any walk began.
uint32_t gVisitCounter = 1;
// Not owned here; the draw methods check it for null before queueing.
MeshItemRenderer* gItemRenderer = nullptr;

// The six leading words of an item, in stream order.
struct ItemWords {
    int32_t v[6] = {0, 0, 0, 0, 0, 0};
};

// Reads through either stream; a short read leaves the value as it was and
// makes every later read fail too.
class ItemReader {
public:
    // One of file and uber must be set, because a null file sends every read to uber. The echo is
    // optional and gets a copy of each value read.
    ItemReader(ChunkedData* file, UberMesh* uber, UberMesh* echo)
        : file_(file), uber_(uber), echo_(echo) {}

    bool Bytes(void* out, size_t n) {
        if (failed_) {
            return false;
        }
        const bool ok = file_ != nullptr ? file_->ReadBytes(out, n) : uber_->ReadBytes(out, n);
        if (!ok) {
            failed_ = true;
            return false;
        }
        // Written only after a full read, so the echo never receives a value that failed.
        if (echo_ != nullptr) {
            echo_->WriteBytes(out, n);
        }
        return true;
    }
    bool Text(std::string& out) {
        if (failed_) {
            return false;
        }
        const bool ok = file_ != nullptr ? meshread::Text(*file_, out) : uber_->ReadString(out);
        if (!ok) {
            failed_ = true;
            return false;
        }
        if (echo_ != nullptr) {
            echo_->WriteString(out);
        }
        return true;
    }
    size_t BytesLeft() const {
        return file_ != nullptr ? file_->Reader().GetBytesLeft() : uber_->GetMainLeft();
    }
    bool Failed() const { return failed_; }

private:
    ChunkedData* file_;
    UberMesh* uber_;
    UberMesh* echo_;
    bool failed_ = false;
};

// Reads the stream form of one item into the fields; false when it ended first.
bool ReadItem(ItemReader& in, MeshItem& item) {
    // Starts from the current fields, so words a short stream doesn't reach are written back
    // unchanged.
    int32_t words[6] = {item.spare,          item.stateIndex, item.number,
                        int32_t(item.flags), item.group,      item.kind};
    for (int32_t& w : words) {
        // Later reads need no check of their own after this break, since the reader refuses them
        // once one has failed.
        if (!in.Bytes(&w, 4)) {
            break;
        }
    }
    item.spare = words[0], item.stateIndex = words[1], item.number = words[2];
    item.flags = uint32_t(words[3]), item.group = words[4], item.kind = words[5];
    std::string text;
    if (in.Text(text)) {
        item.name = StringRef(text.c_str());
    }
    if (in.Text(text)) {
        item.meshSystemName = StringRef(text.c_str());
    }
    uint32_t count = 0;
    if (in.Bytes(&count, 4)) {
        // Bounded by the stream, so a bad count never reserves memory the
        // data can't fill.
        const size_t fits = in.BytesLeft() / 4;
        // Cleared only once a count was read, so a stream that ended earlier keeps the old list.
        item.materialIndices.clear();
        for (uint32_t i = 0; i < count; ++i) {
            int32_t index = 0;
            if (i >= fits || !in.Bytes(&index, 4)) {
                break;
            }
            item.materialIndices.push_back(index);
        }
    }
    float m[16];
    if (in.Bytes(m, sizeof m)) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                // The sixteen floats are stored row by row.
                item.matrix.m[r][c] = m[r * 4 + c];
            }
        }
    }
    return !in.Failed();
}

// The names of a mesh system's materials in slot order: meshes by index,
// sections by index, each name once.
std::vector<StringRef> MaterialSlots(const MeshSystem& system) {
    std::vector<StringRef> slots;
    // Mesh indices start at 1 and may have gaps.
    for (int32_t i = 1; i <= system.meshCount; ++i) {
        const Mesh* mesh = system.FindMeshByIndex(i);
        if (mesh == nullptr) {
            continue;
        }
        for (size_t s = 0; s < mesh->sections.size(); ++s) {
            const MeshSection* section = mesh->sections.at_or_null(s);
            // The first appearance fixes a material's slot: sections wood, glass, wood, stone give
            // the slots wood, glass, stone. Resolve pairs the item's names with these slots by
            // position, so the order must not change.
            if (section != nullptr &&
                std::find(slots.begin(), slots.end(), section->materialName) == slots.end()) {
                slots.push_back(section->materialName);
            }
        }
    }
    return slots;
}

}  // namespace

MeshItem::MeshItem() {
    matrix.SetIdentity();
    bounds.SetEmpty();
}

MeshItem::~MeshItem() {
    FreeCustomMaterials();
}

void MeshItem::FreeCustomMaterials() {
    FreeCustomMaterial(customMaterials);
    customMaterials = nullptr;
}

bool MeshItem::Load(ChunkedData& file, UberMesh* echo, const std::vector<StringRef>& names,
                    const MeshLinks* links) {
    ItemReader in(&file, nullptr, echo);
    const bool complete = ReadItem(in, *this);
    // Run even after a short read, so a partly read item still gets its position, bounds and
    // links.
    Resolve(names, links, "Load");
    return complete;
}

// Names are not resolved here, because the mesh system may come later in the same combined file.
// Until LoadFixup runs, the item has only its stream fields and the suppressible flag.
bool MeshItem::Load(UberMesh& reader) {
    ItemReader in(nullptr, &reader, nullptr);
    const bool complete = ReadItem(in, *this);
    if ((group == 14 || kind == 14)) {
        flags |= kSuppressible;
    }
    return complete;
}

void MeshItem::LoadFixup(const std::vector<StringRef>& names, const MeshLinks* links) {
    Resolve(names, links, "LoadFixup");
}

void MeshItem::Resolve(const std::vector<StringRef>& tableNames, const MeshLinks* links,
                       const char* pass) {
    // The stream's values for these are dropped; the flags are built up again from what is found
    // below.
    spare = 0;
    flags = 0;
    visitStamp = 0;
    StringRef alias;
    // The alias has to be in place before ResolveMeshSystem, which looks up every resource by
    // meshSystemName.
    if (links != nullptr && links->addenda != nullptr &&
        links->addenda->LookupAlias(meshSystemName, alias)) {
        meshSystemName = alias;
    }
    materialNames.clear();
    if (materialIndices.empty()) {
        Engine3dLog("MeshItem::%s: **WARNING: MeshItem %s doesn't have any materials specified??\n",
                    pass, name.c_str());
    } else {
        for (int32_t index : materialIndices) {
            // An index outside the table still adds a default entry, so the names after it keep
            // their place against the slots.
            materialNames.push_back(index >= 0 && size_t(index) < tableNames.size()
                                        ? tableNames[size_t(index)]
                                        : StringRef());
        }
    }
    position = matrix.GetTranslation();
    const float at[3] = {position.x, position.y, position.z};
    // A box of one unit each way around the position, used when the mesh system is missing: x = 10
    // gives 9 to 11. Otherwise SetBoundsFromMeshSystem replaces it.
    for (int a = 0; a < 3; ++a) {
        bounds.min[a] = at[a] - 1.0f;
        bounds.max[a] = at[a] + 1.0f;
    }
    ResolveMeshSystem(links);
    // Frees the list of an earlier pass before a new one can take its place.
    FreeCustomMaterials();
    if (meshSystem != nullptr) {
        if (!materialNames.empty()) {
            const std::vector<StringRef> slots = MaterialSlots(*meshSystem);
            CustomMaterial* list = NewCustomMaterial();
            for (size_t i = 0; i < slots.size() && i < materialNames.size(); ++i) {
                // Only differences become swaps: slots {wood, glass} with names {wood, ice} give
                // the single swap glass to ice. The shorter of the two lists ends the pairing.
                if (materialNames[i] != slots[i]) {
                    list->AddMaterialSwap(slots[i], materialNames[i], StringRef());
                }
            }
            // A list without swaps is freed at once, so a null customMaterials means the item
            // looks like its mesh system.
            if ((list->flags & CustomMaterial::kHasSwaps) != 0) {
                customMaterials = list;
            } else {
                FreeCustomMaterial(list);
            }
        }
        SetBoundsFromMeshSystem();
    } else {
        Engine3dLog("MeshItem::%s: Missing MeshSystem: %s for MeshItem:%s .\n", pass,
                    meshSystemName.c_str(), name.c_str());
    }
    // Set again here because the flags were zeroed at the start of this pass.
    if (group == 14 || kind == 14) {
        flags |= kSuppressible;
    }
}

// The mesh system and what is found under its name: its attachment list
// (the skeleton of that name), its effect package and its facade (through
// the shadow database's map).
void MeshItem::ResolveMeshSystem(const MeshLinks* links) {
    // Kept for FindSwapPackage. All the pointers are cleared first, so the early returns below
    // leave nothing from an earlier name; flags are only added to, so callers must reset them
    // beforehand.
    links_ = links;
    meshSystem = nullptr;
    facade = nullptr;
    lodCurve = nullptr;
    attachments = nullptr;
    effectPackage = nullptr;
    if (links == nullptr || links->factory == nullptr) {
        return;
    }
    meshSystem = links->factory->LocateMeshSystem(meshSystemName);
    if (meshSystem == nullptr) {
        return;
    }
    lodCurve = meshSystem->lodCurve;
    attachments = meshSystem->FindSkeleton(meshSystemName);
    if (attachments != nullptr) {
        // kEffectPoints is set only together with a found attachment list, which StartEffects
        // relies on when it passes attachments on.
        flags |= kAttachments | (attachments->HasEffectBones() ? kEffectPoints : 0);
    }
    effectPackage = links->effectPackages != nullptr
                        ? links->effectPackages->LocatePackage(meshSystemName)
                        : nullptr;
    if (effectPackage != nullptr) {
        flags |= kEffectPackage | (effectPackage->GetSwaps().empty() ? 0 : kSwapPackages);
    }
    if (links->names != nullptr) {
        const StringRef facadeName = links->names->FindFacade(meshSystemName);
        if (facadeName != StringRef::NullName()) {
            facade = links->factory->LocateMeshSystem(facadeName);
        }
    }
    // An item counts as animated only when its mesh system has skeletons and an animation package
    // of its name is found.
    if ((meshSystem->flags & msf::MSF_SKELETONS) != 0 && links->packages != nullptr &&
        links->packages->LocatePackage(meshSystemName, false) != nullptr) {
        flags |= kAnimated;
    }
}

void MeshItem::SetEffectPackage(EffectPackageRecord* package) {
    effectPackage = package;
    // Both bits are cleared first, so a null package or one without swaps leaves no stale bit
    // behind.
    flags &= ~(kEffectPackage | kSwapPackages);
    if (package != nullptr) {
        flags |= kEffectPackage | (package->GetSwaps().empty() ? 0 : kSwapPackages);
    }
}

void MeshItem::SetBoundsFromMeshSystem() {
    if (meshSystem == nullptr) {
        bounds.SetEmpty();
        return;
    }
    // The result is an axis-aligned box with the item's matrix already applied, so culling only
    // has to apply the instance matrix.
    bounds.FromTransformedBox(matrix, meshSystem->bounds);
}

void MeshItem::CreateRuntime(StringRef meshSystemName_, int32_t number_, int32_t stateIndex_,
                             int32_t group_, const Vector3d& where, const int32_t angles[3],
                             bool queued, const MeshLinks* links) {
    spare = 0;
    stateIndex = stateIndex_;
    number = number_;
    group = group_;
    kind = kRuntimeKind;
    // Makes stateIndex refer to the listed states rather than the item states. Set before
    // ResolveMeshSystem, which adds its own bits.
    flags = kListedState | (queued ? kQueued : 0);
    meshSystemName = meshSystemName_;
    // A mesh system named crate with number 7 gives the item name crate_7.
    name =
        StringRef((std::string(meshSystemName_.c_str()) + "_" + std::to_string(number_)).c_str());
    matrix.SetRotation(angles);
    matrix.SetTranslation(where);
    position = where;
    materialIndices.clear();
    // A runtime item has no material table, so it keeps its mesh system's materials and gets no
    // swaps.
    materialNames.clear();
    FreeCustomMaterials();
    visitStamp = 0;
    ResolveMeshSystem(links);
    SetBoundsFromMeshSystem();
}

void MeshItem::BindState(MeshState& state, MeshStateOwner* owner) {
    state.Attach(this, owner);
}

// Picks one of three state arrays by the item's flags. Listed states win; object states are used
// only on the draw path, so a query on such an item reads the item states instead. The result is
// null when there are no states or the index is outside the array.
MeshState* MeshItem::FindState(PortalSystemState* states, bool drawPath) const {
    if (states == nullptr) {
        return nullptr;
    }
    MeshState* state = nullptr;
    int32_t count = 0;
    const char* array = "item";
    if ((flags & kListedState) != 0) {
        state = states->GetListedState(stateIndex);
        count = states->GetListedStateCount();
        array = "listed";
    } else if (drawPath && (flags & kObjectState) != 0) {
        state = states->GetObjectState(stateIndex);
        count = states->GetObjectStateCount();
        array = "object";
    } else {
        state = states->GetItemState(stateIndex);
        count = states->GetItemStateCount();
    }
    // The index comes from the map data: one outside the array leaves the
    // item without a state rather than reading past it.
    if (state == nullptr && !stateLogged_) {
        // Logged once for each item, because this runs on every query and draw.
        stateLogged_ = true;
        klog::Warning("MeshItem", "FindState", "%s: state index %d outside the %s states (%d)",
                      name.c_str(), stateIndex, array, count);
    }
    return state;
}

// Returns true when the item was already met in this walk, and otherwise stamps it. With the
// counter at 5 and a stamp of 4, the first call returns false and stores 5; the next returns true.
bool MeshItem::Visit() {
    if (visitStamp == gVisitCounter) {
        return true;
    }
    visitStamp = gVisitCounter;
    return false;
}

void MeshItem::NewVisit() {
    ++gVisitCounter;
}

uint32_t MeshItem::GetVisitCounter() {
    return gVisitCounter;
}

void MeshItem::SetRenderer(MeshItemRenderer* renderer) {
    gItemRenderer = renderer;
}

MeshItemRenderer* MeshItem::GetRenderer() {
    return gItemRenderer;
}

namespace {

// Whether a query may test the item under its state: a closed, shown state
// whose action was not last asked to open.
bool QueryableState(MeshState* state) {
    if (state == nullptr || !state->IsClosed() || state->IsHidden()) {
        return false;
    }
    MeshActionLink* action = state->GetAction();
    // An action asked to open takes the item out of queries even while its state still reads as
    // closed.
    return action == nullptr || !action->WasAskedToOpen();
}

// (p - translation) times the transpose of the rotation.
Vector3d ToItemSpace(const Matrix& m, const Vector3d& p) {
    // The transpose undoes the rotation only as long as the matrix carries no scale.
    const Vector3d d = p - m.GetTranslation();
    return {d.x * m.m[0][0] + d.y * m.m[0][1] + d.z * m.m[0][2],
            d.x * m.m[1][0] + d.y * m.m[1][1] + d.z * m.m[1][2],
            d.x * m.m[2][0] + d.y * m.m[2][1] + d.z * m.m[2][2]};
}

}  // namespace

bool MeshItem::SegmentQuery(RayTraceRequest& request, const Vector3d& from, const Vector3d& to,
                            PortalSystemState* states, const Matrix* instance) {
    // The flag is tested first, so an excluded item is not stamped. An item that passes is stamped
    // even if a check below then rejects it.
    if ((flags & kNoQueries) != 0 || Visit()) {
        return false;
    }
    MeshState* state = FindState(states, false);
    if (!QueryableState(state) || meshSystem == nullptr || meshSystem->aabb == nullptr ||
        (meshSystem->flags & msf::MSF_NO_ABB) != 0) {
        return false;
    }
    // Passed by address so the query can tell which state the geometry belongs to; it lives only
    // for the duration of the call.
    const MeshStateRef ref{state->GetHandle(), state->GetGuid()};
    return meshSystem->aabb->SegmentQuery(request, ToItemSpace(matrix, from),
                                          ToItemSpace(matrix, to), &matrix, instance, &ref);
}

void MeshItem::BoxQuery(const BoundingBox& box, E3D_MeshCallback& callback,
                        PortalSystemState* states, uint32_t queryFlags, const Matrix* instance) {
    if ((flags & kNoQueries) != 0 || Visit()) {
        return;
    }
    MeshState* state = FindState(states, false);
    if (!QueryableState(state) || meshSystem == nullptr || meshSystem->aabb == nullptr ||
        (meshSystem->flags & msf::MSF_NO_ABB) != 0) {
        return;
    }
    BoundingBox local;
    local.SetEmpty();
    // Each bit of corner picks minimum or maximum on one axis: 5 takes maximum x, minimum y and
    // maximum z. The box around all eight covers the turned box and may be larger; a 2 by 2 square
    // turned by 45 degrees needs about 2.83 each way.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3d p{(corner & 1) != 0 ? box.max[0] : box.min[0],
                         (corner & 2) != 0 ? box.max[1] : box.min[1],
                         (corner & 4) != 0 ? box.max[2] : box.min[2]};
        local.ExtendByVector(ToItemSpace(matrix, p));
    }
    meshSystem->aabb->BoxQuery(local, callback, &matrix, instance, queryFlags);
}

bool MeshItem::DrawStateReady(const Matrix& instanceMatrix, PortalSystemState* states, int32_t pass,
                              MeshState*& state) {
    // Both draw paths pass through here, and Visit stamps the item, so this must run just once for
    // each draw.
    if ((flags & kNoQueries) != 0 || states == nullptr || Visit()) {
        return false;
    }
    state = FindState(states, true);
    if (state == nullptr) {
        return false;
    }
    // Items with a listed state are tested against the view in every pass, the others only in the
    // cull pass. The item's bounds already include its own matrix, so only the instance matrix is
    // applied.
    if ((pass == kPassCull || (flags & kListedState) != 0) && gItemRenderer != nullptr) {
        BoundingBox world;
        world.FromTransformedBox(instanceMatrix, bounds);
        const float box[6] = {world.min[0], world.min[1], world.min[2],
                              world.max[0], world.max[1], world.max[2]};
        if (gItemRenderer->ClassifyBox(box) == 3) {
            return false;
        }
    }
    if (state->IsHidden()) {
        return false;
    }
    // Reached only by states that are shown and not culled here; the others are neither marked nor
    // updated by this call.
    state->MarkDrawn(int32_t(gRenderFrameCount));
    state->Update();
    return true;
}

void MeshItem::Draw(const Matrix& instanceMatrix, PortalSystemState* states, int32_t pass,
                    int32_t locationId) {
    // Must come before DrawStateReady, because DrawReplacement calls it too and would find the
    // item already visited.
    if (replacement != nullptr) {
        DrawReplacement(replacement, instanceMatrix, states, pass, locationId);
        return;
    }
    MeshState* state = nullptr;
    if (!DrawStateReady(instanceMatrix, states, pass, state) || gItemRenderer == nullptr) {
        return;
    }
    if ((state->GetFlags() & MeshState::kHasSequence) != 0) {
        if (MeshSequence* sequence = state->GetSequence(false)) {
            gItemRenderer->DrawSequence(*sequence);
        }
        // Returns even when no sequence was available, so the still mesh is never drawn in its
        // place.
        return;
    }
    if (meshSystem == nullptr) {
        return;
    }
    LODCache* lod = state->GetLodState();
    if ((flags & kSuppressible) != 0 && gPortalItemSuppression != 0 && lod == nullptr) {
        return;
    }
    Matrix itemMatrix = matrix;
    int32_t angles[3] = {0, 0, 0};
    if (MeshActionLink* action = state->GetAction();
        action != nullptr && action->GetRotation(angles)) {
        Matrix rotation;
        rotation.SetIdentity();
        rotation.SetRotation(angles);
        // The action's rotation is applied first, about the item's own origin, and the item's
        // placement after it. The other order would swing the item around the origin of the
        // surrounding space.
        itemMatrix = Matrix::Multiply(rotation, matrix);
    }
    // The queue takes a pointer, so the matrix is written into storage from the renderer instead
    // of a local.
    Matrix* world = gItemRenderer->TakeTransform();
    *world = Matrix::Multiply(itemMatrix, instanceMatrix);
    gItemRenderer->QueueMeshSystem(*meshSystem, world, state->GetCustomMaterial(), lod);
}

// Draws the given mesh with the item's own placement and the state's custom material. Action
// rotation, sequences and suppression play no part here.
void MeshItem::DrawReplacement(Mesh* mesh, const Matrix& instanceMatrix, PortalSystemState* states,
                               int32_t pass, int32_t /*locationId*/) {
    MeshState* state = nullptr;
    if (mesh == nullptr || !DrawStateReady(instanceMatrix, states, pass, state) ||
        gItemRenderer == nullptr) {
        return;
    }
    Matrix* world = gItemRenderer->TakeTransform();
    *world = Matrix::Multiply(matrix, instanceMatrix);
    gItemRenderer->QueueMesh(*mesh, world, state->GetCustomMaterial());
}

// Needs no state and does not stamp the item, so a facade can be drawn in the same walk as the
// item, even when the item is hidden.
void MeshItem::DrawFacade(const Matrix& instanceMatrix) {
    if (facade == nullptr || gItemRenderer == nullptr) {
        return;
    }
    Matrix* world = gItemRenderer->TakeTransform();
    *world = Matrix::Multiply(matrix, instanceMatrix);
    gItemRenderer->QueueMeshSystem(*facade, world, nullptr, nullptr);
}

void MeshItem::StartEffects(MeshState& state, const Matrix* ownerMatrix) {
    if ((flags & (kEffectPackage | kEffectPoints)) == 0) {
        return;
    }
    // Without an owner, the item's matrix is already the world matrix.
    const Matrix world = ownerMatrix != nullptr ? Matrix::Multiply(matrix, *ownerMatrix) : matrix;
    if ((flags & kEffectPoints) != 0) {
        state.AttachEffectPackages(attachments, world);
    }
    if ((flags & kEffectPackage) != 0) {
        state.AttachEffectPackage(meshSystemName, attachments, world);
    }
}

bool MeshItem::PlayEffectKey(StringRef swapPackage, StringRef rule, StringRef material) {
    if (effectPackage == nullptr) {
        return false;
    }
    // An existing package is emptied first, so it ends up with this one rule only. A new one has
    // to be opened, filled and closed in that order.
    if (SwapPackage* swap = effectPackage->FindSwapPackage(swapPackage)) {
        swap->Clear();
        swap->SetMaterial(rule, material);
        return true;
    }
    effectPackage->BeginSwapPackage(swapPackage);
    effectPackage->SetSwapMaterial(rule, material);
    effectPackage->EndSwapPackage();
    return true;
}

// Looked up under the mesh system's name, after any alias, through the links kept by
// ResolveMeshSystem; null before the item has been resolved with links.
const std::vector<SwapPackageEntry>* MeshItem::FindSwapPackage(StringRef package) const {
    return links_ != nullptr && links_->swapPackages != nullptr
               ? links_->swapPackages->FindSwapPackage(meshSystemName, package)
               : nullptr;
}

bool MeshItem::ShowsMaterial(StringRef material) const {
    // A replacement stands in for the whole mesh system, so only its materials count.
    if (replacement != nullptr) {
        return replacement->UsesMaterial(material);
    }
    return meshSystem != nullptr && meshSystem->UsesMaterial(material);
}

bool MeshItem::HasEffectKey(StringRef package) const {
    const std::vector<SwapPackageEntry>* entries = FindSwapPackage(package);
    if (entries == nullptr) {
        return false;
    }
    // One entry with a material the item shows is enough; a package that touches only other
    // materials counts as not there.
    for (const SwapPackageEntry& entry : *entries) {
        if (ShowsMaterial(entry.material)) {
            return true;
        }
    }
    return false;
}

bool MeshItem::ApplyMaterialSwap(CustomMaterial* list, StringRef package, StringRef tag,
                                 MeshSequence* sequence) {
    // The action's own instance takes the package and tag itself.
    if (sequence != nullptr) {
        return sequence->SetSwapPackage(package, tag);
    }
    if (list == nullptr) {
        return false;
    }
    // Done before the look-up, so an unknown package still takes away the earlier swaps of this
    // tag.
    ResetMaterialSwaps(*list, tag);
    const std::vector<SwapPackageEntry>* entries = FindSwapPackage(package);
    if (entries == nullptr) {
        return false;
    }
    bool applied = false;
    for (const SwapPackageEntry& entry : *entries) {
        if (!ShowsMaterial(entry.material)) {
            continue;
        }
        // The two flags are tested apart, so one entry may both hide and swap its material.
        if ((entry.flags & SwapPackageEntry::kHide) != 0) {
            list->AddListedMaterial(entry.material);
            applied = true;
        }
        if ((entry.flags & SwapPackageEntry::kSwap) != 0) {
            list->AddMaterialSwap(entry.material, entry.replacement, tag);
            applied = true;
        }
    }
    // False when the package exists but none of its entries touches a shown material.
    return applied;
}

void MeshItem::ResetMaterialSwaps(CustomMaterial& list, StringRef tag) const {
    list.RemoveMaterialSwaps(tag);
    // Clearing with a null tag goes back to the item's own look, so the swaps found by Resolve are
    // put in again. A named tag leaves that base alone.
    if (customMaterials != nullptr && tag.IsNull()) {
        for (const MaterialSwap& swap : customMaterials->Swaps()) {
            if (list.swapList == nullptr) {
                list.swapList = std::make_unique<std::vector<MaterialSwap>>();
            }
            list.swapList->push_back(swap);
            // The flag has to go with the list, since Resolve, for one, judges by it whether a
            // list has swaps.
            list.flags |= CustomMaterial::kHasSwaps;
        }
    }
}

void MeshItem::ApplyCustomMaterials() {
    if (meshSystem != nullptr) {
        // The mesh system is shared by the items of its name, so the last item applied decides the
        // overrides, and an item without custom materials clears them. The list still belongs to
        // the item.
        meshSystem->materialOverrides = customMaterials;
    }
}

void MeshItem::Prefetch() {
    if (meshSystem != nullptr && gItemRenderer != nullptr) {
        gItemRenderer->Prefetch(*meshSystem, customMaterials);
    }
}

void MeshItem::GetAngles(int32_t angles[3]) const {
    matrix.GetAngles(angles[0], angles[1], angles[2]);
}

}  // namespace engine3d
