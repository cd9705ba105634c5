#pragma once
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/buildings/generators/ShieldGeneratorProperties.h"
#include "knobjects/shared/terminals/CaptureTerminalProperties.h"
#include "knobjects/shared/terminals/MainTerminalProperties.h"
#include "knobjects/shared/terminals/TerminalProperties.h"

// The client record of every terminal: whether using it opens a pop-up
// dialog (and which), whether its mesh sequence is overridden, and the
// package a pain terminal swaps in.
class ClientTerminalProperties : public ClientGameObjectProperties,
                                 public virtual TerminalProperties {
public:
    static constexpr const char* kSourceName = "lib/knclient/ClientTerminalProperties";

    ClientTerminalProperties();
    ~ClientTerminalProperties() override;

    // The terminal keys, then the client base, then the shared terminal.
    bool SetProperty(StringRef key, const char* text) override;

    bool hasPopupDialog = false;
    bool meshSequenceOverride = false;
    StringRef popupDialogName = StringRef::NullName();
    StringRef painTerminalSwapPackage = StringRef::NullName();
};

// A shield generator: how long and how hard its force field flickers when hit.
class ClientShieldGeneratorProperties : public ClientTerminalProperties,
                                        public virtual ShieldGeneratorProperties {
public:
    static constexpr const char* kSourceName = "lib/knclient/ClientShieldGeneratorProperties";

    ClientShieldGeneratorProperties();
    ~ClientShieldGeneratorProperties() override;

    // Its own keys, then the terminal record, then the shared generator.
    bool SetProperty(StringRef key, const char* text) override;

    float forceFieldDamageMinTime = 0.5f;
    float forceFieldDamageMaxTime = 5.0f;
    float forceFieldDamageMinHitPoints = 10.0f;
    float forceFieldDamageMaxHitPoints = 100.0f;
};

// A main terminal: no keys of its own.
class ClientMainTerminalProperties : public ClientTerminalProperties,
                                     public virtual MainTerminalProperties {
public:
    ClientMainTerminalProperties();
    ~ClientMainTerminalProperties() override;
    // The terminal record, then the shared main terminal, whose result counts.
    bool SetProperty(StringRef key, const char* text) override;
};

// A capture terminal (and a cradle): joins the terminal record with the
// shared capture record.
class ClientCaptureTerminalProperties : public ClientTerminalProperties,
                                        public virtual CaptureTerminalProperties {
public:
    ClientCaptureTerminalProperties();
    ~ClientCaptureTerminalProperties() override;
    // The shared capture record first (its result unused), then the terminal
    // record, whose result counts.
    bool SetProperty(StringRef key, const char* text) override;
};
