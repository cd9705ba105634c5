#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "support/ObjectTestFixture.h"

namespace objtest {

class GameObjectQueriesTest : public ObjectModelTest {
protected:
    GameObject* At(const std::string& type, uint16_t guid, float x, float y = 0.0f) {
        GameObject* object = manager.Create(type, guid);
        object->SetPosition(Vector3d(x, y, 0.0f));
        return object;
    }
};

TEST_F(GameObjectQueriesTest, NearestBreaksTiesByTheLowerIdentifierAndExcludesTheRadius) {
    manager.AddRecords({{"crate", {{"type", "generic"}}}, {"door_a", {{"type", "door"}}}});
    GameObject* far = At("crate", 9, 10.0f);
    GameObject* right = At("crate", 5, 2.0f);
    GameObject* left = At("crate", 3, -2.0f);
    GameObject* door = At("door_a", 7, 0.5f);
    GameObject* local = manager.Create("crate", 0);  // unregistered: never found
    local->SetPosition(Vector3d(0.1f, 0, 0));
    const Vector3d origin;

    EXPECT_EQ(manager.FindNearestObject(origin, 47), door);
    EXPECT_EQ(manager.FindNearestObject(origin, 0, InternName("CRATE")), left);
    EXPECT_EQ(manager.FindNearestObject(origin, 0, InternName("crate"), 2.0f), nullptr);
    EXPECT_EQ(manager.FindNearestObject(origin, 0, InternName("crate"), 2.01f), left);
    EXPECT_EQ(manager.FindNearestObject(Vector3d(9, 0, 0), 0, 1.01f), far);
    EXPECT_EQ(manager.FindNearestObject(Vector3d(9, 0, 0), 0, 1.0f), nullptr);
    EXPECT_EQ(manager.FindNearestObject(origin, 80), nullptr);

    std::vector<GameObject*> objects;
    std::vector<float> distances{42.0f};
    EXPECT_EQ(manager.FindObjectsInRadius(origin, 0, 2.0f, objects, distances), 1);
    EXPECT_EQ(objects, (std::vector<GameObject*>{door}));
    EXPECT_EQ(distances, (std::vector<float>{0.25f}));
    EXPECT_EQ(manager.FindObjectsInRadius(origin, 0, 2.5f, objects, distances), 3);
    EXPECT_EQ(objects, (std::vector<GameObject*>{left, right, door}));  // identifier order

    std::map<float, GameObject*> byDistance{{99.0f, nullptr}};
    EXPECT_EQ(manager.FindObjectsByDistance(origin, 0, 2.5f, byDistance, true, false), 2);
    EXPECT_EQ(byDistance.size(), 1u);  // both crates are 2 away: one entry
    EXPECT_EQ(byDistance.at(2.0f), left);
    EXPECT_EQ(manager.FindObjectsByDistance(origin, 0, 2.0f, byDistance, true, true), 1);
    EXPECT_EQ(byDistance.begin()->second, door);
    EXPECT_EQ(manager.FindObjectsByDistance(origin, 47, 100.0f, byDistance, false, false), 0);
    EXPECT_EQ(manager.FindObjectsByDistance(origin, 25, 100.0f, byDistance, false, false), 1);
    EXPECT_EQ(byDistance.size(), 1u);  // the door's distance is already a key
}

TEST_F(GameObjectQueriesTest, TypeListsHoldExactClassIdsOnly) {
    manager.AddRecords({{"rifle", {{"type", "weapon"}}}, {"grenade", {{"type", "hand_grenade"}}}});
    GameObject* first = manager.Create("rifle", 1);
    manager.Create("grenade", 2);
    GameObject* second = manager.Create("rifle", 3);
    std::vector<GameObject*> weapons{nullptr};
    manager.GetObjectsOfType(86, weapons);
    EXPECT_EQ(weapons, (std::vector<GameObject*>{second, first}));
    EXPECT_EQ(manager.GetTypeCount(37), 1);
}

// zlib's Adler-32 over what the checksum covers for each map object, in list
// order: the class name in lower case, the map id and guid (16 bits each)
// and the type id (32 bits), little-endian.
uint32_t ExpectedMapChecksum(const std::vector<GameObject*>& objects) {
    std::vector<uint8_t> bytes;
    for (GameObject* object : objects) {
        for (const char* c = object->GetClassName().c_str(); *c != '\0'; ++c) {
            bytes.push_back(static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(*c))));
        }
        const uint32_t mapId = object->GetMapId();
        const uint32_t guid = object->GetGuid();
        const uint32_t typeId = object->GetTypeId();
        for (uint32_t value : {mapId & 0xFF, (mapId >> 8) & 0xFF, guid & 0xFF, guid >> 8}) {
            bytes.push_back(static_cast<uint8_t>(value));
        }
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(typeId >> shift));
        }
    }
    return static_cast<uint32_t>(
        adler32(adler32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

TEST_F(GameObjectQueriesTest, MapObjectChecksumIsAdler32OfTheMapObjects) {
    EXPECT_EQ(manager.ComputeMapObjectChecksum(), 0u);
    manager.AddRecords({{"Wall_Segment", {{"type", "barrier"}}}, {"Lamp", {{"type", "generic"}}}});
    GameObject* lamp = manager.Create("Lamp", 40);
    EXPECT_EQ(manager.ComputeMapObjectChecksum(), 1u);

    GameObject* wall = manager.Create("Wall_Segment", 300);
    manager.SetMapObjectId(wall, 65537);  // enters with map id 1
    manager.SetMapObjectId(lamp, 513);
    manager.SetMapObjectId(manager.Create("Lamp", 0), 77);  // unregistered: not counted
    const uint32_t expected = ExpectedMapChecksum({lamp, wall});
    EXPECT_EQ(manager.ComputeMapObjectChecksum(), expected);
    EXPECT_NE(expected, 1u);
}

TEST_F(GameObjectQueriesTest, TypeNamesChecksumIsAdler32OfTheSortedNames) {
    manager.AddRecords({{"Zeta", {{"type", "generic"}}}, {"alpha", {{"type", "generic"}}}});
    std::string text;
    for (uint32_t i = 0; i < manager.PropertiesManager::GetTypeCount(); ++i) {
        text += manager.GetTypeNameAt(i).c_str();
    }
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(text, "aalphabzeta");  // sorted without regard to case
    const uint32_t expected = static_cast<uint32_t>(
        adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                static_cast<uInt>(text.size())));
    EXPECT_EQ(manager.GetTypeNamesChecksum(), expected);
    manager.AddRecord("omega", {{"type", "generic"}});
    EXPECT_EQ(manager.GetTypeNamesChecksum(), expected);  // computed once
}

}  // namespace objtest
