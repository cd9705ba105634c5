/*
 * Runs a console command only when the version written in front of it is not above the client's
 * own. Create registers the command with the global parser, HandleCommand checks the version
 * through Applies, and the remaining words go back to that same parser as a command of their own.
 */
#include "knclient/engine/KorvaneCommandParser.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/ClientVersion.h"
#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"

namespace {
namespace FILE_LOCAL {
// Does not own the object: the constructor sets it, the destructor clears it, and the caller of
// Create holds the ownership.
KorvaneCommandParser* sInstance = nullptr;
}  // namespace FILE_LOCAL
}  // namespace

std::unique_ptr<KorvaneCommandParser> KorvaneCommandParser::Create() {
    if (FILE_LOCAL::sInstance != nullptr || CommandParser::GetGlobal() == nullptr) {
        return nullptr;
    }
    std::unique_ptr<KorvaneCommandParser> parser(new KorvaneCommandParser());
    parser->RegisterCommand(InternName("kn_version"), kVersion);
    return parser;
}

KorvaneCommandParser* KorvaneCommandParser::Instance() {
    return FILE_LOCAL::sInstance;
}

KorvaneCommandParser::KorvaneCommandParser() {
    FILE_LOCAL::sInstance = this;
}

KorvaneCommandParser::~KorvaneCommandParser() {
    if (FILE_LOCAL::sInstance == this) {
        FILE_LOCAL::sInstance = nullptr;
    }
}

bool KorvaneCommandParser::Applies(uint32_t major, uint32_t minor) {
    const auto clientMajor = static_cast<uint32_t>(ClientVersion.major);
    const auto clientMinor = static_cast<uint32_t>(ClientVersion.minor);
    // The minor number counts only when the majors are equal. For a 3.15 client, 2.99 and 3.15
    // apply, while 3.16 and 4.0 do not.
    return major < clientMajor || (major == clientMajor && minor <= clientMinor);
}

bool KorvaneCommandParser::HandleCommand(int id, const ArgList& args) {
    // The command's own name is args[0], so a version needs at least three words. A shorter line
    // is ignored but still counts as handled.
    if (id != kVersion || args.size() < 3) {
        return true;
    }
    // atoi, then the bits as unsigned: "-1" is 4,294,967,295 and never applies.
    const auto major = static_cast<uint32_t>(std::atoi(args[1].c_str()));
    const auto minor = static_cast<uint32_t>(std::atoi(args[2].c_str()));
    if (!Applies(major, minor)) {
        std::string line;
        for (const std::string& word : args) {
            if (!line.empty()) {
                line += ' ';
            }
            line += word;
        }
        // The words are an argument, never the format.
        klog::Debug("KorvaneCommandParser", "HandleCommand",
                    "Skipping command because KN_VERSION is %d.%d: %s", ClientVersion.major,
                    ClientVersion.minor, line.c_str());
        return true;
    }
    // A version that applies but has no command after it leaves nothing to run, and tokens[0]
    // below needs at least one word.
    if (args.size() < 4) {
        return true;
    }
    CommandParser* parser = CommandParser::GetGlobal();
    if (parser == nullptr) {
        return true;
    }
    // The remaining words go on as words: re-joining them into a line would
    // let quoting or a line break inside one word start a second command.
    std::vector<const char*> tokens;
    tokens.reserve(args.size() - 3);
    for (size_t i = 3; i < args.size(); ++i) {
        // These pointers lead into the strings of args, so args must stay unchanged until the
        // tokens have run.
        tokens.push_back(args[i].c_str());
    }
    (void)parser->ExecuteTokens(InternName(tokens[0]), static_cast<int>(tokens.size()),
                                tokens.data());
    // Reports the line as handled whatever the inner command returned.
    return true;
}
