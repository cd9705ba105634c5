#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "core/math/Vector3d.h"
#include "testpeer/TestPeer.h"

class GameObjectManager;

namespace testpeer {

// Makes the objects a world script's "create" lines ask for: each one is
// made from the records as a model, placed, written as the world server's
// create message under a guid of its own and let go again, as the map's
// placed objects are.  Guids are handed out from `firstGuid` up to and
// including `lastGuid`.
class ScriptObjectMaker {
public:
    ScriptObjectMaker(GameObjectManager& objects, uint16_t firstGuid, uint16_t lastGuid);

    struct Made {
        uint16_t guid = 0;
        Bytes packet;
    };
    // The create message of an object of the type at `at`, turned `heading`
    // (16384 a turn); with a parent guid other than 0, made in that object's
    // slot `slot` instead; the parent may be an object of the world or one
    // this maker made before (it exists once its own create has arrived).  A
    // soldier (an avatar) is a man of the first empire unless his record says
    // otherwise, in the suit `suit` (0 light, 1 medium, 2 heavy, 3 stealth,
    // 4 the fourth kind), the suit's model being his body; he goes by
    // `soldierName` (the script's name for him), as every soldier in a world
    // has a name the others see.  False, with
    // `error` saying why, for a type the records do not know or cannot make,
    // a parent that is neither, a suit for anything but a soldier, or when
    // the guids have run out.
    [[nodiscard]] bool Make(const std::string& type, const Vector3d& at, int32_t heading,
                            Made& made, std::string& error, uint16_t parentGuid = 0,
                            uint32_t slot = 0, uint32_t suit = 0,
                            const std::string& soldierName = {});

private:
    GameObjectManager& mObjects;
    uint32_t mNext;
    uint16_t mLast;
    // The type of each object made so far, by guid.
    std::map<uint16_t, std::string> mMadeTypes;
};

}  // namespace testpeer
