// The ground's box tree: the engine's rays (a vehicle's ground height, a
// shot, the camera) find a mesh's triangles only through the tree its file
// carries, so without one every ray passes through the sample ground.
#include <algorithm>
#include <vector>

#include "meshchunkwriter/MeshChunkWriter.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

// The ground grid: kSteps x kSteps quads of kStep units, two triangles a
// quad, as the ground section lays them out.
constexpr int kSteps = kGroundCells * 2;
constexpr float kStep = kCellSize / 2;
constexpr float kHalf = kGroundCells * kCellSize / 2;
// A leaf holds at most this many quads along each side.
constexpr int kLeafQuads = 4;

class GroundTreeBuilder {
public:
    // Adds the node of the quads [row0, row1) x [column0, column1) and
    // returns its place in the node list.
    int Add(int row0, int row1, int column0, int column1) {
        const int at = static_cast<int>(nodes_.size());
        nodes_.emplace_back();
        float box[6] = {kHalf, kHalf, 1e9f, -kHalf, -kHalf, -1e9f};
        for (int row = row0; row <= row1; ++row) {
            for (int column = column0; column <= column1; ++column) {
                const float x = -kHalf + float(column) * kStep;
                const float y = -kHalf + float(row) * kStep;
                const float z = GroundHeight(x, y);
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::min(box[2], z);
                box[3] = std::max(box[3], x);
                box[4] = std::max(box[4], y);
                box[5] = std::max(box[5], z);
            }
        }
        // A little room, so a ray along a face or an edge still meets it.
        for (int i = 0; i < 3; ++i) {
            box[i] -= 0.5f;
            box[i + 3] += 0.5f;
        }
        std::copy(box, box + 6, nodes_[size_t(at)].box);
        if (row1 - row0 <= kLeafQuads && column1 - column0 <= kLeafQuads) {
            nodes_[size_t(at)].leaf = true;
            for (int row = row0; row < row1; ++row) {
                for (int column = column0; column < column1; ++column) {
                    AddQuad(nodes_[size_t(at)], row, column);
                }
            }
            return at;
        }
        int first = -1;
        int second = -1;
        if (row1 - row0 >= column1 - column0) {
            const int middle = (row0 + row1) / 2;
            first = Add(row0, middle, column0, column1);
            second = Add(middle, row1, column0, column1);
        } else {
            const int middle = (column0 + column1) / 2;
            first = Add(row0, row1, column0, middle);
            second = Add(row0, row1, middle, column1);
        }
        nodes_[size_t(at)].first = first;
        nodes_[size_t(at)].second = second;
        return at;
    }

    std::vector<MeshBspTriangle> triangles;

    const std::vector<MeshBspNode>& Nodes() const { return nodes_; }

private:
    void AddQuad(MeshBspNode& leaf, int row, int column) {
        const auto a = static_cast<uint16_t>(row * (kSteps + 1) + column);
        const auto b = static_cast<uint16_t>(a + 1);
        const auto c = static_cast<uint16_t>(a + kSteps + 2);
        const auto d = static_cast<uint16_t>(a + kSteps + 1);
        // Mesh 1, section 0 (the ground), as the section's own indices.
        for (const MeshBspTriangle& t :
             {MeshBspTriangle{1, 0, a, b, c}, MeshBspTriangle{1, 0, a, c, d}}) {
            leaf.triangles.push_back(uint32_t(triangles.size()));
            triangles.push_back(t);
        }
    }

    std::vector<MeshBspNode> nodes_;
};

}  // namespace

MeshChunkPayload BuildGroundBoxTree() {
    GroundTreeBuilder builder;
    (void)builder.Add(0, kSteps, 0, kSteps);
    return MeshChunkWriter::MeshBspPayload(kMapName, builder.triangles, builder.Nodes());
}

}  // namespace samplecontent
