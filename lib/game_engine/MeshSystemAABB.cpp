/*
 * Keeps a mesh system's triangles as compact keys and ties them to faces held in a shared cache. A
 * key is five 16-bit words: ReadFace resolves one to corner positions through the owner, and
 * SetFace uses its address inside triangles_ to find the slot in faces_. Reset lets go of the
 * cache before emptying those tables.
 */
#include "game_engine/MeshSystemAABB.h"

#include "game_engine/MeshSystem.h"

namespace engine3d {

uint32_t gCollisionQueryStamp = 0;

MeshSystemAABB::MeshSystemAABB(MeshSystem& owner, MeshFaceCache& cache)
    : owner_(owner), cache_(cache), name_(owner.name) {
    walkLimit = kHitLimit;
    calls = 0;
}

MeshSystemAABB::~MeshSystemAABB() {
    Reset();
}

void MeshSystemAABB::Reset() {
    // Any record of the shared cache may point at this tree's table.
    if (!faces_.empty()) {
        cache_.Release();
    }
    for (auto& node : nodes_) {
        node->Release();
    }
    nodes_.clear();
    root_ = nullptr;
    flattened_ = false;
    triangles_.clear();
    faces_.clear();
    faceStamps_.clear();
    indexList_.clear();
    flatNodes_.clear();
}

void MeshSystemAABB::OnPackedTriangle(const int16_t* corners, const Matrix*, uint32_t material,
                                      uint32_t section, uint32_t) {
    PackedTriangle t;
    // The argument called material is stored as the mesh index, the key[0] that ReadFace looks up.
    t.mesh = uint16_t(material);
    t.section = uint16_t(section);
    for (int i = 0; i < 3; ++i) {
        // The cast restores indices above 32767: 40000 arrives as -25536 and is stored as 40000.
        t.vertex[i] = uint16_t(corners[i]);
    }
    collected_.push_back(t);
}

void MeshSystemAABB::SetFace(const uint16_t* key, MeshFace* face) {
    const auto* base = reinterpret_cast<const uint16_t*>(triangles_.data());
    if (triangles_.empty() || key < base) {
        return;
    }
    // Relies on PackedTriangle being five words without padding: a key 10 words past base is
    // triangle 2.
    const size_t index = size_t(key - base) / 5;
    if (index < faces_.size()) {
        faces_[index] = face;
    }
}

bool MeshSystemAABB::ReadFace(const uint16_t* key, MeshFace& face) {
    // key: mesh index, section index, three vertex indices.
    Mesh* mesh = owner_.FindMeshByIndex(key[0]);
    MeshSection* section = mesh != nullptr ? mesh->GetSection(key[1]) : nullptr;
    if (section == nullptr) {
        return false;
    }
    Vector3d* corners[3] = {&face.a, &face.b, &face.c};
    for (int i = 0; i < 3; ++i) {
        // On failure, corners already read stay written, while section and material are untouched.
        if (!section->GetPosition(key[2 + i], *corners[i])) {
            return false;
        }
    }
    face.section = section;
    face.material = section->material;
    return true;
}

void MeshBoxNode::Release() {
    first = nullptr;
    second = nullptr;
    triangles.clear();
    // clear alone would keep the capacity.
    triangles.shrink_to_fit();
}

}  // namespace engine3d
