#include <gtest/gtest.h>

#include "core/Services.h"
#include "knshare/social/ChatFilter.h"
#include "knshare/zones/DroppodLandingGrid.h"

namespace knshare_services_test {

// Each table's Get reads the services hub: made on first use, and
// replaced by a test's own object for a scope.
template <class T>
void ExpectInstanceReadsTheHub() {
    T& shared = T::Get();
    EXPECT_EQ(Services::Get<T>(), &shared);
    EXPECT_EQ(&T::Get(), &shared);
    {
        T own;
        ScopedService<T> scope(&own);
        EXPECT_EQ(&T::Get(), &own);
    }
    EXPECT_EQ(&T::Get(), &shared);
}

TEST(KnshareServicesTest, InstanceNamesForwardToTheHub) {
    ExpectInstanceReadsTheHub<ChatFilter>();
    ExpectInstanceReadsTheHub<DroppodLandingGrid>();
}

}  // namespace knshare_services_test
