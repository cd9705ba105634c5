#pragma once

class FrontEndServices;
struct KorvaneUICreators;

// Fills the UI module's creator slots of the front-end screens (the splash,
// login, server list, character list, empire selection, character
// creation, instant action, loading, news and credits screens) on the
// services; they must outlive the module.
void InstallFrontEndScreens(KorvaneUICreators& creators, FrontEndServices& services);
