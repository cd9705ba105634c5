#pragma once
#include <map>
#include <memory>
#include <string>

#include "testpeer/WorldScriptFields.h"

class BitStream;
class TacticsVector;

namespace testpeer {

// The replicated list some messages carry after their own fields, given on
// a world script line as one more value:
//
//   TacticsMessage cells=AU:OL:ZU[:1],...
//
// the tactical grid's cells in the server's order, each with the three
// empires' levels 0-15 and ":1" for a cell the player's empire detects.
// The line sends the whole list, as a server does when the player enters.
class ScriptStreamTail {
public:
    ScriptStreamTail();
    ~ScriptStreamTail();

    // Takes the list's value for `message` out of `values`, so that the
    // field filler never sees it.  An error text (empty when the value is
    // well formed or the line gives none).
    std::string Take(const std::string& message, std::map<std::string, ScriptValue>& values);
    // Appends the list after the message's fields; nothing without one.
    void Write(BitStream& stream) const;

private:
    std::unique_ptr<TacticsVector> mTactics;
};

}  // namespace testpeer
