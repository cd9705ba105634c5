#pragma once

class FrontEndServices;
struct KorvaneUICreators;

// Fills the UI module's creator slots of the front-end screens (the splash,
// loading, news and credits screens) on the services; they must outlive the module.
void InstallFrontEndScreens(KorvaneUICreators& creators, FrontEndServices& services);
