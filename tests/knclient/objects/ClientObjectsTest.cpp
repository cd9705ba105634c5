// The client classes' start-up: the families register with the registry and
// the program installs the most derived link.
#include "knclient/objects/ClientObjects.h"

#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knobjects/shared/registry/ObjectClassId.h"

using clientobjtest::ClientObjectFixture;
using clientobjtest::CountingClientObject;

namespace {

class ClientObjectsTest : public ClientObjectFixture {};

TEST_F(ClientObjectsTest, TheProgramsLinkAnswersFromTheRegisteredClasses) {
    RegisterClientObjects(ClientObjectRegistry::Instance());
    // A family's class registered by id is what the manager builds.
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    std::unique_ptr<ClientObjectLink> link = MakeClientObjectLink();
    ASSERT_NE(link, nullptr);
    game->SetClientObjects(link.get());
    GameObject* crate = Make("crate", 100);
    ASSERT_NE(crate, nullptr);
    EXPECT_NE(dynamic_cast<CountingClientObject*>(Client(crate)), nullptr);
    EXPECT_TRUE(link->HasClientObject(*crate));
    EXPECT_TRUE(link->ObjectOf(*crate).ApplyAttribute(54, 1));
    EXPECT_TRUE(Client(crate)->TestFlag(ClientObjectFlags::kBurning));
    game->SetClientObjects(&clientObjects);
}

}  // namespace
