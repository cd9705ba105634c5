#include "testpeer/WorldScript.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "knclient/net/NetMessage.h"
#include "knclient/net/NetMessageCatalogue.h"
#include "testpeer/WorldScriptFields.h"

namespace testpeer {

namespace {

// One word of a line; a quoted part makes the whole word text.
struct Word {
    std::string text;
    bool quoted = false;
};

// Splits a line at blanks; "..." keeps blanks, \" and \\ escape inside it.
// False, with `error` set, when a quote is left open.
bool SplitWords(const std::string& line, std::vector<Word>& words, std::string& error) {
    Word word;
    bool inWord = false;
    bool inQuote = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuote) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word.text += line[++i];
            } else if (c == '"') {
                inQuote = false;
            } else {
                word.text += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) {
                words.push_back(std::move(word));
                word = Word();
                inWord = false;
            }
        } else {
            inWord = true;
            if (c == '"') {
                inQuote = true;
                word.quoted = true;
            } else {
                word.text += c;
            }
        }
    }
    if (inQuote) {
        error = "a quote is left open";
        return false;
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return true;
}

// The catalogue's entry of that class name travelling that way, or of that
// name at all when none travels so (to say why it is refused).
const NetMessageClass* FindClass(const std::string& name, uint8_t direction, bool& wrongWay) {
    const NetMessageClass* named = nullptr;
    for (const NetMessageClass& entry : NetMessageCatalogue::All()) {
        if (entry.name == nullptr || name != entry.name) {
            continue;
        }
        if ((entry.directions & direction) != 0) {
            wrongWay = false;
            return &entry;
        }
        named = &entry;
    }
    wrongWay = named != nullptr;
    return named;
}

}  // namespace

WorldScript WorldScript::Parse(const std::string& text, const std::string& source,
                               const ScriptObjects& objects) {
    WorldScript script;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        script.ParseLine(line, number, source, objects);
    }
    return script;
}

WorldScript WorldScript::Load(const std::string& path, const ScriptObjects& objects) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        WorldScript script;
        script.mErrors.push_back(path + ": the world script cannot be read");
        return script;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, objects);
}

void WorldScript::ParseLine(const std::string& text, int line, const std::string& source,
                            const ScriptObjects& objects) {
    const auto refuse = [&](const std::string& what) {
        mErrors.push_back(source + ":" + std::to_string(line) + ": " + what);
    };
    std::vector<Word> words;
    std::string error;
    if (!SplitWords(text, words, error)) {
        refuse(error);
        return;
    }
    if (words.empty() || (!words[0].quoted && words[0].text[0] == '#')) {
        return;
    }
    WorldScriptLine parsed;
    parsed.line = line;
    const std::string& trigger = words[0].text;
    if (trigger != "at" && trigger != "on") {
        refuse("a line starts with 'at' or 'on', not '" + trigger + "'");
        return;
    }
    if (words.size() < 4 || words[2].text != "send") {
        refuse("a line reads '" + trigger + " " + (trigger == "at" ? "SECONDS" : "REQUEST") +
               " send MESSAGE field=value ...'");
        return;
    }
    bool wrongWay = false;
    if (trigger == "at") {
        parsed.trigger = WorldScriptLine::Trigger::kAt;
        char* end = nullptr;
        parsed.seconds = std::strtod(words[1].text.c_str(), &end);
        if (words[1].quoted || words[1].text.empty() || *end != '\0' ||
            !std::isfinite(parsed.seconds) || parsed.seconds < 0.0) {
            refuse("'" + words[1].text + "' is no time in seconds");
            return;
        }
    } else {
        parsed.trigger = WorldScriptLine::Trigger::kOn;
        const NetMessageClass* request = FindClass(words[1].text, kNetToWorld, wrongWay);
        if (request == nullptr || wrongWay) {
            refuse(wrongWay ? words[1].text + " is no request the client sends"
                            : "unknown request '" + words[1].text + "'");
            return;
        }
        parsed.request = request->opcode;
    }
    parsed.message = words[3].text;
    const NetMessageClass* sent = FindClass(parsed.message, kNetFromWorld, wrongWay);
    if (sent == nullptr || wrongWay || sent->create == nullptr) {
        refuse(wrongWay ? parsed.message + " is no message the world sends"
                        : "unknown message '" + parsed.message + "'");
        return;
    }
    std::map<std::string, ScriptValue> values;
    for (size_t i = 4; i < words.size(); ++i) {
        const size_t equals = words[i].text.find('=');
        if (equals == std::string::npos || equals == 0) {
            refuse("'" + words[i].text + "' is not field=value");
            return;
        }
        const std::string name = words[i].text.substr(0, equals);
        ScriptValue value{words[i].text.substr(equals + 1), words[i].quoted, false};
        if (!values.emplace(name, std::move(value)).second) {
            refuse("field '" + name + "' is given twice");
            return;
        }
    }
    std::unique_ptr<NetMessage> message = sent->create();
    ScriptFieldFiller filler(values, objects, parsed.message);
    try {
        message->TransferFields(filler);
    } catch (const std::exception&) {
        refuse(parsed.message + " cannot be built from these fields");
        return;
    }
    if (!filler.GetError().empty()) {
        refuse(filler.GetError());
        return;
    }
    for (const auto& [name, value] : values) {
        if (!value.used) {
            refuse(parsed.message + " has no field '" + name + "'" +
                   " (or not with the values given)");
            return;
        }
    }
    message->Write();
    parsed.packet.assign(message->GetData(), message->GetData() + message->GetSize());
    mLines.push_back(std::move(parsed));
}

}  // namespace testpeer
