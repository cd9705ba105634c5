/*
 * Lets callers that may have no links read them without null checks of their own.
 */
#include "game_engine/MeshLinks.h"

#include "game_engine/AddendumFactory.h"

namespace engine3d {

const MeshLinks& LinksOrNone(const MeshLinks* links) {
    // One shared object with null services, alive after the call returns.
    static const MeshLinks kNone;
    return links != nullptr ? *links : kNone;
}

const Addendum* FindAddendumOf(const MeshLinks* links, StringRef name) {
    return links != nullptr && links->addenda != nullptr ? links->addenda->FindAddendum(name)
                                                         : nullptr;
}

}  // namespace engine3d
