// The crosshair's inspect label.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "knclient/engine/ClientSettings.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/Weapon.h"

using gametest::GameFixture;

namespace {

// Checks the text shown for the object under the crosshair and the filter that decides which
// object may be inspected at all. The client double supplies name, range, flags, opacity and
// camera, and the HUD double joins what it is given into one string. Label runs one text update
// and returns the latest string; FilterInspectedObject is called directly and returns the object,
// a linked one or null. The camera sits at the origin, so an object's x is its distance.
class InspectClientObjects : public gametest::RecordingClientObjects {
public:
    // The name is built from the guid, so the crate with guid 20 reads "Target20" in the labels
    // expected below.
    bool GetInspectInfo(GameObject& object, std::string& name, float& range) override {
        name = "Target" + std::to_string(object.GetGuid());
        range = inspectRange;
        return true;
    }
    uint32_t GetStateAge(GameObject&) override { return age; }
    // True when at least one bit of the mask is set, not when all are.
    bool TestClientFlags(GameObject&, uint32_t mask) override { return (flags & mask) != 0; }
    bool GetCameraPose(Vector3d& position, std::array<int32_t, 3>& angles) override {
        position = Vector3d();
        angles = {0, 0, 0};
        return true;
    }
    GameObject* GetWeaponTarget(uint32_t&) override { return target; }
    int32_t GetOpacity(GameObject&) override { return opacity; }
    // Objects share the viewer's context unless a test has listed them in otherContext.
    bool SharesContext(GameObject& object, GameObject&) override {
        return otherContext.count(&object) == 0;
    }
    GameObject* GetLinkedObject(GameObject&) override { return linked; }
    float GetSecondRange(Weapon&) override { return secondRange; }

    float inspectRange = 100.0f;
    uint32_t age = 0;
    uint32_t flags = 0;
    GameObject* target = nullptr;
    int32_t opacity = 0;
    std::set<const GameObject*> otherContext;
    GameObject* linked = nullptr;
    float secondRange = 0.0f;
};

class InspectHud : public gametest::RecordingHud {
public:
    // Joins key and arguments with bars, so a label can be compared as one string: key, name, then
    // the coloured distance.
    void ShowInspectLine(const std::string& key, const std::vector<std::string>& args) override {
        std::string text = key;
        for (const std::string& arg : args) {
            text += "|" + arg;
        }
        lines.push_back(text);
    }
    // Clearing is recorded as an empty line, which keeps a cleared label apart from "none", the
    // answer when the HUD was never called.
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
            gametest::AvatarRecord(),
            {"rifle", {{"type", "weapon"}}},
            {"oicw", {{"type", "weapon"}, {"is_oicw", "true"}}},
            {"map_marker", {{"type", "billboard"}}},
        });
        player = static_cast<Avatar*>(objects.Create("avatar", 10));
        player->SetActive(true);
        game->SetPlayerObject(player, 0, 0);
        // The rifle must be a child of the avatar to be held; its range decides the colour of the
        // distance.
        rifle = static_cast<Weapon*>(objects.Create("rifle", 11));
        player->AddChild(rifle, 0);
        player->SetHeldObject(rifle);
        crate = objects.Create("crate", 20);
    }
    // Returns the last line recorded, so a test must expect each update to write or clear the
    // line.
    std::string Label(GameObject* object) {
        game->Crosshair().UpdateInspectText(object);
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
    // Green needs a distance below the weapon's 20: 19.94 is green and shown as 19.9, while
    // exactly 20.0 is already red. 100.5 lies past the object's inspect range of 100 and clears
    // the label.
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
    // Being the weapon's target changes the key from inspect to track; name and distance stay the
    // same.
    client.target = crate;
    EXPECT_EQ(Label(crate), "@TrackObject|Target20|#00FF00[10.0m]");
    // Bit 10 adds the red suffix after the distance without changing the distance's own colour.
    client.flags = 1u << 10;
    EXPECT_EQ(Label(crate), "@TrackObject|Target20|#00FF00[10.0m]#FF0000(Invulnerable)");
}

TEST_F(KorvaneGameInspectTest, AnAvatarsLabelShowsItsUpdateAgeWhileConnected) {
    auto* other = static_cast<Avatar*>(objects.Create("avatar", 30));
    other->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
    // The age is added for a connected world alone, so 800 ms leaves no trace offline. Up to and
    // including 500 ms it is green; 501 turns red.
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
    // The special view makes the cloaked crate visible again. The settings are shared by the
    // process and must go back to 0, or the later checks would run with that view on.
    ClientSettings::Get().stateFlags = ClientSettings::kStateSpecialView;
    EXPECT_EQ(Label(crate), "@InspectObject|Target20|#00FF00[10.0m]");
    ClientSettings::Get().stateFlags = 0;
    // The player's own container is not inspected.
    crate->AssignFlag(GameObject::kFlagCloaked, false);
    crate->AddChild(player, 0);
    EXPECT_EQ(Label(crate), "");
}

TEST_F(KorvaneGameInspectTest, AnOicwLabelTurnsRedOnlyWithinItsGrenadeRange) {
    auto* oicw = static_cast<Weapon*>(objects.Create("oicw", 12));
    // The rifle fills slot 0, so the second weapon goes into slot 1 after the rifle is let go.
    player->SetHeldObject(nullptr);
    player->AddChild(oicw, 1);
    player->SetHeldObject(oicw);
    ASSERT_TRUE(oicw->IsOICW());
    ASSERT_EQ(player->GetHeldObject(), oicw);
    ASSERT_FLOAT_EQ(oicw->GetRange(), 20.0f);
    // Names the player again after the change of weapon, before the labels are asked for.
    game->SetPlayerObject(player, 0, 0);
    client.secondRange = 50.0f;
    ASSERT_EQ(game->PlayerAvatar()->GetHeldObject(), oicw);
    // With a range of 20 and a second range of 50, red covers distances past 20 up to and
    // including 50. So 10 is green, 30 and 50 are red, and 60 is green again.
    struct Case {
        float distance;
        const char* colour;
    } cases[] = {{10.0f, "#00FF00"}, {30.0f, "#FF0000"}, {50.0f, "#FF0000"}, {60.0f, "#00FF00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        crate->SetPosition(Vector3d(c.distance, 0.0f, 0.0f));
        EXPECT_NE(Label(crate).find(c.colour), std::string::npos) << Label(crate);
    }
}

TEST_F(KorvaneGameInspectTest, TheTargetingTickHidesWhatThePlayerMayNotInspect) {
    // Gives the player empire 0, against which the cases below are own (0), other (1) or neutral
    // (3); the player is then set again with it.
    player->SetEmpire(0);
    game->SetPlayerObject(player, 0, 0);
    GameObject* marker = objects.Create("map_marker", 21);
    ASSERT_NE(marker, nullptr);
    GameObject* box = objects.Create("crate", 22);
    // Bit 4 lets an object of another empire through, but a cloaked enemy must be fully opaque as
    // well: the same flag fails at opacity 0 and passes at 255. The player's own cloaked object is
    // kept even at opacity 0.
    struct Case {
        const char* name;
        int32_t empire;
        bool cloaked;
        int32_t opacity;
        uint32_t flags;
        bool wreck;
        bool otherContext;
        bool kept;
    } cases[] = {
        {"own empire", 0, false, 255, 0, false, false, true},
        {"neutral", 3, false, 255, 0, false, false, true},
        {"other empire", 1, false, 255, 0, false, false, false},
        {"other empire shown to all", 1, false, 255, 1u << 4, false, false, true},
        {"cloaked own", 0, true, 0, 0, false, false, true},
        {"cloaked enemy", 1, true, 0, 1u << 4, false, false, false},
        {"cloaked enemy fully seen", 1, true, 255, 1u << 4, false, false, true},
        {"wreck", 0, false, 255, 0, true, false, false},
        {"other context", 0, false, 255, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same crate serves all cases, so every property is written on each round and nothing
        // carries over from the one before.
        crate->SetEmpire(c.empire);
        crate->AssignFlag(GameObject::kFlagCloaked, c.cloaked);
        crate->AssignFlag(GameObject::kFlagDestroyedSubState, c.wreck);
        client.opacity = c.opacity;
        client.flags = c.flags;
        client.otherContext.clear();
        if (c.otherContext) {
            client.otherContext.insert(crate);
        }
        EXPECT_EQ(game->Crosshair().FilterInspectedObject(crate), c.kept ? crate : nullptr);
    }
    // A container in another context hides what it holds.
    crate->SetEmpire(0);
    crate->AssignFlag(GameObject::kFlagCloaked, false);
    crate->AssignFlag(GameObject::kFlagDestroyedSubState, false);
    client.flags = 0;
    box->AddChild(crate, 0);
    // This replaces the set left by the last case, so the crate itself shares the player's context
    // again and the refusal comes from the box around it.
    client.otherContext = {box};
    EXPECT_EQ(game->Crosshair().FilterInspectedObject(crate), nullptr);
    // A map object (a billboard here) stands for the game object it is linked
    // to.
    client.otherContext.clear();
    // Without a link the marker stands for itself; with one the filter returns the crate instead.
    // Null goes in and comes out as null even though a link is set.
    EXPECT_EQ(game->Crosshair().FilterInspectedObject(marker), marker);
    client.linked = crate;
    EXPECT_EQ(game->Crosshair().FilterInspectedObject(marker), crate);
    EXPECT_EQ(game->Crosshair().FilterInspectedObject(nullptr), nullptr);
}

}  // namespace
