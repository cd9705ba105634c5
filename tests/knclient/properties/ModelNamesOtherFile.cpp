/*
 * Returns the address of model_names::apc as this source file sees it.
 */
#include "knclient/properties/ModelNames.h"

const StringRef* ApcAtomSeenByAnotherFile() {
    return &model_names::apc;
}
