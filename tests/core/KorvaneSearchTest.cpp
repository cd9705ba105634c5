/*
 * Checks how a type, an empire, a name and a flag word combine into one category mask, and when
 * RegisterListener passes that mask to the installed hook. The hook used here copies its arguments
 * into one global record, which the second test reads back. The hook is set through a static call
 * and outlasts any object, so the test that installs it also removes it.
 */
#include "core/text/KorvaneSearch.h"

#include <gtest/gtest.h>

namespace {

struct Registration {
    int calls = 0;
    void* spherePack = nullptr;
    KorvaneSearch* listener = nullptr;
    uint32_t mask = 0;
} g_registration;

int RecordRegistration(void* spherePack, KorvaneSearch* listener, int32_t a, int32_t b,
                       uint32_t mask) {
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    ++g_registration.calls;
    g_registration.spherePack = spherePack;
    g_registration.listener = listener;
    g_registration.mask = mask;
    // Non-zero, so a test can tell the hook's own result from the 0 that RegisterListener returns
    // when it calls no hook.
    return 7;
}

struct SearchingObject : KorvaneSearch {};

}  // namespace

TEST(KorvaneSearch, CategoryMasks) {
    struct Case {
        int32_t type;
        int32_t empire;
        const char* name;
        uint32_t flags;
        uint32_t mask;
    };
    // Empires 0, 1 and 2 show up as 0x40, 0x20 and 0x80, but just beside other bits: type 16 with
    // empire 0 and no flags stays 0. The last row sets every flag except 0x20000000 and 0x00040000
    // and still expects 0.
    const Case cases[] = {
        {16, 0, "x", 0, 0},
        {16, 2, "x", 0x00040000, 0x00040080},
        {80, 1, "ams", 0, 0x00200022},
        {80, 0, "MANNED_TURRET", 0, 0x00004042},
        {80, 2, "zure_sentry_turret", 0, 0x00004082},
        {80, 1, "spitfire_turret", 0, 0x00002022},
        {80, 1, "buggy", 0, 0x00000022},
        {7, 3, "avatar", 0, 0x00000001},
        {3, 0, "x", 0xFFFFFFFF, 0x24040050},
        {29, -1, "x", 0x1, 0x00000006},
        {85, 1, "x", 0, 0x00010030},
        {0, 0, "x", 0xDFFBFFFF, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KorvaneSearch::ComputeCategoryMask(c.type, c.empire, StringRef(c.name), c.flags),
                  c.mask)
            << "type " << c.type << " " << c.name;
    }
}

TEST(KorvaneSearch, RegistersThroughTheEngineOnlyWithAMask) {
    SearchingObject object;
    int spherePack = 0;
    EXPECT_EQ(object.RegisterListener(&spherePack, 80, 1, StringRef("ams"), 0), 0);  // no engine

    KorvaneSearch::SetSpherePackListenerHook(&RecordRegistration);
    g_registration = {};
    // This combination has mask 0, so the hook must not run at all.
    EXPECT_EQ(object.RegisterListener(&spherePack, 16, 0, StringRef("x"), 0), 0);
    EXPECT_EQ(g_registration.calls, 0);
    EXPECT_EQ(object.RegisterListener(&spherePack, 80, 1, StringRef("ams"), 0), 7);
    EXPECT_EQ(g_registration.calls, 1);
    EXPECT_EQ(g_registration.spherePack, &spherePack);
    EXPECT_EQ(g_registration.listener, &object);
    EXPECT_EQ(g_registration.mask, 0x00200022u);
    EXPECT_EQ(object.Match(nullptr), 0);
    KorvaneSearch::SetSpherePackListenerHook(nullptr);
}
