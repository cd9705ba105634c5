/*
 * Reads a bounding-box tree over mesh items from a chunk file or an UberMesh, then walks it for
 * segment queries, box queries and drawing. Both load paths reset the tree and meet in ReadTree,
 * which links nodes held in one array under a separately allocated root. The walks use an explicit
 * stack, hand the items of the leaves they reach to MeshItem, and finish with the loose items,
 * which belong to no node. An item can sit in several leaves, so the queries start a new visit
 * before walking.
 */
#include "game_engine/mesh/MeshItemAABV.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "core/diagnostics/Log.h"
#include "core/files/ChunkedData.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/mesh/MeshFileReads.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/mesh/UberMesh.h"

namespace engine3d {

namespace {

// The least a node takes in the stream: its flags byte and its box.
constexpr size_t kLeastItemNodeBytes = 25;

// Whether the segment from a to b meets the box (faces included).
bool SegmentMeetsItemBox(const Vector3d& a, const Vector3d& b, const BoundingBox& box) {
    // Clips the segment's parameter range [0, 1] against one axis at a time. Going from x 0 to 10
    // past a box spanning 4 to 6 leaves 0.4 to 0.6; if y then allows only 0.7 to 0.9, the range is
    // empty and the segment misses.
    const float start[3] = {a.x, a.y, a.z};
    const float delta[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    float t0 = 0.0f, t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A segment parallel to this pair of faces can't be divided by its delta; it either lies
        // between them all along or misses.
        if (delta[axis] == 0.0f) {
            if (start[axis] < box.min[axis] || start[axis] > box.max[axis]) {
                return false;
            }
            continue;
        }
        float near = (box.min[axis] - start[axis]) / delta[axis];
        float far = (box.max[axis] - start[axis]) / delta[axis];
        // A negative delta reaches the max face first, so the two crossings trade places.
        if (near > far) {
            std::swap(near, far);
        }
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Reads through either stream and mirrors each value to the echo.
class MeshItemAABV::Reader {
public:
    // Needs a file or an uber reader: uber is dereferenced when file is null. The echo may be
    // null.
    Reader(ChunkedData* file, UberMesh* uber, UberMesh* echo)
        : in_(file != nullptr ? file->Reader() : uber->MainReader()), file_(file), echo_(echo) {}

    bool Bytes(void* out, size_t n) {
        if (!in_.Read(out, n)) {
            return false;
        }
        // Mirrored only after a full read, so a value cut short never reaches the echo.
        if (echo_ != nullptr) {
            echo_->WriteBytes(out, n);
        }
        return true;
    }
    // Works with a chunk file only. The name isn't mirrored, which fits LoadUber starting straight
    // at the node count.
    bool Name(std::string& out) { return file_ != nullptr && meshread::Text(*file_, out); }
    size_t BytesLeft() const { return in_.GetBytesLeft(); }
    UberMesh* Echo() const { return echo_; }

private:
    ByteReader& in_;
    ChunkedData* file_;
    UberMesh* echo_;
};

MeshItemAABV::MeshItemAABV(StringRef name) : name_(name) {}

MeshItemAABV::~MeshItemAABV() = default;

std::unique_ptr<MeshItemAABV> MeshItemAABV::CreateEmpty(StringRef name) {
    return std::make_unique<MeshItemAABV>(name);
}

// The loose items are left alone, so they stay across a reload.
void MeshItemAABV::Reset() {
    nodeCount_ = 0;
    usedNodes_ = 0;
    root_.reset();
    nodes_.clear();
    referenced_.clear();
}

bool MeshItemAABV::Load(StringRef name, ChunkedData& file, int32_t itemCount, MeshItem* items,
                        UberMesh* echo) {
    Reset();
    name_ = name;
    Reader in(&file, nullptr, echo);
    // The stored name is the cell's; the caller's name is the one kept.
    std::string stored;
    if (!in.Name(stored)) {
        return false;
    }
    return ReadTree(in, itemCount, items);
}

bool MeshItemAABV::LoadUber(StringRef name, int32_t itemCount, MeshItem* items, UberMesh& reader) {
    Reset();
    name_ = name;
    Reader in(nullptr, &reader, nullptr);
    return ReadTree(in, itemCount, items);
}

// On false, the nodes read so far stay linked until the next Reset.
bool MeshItemAABV::ReadTree(Reader& in, int32_t itemCount, MeshItem* items) {
    uint32_t count = 0;
    if (!in.Bytes(&count, 4)) {
        return false;
    }
    // An empty tree is valid: the root stays null and the walks go straight to the loose items.
    if (count == 0) {
        return true;
    }
    // Every counted node takes at least a flags byte and a box, so a count
    // the data can't hold is refused before anything is allocated.
    if (count > in.BytesLeft() / kLeastItemNodeBytes) {
        klog::Warning("MeshItemAABV", "Load", "%s: node count %u beyond the %zu bytes left",
                      name_.c_str(), count, in.BytesLeft());
        return false;
    }
    nodeCount_ = int32_t(count);
    // Sized once, before any node is linked: nodes point at each other inside this array, so
    // growing it later would leave those pointers dangling.
    nodes_.resize(count);
    root_ = std::make_unique<MeshItemNode>();
    std::unordered_set<MeshItem*> seen;
    // With no item array every index read below counts as out of range, yet the stream is still
    // consumed in step.
    if (items == nullptr) {
        itemCount = 0;
    }

    auto readNode = [&](MeshItemNode& node) {
        if (!in.Bytes(&node.flags, 1)) {
            return false;
        }
        float box[6];
        if (!in.Bytes(box, sizeof box)) {
            return false;
        }
        for (int a = 0; a < 3; ++a) {
            node.box.min[a] = box[a];
            node.box.max[a] = box[a + 3];
        }
        // An inner node ends here, after 25 bytes. A leaf goes on with a 2-byte count and 2 bytes
        // per item, so one with three items takes 33.
        if ((node.flags & MeshItemNode::kLeaf) == 0) {
            return true;
        }
        uint16_t leafCount = 0;
        if (!in.Bytes(&leafCount, 2)) {
            return false;
        }
        if (leafCount == 0) {
            Engine3dLog("MeshItemAABV::Load: Invalid empty leaf node!!\n");
        }
        for (uint16_t i = 0; i < leafCount; ++i) {
            uint16_t index = 0;
            if (!in.Bytes(&index, 2)) {
                return false;
            }
            if (index >= itemCount) {
                continue;
            }
            // The tree keeps pointers into the caller's array, which must stay in place as long as
            // the tree is used.
            MeshItem* item = &items[index];
            node.items.push_back(item);
            // Each leaf keeps its own entry, while referenced_ takes an item once, in the order
            // first met.
            if (seen.insert(item).second) {
                referenced_.push_back(item);
            }
        }
        return true;
    };

    // Depth first, first child before second, without recursion: the tree's
    // depth is bounded only by the data.
    struct Frame {
        MeshItemNode* node;
        int stage;  // 0 first child next, 1 second child next, 2 done
    };
    if (!readNode(*root_)) {
        return false;
    }
    std::vector<Frame> open{{root_.get(), 0}};
    while (!open.empty()) {
        Frame& top = open.back();
        if (top.stage == 2) {
            open.pop_back();
            continue;
        }
        // The stage advances before the child is pushed, because push_back may move the frames and
        // invalidate top.
        const int stage = top.stage++;
        const uint8_t want = stage == 0 ? MeshItemNode::kHasFirst : MeshItemNode::kHasSecond;
        if ((top.node->flags & want) == 0) {
            continue;
        }
        // The root isn't taken from nodes_, so the count limits the nodes below it.
        if (usedNodes_ >= nodeCount_) {
            klog::Warning("MeshItemAABV", "Load", "%s: more nodes than the count %d", name_.c_str(),
                          nodeCount_);
            return false;
        }
        MeshItemNode* child = &nodes_[size_t(usedNodes_++)];
        (stage == 0 ? top.node->first : top.node->second) = child;
        if (!readNode(*child)) {
            return false;
        }
        open.push_back({child, 0});
    }
    return true;
}

void MeshItemAABV::SegmentQuery(RayTraceRequest& request, const Vector3d& start,
                                const Vector3d& end, PortalSystemState* states,
                                const Matrix* instance) {
    // Starts a fresh visit so that an item listed in several leaves does its work once.
    MeshItem::NewVisit();
    std::vector<const MeshItemNode*> stack;
    if (root_ != nullptr) {
        stack.push_back(root_.get());
    }
    while (!stack.empty()) {
        const MeshItemNode* node = stack.back();
        stack.pop_back();
        if ((node->flags & MeshItemNode::kLeaf) != 0) {
            for (MeshItem* item : node->items) {
                item->SegmentQuery(request, start, end, states, instance);
            }
        }
        // Second pushed first, so the first child is walked first.
        for (const MeshItemNode* child : {node->second, node->first}) {
            // Boxes are tested before pushing, so every node popped has passed except the root,
            // which goes in untested.
            if (child != nullptr && SegmentMeetsItemBox(start, end, child->box)) {
                stack.push_back(child);
            }
        }
    }
    for (MeshItem* item : loose_) {
        item->SegmentQuery(request, start, end, states, instance);
    }
}

void MeshItemAABV::BoxQuery(const BoundingBox& box, E3D_MeshCallback& callback,
                            PortalSystemState* states, uint32_t queryFlags,
                            const Matrix* instance) {
    // Checked again before each node and each loose item, but not inside a leaf: a leaf once begun
    // is walked to its end.
    auto full = [&] { return callback.calls >= callback.walkLimit; };
    if (full()) {
        return;
    }
    MeshItem::NewVisit();
    std::vector<const MeshItemNode*> stack;
    if (root_ != nullptr) {
        stack.push_back(root_.get());
    }
    while (!stack.empty() && !full()) {
        const MeshItemNode* node = stack.back();
        stack.pop_back();
        if ((node->flags & MeshItemNode::kLeaf) != 0) {
            for (MeshItem* item : node->items) {
                item->BoxQuery(box, callback, states, queryFlags, instance);
            }
        }
        for (const MeshItemNode* child : {node->second, node->first}) {
            if (child != nullptr && child->box.Overlaps(box)) {
                stack.push_back(child);
            }
        }
    }
    for (MeshItem* item : loose_) {
        if (full()) {
            break;
        }
        item->BoxQuery(box, callback, states, queryFlags, instance);
    }
}

// Starts no visit of its own, unlike the queries; the latest NewVisit call, wherever made, governs
// which items still draw.
void MeshItemAABV::Draw(const Matrix& instanceMatrix, PortalSystemState* states,
                        int32_t locationId) {
    struct Step {
        const MeshItemNode* node;
        bool cull;
    };
    std::vector<Step> stack;
    if (root_ != nullptr) {
        stack.push_back({root_.get(), true});
    }
    MeshItemRenderer* renderer = MeshItem::GetRenderer();
    while (!stack.empty()) {
        Step step = stack.back();
        stack.pop_back();
        // Without a renderer nothing is classified, so cull stays true and the items get the
        // culling pass.
        if (step.cull && renderer != nullptr) {
            BoundingBox world;
            world.FromTransformedBox(instanceMatrix, step.node->box);
            const float box[6] = {world.min[0], world.min[1], world.min[2],
                                  world.max[0], world.max[1], world.max[2]};
            const int result = renderer->ClassifyBox(box);
            if (result == 3) {
                continue;
            }
            // Wholly inside: nothing below needs a test.
            step.cull = result != 1;
        }
        if ((step.node->flags & MeshItemNode::kLeaf) != 0) {
            const int32_t pass = step.cull ? MeshItem::kPassCull : MeshItem::kPassDraw;
            for (MeshItem* item : step.node->items) {
                item->Draw(instanceMatrix, states, pass, locationId);
            }
        }
        for (const MeshItemNode* child : {step.node->second, step.node->first}) {
            if (child != nullptr) {
                stack.push_back({child, step.cull});
            }
        }
    }
    // No node box vouches for the loose items, so each is left to the culling pass.
    for (MeshItem* item : loose_) {
        item->Draw(instanceMatrix, states, MeshItem::kPassCull, locationId);
    }
}

}  // namespace engine3d
