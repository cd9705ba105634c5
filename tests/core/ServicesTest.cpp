/*
 * Checks the hub that holds one service per class: installing, replacing, finding, making on
 * demand, standing in and destroying. The cases act on the same static hub, and two of the small
 * service types below write their destruction into a shared journal, from which the order of
 * events is read. Cases that read the journal therefore clear it first, and services left in the
 * hub by one case would be seen by the next.
 */
#include "core/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Services that write their end into the journal; the second one reads the
// first while it goes, as a later service may read an earlier one.
struct FirstService {
    ~FirstService() { Journal().push_back("first"); }
    int value = 1;
};

struct SecondService {
    ~SecondService() {
        FirstService* first = Services::Get<FirstService>();
        Journal().push_back(first != nullptr ? "second saw first" : "second alone");
        // A service's slot is already empty while its destructor runs, so code called from there
        // can't fetch an object that is half torn down.
        EXPECT_EQ(Services::Get<SecondService>(), nullptr);
    }
};

struct LazyService {
    int uses = 0;
};

// Puts itself into the hub without handing over ownership, so whoever created it still destroys
// it. The destructor has to unregister, or the hub would keep a pointer to a dead object.
struct RegisteredService {
    RegisteredService() { Services::Register(this); }
    ~RegisteredService() { Services::Unregister(this); }
};

// type_info objects can't be copied, so their names are compared instead.
std::vector<std::string> InstalledNames() {
    std::vector<std::string> names;
    for (const std::type_info* type : Services::InstalledTypes()) {
        names.push_back(type->name());
    }
    return names;
}

TEST(ServicesTest, ShutDownDestroysInReverseInstallOrder) {
    Journal().clear();
    Services::Install(std::make_unique<FirstService>());
    Services::Install(std::make_unique<SecondService>());
    ASSERT_NE(Services::Get<FirstService>(), nullptr);
    ASSERT_NE(Services::Get<SecondService>(), nullptr);
    Services::ShutDown();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"second saw first", "first"}));
    EXPECT_EQ(Services::Get<FirstService>(), nullptr);
    EXPECT_EQ(Services::Get<SecondService>(), nullptr);
}

TEST(ServicesTest, InstallingAgainReplacesAndDestroysTheOwnedOne) {
    Journal().clear();
    Services::Install(std::make_unique<FirstService>());
    FirstService* second = Services::Install(std::make_unique<FirstService>());
    // The replaced service is destroyed within Install, so its entry is there while the new one
    // still lives. Destroy below adds the second entry.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(Services::Get<FirstService>(), second);
    Services::Destroy<FirstService>();
    EXPECT_EQ(Services::Get<FirstService>(), nullptr);
    EXPECT_EQ(Journal().size(), 2u);
}

// The hub reports its classes in installation order; a class installed again
// moves to the end, as it is destroyed first now.
TEST(ServicesTest, InstalledTypesFollowTheInstallationOrder) {
    Services::ShutDown();
    EXPECT_TRUE(Services::InstalledTypes().empty());
    Services::Install(std::make_unique<FirstService>());
    Services::Install(std::make_unique<SecondService>());
    EXPECT_EQ(InstalledNames(), (std::vector<std::string>{typeid(FirstService).name(),
                                                          typeid(SecondService).name()}));
    Services::Install(std::make_unique<FirstService>());
    EXPECT_EQ(InstalledNames(), (std::vector<std::string>{typeid(SecondService).name(),
                                                          typeid(FirstService).name()}));
    Services::ShutDown();
    EXPECT_TRUE(Services::InstalledTypes().empty());
}

TEST(ServicesTest, ObtainMakesOnFirstUseOnly) {
    EXPECT_EQ(Services::Get<LazyService>(), nullptr);
    LazyService* made = Services::Obtain<LazyService>();
    ASSERT_NE(made, nullptr);
    ++made->uses;
    EXPECT_EQ(Services::Obtain<LazyService>(), made);
    // The count raised through the first pointer is still there, so a later Obtain gave the same
    // object and not a fresh one.
    EXPECT_EQ(Services::Obtain<LazyService>()->uses, 1);
    Services::ShutDown();
    EXPECT_EQ(Services::Get<LazyService>(), nullptr);
}

struct MissingService {
    int value = 0;
};

// A service the start-up never installed stops the program, naming the
// class, where made-on-first-use is off (as in the program); tests and tools
// get one made and the hub remembers it.
TEST(ServicesTest, RequireStopsNamingTheClassWhenFirstUseIsOff) {
    Services::ShutDown();
    // A death test runs its statement in a child process, so switching first use off there leaves
    // this process untouched; the check after both death tests confirms it.
    EXPECT_DEATH(
        {
            Services::AllowMadeOnFirstUse(false);
            (void)Services::Require<MissingService>();
        },
        "MissingService.*never installed");
    EXPECT_DEATH(
        {
            Services::AllowMadeOnFirstUse(false);
            (void)Services::Obtain<MissingService>();
        },
        "MissingService");
    ASSERT_TRUE(Services::MadeOnFirstUseAllowed());
    EXPECT_TRUE(Services::MadeOnFirstUseTypes().empty());
    MissingService& made = Services::Require<MissingService>();
    EXPECT_EQ(Services::Get<MissingService>(), &made);
    ASSERT_EQ(Services::MadeOnFirstUseTypes().size(), 1u);
    EXPECT_EQ(*Services::MadeOnFirstUseTypes()[0], typeid(MissingService));
    Services::ShutDown();
    // Shutting down also forgets which services were made on first use.
    EXPECT_TRUE(Services::MadeOnFirstUseTypes().empty());
}

TEST(ServicesTest, RequireGivesTheInstalledServiceWithFirstUseOff) {
    MissingService own;
    // Declared after own, so it is destroyed first and the hub never points to a dead object.
    ScopedService<MissingService> scope(&own);
    const size_t madeBefore = Services::MadeOnFirstUseTypes().size();
    Services::AllowMadeOnFirstUse(false);
    MissingService& found = Services::Require<MissingService>();
    // Switched back on before the checks: the setting is shared by the whole process, and a later
    // case that needs a service made on demand would otherwise stop the program.
    Services::AllowMadeOnFirstUse(true);
    EXPECT_EQ(&found, &own);
    // Compared with the earlier count and not with 0, as other cases may have left entries in the
    // list.
    EXPECT_EQ(Services::MadeOnFirstUseTypes().size(), madeBefore);
}

TEST(ServicesTest, ScopedServiceStandsInAndGivesTheSlotBack) {
    Journal().clear();
    FirstService* installed = Services::Install(std::make_unique<FirstService>());
    {
        FirstService own;
        own.value = 7;
        // At the closing brace the scope goes first and gives the slot back, then own is destroyed
        // and writes the first journal entry.
        ScopedService<FirstService> scope(&own);
        EXPECT_EQ(Services::Get<FirstService>()->value, 7);
    }
    EXPECT_EQ(Services::Get<FirstService>(), installed);
    Services::ShutDown();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"first", "first"}));  // own, then installed
}

TEST(ServicesTest, FirstRegisteredOwnerKeepsTheSlotWhileItLives) {
    auto first = std::make_unique<RegisteredService>();
    {
        // Registering finds the slot taken and leaves it alone. Unregistering at the end of this
        // block must not clear it either, since the slot holds the other object.
        RegisteredService second;
        EXPECT_EQ(Services::Get<RegisteredService>(), first.get());
    }
    EXPECT_EQ(Services::Get<RegisteredService>(), first.get());
    first.reset();
    EXPECT_EQ(Services::Get<RegisteredService>(), nullptr);
}

}  // namespace
