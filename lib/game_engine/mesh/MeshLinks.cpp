/*
 * Lets mesh loading read its links and addenda without testing for null first.
 */
#include "game_engine/mesh/MeshLinks.h"

#include "game_engine/resources/AddendumFactory.h"

namespace engine3d {

const MeshLinks& LinksOrNone(const MeshLinks* links) {
    // Static, so the returned reference stays valid after the call.
    static const MeshLinks kNone;
    return links != nullptr ? *links : kNone;
}

const Addendum* FindAddendumOf(const MeshLinks* links, StringRef name) {
    return links != nullptr && links->addenda != nullptr ? links->addenda->FindAddendum(name)
                                                         : nullptr;
}

}  // namespace engine3d
