// The sample content's vehicle creation pad: the floor model the sample
// content tool writes under the type's name, shown by the pad the map
// places.
#include <vector>

#include "knclient/objects/MapObjectTestSupport.h"
#include "knclient/objects/buildings/ClientVehicleCreationPad.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "samplecontent/SampleContent.h"

using mapobjtest::MapObjectFixture;

namespace {

class SampleVehiclePadTest : public MapObjectFixture {
protected:
    SampleVehiclePadTest()
        : MapObjectFixture({{samplecontent::kCreationPadType, {{"type", "vehicle_creation_pad"}}}},
                           {samplecontent::VehiclePadMeshFile()}) {}
};

TEST_F(SampleVehiclePadTest, ThePadShowsItsFloorModel) {
    // A pad is a map object: it shows the mesh the map placed for it, here
    // the floor model under the type's name.
    BindMeshState(40, samplecontent::kCreationPadType);
    auto* pad = dynamic_cast<ClientVehicleCreationPad*>(
        Client(Make(samplecontent::kCreationPadType, 40, Vector3d(1046, 1034, 100))));
    ASSERT_NE(pad, nullptr);
    ASSERT_FALSE(pad->GetMeshSequence(0).IsNull());

    const MeshFile floor = samplecontent::VehiclePadMeshFile();
    ASSERT_EQ(floor.meshes.size(), 1u);
    const auto& bounds = floor.meshes[0].bounds;
    EXPECT_FLOAT_EQ(bounds[3] - bounds[0], 10.0f) << "ten units square";
    EXPECT_FLOAT_EQ(bounds[4] - bounds[1], 10.0f);
    EXPECT_GT(bounds[5], bounds[2]) << "and standing above the ground";
}

}  // namespace
