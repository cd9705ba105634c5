// The building a use hint speaks of, and first-time help for what the
// player looks at.
#include <set>
#include <vector>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"

using gametest::GameFixture;

namespace {

// Checks three things WorldDraw does for the player: choosing the nearest building with a hint,
// offering help for an inspected object after a wait, and drawing name tags. The doubles supply
// the answers (which objects have hints or marks, whether a window blocks help) and record what
// was requested. SetInspectedObject raises the help bit, and UpdateInspectHelp adds time until
// help is shown or the bit is dropped. The player stays at the origin, so an object's x is its
// distance.
class HelpClientObjects : public gametest::RecordingClientObjects {
public:
    // The call has no argument; the object asked about is read from portSubject, which must name
    // the building before the call.
    bool HasBuildingHint() override { return hinted.count(portSubject) != 0; }
    bool HasHelpMark(GameObject& object) override { return marked.count(&object) != 0; }
    // Records the attempt even when helpShows makes it report a refusal, so the length of shown
    // counts tries, not successes.
    bool ShowInspectHelp(GameObject&, GameObject& object) override {
        shown.push_back(&object);
        return helpShows;
    }
    std::set<const GameObject*> hinted;
    std::set<const GameObject*> marked;
    std::vector<GameObject*> shown;
    bool helpShows = true;
    void DrawObjectOverlays(const Vector3d&, GameObject* player, bool thirdPerson) override {
        overlays.push_back({player, thirdPerson});
    }
    bool IsViewExternal() override { return external; }
    struct Overlay {
        GameObject* player;
        bool thirdPerson;
    };
    std::vector<Overlay> overlays;
    bool external = false;
};

class HelpHud : public gametest::RecordingHud {
public:
    bool IsHelpBlocked() override { return blocked; }
    bool IsFullScreenPageUp() override { return fullScreen; }
    void DrawNameTags(GameObject& avatar, int32_t mode) override {
        tags.push_back({&avatar, mode});
    }
    struct Tags {
        GameObject* avatar;
        int32_t mode;
    };
    bool blocked = false;
    bool fullScreen = false;
    std::vector<Tags> tags;
};

class KorvaneGameInspectHelpTest : public GameFixture {
protected:
    KorvaneGameInspectHelpTest() {
        game->SetClientObjects(&client);
        game->SetHud(&helpHud);
        objects.Initialize();
        // The box and the jeep share a use radius of 5, so in the help cases they differ by type
        // and not by reach.
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"tower", {{"type", "building"}}},
            {"box", {{"type", "generic"}, {"useradius", "5"}}},
            {"jeep", {{"type", "vehicle"}, {"useradius", "5"}}},
        });
        player = static_cast<Avatar*>(objects.Create("avatar", 10));
        player->SetActive(true);
        player->SetEmpire(1);
        game->SetPlayerObject(player, 0, 0);
    }
    // Empire 3 is the neutral default, so a test names an empire when ownership matters to it.
    GameObject* Make(const char* type, uint16_t guid, float x, int32_t empire = 3) {
        GameObject* object = objects.Create(type, guid);
        EXPECT_NE(object, nullptr);
        object->SetPosition(Vector3d(x, 0.0f, 0.0f));
        object->SetEmpire(empire);
        return object;
    }

    HelpClientObjects client;
    HelpHud helpHud;
    Avatar* player = nullptr;
};

TEST_F(KorvaneGameInspectHelpTest, TheHintBuildingIsTheNearestWithAHintWhileOnFoot) {
    GameObject* near = Make("tower", 20, 10.0f);
    GameObject* far = Make("tower", 21, 40.0f);
    Make("tower", 22, 30.0f);
    // The tower at 10 is nearest but has no hint at first, so of those at 30 and 40 the one at 30
    // wins. Once the nearest gets a hint it takes over.
    client.hinted = {far, objects.GetObject(22)};
    game->WorldDraw().FindNearestHintBuilding();
    EXPECT_EQ(game->GetUseHintBuilding(), objects.GetObject(22));
    client.hinted.insert(near);
    game->WorldDraw().FindNearestHintBuilding();
    EXPECT_EQ(game->GetUseHintBuilding(), near);
    // A building going away between scans is forgotten at once.
    objects.DestroyGameObject(near, true);
    objects.ProcessFrame();
    // Checked before any new scan: the stored building must be dropped when the object goes, or it
    // would be left pointing at a destroyed one. The next scan falls back to the tower at 30.
    EXPECT_EQ(game->GetUseHintBuilding(), nullptr);
    game->WorldDraw().FindNearestHintBuilding();
    EXPECT_EQ(game->GetUseHintBuilding(), objects.GetObject(22));
    // Seated in something, the player gets no building hint.
    GameObject* jeep = Make("jeep", 23, 0.0f);
    // Any earlier choice has to be cleared too, since the scan before this one had found a
    // building.
    jeep->AddChild(player, 0);
    game->WorldDraw().FindNearestHintBuilding();
    EXPECT_EQ(game->GetUseHintBuilding(), nullptr);
}

TEST_F(KorvaneGameInspectHelpTest, HelpWaitsForTheInspectTimeNearTheObject) {
    // The last case stands at exactly 5.0 with a radius of 5 and gets no help, so the limit itself
    // is outside. A mark lets help through for an enemy object that is otherwise skipped.
    struct Case {
        const char* name;
        const char* type;
        int32_t empire;
        float x;
        bool marked;
        bool shown;
    } cases[] = {
        {"own empire, near", "box", 1, 2.0f, false, true},
        {"neutral, near", "box", 3, 2.0f, false, true},
        {"enemy", "box", 2, 2.0f, false, false},
        {"marked enemy", "box", 2, 2.0f, true, true},
        {"vehicle", "jeep", 1, 2.0f, false, false},
        {"beyond the use radius", "box", 1, 5.0f, false, false},
    };
    uint16_t guid = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.shown.clear();
        GameObject* object = Make(c.type, guid++, c.x, c.empire);
        client.marked.clear();
        if (c.marked) {
            client.marked.insert(object);
        }
        game->SetInspectedObject(object);
        ASSERT_TRUE(game->TestStateBit(KorvaneGameWorldDraw::kBitInspectHelp));
        // Read after the object is set, so the comparison covers just the two updates below.
        const float start = game->WorldDraw().GetInspectTimer();
        // Two steps of 0.6 make 1.2, enough waiting for help to appear. It appears once, as
        // success clears the bit.
        game->WorldDraw().UpdateInspectHelp(0.6f);
        game->WorldDraw().UpdateInspectHelp(0.6f);
        EXPECT_EQ(client.shown.size(), c.shown ? 1u : 0u);
        // The bit stays up for an object that got no help, so it can still be offered later, for
        // example when the player comes nearer.
        EXPECT_EQ(game->TestStateBit(KorvaneGameWorldDraw::kBitInspectHelp), !c.shown);
        if (!c.shown) {
            // Skipped and far objects leave the timer alone.
            EXPECT_FLOAT_EQ(game->WorldDraw().GetInspectTimer(), start);
        }
        // Ends the inspection so that the next object starts afresh with its own help bit.
        game->SetInspectedObject(nullptr);
    }
}

TEST_F(KorvaneGameInspectHelpTest, AnOpenWindowResetsTheTimerAndARefusedHelpIsRetried) {
    GameObject* box = Make("box", 40, 1.0f, 1);
    game->SetInspectedObject(box);
    game->WorldDraw().UpdateInspectHelp(0.6f);
    EXPECT_FLOAT_EQ(game->WorldDraw().GetInspectTimer(), 0.6f);
    // The blocked update adds nothing and throws away the 0.6 already gathered, so the wait starts
    // over once the window closes.
    helpHud.blocked = true;
    game->WorldDraw().UpdateInspectHelp(0.6f);
    EXPECT_FLOAT_EQ(game->WorldDraw().GetInspectTimer(), 0.0f);
    helpHud.blocked = false;
    client.helpShows = false;
    // 1.5 passes the wait and help is tried and refused. The following 0.1 tries again straight
    // away, which shows that a refusal does not restart the wait.
    game->WorldDraw().UpdateInspectHelp(1.5f);
    game->WorldDraw().UpdateInspectHelp(0.1f);
    EXPECT_EQ(client.shown.size(), 2u);
    EXPECT_TRUE(game->TestStateBit(KorvaneGameWorldDraw::kBitInspectHelp));
    // Looking away withdraws the pending help.
    game->SetInspectedObject(nullptr);
    EXPECT_FALSE(game->TestStateBit(KorvaneGameWorldDraw::kBitInspectHelp));
}

TEST_F(KorvaneGameInspectHelpTest, NameTagsUseTheOverlaysModeAndHideUnderAFullScreenPage) {
    client.external = true;
    // The mode given here is stored and used by the later DrawNameTags call, which takes none
    // itself; overlays must therefore be drawn first for the tags to follow the 2.
    game->WorldDraw().DrawObjectOverlays(Vector3d(1.0f, 2.0f, 3.0f), 2);
    EXPECT_EQ(game->GetNameDisplayMode(), 2);
    ASSERT_EQ(client.overlays.size(), 1u);
    EXPECT_EQ(client.overlays[0].player, player);
    EXPECT_TRUE(client.overlays[0].thirdPerson);
    game->WorldDraw().DrawNameTags();
    ASSERT_EQ(helpHud.tags.size(), 1u);
    EXPECT_EQ(helpHud.tags[0].avatar, player);
    EXPECT_EQ(helpHud.tags[0].mode, 2);
    helpHud.fullScreen = true;
    game->WorldDraw().DrawNameTags();
    // The count is still 1, so the second call drew nothing under the full-screen page.
    EXPECT_EQ(helpHud.tags.size(), 1u);
}

}  // namespace
