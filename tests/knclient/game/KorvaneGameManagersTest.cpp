// The managers the session owns and what the hub reads through them, the
// seams of the map load that later subsystems take over, and the player's
// first ride in an orbital shuttle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/SessionManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/social/Outfit.h"
#include "knshare/social/OutfitManager.h"

namespace {

using gametest::GameFixture;

// Writes what happens to it, under its name, into a log its test reads.
class RecordingManager : public SessionManager {
public:
    RecordingManager(std::string name, std::vector<std::string>& log, bool starts = true)
        : name_(std::move(name)), log_(log), starts_(starts) {}
    ~RecordingManager() override { log_.push_back(name_ + " gone"); }
    bool Start() override {
        log_.push_back(name_ + " start");
        return starts_;
    }
    void Update(float dt) override {
        log_.push_back(name_ + " " + std::to_string(dt).substr(0, 4));
    }
    void Reset() override { log_.push_back(name_ + " reset"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
    bool starts_;
};

// Holds the player's own outfit in a real outfit registry, as the outfits
// subsystem's manager does.
class OwnOutfitManager : public SessionOutfitManager {
public:
    OwnOutfitManager() {
        own_ = new Outfit();
        EXPECT_TRUE(records_.AddOutfit(own_, 7));
    }
    Outfit* GetOwnOutfit() const override { return own_; }
    void Reset() override { own_ = nullptr; }

private:
    OutfitManager records_;
    Outfit* own_ = nullptr;
};

class MapSeamsHost : public gametest::RecordingHost {
public:
    void AdvanceLoadingStep() override { calls.push_back("loading step"); }
    std::vector<std::string> calls;
};

class MapSeamsWorld : public gametest::RecordingWorld {
public:
    void PrepareMapWorld(const std::string& mapName, const std::vector<GameObject*>& found,
                         const GameProperties* properties) override {
        RecordingWorld::PrepareMapWorld(mapName, found, properties);
        calls.push_back("prepare " + mapName);
    }
    void ResetNamedStore() override { calls.push_back("named store"); }
    void RefreshBillboardVideos() override { calls.push_back("billboards"); }
    void UpdateBillboardVideos(float dt) override { videoTime += dt; }
    std::vector<std::string> calls;
    float videoTime = 0.0f;
};

class ShuttleObjects : public gametest::RecordingClientObjects {
public:
    int32_t GetVehicleKind() override { return vehicleKind; }
    void RaiseExperienceEvent(const std::string& event) override {
        GameObject& avatar = *portSubject;
        experience.push_back({&avatar, event});
    }
    int32_t vehicleKind = 0;
    std::vector<std::pair<GameObject*, std::string>> experience;
};

class KorvaneGameManagersTest : public GameFixture {
protected:
    KorvaneGameManagersTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            gametest::JeepRecord(),
            {"shuttle", {{"type", "flightvehicle"}}},
            {"game_properties", {{"type", "game"}}},
        });
    }
    ~KorvaneGameManagersTest() override {
        // The objects go after this fixture's collaborators.
        if (game != nullptr) {
            game->SetHost(&host);
            game->SetWorld(&world);
            game->SetClientObjects(&clientObjects);
        }
        // The recording managers write into this fixture's log as they go.
        game.reset();
    }
    // Installs a recording manager of every kind under the names of the
    // kinds.
    void InstallAll(bool starts = true) {
        const char* names[] = {"names", "splash", "squads", "outfits", "plans"};
        for (size_t kind = 0; kind < std::size(names); ++kind) {
            EXPECT_EQ(game->Managers().InstallManager(
                          static_cast<SessionManagerKind>(kind),
                          std::make_unique<RecordingManager>(names[kind], log, starts)),
                      starts);
        }
        log.clear();
    }

    std::vector<std::string> log;
};

TEST_F(KorvaneGameManagersTest, EveryKindHasADoNothingManagerFromTheStart) {
    for (size_t kind = 0; kind < static_cast<size_t>(SessionManagerKind::kCount); ++kind) {
        EXPECT_NE(game->Managers().GetManager(static_cast<SessionManagerKind>(kind)), nullptr)
            << kind;
    }
    // A re-run of the set-up replaces them and reports success.
    EXPECT_TRUE(game->Initialize());
    game->Update(0.01f);
    game->MapLoad().LeaveWorld(false);
}

TEST_F(KorvaneGameManagersTest, TheFrameRunsTheSocialManagersAndLeavingTheWorldResetsThem) {
    InstallAll();
    game->Update(0.25f);
    // The name display's blink runs with the frame too.
    EXPECT_EQ(
        log, (std::vector<std::string>{"names 0.25", "squads 0.25", "outfits 0.25", "plans 0.25"}));
    log.clear();
    game->MapLoad().LeaveWorld(false);
    EXPECT_EQ(log, (std::vector<std::string>{"squads reset", "outfits reset", "plans reset"}));
    EXPECT_EQ(world.socialResets, 1);
}

TEST_F(KorvaneGameManagersTest, AFailedStartIsReportedAndTheManagerStaysInstalled) {
    InstallAll(false);
    EXPECT_NE(game->Managers().GetManager(SessionManagerKind::kOutfits), nullptr);
    game->Update(0.5f);
    EXPECT_EQ(log.size(), 4u);
    // The replacement starts only after the one it replaces has gone.
    log.clear();
    EXPECT_TRUE(game->Managers().InstallManager(SessionManagerKind::kOutfits,
                                                std::make_unique<RecordingManager>("new", log)));
    EXPECT_EQ(log, (std::vector<std::string>{"outfits gone", "new start"}));
}

TEST_F(KorvaneGameManagersTest, TheNameDisplayCanBeReleasedAndTheManagersGoInReverseOrder) {
    InstallAll();
    game->Managers().ReleaseNameDisplay();
    EXPECT_EQ(log, std::vector<std::string>{"names gone"});
    EXPECT_EQ(game->Managers().GetManager(SessionManagerKind::kNameDisplay), nullptr);
    game->Update(0.01f);
    log.clear();
    game.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"plans gone", "outfits gone", "squads gone",
                                             "splash gone"}));
}

TEST_F(KorvaneGameManagersTest, TheOutfitRecordComesFromAnOutfitsManagerOnly) {
    // The do-nothing manager and a manager of another shape have no record.
    EXPECT_EQ(game->Managers().GetOutfitRecord(), nullptr);
    EXPECT_TRUE(game->Managers().InstallManager(SessionManagerKind::kOutfits,
                                                std::make_unique<RecordingManager>("plain", log)));
    EXPECT_EQ(game->Managers().GetOutfitRecord(), nullptr);
    // An outfits manager in another kind's slot is not asked.
    EXPECT_TRUE(game->Managers().InstallManager(SessionManagerKind::kBattleplans,
                                                std::make_unique<OwnOutfitManager>()));
    EXPECT_EQ(game->Managers().GetOutfitRecord(), nullptr);

    EXPECT_TRUE(game->Managers().InstallManager(SessionManagerKind::kOutfits,
                                                std::make_unique<OwnOutfitManager>()));
    Outfit* own = game->Managers().GetOutfitRecord();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetId(), 7);
    // Leaving the world resets the manager, and the record goes with it.
    game->MapLoad().LeaveWorld(false);
    EXPECT_EQ(game->Managers().GetOutfitRecord(), nullptr);
}

TEST_F(KorvaneGameManagersTest, TheHubSearchesAndReadsThroughItsObjectManager) {
    GameObject* avatar = objects.Create("avatar", 10);
    GameObject* jeep = objects.Create("jeep", 20);
    GameObject* far = objects.Create("jeep", 21);
    ASSERT_NE(far, nullptr);
    avatar->SetPosition(Vector3d(1.0f, 0.0f, 0.0f));
    jeep->SetPosition(Vector3d(0.0f, 2.0f, 0.0f));
    // On the radius is outside it.
    far->SetPosition(Vector3d(0.0f, 0.0f, 3.0f));
    std::vector<GameObject*> found{far};
    game->FindObjectsInRadius(Vector3d(0.0f, 0.0f, 0.0f), 3.0f, found);
    // Every kind, and the list is replaced rather than appended to.
    EXPECT_EQ(found, (std::vector<GameObject*>{avatar, jeep}));
    ASSERT_NE(objects.GetGameProperties(), nullptr);
    EXPECT_EQ(game->GetGameProperties(), objects.GetGameProperties());

    game->SetObjectManager(nullptr);
    game->FindObjectsInRadius(Vector3d(0.0f, 0.0f, 0.0f), 3.0f, found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(game->GetGameProperties(), nullptr);
    game->SetObjectManager(&objects);
}

TEST_F(KorvaneGameManagersTest, AMapLoadStepsTheLoadingPageAndResetsTheWorldsNamedStore) {
    MapSeamsHost seamsHost;
    MapSeamsWorld seamsWorld;
    game->SetHost(&seamsHost);
    game->SetWorld(&seamsWorld);
    Run("knc_loadmap testmap");
    game->Update(0.01f);
    game->Update(0.01f);
    game->Update(0.01f);
    // Nothing before the engine front has the map.
    EXPECT_TRUE(seamsHost.calls.empty());
    EXPECT_TRUE(seamsWorld.calls.empty());
    seamsHost.mapLoaded = true;
    game->Update(0.01f);
    EXPECT_EQ(seamsHost.calls, std::vector<std::string>{"loading step"});
    // No map objects without a loaded map's trees, so no billboards either.
    EXPECT_EQ(seamsWorld.calls, (std::vector<std::string>{"prepare testmap", "named store"}));
    // The videos advance with every frame, also while the map loads.
    EXPECT_FLOAT_EQ(seamsWorld.videoTime, 0.04f);
    game->Update(0.01f);
    game->Update(0.01f);
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitZoneEntered));
    EXPECT_EQ(seamsHost.calls.size(), 1u);
    EXPECT_EQ(seamsWorld.calls.size(), 2u);
}

TEST_F(KorvaneGameManagersTest, TheOrbitalShuttleEventIsRaisedOnceForTheShuttlesKindOnly) {
    ShuttleObjects shuttleObjects;
    game->SetClientObjects(&shuttleObjects);
    auto* avatar = static_cast<Avatar*>(objects.Create("avatar", 10));
    GameObject* jeep = objects.Create("jeep", 20);
    GameObject* shuttle = objects.Create("shuttle", 21);
    ASSERT_NE(avatar, nullptr);
    ASSERT_NE(jeep, nullptr);
    ASSERT_NE(shuttle, nullptr);
    const struct {
        GameObject* seat;
        int32_t kind;
        bool raised;
    } cases[] = {
        {nullptr, KorvaneGame::kOrbitalShuttleKind, false},  // on foot
        {jeep, KorvaneGame::kOrbitalShuttleKind, false},     // no flight vehicle
        {shuttle, 11, false},                                // another flight kind
        {shuttle, KorvaneGame::kOrbitalShuttleKind, true},
        {shuttle, KorvaneGame::kOrbitalShuttleKind, false},  // once only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        if (avatar->GetParent() != nullptr) {
            avatar->GetParent()->RemoveChild(avatar);
        }
        if (c.seat != nullptr) {
            c.seat->AddChild(avatar, 0);
        }
        shuttleObjects.vehicleKind = c.kind;
        shuttleObjects.experience.clear();
        game->SetPlayerObject(nullptr, 0, 0);
        game->SetPlayerObject(avatar, 0, 0);
        if (c.raised) {
            ASSERT_EQ(shuttleObjects.experience.size(), 1u);
            EXPECT_EQ(shuttleObjects.experience[0].first, avatar);
            EXPECT_EQ(shuttleObjects.experience[0].second, "xpe_orbital_shuttle");
        } else {
            EXPECT_TRUE(shuttleObjects.experience.empty());
        }
    }
    game->SetPlayerObject(nullptr, 0, 0);
    avatar->GetParent()->RemoveChild(avatar);
}

}  // namespace

namespace {

// Counts the times the zone is to be looked at again; the mode and its
// cycle are the slot's own.
class CountingNameDisplay : public SessionNameDisplay {
public:
    void ResetZoneState() override { ++zoneResets; }
    int zoneResets = 0;
};

TEST_F(KorvaneGameManagersTest, TheNameDisplayOwnsTheModeAndItsCycle) {
    // The default slot keeps the mode without drawing anything.
    ASSERT_NE(game->Managers().GetNameDisplay(), nullptr);
    game->SetNameDisplayMode(2);
    EXPECT_EQ(game->Managers().GetNameDisplay()->GetMode(), 2);
    // A replacement takes the user's mode over.
    auto made = std::make_unique<CountingNameDisplay>();
    CountingNameDisplay* names = made.get();
    ASSERT_TRUE(game->Managers().InstallManager(SessionManagerKind::kNameDisplay, std::move(made)));
    EXPECT_EQ(names->GetMode(), 2);
    // The name-tags action cycles through the display's rule.
    game->Actions().DoAction(99);
    EXPECT_EQ(names->GetMode(), 0);
    EXPECT_EQ(game->GetNameDisplayMode(), 0);
    game->Actions().DoAction(99);
    EXPECT_EQ(names->GetMode(), 1);
    game->SetNameDisplayMode(7);
    EXPECT_EQ(names->GetMode(), 0);
    // A new player object makes the display look at the zone again.
    const int before = names->zoneResets;
    MakePlayer(10);
    EXPECT_EQ(names->zoneResets, before + 1);
    game->Managers().ReleaseNameDisplay();
    EXPECT_EQ(game->Managers().GetNameDisplay(), nullptr);
    game->Actions().DoAction(99);  // nothing to cycle, nothing breaks
}

}  // namespace
