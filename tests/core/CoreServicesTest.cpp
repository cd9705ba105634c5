#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/diagnostics/Output.h"
#include "core/text/NamePool.h"
#include "core/text/StringRef.h"

namespace core_services_test {

TEST(CoreServicesTest, OutputIsTheRegisteredOneUntilItGoes) {
    Output* before = Output::Instance();
    {
        Output own("own.txt");
        Output::SetInstance(&own);
        EXPECT_EQ(Output::Instance(), &own);
        EXPECT_EQ(Services::Get<Output>(), &own);
    }
    // The destroyed log leaves the slot empty rather than dangling.
    EXPECT_EQ(Output::Instance(), nullptr);
    Output::SetInstance(before);
}

// Names are pointers into the pool held everywhere, static objects included:
// ShutDown leaves the pool (and so every name made before it) alone.
TEST(CoreServicesTest, NamePoolOutlivesShutDown) {
    const StringRef name = InternName("CoreServicesTest survivor");
    NamePool* pool = NamePool::Instance();
    EXPECT_EQ(Services::Get<NamePool>(), pool);
    Services::ShutDown();
    EXPECT_EQ(NamePool::Instance(), pool);
    EXPECT_EQ(InternName("coreservicestest SURVIVOR"), name);
    EXPECT_STREQ(name.c_str(), "CoreServicesTest survivor");
}

}  // namespace core_services_test
