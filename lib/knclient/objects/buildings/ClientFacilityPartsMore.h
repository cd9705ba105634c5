#pragma once

class ClientObjectRegistry;

// Registers the landing pad, the zure receptacle, the motion sensor, the
// force dome and its generator.
void RegisterFacilityPartsMore(ClientObjectRegistry& registry);
