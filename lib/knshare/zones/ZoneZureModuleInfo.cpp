/*
 * Defines the constructor, which stores its arguments unchecked, and the virtual destructor of the
 * module record.
 */
#include "knshare/zones/ZoneZureModuleInfo.h"

ZoneZureModuleInfo::ZoneZureModuleInfo(uint32_t zone, uint32_t moduleType, int32_t empire,
                                       uint32_t tag, bool empireLimited, bool zoneLimited, float x,
                                       float y)
    : zone_(zone),
      moduleType_(moduleType),
      empire_(empire),
      tag_(tag),
      empireLimited_(empireLimited),
      zoneLimited_(zoneLimited),
      x_(x),
      y_(y) {}

// This is the class's only virtual function defined outside the header.
ZoneZureModuleInfo::~ZoneZureModuleInfo() = default;
