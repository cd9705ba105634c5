/*
 * Builds a tree of axis-aligned boxes over packed mesh triangles and answers box, segment and
 * vertical point queries against it. Load reads the tree from a chunk and can echo it in a flat
 * form that LoadFlattened reads back; both end with the same flat tables. The queries share Walk,
 * which steps through those tables and hands triangle indices to a visitor. Triangles become full
 * faces on demand through a cache shared with the owner, which calls for stable keys: each key is
 * an address inside triangles_. Since Walk keeps its stack in a member, one walk at a time may run
 * on a tree.
 */
#include "game_engine/mesh/MeshSystemAABB.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/diagnostics/Log.h"
#include "core/files/ChunkedData.h"
#include "core/math/ClipBox.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/UberMesh.h"

namespace engine3d {

// Each query takes a fresh value by incrementing this and writes it into the faces it meets, so no
// marks need clearing between queries. It is global rather than per tree because the faces come
// from a shared cache.
uint32_t gCollisionQueryStamp = 0;

namespace {

// Five 16-bit words: mesh, section and three vertex indices. SetFace divides by five words and
// ReadFace indexes them directly, so PackedTriangle has to keep this order with no padding.
constexpr size_t kAabbTriangleBytes = 10;
// Flags byte, box, and nothing else: the least a node takes in the chunk.
constexpr size_t kLeastNodeBytes = 25;
// Two 16-bit words, six floats and three 32-bit integers: 4 + 24 + 12 bytes. WriteFlat and
// ReadFlat must change together with this number.
constexpr size_t kFlatNodeBytes = 40;

// Surface types the filters name.
constexpr int32_t kWater = 20, kWarpgateDome = 38, kLava = 42, kNoDrawNoCollide = 46,
                  kNoCollide = 47, kForceDome = 50;
// Box query flags.
constexpr uint32_t kQuerySectionTriangles = 0x100, kQueryFlaggedOnly = 0x200,
                   kQueryItemTriangles = 0x400;
// Tested against the material's flags, not the query's; it matters only when the query carries
// kQueryFlaggedOnly.
constexpr uint32_t kFlaggedMaterial = 0x800;

// Stops at the first failed read, so on false the box may be partly filled and the caller has to
// drop it.
bool ReadAabbNodeBox(ByteReader& in, BoundingBox& box) {
    for (float& v : box.min) {
        if (!in.ReadFloat(v)) {
            return false;
        }
    }
    for (float& v : box.max) {
        if (!in.ReadFloat(v)) {
            return false;
        }
    }
    return true;
}

// Whether a query with this stamp meets the face for the first time (and
// marks it met); false without a face.
bool FirstMeeting(MeshFace* face, int32_t stamp) {
    // A triangle listed in several leaves is met once per leaf; the stamp lets only the first
    // meeting through, so it is tested and reported once per query.
    if (face == nullptr || face->last == stamp) {
        return false;
    }
    face->last = stamp;
    return true;
}

void WriteBox(UberMesh& out, const BoundingBox& box) {
    out.WriteBytes(box.min, sizeof box.min);
    out.WriteBytes(box.max, sizeof box.max);
}

// Fields are written one group at a time rather than as a whole struct, which keeps padding out of
// the stream and the record at exactly 40 bytes.
void WriteFlat(UberMesh& out, const FlatBoxNode& n) {
    const uint16_t head[2] = {n.flags, n.count};
    out.WriteBytes(head, sizeof head);
    WriteBox(out, n.box);
    const int32_t tail[3] = {n.firstEntry, n.first, n.second};
    out.WriteBytes(tail, sizeof tail);
}

// Takes the whole record in one read, so a short stream leaves n untouched. The offsets mirror
// WriteFlat: flags 0, count 2, box 4 and 16, firstEntry 28, children 32 and 36.
bool ReadFlat(UberMesh& in, FlatBoxNode& n) {
    uint8_t bytes[kFlatNodeBytes];
    if (!in.ReadBytes(bytes, sizeof bytes)) {
        return false;
    }
    std::memcpy(&n.flags, bytes, 2);
    std::memcpy(&n.count, bytes + 2, 2);
    std::memcpy(n.box.min, bytes + 4, 12);
    std::memcpy(n.box.max, bytes + 16, 12);
    std::memcpy(&n.firstEntry, bytes + 28, 4);
    std::memcpy(&n.first, bytes + 32, 4);
    std::memcpy(&n.second, bytes + 36, 4);
    return true;
}

// The order matters: extra is applied first and matrix to its result. Either may be null and is
// then skipped; with both null the point comes back unchanged.
Vector3d ToWorld(const Vector3d& p, const Matrix* matrix, const Matrix* extra) {
    Vector3d out = p;
    if (extra != nullptr) {
        out = extra->TransformPoint(out);
    }
    if (matrix != nullptr) {
        out = matrix->TransformPoint(out);
    }
    return out;
}

// Looser than SegmentFilterPasses: only the two dome types need their flag here. Water (20)
// without any flag passes a box query but is dropped by a segment query. kForceDomeOnly overrides
// the other flags in both.
bool BoxFilterPasses(int32_t surface, uint32_t flags) {
    if ((flags & rayflag::kForceDomeOnly) != 0) {
        return surface == kForceDome;
    }
    if (surface == kWarpgateDome) {
        return (flags & rayflag::kWarpgateDome) != 0;
    }
    if (surface == kForceDome) {
        return (flags & rayflag::kForceDome) != 0;
    }
    return true;
}

bool SegmentFilterPasses(int32_t surface, uint32_t flags) {
    if ((flags & rayflag::kForceDomeOnly) != 0) {
        return surface == kForceDome;
    }
    switch (surface) {
        case kWater:
        case kLava:
            return (flags & rayflag::kWaterAndLava) != 0;
        case kWarpgateDome:
            return (flags & rayflag::kWarpgateDome) != 0;
        case kNoDrawNoCollide:
        case kNoCollide:
            return false;
        case kForceDome:
            return (flags & rayflag::kForceDome) != 0;
        default:
            return true;
    }
}

// Crossing parity of (u, v) against the triangle projected on two axes.
// The face's axis names the plane it spreads over: 2 the ground plane, 1 a
// steep face spreading along y (seen in y and z), 0 one spreading along x
// (seen in x and z).  Seen along its own spread, a wall would be a line.
bool InsideProjected(const MeshFace& f, const Vector3d& p, int axis) {
    auto pick = [axis](const Vector3d& q, float& u, float& v) {
        if (axis == 2) {
            u = q.x, v = q.y;
        } else if (axis == 1) {
            u = q.y, v = q.z;
        } else {
            u = q.x, v = q.z;
        }
    };
    float pu, pv;
    pick(p, pu, pv);
    const Vector3d* corners[3] = {&f.a, &f.b, &f.c};
    bool inside = false;
    for (int i = 0, j = 2; i < 3; j = i++) {
        float iu, iv, ju, jv;
        pick(*corners[i], iu, iv);
        pick(*corners[j], ju, jv);
        // The first test holds only when the edge's ends lie on different sides of pv, so jv - iv
        // is not zero in the division. An end exactly at pv counts as below, so a corner shared by
        // two edges is not counted twice. For corners (0,0), (4,0), (0,4) and point (1,1), the
        // slanted edge crosses at 3, right of the point, and the upright one at 0, left of it: one
        // crossing, so inside. Winding plays no part.
        if ((iv > pv) != (jv > pv) && pu < (ju - iu) * (pv - iv) / (jv - iv) + iu) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace

MeshSystemAABB::MeshSystemAABB(MeshSystem& owner, MeshFaceCache& cache)
    : owner_(owner), cache_(cache), name_(owner.name) {
    walkLimit = kHitLimit;
    calls = 0;
}

MeshSystemAABB::~MeshSystemAABB() {
    // The shared cache outlives no promise made here: its records have to be released while
    // triangles_ still exists.
    Reset();
}

// Both loaders call this first and again on refusal, so after a failed load the tree is empty
// rather than half built, and Walk returns at once because tree_ is false.
void MeshSystemAABB::Reset() {
    // Records of the shared cache may point into this tree's table.
    if (!faces_.empty()) {
        // Has to precede the clearing of triangles_, whose addresses serve as cache keys. faces_
        // is filled only at the end of a load, so refusing a half-read tree does not release the
        // cache a second time.
        cache_.Release();
    }
    for (auto& node : nodes_) {
        node->Release();
    }
    nodes_.clear();
    root_ = nullptr;
    tree_ = false;
    flattened_ = false;
    flatRoot_ = FlatBoxNode{};
    triangles_.clear();
    faces_.clear();
    indexList_.clear();
    flatNodes_.clear();
    stack_.clear();
}

void MeshBoxNode::Release() {
    // The tree owns the nodes themselves; a node lets go of its links and
    // its triangle list.
    first = nullptr;
    second = nullptr;
    triangles.clear();
    triangles.shrink_to_fit();
}

// Reads the chunk into linked nodes and flat records side by side. A missing chunk, a version
// other than 1.0 or another mesh's name returns false without logging; bad data after that is
// logged and resets the tree. The echo is written only once everything has been read, so a refused
// load adds nothing to it.
bool MeshSystemAABB::Load(ChunkedData& file, UberMesh* echo, float originX, float originY) {
    Reset();
    uint8_t major = 0, minor = 0;
    if (!file.FindChunk("mesh_bsp", major, minor) || major != 1 || minor != 0) {
        return false;
    }
    ByteReader& in = file.Reader();
    std::string meshName;
    if (!in.ReadString(meshName) || InternName(meshName.c_str()) != name_) {
        return false;
    }
    auto refuse = [&](const char* what, uint32_t value) {
        klog::Error("MeshSystemAABB", "Load", "%s: %s %u refused", name_.c_str(), what, value);
        Reset();
        return false;
    };
    uint32_t triangleCount = 0;
    if (!in.ReadU32(triangleCount)) {
        return refuse("truncated triangle count", 0);
    }
    // Dividing the bytes left, instead of multiplying the count, cannot overflow. It also proves
    // that all the words are present, which is why the reads in the loop below ignore their
    // results.
    if (triangleCount > in.GetBytesLeft() / kAabbTriangleBytes) {
        return refuse("triangle count", triangleCount);
    }
    triangles_.resize(triangleCount);
    for (PackedTriangle& t : triangles_) {
        uint16_t v[5] = {};
        for (uint16_t& word : v) {
            (void)in.ReadU16(word);
        }
        t.mesh = v[0], t.section = v[1];
        t.vertex[0] = v[2], t.vertex[1] = v[3], t.vertex[2] = v[4];
    }
    uint32_t nodeCount = 0;
    if (!in.ReadU32(nodeCount)) {
        return refuse("truncated node count", 0);
    }
    // The root and the node-count nodes after it.
    if (nodeCount >= in.GetBytesLeft() / kLeastNodeBytes) {
        return refuse("node count", nodeCount);
    }
    nodes_.reserve(size_t(nodeCount) + 1);
    flatNodes_.reserve(nodeCount);

    // Depth first, first child before second, without recursion: a frame is
    // a node whose children are still to be read.
    struct Frame {
        MeshBoxNode* node;
        int32_t flat;  // 0 root, else 1-based flattened index
        int stage;     // 0 first child next, 1 second child next, 2 done
    };
    std::vector<Frame> open;
    auto readNode = [&](int32_t& flatIndex) -> MeshBoxNode* {
        // The count excludes the root, so nodeCount + 1 nodes may be made. It is only an upper
        // limit: a tree that ends earlier still loads, and the echo stores the number really read.
        if (nodes_.size() > nodeCount) {
            return nullptr;
        }
        auto node = std::make_unique<MeshBoxNode>();
        uint8_t flags = 0;
        if (!in.ReadU8(flags) || !ReadAabbNodeBox(in, node->box)) {
            return nullptr;
        }
        // Boxes move into coordinates relative to the origin in x and y; z stays. The echo holds
        // the moved boxes, so LoadFlattened needs no origin.
        node->box.min[0] -= originX, node->box.max[0] -= originX;
        node->box.min[1] -= originY, node->box.max[1] -= originY;
        // kInner is not taken from the file; it is set on the linked node once a child has
        // actually been read.
        node->flags = uint8_t(flags & ~MeshBoxNode::kInner);
        FlatBoxNode flat;
        flat.flags = node->flags;
        flat.box = node->box;
        if ((node->flags & MeshBoxNode::kLeaf) != 0) {
            uint32_t count = 0;
            // Besides the bytes left, the count is held to 65535 because the flat record stores it
            // in 16 bits.
            if (!in.ReadU32(count) || count > in.GetBytesLeft() / 4 || count > 0xFFFF) {
                return nullptr;
            }
            node->triangles.resize(count);
            // Taken before the leaf's indices are appended, so it names the first of them. The
            // same indices go into the node's own list and into indexList_.
            flat.firstEntry = int32_t(indexList_.size());
            flat.count = uint16_t(count);
            for (uint32_t& index : node->triangles) {
                if (!in.ReadU32(index) || index >= triangleCount) {
                    return nullptr;
                }
                indexList_.push_back(index);
            }
        }
        // The first node read is the root, kept apart in flatRoot_ as index 0; later ones are
        // numbered from 1. As the root is nobody's child, 0 in a child field can mean no child. If
        // the root has children A and B and A has a child C, the read order gives A 1, C 2 and B
        // 3.
        if (!nodes_.empty()) {
            node->flags |= MeshBoxNode::kInUse;
            flat.flags = node->flags;
            flatNodes_.push_back(flat);
            flatIndex = int32_t(flatNodes_.size());
        } else {
            flatRoot_ = flat;
            flatIndex = 0;
        }
        nodes_.push_back(std::move(node));
        return nodes_.back().get();
    };
    int32_t rootIndex = 0;
    root_ = readNode(rootIndex);
    if (root_ == nullptr) {
        return refuse("node data beyond the counts, node", uint32_t(nodes_.size()));
    }
    open.push_back({root_, 0, 0});
    while (!open.empty()) {
        Frame& top = open.back();
        const uint8_t want = top.stage == 0 ? MeshBoxNode::kHasFirst : MeshBoxNode::kHasSecond;
        if (top.stage == 2) {
            open.pop_back();
            continue;
        }
        // The stage advances before the child is read, so when the child's whole subtree is done
        // this frame goes on with the second child or closes.
        const int stage = top.stage++;
        if ((top.node->flags & want) == 0) {
            continue;
        }
        // The push at the end of the loop may move the frames, so top must not be used after it.
        MeshBoxNode* parent = top.node;
        const int32_t parentFlat = top.flat;
        int32_t childFlat = 0;
        MeshBoxNode* child = readNode(childFlat);
        if (child == nullptr) {
            return refuse("node data beyond the counts, node", uint32_t(nodes_.size()));
        }
        (stage == 0 ? parent->first : parent->second) = child;
        parent->flags |= MeshBoxNode::kInner;
        FlatBoxNode& flatParent = parentFlat == 0 ? flatRoot_ : flatNodes_[size_t(parentFlat - 1)];
        (stage == 0 ? flatParent.first : flatParent.second) = childFlat;
        open.push_back({child, childFlat, 0});
    }
    // Runs parallel to triangles_; an entry stays null until SetFace fills it.
    faces_.assign(triangles_.size(), nullptr);
    stack_.reserve(flatNodes_.size() + 2);
    tree_ = true;

    // LoadFlattened reads in exactly this order: triangles, node count, root record, other nodes,
    // indices. The node count leaves out the root.
    if (echo != nullptr) {
        echo->WriteU32(triangleCount);
        echo->WriteBytes(triangles_.data(), triangles_.size() * sizeof(PackedTriangle));
        echo->WriteU32(uint32_t(flatNodes_.size()));
        WriteFlat(*echo, flatRoot_);
        for (const FlatBoxNode& n : flatNodes_) {
            WriteFlat(*echo, n);
        }
        echo->WriteU32(uint32_t(indexList_.size()));
        echo->WriteBytes(indexList_.data(), indexList_.size() * 4);
    }
    return true;
}

// Restores only the flat tables; root_ stays null and no linked nodes are made, which is enough
// because the queries go through Walk. Counts are checked against the bytes left before anything
// is sized by them.
bool MeshSystemAABB::LoadFlattened(UberMesh& in) {
    Reset();
    auto refuse = [&](const char* what, uint32_t value) {
        klog::Error("MeshSystemAABB", "LoadFlattened", "%s: %s %u refused", name_.c_str(), what,
                    value);
        Reset();
        return false;
    };
    uint32_t triangleCount = 0;
    if (!in.ReadU32(triangleCount)) {
        return false;
    }
    if (triangleCount > in.GetMainLeft() / kAabbTriangleBytes) {
        return refuse("triangle count", triangleCount);
    }
    triangles_.resize(triangleCount);
    if (!in.ReadBytes(triangles_.data(), triangles_.size() * sizeof(PackedTriangle))) {
        return refuse("truncated triangles", triangleCount);
    }
    uint32_t nodeCount = 0;
    if (!in.ReadU32(nodeCount)) {
        return refuse("truncated node count", 0);
    }
    // Without the root record the tree stays unflattened (empty).
    if (!ReadFlat(in, flatRoot_)) {
        Reset();
        return false;
    }
    if (nodeCount > in.GetMainLeft() / kFlatNodeBytes) {
        return refuse("node count", nodeCount);
    }
    flatNodes_.resize(nodeCount);
    for (FlatBoxNode& n : flatNodes_) {
        (void)ReadFlat(in, n);
    }
    uint32_t indexCount = 0;
    if (!in.ReadU32(indexCount) || indexCount > in.GetMainLeft() / 4) {
        return refuse("index count", indexCount);
    }
    indexList_.resize(indexCount);
    if (indexCount > 0 && !in.ReadBytes(indexList_.data(), indexCount * 4)) {
        return refuse("truncated index list", indexCount);
    }
    // Load checks each index as it reads it, whereas here whole tables arrive at once, so the
    // check has to come before tree_ lets any walk start.
    if (!ValidateFlattened()) {
        return refuse("child or triangle index beyond the counts, nodes", nodeCount);
    }
    faces_.assign(triangles_.size(), nullptr);
    stack_.reserve(flatNodes_.size() + 2);
    flattened_ = true;
    tree_ = true;
    return true;
}

bool MeshSystemAABB::ValidateFlattened() {
    const auto nodes = int32_t(flatNodes_.size());
    // Runs from 0 to nodes inclusive, because index 0 is the root and the others are numbered from
    // 1. A node 3 whose child is 2 or 3 is refused, while child 0 just means none.
    for (int32_t i = 0; i <= nodes; ++i) {
        const FlatBoxNode& n = Node(i);
        // Children come after their parent, so a walk can never loop.
        for (int32_t child : {n.first, n.second}) {
            if (child != 0 && (child <= i || child > nodes)) {
                return false;
            }
        }
        // Leaves with a negative firstEntry are passed over, since Walk stops at one without
        // touching indexList_.
        if ((n.flags & MeshBoxNode::kLeaf) != 0 && n.firstEntry >= 0) {
            if (size_t(n.firstEntry) + n.count > indexList_.size()) {
                return false;
            }
            for (uint16_t k = 0; k < n.count; ++k) {
                if (indexList_[size_t(n.firstEntry) + k] >= triangles_.size()) {
                    return false;
                }
            }
        }
    }
    return true;
}

MeshFace* MeshSystemAABB::FaceOf(uint32_t triangle) {
    MeshFace* face = faces_[triangle];
    if (face == nullptr) {
        // The result is not stored here; SetFace is what fills faces_. The key is the address of
        // the triangle's words, so triangles_ must not be resized while keys are in use.
        face = cache_.Acquire(*this, reinterpret_cast<const uint16_t*>(&triangles_[triangle]));
    }
    return face;
}

// Depth-first walk over the flat records. enter decides from a child's box whether to go into it;
// the root's box is not tested. visit gets a triangle index and returns false to end the whole
// walk, not just the leaf. Children of a leaf are ignored.
template <typename Enter, typename Visit>
void MeshSystemAABB::Walk(Enter&& enter, Visit&& visit) {
    if (!tree_) {
        return;
    }
    stack_.clear();
    stack_.push_back(0);
    while (!stack_.empty()) {
        const FlatBoxNode& n = Node(stack_.back());
        stack_.pop_back();
        if ((n.flags & MeshBoxNode::kLeaf) != 0) {
            if (n.firstEntry < 0) {
                return;
            }
            for (uint16_t k = 0; k < n.count; ++k) {
                if (!visit(indexList_[size_t(n.firstEntry) + k])) {
                    return;
                }
            }
            continue;
        }
        // The second child goes on first, so the first is walked first.
        if (n.second != 0 && enter(Node(n.second).box)) {
            stack_.push_back(n.second);
        }
        if (n.first != 0 && enter(Node(n.first).box)) {
            stack_.push_back(n.first);
        }
    }
}

// Reports faces whose bounds overlap the box, which is a test of boxes, not of the exact triangle.
// The box is in the mesh's own space; matrices affect only what is reported. The walk ends when
// callback.calls reaches the limit, and calls is only read here.
void MeshSystemAABB::BoxQuery(const BoundingBox& box, E3D_MeshCallback& callback,
                              const Matrix* matrix, const Matrix* extra, uint32_t queryFlags) {
    if (callback.calls >= callback.walkLimit) {
        return;
    }
    const int32_t stamp = int32_t(++gCollisionQueryStamp);
    Walk([&](const BoundingBox& b) { return b.Overlaps(box); },
         [&](uint32_t t) {
             MeshFace* face = FaceOf(t);
             if (!FirstMeeting(face, stamp)) {
                 return true;
             }
             Material* material = face->material;
             // Faces without a material or section are dropped here, whereas SegmentQuery accepts
             // a missing material as surface type 0.
             if (material == nullptr || face->section == nullptr ||
                 !BoxFilterPasses(material->surfaceType, queryFlags) ||
                 !face->bounds.Overlaps(box)) {
                 return true;
             }
             const PackedTriangle& packed = triangles_[t];
             const bool flaggedOnly = (queryFlags & kQueryFlaggedOnly) != 0;
             // kQueryFlaggedOnly has precedence and reports in section form too: with 0x600 the
             // item flag is ignored, and an unflagged material yields no report.
             if (flaggedOnly || (queryFlags & kQuerySectionTriangles) != 0) {
                 if (!flaggedOnly || (material->flags & kFlaggedMaterial) != 0) {
                     callback.OnSectionTriangle(face->section, packed.vertex[0], packed.vertex[1],
                                                packed.vertex[2], matrix, extra);
                 }
             } else if ((queryFlags & kQueryItemTriangles) != 0) {
                 callback.OnItemTriangle(material, face->a, face->b, face->c, matrix, extra);
             } else {
                 // Only this form gets transformed corners; the other two pass raw data along with
                 // the matrices.
                 callback.OnTriangle(material, ToWorld(face->a, matrix, extra),
                                     ToWorld(face->b, matrix, extra),
                                     ToWorld(face->c, matrix, extra));
             }
             return callback.calls < callback.walkLimit;
         });
}

// Keeps the nearest hit in request and returns whether this call recorded one. bestDistanceSquared
// must be set beforehand and carries over between calls, so one request can go through several
// meshes. Start, end and the distance are in the mesh's own space.
bool MeshSystemAABB::SegmentQuery(RayTraceRequest& request, const Vector3d& start,
                                  const Vector3d& end, const Matrix* itemMatrix,
                                  const Matrix* extra, const MeshStateRef* state) {
    const int32_t stamp = int32_t(++gCollisionQueryStamp);
    bool recorded = false;
    const Vector3d delta{end.x - start.x, end.y - start.y, end.z - start.z};
    Walk(
        [&](const BoundingBox& b) {
            const ClipBox clip = ClipBox::FromCorners({b.min[0], b.min[1], b.min[2]},
                                                      {b.max[0], b.max[1], b.max[2]});
            // A start inside the box settles it without clipping.
            if (ClipBox::OutCode(clip, start, true) == 0) {
                return true;
            }
            Vector3d q0, q1;
            return ClipSegmentToBox(clip, start, end, q0, q1, true) != kClipMissed;
        },
        [&](uint32_t t) {
            MeshFace* face = FaceOf(t);
            if (!FirstMeeting(face, stamp)) {
                return true;
            }
            Material* material = face->material;
            const int32_t surface = material != nullptr ? material->surfaceType : 0;
            if (!SegmentFilterPasses(surface, request.filterFlags)) {
                return true;
            }
            const Vector3d& n = face->normal;
            const float ds = n.x * start.x + n.y * start.y + n.z * start.z + face->d;
            const float de = n.x * end.x + n.y * end.y + n.z * end.z + face->d;
            // A point on the plane counts as behind it.
            if ((ds > 0.0f) == (de > 0.0f)) {
                return true;
            }
            const float along = n.x * delta.x + n.y * delta.y + n.z * delta.z;
            if (along == 0.0f) {
                return true;
            }
            // along equals de - ds, up to rounding. With ds 2 and de -6 it is -8, so s is 0.25:
            // the plane is met a quarter of the way along. The zero test above guards this
            // division.
            const float s = -ds / along;
            const Vector3d p{start.x + delta.x * s, start.y + delta.y * s, start.z + delta.z * s};
            if (!InsideProjected(*face, p, face->dominantAxis)) {
                return true;
            }
            const float dx = p.x - start.x, dy = p.y - start.y, dz = p.z - start.z;
            const float distanceSquared = dx * dx + dy * dy + dz * dz;
            // Only a strictly nearer hit replaces the old one, and the negated form also rejects a
            // NaN distance.
            if (!(distanceSquared < request.bestDistanceSquared)) {
                return true;
            }
            const Vector3d world = ToWorld(p, itemMatrix, extra);
            // The filter comes last, so it is asked only about hits that would win. A missing
            // state or a negative id skips both checks.
            if (state != nullptr && state->id >= 0) {
                if (state->id == request.ignoredStateId) {
                    return true;
                }
                if (request.filter != nullptr &&
                    !request.filter->Accept(state->id, world, request)) {
                    return true;
                }
            }
            // Counts each time a nearer hit is recorded, not the faces crossed: meeting a far face
            // and then a near one adds 2, the other order adds 1.
            ++request.hitCount;
            request.hitFlags |= 0x1;
            request.bestDistanceSquared = distanceSquared;
            request.hitPoint = world;
            // Plane and vertices stay in the mesh's own space, unlike hitPoint, so the matrices
            // are copied along with them.
            request.planeNormal = n;
            request.planeD = face->d;
            if (itemMatrix != nullptr) {
                request.itemMatrix = *itemMatrix;
            }
            if (extra != nullptr) {
                request.extraMatrix = *extra;
            }
            request.surface = material;
            request.surfaceType = surface;
            request.vertices[0] = face->a, request.vertices[1] = face->b;
            request.vertices[2] = face->c;
            request.state = state != nullptr ? state->handle : E3DHandle{};
            request.stateId = state != nullptr && state->id >= 0 ? state->id : 0;
            request.section = face->section;
            recorded = true;
            return true;
        });
    return recorded;
}

// Looks straight along z: returns the corners of the first face, in walk order, whose x and y
// outline holds the point. Height and surface type are not considered. On false the three outputs
// are untouched.
bool MeshSystemAABB::PointQuery(float x, float y, Vector3d& v0, Vector3d& v1, Vector3d& v2) {
    const int32_t stamp = int32_t(++gCollisionQueryStamp);
    bool found = false;
    Walk(
        [&](const BoundingBox& b) {
            return x >= b.min[0] && x <= b.max[0] && y >= b.min[1] && y <= b.max[1];
        },
        [&](uint32_t t) {
            MeshFace* face = FaceOf(t);
            if (!FirstMeeting(face, stamp)) {
                return true;
            }
            const Vector3d* corners[3] = {&face->a, &face->b, &face->c};
            bool inside = false;
            for (int i = 0, j = 2; i < 3; j = i++) {
                const Vector3d& p = *corners[i];
                const Vector3d& q = *corners[j];
                const float lo = p.y < q.y ? p.y : q.y;
                const float hi = p.y < q.y ? q.y : p.y;
                // The range includes lo but not hi, so a level edge never qualifies, which keeps
                // q.y - p.y from being zero, and a corner joining a lower and an upper edge counts
                // for one of them only.
                if (y >= lo && y < hi && p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y) > x) {
                    inside = !inside;
                }
            }
            if (!inside) {
                return true;
            }
            v0 = face->a, v1 = face->b, v2 = face->c;
            found = true;
            return false;
        });
    return found;
}

// The material argument goes into the mesh word. Corners arrive signed and are stored unsigned, so
// an index above 32767 is recovered: -25536 becomes 40000.
void MeshSystemAABB::OnPackedTriangle(const int16_t* corners, const Matrix*, uint32_t material,
                                      uint32_t section, uint32_t) {
    PackedTriangle t;
    t.mesh = uint16_t(material);
    t.section = uint16_t(section);
    for (int i = 0; i < 3; ++i) {
        t.vertex[i] = uint16_t(corners[i]);
    }
    collected_.push_back(t);
}

void MeshSystemAABB::SetFace(const uint16_t* key, MeshFace* face) {
    const auto* base = reinterpret_cast<const uint16_t*>(triangles_.data());
    if (triangles_.empty() || key < base) {
        return;
    }
    // Turns the key's address back into a triangle number: a key 10 words past the start is
    // triangle 2. Keys outside the table are ignored.
    const size_t index = size_t(key - base) / 5;
    if (index < faces_.size()) {
        faces_[index] = face;
    }
}

// Fills only the corners, section and material of the face. On false some corners may already have
// been overwritten, so the face must not be used.
bool MeshSystemAABB::ReadFace(const uint16_t* key, MeshFace& face) {
    // key: mesh index, section index, three vertex indices.
    Mesh* mesh = owner_.FindMeshByIndex(key[0]);
    MeshSection* section = mesh != nullptr ? mesh->GetSection(key[1]) : nullptr;
    if (section == nullptr) {
        return false;
    }
    Vector3d* corners[3] = {&face.a, &face.b, &face.c};
    for (int i = 0; i < 3; ++i) {
        if (!section->GetPosition(key[2 + i], *corners[i])) {
            return false;
        }
    }
    face.section = section;
    face.material = section->material;
    return true;
}

}  // namespace engine3d
