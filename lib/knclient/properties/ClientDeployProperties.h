#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "knobjects/shared/properties/Properties.h"

// Numbered sub-records of a vehicle type's client record for the parts that
// move when the vehicle deploys.  The vehicle record creates them from its
// "deploy<N>_<subkey>" and "physicsdeploy<N>_<subkey>" keys, sets their
// number and owns them.

// A part that rotates and slides.
class ClientDeployProperties : public Properties {
public:
    ClientDeployProperties();
    ~ClientDeployProperties() override;
    bool SetProperty(StringRef key, const char* text) override;

    StringRef rotBoneName = StringRef::EmptyName();
    int32_t rotMaxAngle[3] = {0, 0, 0};
    int32_t rotRate[3] = {0, 0, 0};
    StringRef rotRproName = StringRef::EmptyName();
    StringRef rotDynamicBodyName = StringRef::EmptyName();
    StringRef transBoneName = StringRef::EmptyName();
    float transMaxDist[3] = {0.0f, 0.0f, 0.0f};
    float transRate[3] = {0.0f, 0.0f, 0.0f};
    StringRef transRproName = StringRef::EmptyName();
    StringRef transDynamicBodyName = StringRef::EmptyName();
    bool isChildObject = false;
    StringRef childName = StringRef::EmptyName();
    int32_t number = 0;
};

// A physics part that moves between a start and an end pose.
class ClientPhysicsDeployProperties : public Properties {
public:
    ClientPhysicsDeployProperties();
    ~ClientPhysicsDeployProperties() override;
    bool SetProperty(StringRef key, const char* text) override;

    StringRef fixedPhysicsName = StringRef::EmptyName();
    int32_t rotEndAngle[3] = {0, 0, 0};
    int32_t rotStartAngle[3] = {0, 0, 0};
    int32_t rotRate[3] = {0, 0, 0};
    float transEndVal[3] = {0.0f, 0.0f, 0.0f};
    float transStartVal[3] = {0.0f, 0.0f, 0.0f};
    float transRate[3] = {0.0f, 0.0f, 0.0f};
    int32_t number = 0;
};
