// The sample content's battle frame as the sample content tool writes it:
// its legs stand on the two foot bones its record names, so the frame the
// program builds measures its strides and finds its feet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "knclient/game/ClientClassChoice.h"
#include "knclient/game/ClientObjectRegistry.h"
#include "knclient/objects/vehicles/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/StrideTracker.h"
#include "samplecontent/SampleContent.h"

namespace {

std::vector<gametest::ObjectRecord> SampleFrameRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    gametest::ObjectRecord::second_type keys;
    for (const auto& [key, value] : samplecontent::FrameRecordKeys()) {
        keys.push_back({key, value});
    }
    records.push_back({samplecontent::kFrameType, keys});
    return records;
}

class SampleFrameLegsTest : public vehicletest::ClientVehicleFixture {
protected:
    SampleFrameLegsTest()
        : ClientVehicleFixture(SampleFrameRecords(), {samplecontent::FrameMeshFile()}) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FrameVehicle),
            &ClientObjectRegistry::ConstructInPlace<ClientFrameVehicle>);
    }
};

TEST_F(SampleFrameLegsTest, TheFrameStandsOnTheFootBonesItsRecordNames) {
    auto* frame = dynamic_cast<ClientFrameVehicle*>(MakeVehicle(samplecontent::kFrameType, 90));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetStrideTracker(), nullptr) << "the walk step measures strides";
    // Each foot stands 0.9 units beside the root.
    EXPECT_NEAR(frame->GetStrideTracker()->GetReachSquared(), 0.81f, 1e-3f);
    Vector3d left, right;
    ASSERT_TRUE(frame->GetFootPositions(left, right));
    EXPECT_NEAR((left - right).Length(), 1.8f, 1e-3f);
    EXPECT_NEAR(left.z, right.z, 1e-4f);
}

}  // namespace
