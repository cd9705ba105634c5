/*
 * Asks the service registry anew on each call; nothing is cached.
 */
#include "knclient/world/WorldDataThunk.h"

#include "core/Services.h"

WorldDataThunk* WorldDataThunk::Get() {
    return Services::Get<WorldDataThunk>();
}
