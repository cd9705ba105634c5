// The crosshair's inspect label.
#include <map>
#include <string>
#include <vector>

#include "knclient/engine/ClientSettings.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/Weapon.h"

using gametest::GameFixture;

namespace {

class InspectClientObjects : public gametest::RecordingClientObjects {
public:
    bool GetInspectInfo(GameObject& object, std::string& name, float& range) override {
        name = "Target" + std::to_string(object.GetGuid());
        range = inspectRange;
        return true;
    }
    uint32_t GetStateAge(GameObject&) override { return age; }
    bool TestClientFlags(GameObject&, uint32_t mask) override { return (flags & mask) != 0; }
    bool GetCameraPose(Vector3d& position, std::array<int32_t, 3>& angles) override {
        position = Vector3d();
        angles = {0, 0, 0};
        return true;
    }
    GameObject* GetWeaponTarget(Weapon&, uint32_t&) override { return target; }

    float inspectRange = 100.0f;
    uint32_t age = 0;
    uint32_t flags = 0;
    GameObject* target = nullptr;
};

class InspectHud : public gametest::RecordingHud {
public:
    void ShowInspectLine(const std::string& key, const std::vector<std::string>& args) override {
        std::string text = key;
        for (const std::string& arg : args) {
            text += "|" + arg;
        }
        lines.push_back(text);
    }
    void ClearInspectLine() override { lines.push_back(""); }
    std::vector<std::string> lines;
};

class KorvaneGameInspectTest : public GameFixture {
protected:
    KorvaneGameInspectTest() {
        game->SetClientObjects(&client);
        game->SetHud(&inspectHud);
        objects.Initialize();
        objects.AddRecords({
            {"avatar", {{"type", "avatar"}, {"maxhealth", "100"}}},
            {"rifle", {{"type", "weapon"}}},
        });
        player = static_cast<Avatar*>(objects.Create("avatar", 10));
        player->SetActive(true);
        game->SetPlayerObject(player, 0, 0);
        rifle = static_cast<Weapon*>(objects.Create("rifle", 11));
        player->AddChild(rifle, 0);
        player->SetHeldObject(rifle);
        crate = objects.Create("crate", 20);
    }
    std::string Label(GameObject* object) {
        game->UpdateInspectText(object);
        return inspectHud.lines.empty() ? "none" : inspectHud.lines.back();
    }

    InspectClientObjects client;
    InspectHud inspectHud;
    Avatar* player = nullptr;
    Weapon* rifle = nullptr;
    GameObject* crate = nullptr;
};

TEST_F(KorvaneGameInspectTest, TheDistanceTurnsRedBeyondTheHeldWeaponsRange) {
    // A weapon without a projectile reaches its default 20 units.
    ASSERT_FLOAT_EQ(rifle->GetRange(), 20.0f);
    struct Case {
        float distance;
        const char* label;
    } cases[] = {
        {19.94f, "@InspectObject|Target20|#00FF00[19.9m]"},
        {20.0f, "@InspectObject|Target20|#FF0000[20.0m]"},
        {80.0f, "@InspectObject|Target20|#FF0000[80.0m]"},
        {100.5f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        crate->SetPosition(Vector3d(c.distance, 0.0f, 0.0f));
        EXPECT_EQ(Label(crate), c.label);
    }
}

TEST_F(KorvaneGameInspectTest, TheLabelNamesATrackedTargetAndMarksInvulnerability) {
    crate->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
    client.target = crate;
    EXPECT_EQ(Label(crate), "@TrackObject|Target20|#00FF00[10.0m]");
    client.flags = 1u << 10;
    EXPECT_EQ(Label(crate), "@TrackObject|Target20|#00FF00[10.0m]#FF0000(Invulnerable)");
}

TEST_F(KorvaneGameInspectTest, AnAvatarsLabelShowsItsUpdateAgeWhileConnected) {
    auto* other = static_cast<Avatar*>(objects.Create("avatar", 30));
    other->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
    struct Case {
        bool connected;
        uint32_t age;
        const char* label;
    } cases[] = {
        {false, 800, "@InspectObject|Target30|#00FF00[10.0m]"},
        {true, 500, "@InspectObject|Target30|#00FF00[10.0m] #00FF00500ms"},
        {true, 501, "@InspectObject|Target30|#00FF00[10.0m] #FF0000501ms"},
    };
    for (const Case& c : cases) {
        host.worldConnected = c.connected;
        client.age = c.age;
        EXPECT_EQ(Label(other), c.label);
    }
}

TEST_F(KorvaneGameInspectTest, NoLabelForTheOwnVehicleOrAHiddenEnemyOrNothing) {
    crate->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(Label(nullptr), "");
    // A cloaked enemy shows only through a special view.
    crate->SetEmpire(1);
    crate->AssignFlag(GameObject::kFlagCloaked, true);
    EXPECT_EQ(Label(crate), "");
    ClientSettings::Instance().stateFlags = ClientSettings::kStateSpecialView;
    EXPECT_EQ(Label(crate), "@InspectObject|Target20|#00FF00[10.0m]");
    ClientSettings::Instance().stateFlags = 0;
    // The player's own container is not inspected.
    crate->AssignFlag(GameObject::kFlagCloaked, false);
    crate->AddChild(player, 0);
    EXPECT_EQ(Label(crate), "");
}

}  // namespace
