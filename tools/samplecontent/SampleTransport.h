#pragma once
// The sample cargo transport: its record, its mesh and where the world
// script parks it.
#include <string>
#include <utility>
#include <vector>

#include "samplecontent/SampleContent.h"

namespace samplecontent {

// A cargo transport on the light aircraft's hull, skids and seat, with a
// cargo bay under its hull: the bay's door hangs on a bone named after the
// bay's mount point, hinged at its front, and swings down as the bay opens
// (80 degrees at 40 a second).  Its far edge carries a bone of its own.  The
// world script parks it west of the tilting aircraft and opens its empty
// bay a while after the player arrives.
inline constexpr const char* kTransportType = "lodestar";
inline constexpr FlyerBone kTransportBayDoor = {"cargo_bay", 1.5f, 0.0f, 0.5f};
inline constexpr FlyerBone kTransportBayEdge = {"cargo_bay_edge", -3.0f, 0.0f, 0.0f};
inline constexpr int kTransportBayNumber = 1;
std::vector<std::pair<std::string, std::string>> TransportRecordKeys();
MeshFile TransportMeshFile();
// The cargo transport the script parks and whose bay it opens (its last
// two lines).
ScriptVehicle ScriptTransport();

}  // namespace samplecontent
