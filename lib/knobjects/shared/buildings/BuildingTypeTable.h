#pragma once
#include <cstdint>
#include <functional>

// The one table of building types 1..54. A building type has two spellings:
// the "basetype" word of a building record ("orbital_building",
// "cavern_bldg_c_ceiling") and the type name of the map object that places
// it ("orbital_building_ol", "ceiling_bldg_c"). Most types spell both the
// same; the faction buildings carry a faction suffix on the map, and the
// cavern buildings put the letter in a different place.

// The building type of a "basetype" word (case-insensitive); 0 for any other
// word or null.
int32_t BuildingTypeFromBaseTypeWord(const char* word);

// Calls visit once for each of the 61 map object type names with its
// building type.
void ForEachMapObjectBuildingType(const std::function<void(const char* name, int32_t type)>& visit);
