#include "knclient/shell/CommandLine.h"

#include <strings.h>
#include <cstring>

#include "knclient/engine/ClientSettings.h"

namespace {
namespace FILE_LOCAL {

// The value after `prefix` when text begins with it, letter case ignored.
std::optional<std::string> AfterPrefix(const std::string& text, const char* prefix) {
    const size_t length = std::strlen(prefix);
    if (text.size() < length || strncasecmp(text.c_str(), prefix, length) != 0) {
        return std::nullopt;
    }
    return text.substr(length);
}

}  // namespace FILE_LOCAL
}  // namespace

std::optional<std::string> CommandLineSwitches::SwitchText(const std::string& argument) {
    if (argument.empty() || (argument[0] != '-' && argument[0] != '/')) {
        return std::nullopt;
    }
    // The shell already split the words, so blanks inside one argument belong
    // to it ('-K:a b' is one switch); double quotes only group, as on the
    // original command line, and an unclosed quote runs to the end.
    std::string text;
    text.reserve(argument.size());
    for (size_t i = 1; i < argument.size(); ++i) {
        if (argument[i] != '"') {
            text.push_back(argument[i]);
        }
    }
    return text;
}

CommandLineSwitches CommandLineSwitches::Parse(const std::vector<std::string>& arguments) {
    CommandLineSwitches result;
    for (const std::string& argument : arguments) {
        const std::optional<std::string> text = SwitchText(argument);
        if (!text) {
            ++result.strayWords;
            continue;
        }
        if (auto value = FILE_LOCAL::AfterPrefix(*text, "K:")) {
            result.loginToken = std::move(value);
        } else if (auto world = FILE_LOCAL::AfterPrefix(*text, "W:")) {
            result.world = std::move(world);
        } else if (auto character = FILE_LOCAL::AfterPrefix(*text, "C:")) {
            result.character = std::move(character);
        } else if (auto name = FILE_LOCAL::AfterPrefix(*text, "N:")) {
            result.playerName = std::move(name);
        } else if (auto language = FILE_LOCAL::AfterPrefix(*text, "LANG:")) {
            result.language = std::move(language);
        } else {
            result.unknownSwitches.push_back(argument);
        }
    }
    return result;
}

void CommandLineSwitches::ApplyTo(ClientSettings& settings) const {
    if (loginToken) {
        settings.loginToken = *loginToken;
    }
    if (world) {
        settings.world = *world;
    }
    if (character) {
        settings.character = *character;
    }
    if (playerName) {
        settings.playerName = *playerName;
    }
    // A language outside the table is refused (and named) by the settings:
    // the text would name the string table's file.
    if (language) {
        (void)settings.SetLanguage(*language);
    }
}

LoginOptions LoginOptions::Parse(int argc, const char* const* argv,
                                 std::vector<std::string>& rest) {
    LoginOptions options;
    rest.clear();
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--offline") == 0) {
            options.offline = true;
        } else if (std::strcmp(argument, "--verbose") == 0) {
            options.verbose = true;
        } else if (std::strcmp(argument, "--user") == 0 && i + 1 < argc) {
            options.user = argv[++i];
            options.given = true;
        } else if (std::strcmp(argument, "--password") == 0 && i + 1 < argc) {
            options.password = argv[++i];
            options.passwordArguments.push_back(i);
            options.given = true;
        } else {
            rest.emplace_back(argument);
        }
    }
    return options;
}
