#include "knclient/ui/overlay/UIOverlayRenderedObject.h"

const char UIOverlayRenderedObject::kClassId[] = "OHI_UIOverlayRenderedObject";

// The transient base leaves the expiry list in its own destructor.
UIOverlayRenderedObject::~UIOverlayRenderedObject() = default;
