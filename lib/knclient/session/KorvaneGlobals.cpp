/*
 * Defines the single process-wide instance that login code fills in.
 */
#include "knclient/session/KorvaneGlobals.h"

KorvaneGlobals gKorvaneGlobals;
