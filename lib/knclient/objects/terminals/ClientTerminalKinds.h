#pragma once
#include "knclient/objects/terminals/ClientTerminal.h"

// A zure module factory: a terminal with no behaviour of its own.
class ClientZureModuleFactory : public ClientTerminal {
public:
    using ClientTerminal::ClientTerminal;
    ~ClientZureModuleFactory() override;
};

// A spawn terminal: the map's mesh shows it when it has a map mesh state;
// otherwise it builds its own meshes unless its first mesh name is "none".
class ClientSpawnTerminal : public ClientTerminal {
public:
    using ClientTerminal::ClientTerminal;
    ~ClientSpawnTerminal() override;
    bool HasMeshNames() const override;
};
