// Factories of the message table's section 2.
#include "knclient/net/NetMessageFactories.h"
#include "knclient/net/NetMessageTable.h"

namespace netcatalogue_factories {

KORVANE_NET_MESSAGES_2(KN_DEFINE_MESSAGE_FACTORY)

}  // namespace netcatalogue_factories
