#pragma once
#include <memory>

#include "core/text/CommandParser.h"

// The console command `kn_version` of the client's scripts and databases:
// "kn_version <major> <minor> <command...>" runs the command only on clients
// up to that data version (this client is 3.15). One instance, made at
// start-up right after the global command parser and gone before it.
class KorvaneCommandParser final : public CommandParserInterface {
public:
    enum CommandId { kVersion = 1 };

    // The instance, registering `kn_version`; null when one exists already
    // or there is no global parser yet.
    [[nodiscard]] static std::unique_ptr<KorvaneCommandParser> Create();
    // The living instance, or null.
    static KorvaneCommandParser* Instance();

    ~KorvaneCommandParser() override;

    bool HandleCommand(int id, const ArgList& args) override;

    // Whether a command marked with major.minor applies to this client: both
    // are read as unsigned 32-bit values, so negative numbers never apply.
    static bool Applies(uint32_t major, uint32_t minor);

private:
    KorvaneCommandParser();
};
