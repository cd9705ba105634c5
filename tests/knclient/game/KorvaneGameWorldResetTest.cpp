// Forgetting the world: what the HUD, the name tags, the first-person arms
// and the frame's request queue keep of it afterwards.
#include <memory>
#include <string>
#include <vector>

#include "knclient/game/FirstPersonTestModels.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/SessionManager.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knobjects/shared/avatar/Avatar.h"

using gametest::GameFixture;

namespace {

// Each step of the reset, in the order the hub takes them.
struct ResetSteps {
    // One list shared by reference among the HUD, the world and the name display, so calls made on
    // three separate objects can be compared as a single order.
    std::vector<std::string> steps;
};

class ResetHud : public gametest::RecordingHud {
public:
    explicit ResetHud(ResetSteps& log) : mLog(log) {}
    void ResetWorldWindows() override { mLog.steps.push_back("windows"); }

private:
    ResetSteps& mLog;
};

class ResetWorld : public gametest::RecordingWorld {
public:
    explicit ResetWorld(ResetSteps& log) : mLog(log) {}
    void ResetPhysics() override { mLog.steps.push_back("physics"); }
    void ResetDeferredCommands() override { mLog.steps.push_back("queue"); }

private:
    ResetSteps& mLog;
};

class ResetNameDisplay : public SessionNameDisplay {
public:
    explicit ResetNameDisplay(ResetSteps& log) : mLog(log) {}
    void Reset() override { mLog.steps.push_back("name tags"); }

private:
    ResetSteps& mLog;
};

class KorvaneGameWorldResetTest : public GameFixture {
protected:
    // The recorders are passed the log by reference and it is declared above them, so it is
    // already built when they bind to it.
    KorvaneGameWorldResetTest() : resetHud(log), resetWorld(log) {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"rifle", {{"type", "weapon"}}},
            {"clip", {{"type", "ammunition"}}},
        });
        game->SetHud(&resetHud);
        game->SetWorld(&resetWorld);
        EXPECT_TRUE(game->Managers().InstallManager(SessionManagerKind::kNameDisplay,
                                                    std::make_unique<ResetNameDisplay>(log)));
        auto models = std::make_unique<gametest::RecordingModels>();
        // The raw pointer is taken before ownership moves to the first-person view. It stays
        // usable only as long as the view keeps these models.
        arms = models.get();
        game->FirstPersonView().SetFirstPersonModels(std::move(models));
    }
    // The installed name display refers to log, a member of this class, while the game belongs to
    // the base fixture and is destroyed later. Installing null here removes the display while the
    // log still exists.
    ~KorvaneGameWorldResetTest() override {
        (void)game->Managers().InstallManager(SessionManagerKind::kNameDisplay, nullptr);
    }

    ResetSteps log;
    ResetHud resetHud;
    ResetWorld resetWorld;
    gametest::RecordingModels* arms = nullptr;
};

TEST_F(KorvaneGameWorldResetTest, TheWindowsTagsArmsAndQueueOfTheOldWorldGo) {
    auto* avatar = static_cast<Avatar*>(objects.Create("avatar", 10));
    ASSERT_NE(avatar, nullptr);
    game->SetPlayerObject(avatar, 0, 0);
    KorvaneFirstPerson* view = game->GetFirstPerson();
    ASSERT_NE(view, nullptr);
    // The bare-handed soldier bows as the world goes.
    ASSERT_TRUE(view->PlayEmote(0, 0));
    // One entry has to be pending before the reset, otherwise the count of 0 checked afterwards
    // would prove nothing.
    ASSERT_EQ(view->GetPendingCount(), 1);

    game->ResetWorldState();

    // The queue goes last: the objects' own releases are queued by then.
    EXPECT_EQ(log.steps, (std::vector<std::string>{"windows", "name tags", "physics", "queue"}));
    EXPECT_EQ(view->GetPendingCount(), 0) << "nothing of the old world still plays";
    EXPECT_EQ(view->GetCurrentEntry(), KorvaneFirstPerson::kIdle);
    // Calling back() on an empty vector is undefined, so the test stops here if the arms were not
    // built at all. The last build must carry a null model.
    ASSERT_FALSE(arms->builds.empty());
    EXPECT_EQ(arms->builds.back(), nullptr) << "bare arms";
}

}  // namespace
