#include "core/engine3d/CommandParser.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ChunkFile.h"
#include "core/engine3d/TokenList.h"

namespace engine3d {

namespace engineparser_detail {
CommandParser* g_global = nullptr;
}

CommandParserInterface::~CommandParserInterface() {
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        parser->RemoveTokens(this);
    }
}

void CommandParserInterface::AddToken(const char* text, int id) {
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        parser->AddToken(InternName(text), id, this);
    }
}

CommandParser::CommandParser() {
    if (!engineparser_detail::g_global) {
        engineparser_detail::g_global = this;
    }
}

CommandParser::~CommandParser() {
    if (engineparser_detail::g_global == this) {
        engineparser_detail::g_global = nullptr;
    }
}

CommandParser* CommandParser::GetGlobal() {
    return engineparser_detail::g_global;
}

bool CommandParser::AddToken(StringRef token, int id, CommandParserInterface* owner) {
    if (tokens_.count(token) != 0) {
        std::printf("Attempted to add the same token (%s) twice!!\n", token.c_str());
        return false;
    }
    tokens_.emplace(token, Entry{id, owner});
    return true;
}

void CommandParser::RemoveTokens(CommandParserInterface* owner) {
    for (auto it = tokens_.begin(); it != tokens_.end();) {
        if (it->second.owner == owner) {
            it = tokens_.erase(it);
        } else {
            ++it;
        }
    }
}

bool CommandParser::Execute(const char* format, ...) {
    std::vector<char> buffer(kFormatBufferSize);
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (written < 0) {
        return false;
    }
    const size_t length = std::min(static_cast<size_t>(written), buffer.size() - 1);
    return ExecuteText(std::string_view(buffer.data(), length));
}

bool CommandParser::ExecuteText(std::string_view text) {
    auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && !isLineEnd(text[end])) {
            ++end;
        }
        if (end == text.size()) {
            return RunLine(text.substr(pos));
        }
        if (end > pos) {
            RunLine(text.substr(pos, end - pos));
        }
        pos = end;
        while (pos < text.size() && isLineEnd(text[pos])) {
            ++pos;
        }
    }
    return false;
}

bool CommandParser::RunLine(std::string_view line) {
    if (line.empty()) {
        return false;
    }
    std::string folded(line);
    if (foldCase_) {
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
    }
    // Each line gets its own word list: a handler may run further lines.
    const TokenList words(folded);
    if (words.Count() == 0) {
        return false;
    }
    auto it = tokens_.find(InternName(words.At(0)));
    if (it == tokens_.end() || words.Count() >= kMaxTokens) {
        return false;
    }
    const char* argv[kMaxTokens];
    for (int i = 0; i < words.Count(); ++i) {
        argv[i] = words.At(i);
    }
    const Entry entry = it->second;
    entry.owner->HandleToken(entry.id, words.Count(), argv);
    return true;
}

bool CommandParser::ExecuteTokens(StringRef token, int count, const char* const* tokens) {
    auto it = tokens_.find(token);
    if (it == tokens_.end()) {
        return false;
    }
    const Entry entry = it->second;
    entry.owner->HandleToken(entry.id, count, tokens);
    return true;
}

bool CommandParser::ExecuteFile(const char* name, bool allowDisk) {
    if (name == nullptr) {
        return false;
    }
    // Engine scripts come through the file services (the asset database);
    // loose scripts may be read straight from disk when the caller allows it.
    ChunkFile file(InternName(name), false);
    if (!file.IsLoaded() && allowDisk) {
        file.ReadFromDisk(name);
    }
    if (!file.IsLoaded()) {
        return false;
    }
    const std::vector<uint8_t> data = file.TakeBytes();
    size_t pos = 0;
    while (pos < data.size()) {
        size_t end = pos;
        while (end < data.size() && data[end] != '\n' && data[end] != 0) {
            ++end;
        }
        const char* start = reinterpret_cast<const char*>(data.data() + pos);
        const size_t length = std::min(end - pos, kScriptLineSize - 1);
        if (length > 0 && start[0] != '#') {
            ExecuteText(std::string_view(start, length));
        }
        pos = end + 1;
    }
    return true;
}

}  // namespace engine3d
