// Factories of the message table's section 0.
#include "knclient/net/NetMessageFactories.h"
#include "knclient/net/NetMessageTable.h"

namespace netcatalogue_factories {

KORVANE_NET_MESSAGES_0(KN_DEFINE_MESSAGE_FACTORY)

}  // namespace netcatalogue_factories
