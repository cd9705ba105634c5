#include "knclient/properties/ModelNames.h"

namespace model_names {

const char* const gTexts[kCount] = {
#define KORVANE_MODEL_NAME_TEXT(name) #name,
    KORVANE_MODEL_NAMES(KORVANE_MODEL_NAME_TEXT)
#undef KORVANE_MODEL_NAME_TEXT
};

// Interned in declaration order during static initialisation of this file.
const StringRef gAtoms[kCount] = {
#define KORVANE_MODEL_NAME_ATOM(name) InternName(#name),
    KORVANE_MODEL_NAMES(KORVANE_MODEL_NAME_ATOM)
#undef KORVANE_MODEL_NAME_ATOM
};

}  // namespace model_names
