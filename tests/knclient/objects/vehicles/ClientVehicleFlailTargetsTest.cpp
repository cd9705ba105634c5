// The deployed flail the player drives marks each designated target (his
// squad's waypoints in the zone) that is on screen with an aim reticule,
// every frame anew; undeployed, or driven by another, it marks nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/links/SessionManager.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "samplecontent/SampleContent.h"

namespace {

// The squad's waypoints as the test places them, by zone.
class FlailTargetSquads : public GameSquadHost {
public:
    size_t GetSquadWaypointsInZone(int32_t zone, std::vector<Vector3d>& points) override {
        askedZones.push_back(zone);
        points = zone == targetZone ? targets : std::vector<Vector3d>{};
        return points.size();
    }
    int32_t targetZone = 0;
    std::vector<Vector3d> targets;
    std::vector<int32_t> askedZones;
};

// The name display's reticule list, as the vehicle fills it.
class FlailReticuleRecorder : public SessionNameDisplay {
public:
    struct Reticule {
        Vector3d start, target;
        float speed, gravity;
    };
    void ClearReticules() override { reticules.clear(); }
    void AddReticule(const Vector3d& start, const Vector3d& target, float speed,
                     float gravity) override {
        reticules.push_back({start, target, speed, gravity});
    }
    std::vector<Reticule> reticules;
};

std::vector<gametest::ObjectRecord> FlailRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"flail",
                       {{"type", "vehicle"},
                        {"canvehiclebedeployed", "true"},
                        {"mountpoint1_name", "driver"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountpoint2_name", "passenger"}}});
    return records;
}

// The sample world's flail, mortar, shells and shell as the sample content
// writes them.
std::vector<gametest::ObjectRecord> SampleFlailRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    for (const auto& [type, keys] : samplecontent::FlailRecords()) {
        gametest::ObjectRecord::second_type record;
        for (const auto& [key, value] : keys) {
            record.push_back({key, value});
        }
        records.push_back({type, record});
    }
    return records;
}

class ClientVehicleFlailTargetsTest : public vehicletest::ClientVehicleFixture {
protected:
    explicit ClientVehicleFlailTargetsTest(
        const std::vector<gametest::ObjectRecord>& records = FlailRecords())
        : ClientVehicleFixture(records) {
        auto display = std::make_unique<FlailReticuleRecorder>();
        recorder = display.get();
        EXPECT_TRUE(
            game->Managers().InstallManager(SessionManagerKind::kNameDisplay, std::move(display)));
        game->SetSquadHandler(&squads);
        // The camera at the origin looking north.
        Engine().SetCamera(Vector3d(0, 0, 2), Vector3d(0, 100, 2), Vector3d(0, 0, 1));
    }
    ~ClientVehicleFlailTargetsTest() override {
        game->SetSquadHandler(nullptr);
        (void)game->Managers().InstallManager(SessionManagerKind::kNameDisplay, nullptr);
    }

    FlailTargetSquads squads;
    FlailReticuleRecorder* recorder = nullptr;
};

TEST_F(ClientVehicleFlailTargetsTest, TheDeployedFlailMarksTheTargetsOnScreenFromItsSeat) {
    ClientVehicle* flail = MakeVehicle("flail", 300, Vector3d(0, 5, 0));
    ASSERT_NE(flail, nullptr);
    ASSERT_EQ(flail->GetKind(), 24);
    Avatar* player = MakeSoldier(301, Vector3d(0, 5, 0));
    ASSERT_TRUE(Seat(player, flail, 0));
    game->SetPlayerObject(player, 0, 0);
    squads.targetZone = game->GetZone();
    // One ahead of the camera, one behind it.
    squads.targets = {Vector3d(10, 80, 0), Vector3d(0, -80, 0)};

    // Undeployed it marks nothing.
    flail->Update(0.01f);
    EXPECT_TRUE(recorder->reticules.empty());
    EXPECT_TRUE(squads.askedZones.empty());

    for (int32_t state : {2, 3}) {
        flail->GetVehicle()->SetDeployState(state);
        recorder->ClearReticules();
        flail->Update(0.01f);
        ASSERT_EQ(recorder->reticules.size(), 1u) << "state " << state;
        const FlailReticuleRecorder::Reticule& mark = recorder->reticules[0];
        EXPECT_EQ(mark.target.y, 80.0f);
        // A seat without a gun: no speed, standard gravity.
        EXPECT_EQ(mark.speed, 0.0f);
        EXPECT_FLOAT_EQ(mark.gravity, 9.8f);
        EXPECT_EQ(squads.askedZones.back(), game->GetZone());
    }

    // Targets of another zone only: nothing.
    squads.targetZone = game->GetZone() + 1;
    recorder->ClearReticules();
    flail->Update(0.01f);
    EXPECT_TRUE(recorder->reticules.empty());

    // Another vehicle kind, deployed and driven alike, marks nothing.
    squads.targetZone = game->GetZone();
    ClientVehicle* buggy = MakeVehicle("buggy", 302, Vector3d(0, 5, 0));
    ASSERT_NE(buggy, nullptr);
    Avatar* other = MakeSoldier(303);
    ASSERT_TRUE(Seat(other, buggy, 0));
    game->SetPlayerObject(other, 0, 0);
    buggy->GetVehicle()->SetDeployState(3);
    flail->Update(0.01f);
    buggy->Update(0.01f);
    EXPECT_TRUE(recorder->reticules.empty()) << "nor the flail driven by another";
}

TEST_F(ClientVehicleFlailTargetsTest, TheSessionsFrameStartsTheReticulesAfresh) {
    recorder->AddReticule(Vector3d(), Vector3d(1, 1, 1), 100.0f, 9.8f);
    game->Update(0.01f);
    EXPECT_TRUE(recorder->reticules.empty());
}

class SampleFlailTargetsTest : public ClientVehicleFlailTargetsTest {
protected:
    // The session hands the world's messages to the program's family link.
    SampleFlailTargetsTest() : ClientVehicleFlailTargetsTest(SampleFlailRecords()) {
        game->SetClientObjects(&link);
    }
    ~SampleFlailTargetsTest() override { game->SetClientObjects(&clientObjects); }

    ClientObjectLink link;
};

TEST_F(SampleFlailTargetsTest, TheSampleFlailDeployedByTheWorldAimsItsMortarAtTheSquadsWaypoint) {
    ClientVehicle* flail = MakeVehicle(samplecontent::kFlailType, 310, Vector3d(0, 5, 0));
    ASSERT_NE(flail, nullptr);
    GameObject* mortar = Make(samplecontent::kFlailGunType, 311);
    GameObject* shells = Make(samplecontent::kFlailAmmoType, 312);
    ASSERT_TRUE(mortar && shells);
    mortar->AddChild(shells, 0);
    flail->GetVehicle()->AddChild(mortar, samplecontent::kFlailGunSlot);
    Avatar* player = MakeSoldier(313, Vector3d(0, 5, 0));
    ASSERT_TRUE(Seat(player, flail, 0));
    game->SetPlayerObject(player, 0, 0);
    squads.targetZone = game->GetZone();
    squads.targets = {Vector3d(10, 80, 0)};
    flail->Update(0.01f);
    EXPECT_TRUE(recorder->reticules.empty()) << "not deployed yet";

    // The world's deployment, as its script sends it.
    DeployRequestMessage deployed;
    deployed.mGuid1 = 310;
    deployed.mDeployState = 3;
    game->Receiver().OnReceive(deployed);
    ASSERT_EQ(flail->GetVehicle()->GetDeployState(), 3);
    flail->Update(0.01f);
    ASSERT_EQ(recorder->reticules.size(), 1u);
    // The mortar's shell: 80 m/s under standard gravity, so the mark can be
    // solved.
    EXPECT_FLOAT_EQ(recorder->reticules[0].speed, 80.0f);
    EXPECT_FLOAT_EQ(recorder->reticules[0].gravity, 9.81f);
}

}  // namespace
