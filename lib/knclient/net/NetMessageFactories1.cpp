// Factories of the message table's section 1.
#include "knclient/net/NetMessageFactories.h"
#include "knclient/net/NetMessageTable.h"

namespace netcatalogue_factories {

KORVANE_NET_MESSAGES_1(KN_DEFINE_MESSAGE_FACTORY)

}  // namespace netcatalogue_factories
