/*
 * Steps an AmbientSoundFactory through frames and checks which ambient sources hold a slot, when
 * their sounds stop and when the world is searched again. A scripted world answers the radius
 * search from a list that each test fills, and the sound system plays a one-sample bank written by
 * the fixture. Tests call Frame to let the factory choose, then read its slots back directly or
 * through Playing, which leaves out slots whose sound has ended. The bank has to be on disk before
 * the sound system opens, and the factory has to go before the objects it was built on.
 */
#include <gtest/gtest.h>

#include "SoundTestFixture.h"
#include "knclient/sound/AmbientSoundFactory.h"
#include "knobjects/shared/buildings/AmbientSoundSource.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace ambienttest {

// The radius search answers with the sources the test lists.
class ScriptedAmbientWorld : public AmbientSourceWorld {
public:
    void FindAmbientSources(const Vector3d& center, float radius,
                            std::vector<AmbientSourceCandidate>& found) override {
        for (const AmbientSourceCandidate& source : sources) {
            const Vector3d d = source.center - center;
            // The test is strict and works on squares: a source at exactly the radius is left out,
            // and no square root is needed.
            if (d.Dot(d) < radius * radius) {
                found.push_back(source);
            }
        }
        // Counted so that a test can tell a frame that searched the world from one that did not.
        ++searches;
    }
    void LoadMapSoundsRecord(StringRef name) override { loaded = name; }
    StringRef GetCurrentMapName() override { return "map07"; }

    std::vector<AmbientSourceCandidate> sources;
    StringRef loaded;
    int searches = 0;
};

// Sources lie on the x axis, so for a listener at the origin the absolute value of x is the
// distance. The range of 30 lets sources a few units away be chosen unless a test narrows it.
AmbientSourceCandidate Source(uint16_t id, float x, const char* sound = "hum.wav") {
    AmbientSourceCandidate source;
    source.objectId = id;
    source.center = Vector3d(x, 0, 0);
    source.sound = sound;
    source.maxRange = 30.0f;
    return source;
}

}  // namespace ambienttest

using ambienttest::ScriptedAmbientWorld;
using ambienttest::Source;

class AmbientTest : public SoundTest {
protected:
    ScriptedAmbientWorld world;
    std::unique_ptr<AmbientSoundFactory> factory;

    void SetUp() override {
        soundwriter::BankWriter bank;
        bank.Add("hum.wav", soundwriter::MakeFill(4410, 0));
        WriteBank(bank, "3dsounds");
        MakeOpenSound();
        // The null object manager suits tests whose sources are plain candidates with no game
        // object behind them.
        factory = std::make_unique<AmbientSoundFactory>(world, nullptr, *sound);
    }
    void TearDown() override {
        // The factory was built on the sound system, so it is destroyed before the base fixture
        // tears that down.
        factory.reset();
        SoundTest::TearDown();
    }
    void Frame(float dt, const Vector3d& listener, bool outside = true) {
        factory->Update(dt, listener, outside);
    }
    // Gives the object ids of slots that have a play id and whose sound is not done. Sorting keeps
    // the slot order, which the tests do not fix, out of the comparisons.
    std::vector<uint16_t> Playing() {
        std::vector<uint16_t> ids;
        for (int i = 0; i < AmbientSoundFactory::kSlotCount; ++i) {
            const AmbientSoundSlot& slot = factory->GetSlot(i);
            if (slot.playId != 0 && !sound->IsSoundDone(slot.playId)) {
                ids.push_back(slot.objectId);
            }
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(AmbientTest, SixNearestOfSevenPlayAndKeepTheirSounds) {
    // Seven sources at 2, 4 and so on up to 14 units, so the farthest, source 7, finds no slot.
    for (uint16_t id = 1; id <= 7; ++id) {
        world.sources.push_back(Source(id, static_cast<float>(id) * 2.0f));
    }
    Frame(0.9f, Vector3d());
    EXPECT_EQ(Playing(), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
    int32_t firstId = 0;
    for (int i = 0; i < AmbientSoundFactory::kSlotCount; ++i) {
        if (factory->GetSlot(i).objectId == 1) {
            firstId = factory->GetSlot(i).playId;
        }
    }
    // The listener moves so that source 7 is nearer than source 1.
    Frame(0.9f, Vector3d(9, 0, 0));
    // From x = 9, source 1 at x = 2 is 7 units away, while sources 2 and 7 at x = 4 and 14 are
    // both 5 away. Source 1 is now the farthest and loses its slot to source 7.
    EXPECT_EQ(Playing(), (std::vector<uint16_t>{2, 3, 4, 5, 6, 7}));
    for (int i = 0; i < AmbientSoundFactory::kSlotCount; ++i) {
        const AmbientSoundSlot& slot = factory->GetSlot(i);
        EXPECT_NE(slot.playId, firstId) << "source 1's sound is gone";
    }
    EXPECT_TRUE(sound->IsSoundDone(firstId));
    std::vector<int32_t> before;
    for (int i = 0; i < AmbientSoundFactory::kSlotCount; ++i) {
        before.push_back(factory->GetSlot(i).playId);
    }
    // At 9.5 source 1 is still the farthest, 7.5 units away against 5.5 for source 2, so the same
    // six stay chosen. A new play id here would mean that a sound was restarted for no reason.
    Frame(0.9f, Vector3d(9.5f, 0, 0));
    for (int i = 0; i < AmbientSoundFactory::kSlotCount; ++i) {
        EXPECT_NE(std::find(before.begin(), before.end(), factory->GetSlot(i).playId), before.end())
            << "a source that stays chosen keeps its play id";
    }
}

TEST_F(AmbientTest, IndoorSourcesNeedTheListenerOnTheirSide) {
    AmbientSourceCandidate inside = Source(1, 5.0f);
    inside.indoorTest = true;
    inside.outside = false;
    world.sources.push_back(inside);
    Frame(0.9f, Vector3d(), true);
    EXPECT_TRUE(Playing().empty());
    const int searches = world.searches;
    // The tiny time step leaves the changed outside flag as the reason for the new search, and it
    // puts the listener on the source's side, so the sound starts in this same frame.
    Frame(0.01f, Vector3d(), false);
    EXPECT_EQ(world.searches, searches + 1) << "stepping through the door rescans at once";
    EXPECT_EQ(Playing(), (std::vector<uint16_t>{1}));
}

TEST_F(AmbientTest, ARangeOfTenReachesBelowASquaredDistanceOf125) {
    // The limit is 1.25 times the squared range: 10 * 10 * 1.25 = 125. 11.1 squared is 123.21 and
    // falls below it; 11.2 squared is 125.44 and does not. The negative x shows that the side does
    // not matter.
    AmbientSourceCandidate near = Source(1, 11.1f);
    near.maxRange = 10.0f;
    AmbientSourceCandidate far = Source(2, -11.2f);
    far.maxRange = 10.0f;
    world.sources = {near, far};
    Frame(0.9f, Vector3d());
    int assigned = 0;
    for (int i = 0; i < AmbientSoundFactory::kSlotCount; ++i) {
        // An empty slot has object id 0, so a sum of 1 means that source 1 holds one slot and
        // source 2 holds none.
        assigned += factory->GetSlot(i).objectId;
    }
    EXPECT_EQ(assigned, 1);
}

TEST_F(AmbientTest, MapLoadLooksUpTheMapsSoundRecord) {
    factory->OnMapLoaded();
    // The record name is the scripted world's map name, "map07", with "_sounds" added.
    EXPECT_STREQ(world.loaded.c_str(), "map07_sounds");
}

// With the object model's own source objects: the factory observes them, and
// a source going away stops its sound at once.
TEST_F(AmbientTest, SourceObjectGoingAwayStopsItsSound) {
    objtest::TestObjectManager objects;
    objects.Initialize();
    objects.SetCreateFunction(
        ObjectClassId::AmbientSoundSource,
        [](void* memory, StringRef, uint16_t guid, const objtest::TypeRecord&) -> GameObject* {
            // The object is built in the memory that the object manager passes in.
            return new (memory) AmbientSoundSource(nullptr, guid);
        });
    objects.AddType("ambient_hum", ObjectClassId::AmbientSoundSource);
    GameObject* hum = objects.Create("ambient_hum", 100);
    ASSERT_NE(hum, nullptr);
    ASSERT_TRUE(hum->IsKindOf(AmbientSoundSource::kTypeId));
    sound->SetEngine(hum->GetEngine());
    // Replaces the factory from SetUp, which had no object manager, with one that can observe
    // objects.
    factory = std::make_unique<AmbientSoundFactory>(world, &objects, *sound);
    AmbientSourceCandidate source = Source(100, 5.0f);
    source.object = hum;
    world.sources.push_back(source);
    Frame(0.9f, Vector3d());
    ASSERT_EQ(Playing(), (std::vector<uint16_t>{100}));
    // One source with an object behind it accounts for three subscriptions.
    EXPECT_EQ(factory->GetSubscriptions().size(), 3u);

    // The message is sent while the object still exists and no Frame follows, so the sound has to
    // stop inside the notification itself.
    GameObjectMessage deleting(GameObject_Deleting, hum);
    objects.NotifyObjectObservers(&deleting);
    EXPECT_TRUE(Playing().empty());
    EXPECT_TRUE(factory->GetSubscriptions().empty());
    // The object manager is local to this test and is gone before TearDown runs, so the factory
    // that was given its address has to be destroyed here.
    factory.reset();
}

namespace {

TEST_F(AmbientTest, ResetSlotsStopsAndForgetsEverySource) {
    for (uint16_t id = 1; id <= 3; ++id) {
        world.sources.push_back(Source(id, static_cast<float>(id) * 2.0f));
    }
    Frame(0.9f, Vector3d());
    ASSERT_EQ(Playing().size(), 3u);
    // The play ids are saved first because the reset sets them to 0 in the slots.
    std::vector<int32_t> played;
    for (int i = 0; i < AmbientSoundFactory::kSlotCount; ++i) {
        played.push_back(factory->GetSlot(i).playId);
    }
    factory->ResetSlots(true);
    for (int i = 0; i < AmbientSoundFactory::kSlotCount; ++i) {
        EXPECT_EQ(factory->GetSlot(i).playId, 0);
        EXPECT_EQ(factory->GetSlot(i).objectId, 0);
        // Three sources leave some slots unused; those have play id 0 and no sound to check.
        if (played[i] != 0) {
            EXPECT_TRUE(sound->IsSoundDone(played[i]));
        }
    }
    // The next scan starts again from nothing.
    Frame(0.9f, Vector3d());
    EXPECT_EQ(Playing(), (std::vector<uint16_t>{1, 2, 3}));
}

}  // namespace
