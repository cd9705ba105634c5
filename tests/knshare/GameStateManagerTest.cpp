/*
 * Checks that a type property is refused when there is no object manager or when the type number
 * can't be resolved. The subclass replaces SetTypeProperty, the step that would carry out the
 * change, with one that records its arguments, so an empty list proves that ApplyTypeProperty
 * stopped earlier.
 */
#include "knshare/GameStateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "support/EmptyObjectManager.h"

namespace {

using testsupport::NullObjectManager;

class RecordingGameStateManager : public GameStateManager {
public:
    std::vector<std::string> calls;

protected:
    bool SetTypeProperty(GameObjectManager&, StringRef, const char* key,
                         const char* value) override {
        calls.push_back(std::string(key) + "=" + value);
        return true;
    }
};

TEST(GameStateManagerTest, NothingIsAppliedWithoutAManagerOrAKnownType) {
    // The second half depends on type numbers being unresolvable, so the test stops if a
    // properties manager is left over from elsewhere.
    ASSERT_EQ(PropertiesManager::Instance(), nullptr);
    RecordingGameStateManager state;
    EXPECT_EQ(state.GetManager(), nullptr);
    EXPECT_FALSE(state.ApplyTypeProperty(0, "MaxHealth", "100"));

    NullObjectManager objects;
    EXPECT_TRUE(state.Set(&objects));
    EXPECT_EQ(state.GetManager(), &objects);
    // No database opened: the type number can't be resolved.
    EXPECT_FALSE(state.ApplyTypeProperty(0, "MaxHealth", "100"));
    EXPECT_TRUE(state.calls.empty());
}

}  // namespace
