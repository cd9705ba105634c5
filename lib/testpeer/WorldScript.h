#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "testpeer/TestPeer.h"
#include "testpeer/WorldScriptFields.h"

namespace testpeer {

class ScriptObjectMaker;

// The objects a world script may name as "@name": the guid each stands for.
using ScriptObjects = std::map<std::string, uint16_t>;

// One line of a world script that passed: when it fires and what it sends.
struct WorldScriptLine {
    enum class Trigger : uint8_t { kAt, kOn };
    int line = 0;
    Trigger trigger = Trigger::kAt;
    // kAt: seconds after the client's zone entry.
    double seconds = 0.0;
    // kOn: the opcode of the client's request that fires it, and the field
    // values the request must carry (none: any request of the opcode).
    int request = 0;
    std::map<std::string, ScriptValue> match;
    // kOn: how long after the request the answer goes (0: at once).
    double after = 0.0;
    std::string message;
    Bytes packet;
    // A create line: the name it gave its object ("" for other lines).
    std::string object;
};

// A world script: what the built-in world sends, written by hand.  Each line
// is one of
//
//   at SECONDS send MESSAGE field=value ...
//   on REQUEST send MESSAGE field=value ...
//   at SECONDS create TYPE NAME position=x,y,z [heading=ANGLE] [parent=GUID slot=N] [suit=N]
//   on REQUEST create TYPE NAME position=x,y,z [heading=ANGLE] [parent=GUID slot=N] [suit=N]
//
// An "on" line may name field=value pairs of the request between REQUEST and
// its action ("on UseItemMessage guid3=@ball send ..."): it then answers only
// the requests that carry those values.  "after SECONDS" just before its
// action holds the answer back that long after the request ("on
// UseItemMessage guid3=@ball after 30 send ...").
// with blank lines and lines starting with '#' skipped.  MESSAGE is the name
// of a message class the world server sends, REQUEST the name of one the
// client sends; the fields are the message's own field names.  A value is a
// number (decimal or 0x hex, with a fraction where the field holds one),
// "text in quotes" (\" and \\ inside), x,y,z for a position or velocity, or
// @name for the guid of a named object.  Fields not given keep the message's
// defaults; a message that carries a replicated list after its fields takes
// the list as one more value (ScriptStreamTail).  A create line makes an object of a record type at
// the position (turned ANGLE, 16384 a turn) and sends its create message; the lines after it name
// the object as @NAME.  With parent= (a guid or @name) the object is made in that object's slot N
// instead (a shuttle on its pad).  An "on" create line answers only the first such request: the
// object stands from then on.  A line that is wrong is refused with "file:line: what" and the rest
// of the script still runs.
class WorldScript {
public:
    // Reads the script's text; `source` names it in the errors.  Create
    // lines need a maker (the world's object records); without one they are
    // refused.
    static WorldScript Parse(const std::string& text, const std::string& source,
                             const ScriptObjects& objects, ScriptObjectMaker* maker = nullptr);
    // Reads a script file; a missing or unreadable file is one error.
    static WorldScript Load(const std::string& path, const ScriptObjects& objects,
                            ScriptObjectMaker* maker = nullptr);

    // Whether a request the client sent (its packet, opcode first) fires
    // the "on" line: of its opcode, carrying the line's values.
    static bool RequestMatches(const WorldScriptLine& line, const Bytes& packet,
                               const ScriptObjects& objects);

    const std::vector<WorldScriptLine>& GetLines() const { return mLines; }
    // "file:line: what was wrong", one per refused line.
    const std::vector<std::string>& GetErrors() const { return mErrors; }
    // The objects the lines could name: those given and those created.
    const ScriptObjects& GetObjects() const { return mObjects; }

private:
    // A "map" line, which names a map's own object (read before the rest);
    // other lines are left to ParseLine.
    void ParseMapLine(const std::string& text, int line, const std::string& source);
    // Every line but the "map" lines.
    void ParseLine(const std::string& text, int line, const std::string& source,
                   ScriptObjectMaker* maker);
    // "file:line: what", with the file's own bytes made printable.
    void Refuse(const std::string& source, int line, const std::string& what);

    ScriptObjects mObjects;
    std::vector<WorldScriptLine> mLines;
    std::vector<std::string> mErrors;
};

}  // namespace testpeer
