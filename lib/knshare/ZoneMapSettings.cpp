#include "knshare/ZoneMapSettings.h"

#include "knobjects/shared/BuildingProperties.h"
#include "knobjects/shared/MapProperties.h"
#include "knobjects/shared/WarpgateProperties.h"
#include "knshare/ZoneDataManager.h"

// The map and building records don't parse their zone keys yet: a map record
// gives the defaults, and buildings the default radius.
void ReadZoneMapSettings(const MapProperties &properties,
                         ZoneMapSettings &settings) {
  (void)properties;
  settings = ZoneMapSettings();
}

bool ZoneDataManager::GetSoiRadius(StringRef typeName, float &radius) {
  (void)typeName;
  (void)radius;
  return false;
}
