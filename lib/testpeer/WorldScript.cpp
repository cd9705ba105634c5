#include "testpeer/WorldScript.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "core/text/PrintableText.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessage.h"
#include "knclient/net/NetMessageCatalogue.h"
#include "testpeer/ScriptObjectMaker.h"
#include "testpeer/WorldScriptFields.h"
#include "testpeer/WorldScriptStreams.h"

namespace testpeer {

namespace {

// How much of a refused line's quoted text is shown.
constexpr size_t kShownErrorBytes = 200;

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

// The field=value words from `first` on; an error text, empty when they
// are all well formed.  A name given again is kept as a repeat, for the
// entries of a list; a repeat no entry takes is refused once the message
// is filled.
std::string ReadValues(const std::vector<Word>& words, size_t first,
                       std::map<std::string, ScriptValue>& values) {
    for (size_t i = first; i < words.size(); ++i) {
        const size_t equals = words[i].text.find('=');
        if (equals == std::string::npos || equals == 0) {
            return "'" + words[i].text + "' is not field=value";
        }
        const std::string name = words[i].text.substr(0, equals);
        ScriptValue value;
        value.text = words[i].text.substr(equals + 1);
        value.quoted = words[i].quoted;
        if (const auto [at, added] = values.emplace(name, value); !added) {
            at->second.repeats.push_back(std::move(value));
        }
    }
    return {};
}

// A name an object may go by: letters, digits and '_' only, so that "@name"
// reads back as written.
bool IsObjectName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

// The create message's own fields, walked as a message's would be so that
// their values are checked as any field's.
struct CreateFields {
    float position[3] = {-1.0f, -1.0f, -1.0f};
    uint32_t heading = 0;
    uint32_t parent = 0;
    uint32_t slot = 0;
    uint32_t suit = 0;
    void Transfer(ScriptFieldFiller& fields) {
        fields.Position("position", position[0], position[1], position[2]);
        fields.Unsigned("heading", heading, 14);
        fields.Unsigned("parent", parent, 16);
        fields.Unsigned("slot", slot, 8);
        fields.Unsigned("suit", suit, 3);
    }
};

// The rest of a create line (TYPE NAME fields); an error text, empty when it
// passed and `parsed` holds the object's create message.
std::string ParseCreate(const std::vector<Word>& words, ScriptObjectMaker* maker,
                        ScriptObjects& objects, WorldScriptLine& parsed) {
    if (words.size() < 5 || words[3].quoted || words[4].quoted) {
        return std::string("a create line reads '") +
               (parsed.trigger == WorldScriptLine::Trigger::kAt ? "at SECONDS" : "on REQUEST") +
               " create TYPE NAME position=x,y,z [heading=ANGLE] [parent=GUID slot=N] [suit=N]'";
    }
    const std::string& type = words[3].text;
    const std::string& name = words[4].text;
    if (!IsObjectName(name)) {
        return "'" + name + "' is no object name (letters, digits and _)";
    }
    if (objects.count(name) != 0) {
        return "object name '" + name + "' is taken";
    }
    std::map<std::string, ScriptValue> values;
    if (std::string error = ReadValues(words, 5, values); !error.empty()) {
        return error;
    }
    CreateFields fields;
    ScriptFieldFiller filler(values, objects, "create");
    fields.Transfer(filler);
    if (!filler.GetError().empty()) {
        return filler.GetError();
    }
    for (const auto& [field, value] : values) {
        if (!value.used) {
            return "a create line has no field '" + field + "'";
        }
    }
    if (fields.position[0] < 0.0f) {
        return "a create line needs position=x,y,z";
    }
    if (fields.suit > 4) {
        return "a soldier's suit is 0 to 4, not " + std::to_string(fields.suit);
    }
    if (maker == nullptr) {
        return "this world makes no objects: create lines are not served";
    }
    ScriptObjectMaker::Made made;
    std::string error;
    if (!maker->Make(type, Vector3d(fields.position[0], fields.position[1], fields.position[2]),
                     static_cast<int32_t>(fields.heading), made, error,
                     static_cast<uint16_t>(fields.parent), fields.slot, fields.suit, name)) {
        return error;
    }
    objects.emplace(name, made.guid);
    parsed.message = "ObjectCreateMessage";
    parsed.object = name;
    parsed.packet = std::move(made.packet);
    return {};
}

// The values a request must carry, tried on a request of its class; an
// error text, empty when every value suits a field of the request.
std::string CheckMatch(const NetMessageClass& request, std::map<std::string, ScriptValue> match,
                       const ScriptObjects& objects) {
    if (match.empty()) {
        return {};
    }
    if (request.create == nullptr) {
        return std::string(request.name) + " cannot be told apart by its fields";
    }
    std::unique_ptr<NetMessage> probe = request.create();
    ScriptFieldFiller filler(match, objects, request.name);
    try {
        probe->TransferFields(filler);
    } catch (const std::exception&) {
        return std::string(request.name) + " cannot carry these fields";
    }
    if (!filler.GetError().empty()) {
        return filler.GetError();
    }
    for (const auto& [name, value] : match) {
        if (!value.used) {
            return std::string(request.name) + " has no field '" + name + "'";
        }
    }
    return FirstUntakenRepeat(match);
}

bool IsMapLine(const std::vector<Word>& words) {
    return !words.empty() && !words[0].quoted && words[0].text == "map";
}

// "map NAME GUID": the script's lines name the map's own object of that guid
// (both sides make it from the map) as @NAME.  What was wrong, or empty.
std::string ParseMapObject(const std::vector<Word>& words, ScriptObjects& objects) {
    if (words.size() != 3 || words[1].quoted || words[2].quoted || words[1].text.empty()) {
        return "a line reads 'map NAME GUID'";
    }
    const std::string& text = words[2].text;
    uint64_t guid = 0;
    if (!ParseScriptWhole(text, guid) || guid == 0 || guid > 0xFFFF) {
        return "'" + text + "' is no guid of a map object (1 to 65535)";
    }
    const auto named = objects.find(words[1].text);
    if (named != objects.end() && named->second != guid) {
        return "'" + words[1].text + "' already names another object (guid " +
               std::to_string(named->second) + ")";
    }
    objects.emplace(words[1].text, static_cast<uint16_t>(guid));
    return std::string();
}

}  // namespace

bool WorldScript::RequestMatches(const WorldScriptLine& line, const Bytes& packet,
                                 const ScriptObjects& objects) {
    if (line.match.empty()) {
        return true;
    }
    // The request as it came, and again with the line's values put in: it
    // carries them when putting them in changes nothing.
    std::string asSent, withValues;
    KorvaneBitStream first(packet.data(), static_cast<uint32_t>(packet.size()));
    KorvaneBitStream second(packet.data(), static_cast<uint32_t>(packet.size()));
    std::unique_ptr<NetMessage> sent = NetMessageCatalogue::Create(line.request);
    std::unique_ptr<NetMessage> filled = NetMessageCatalogue::Create(line.request);
    if (sent == nullptr || filled == nullptr) {
        return false;
    }
    std::map<std::string, ScriptValue> values = line.match;
    ScriptFieldFiller filler(values, objects, "request");
    try {
        sent->ReadFrom(first);
        filled->ReadFrom(second);
        if (!sent->IsValid() || sent->IsMalformed()) {
            return false;
        }
        filled->TransferFields(filler);
    } catch (const std::exception&) {
        return false;
    }
    sent->Describe(asSent);
    filled->Describe(withValues);
    return filler.GetError().empty() && asSent == withValues;
}

WorldScript WorldScript::Parse(const std::string& text, const std::string& source,
                               const ScriptObjects& objects, ScriptObjectMaker* maker) {
    WorldScript script;
    script.mObjects = objects;
    // The map's own objects first: they stand from the start, so every line
    // may name them, wherever the "map" line stands.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(std::move(line));
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        script.ParseMapLine(lines[i], static_cast<int>(i + 1), source);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        script.ParseLine(lines[i], static_cast<int>(i + 1), source, maker);
    }
    return script;
}

WorldScript WorldScript::Load(const std::string& path, const ScriptObjects& objects,
                              ScriptObjectMaker* maker) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        WorldScript script;
        script.mObjects = objects;
        script.mErrors.push_back(path + ": the world script cannot be read");
        return script;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, objects, maker);
}

void WorldScript::Refuse(const std::string& source, int line, const std::string& what) {
    // What was wrong quotes the file's own bytes: a binary file's would
    // reach the terminal as they stand, escape sequences and all.
    mErrors.push_back(PrintableText(source) + ":" + std::to_string(line) + ": " +
                      PrintableText(what, kShownErrorBytes));
}

void WorldScript::ParseMapLine(const std::string& text, int line, const std::string& source) {
    std::vector<Word> words;
    std::string error;
    // A line that does not split is refused by its own reading.
    if (!SplitWords(text, words, error) || !IsMapLine(words)) {
        return;
    }
    if (std::string wrong = ParseMapObject(words, mObjects); !wrong.empty()) {
        Refuse(source, line, wrong);
    }
}

void WorldScript::ParseLine(const std::string& text, int line, const std::string& source,
                            ScriptObjectMaker* maker) {
    const auto refuse = [&](const std::string& what) { Refuse(source, line, what); };
    std::vector<Word> words;
    std::string error;
    if (!SplitWords(text, words, error)) {
        refuse(error);
        return;
    }
    // Comments, and the map lines read before the rest.
    if (words.empty() || (!words[0].quoted && words[0].text[0] == '#') || IsMapLine(words)) {
        return;
    }
    WorldScriptLine parsed;
    parsed.line = line;
    const std::string& trigger = words[0].text;
    if (trigger != "at" && trigger != "on") {
        refuse("a line starts with 'at', 'on' or 'map', not '" + trigger + "'");
        return;
    }
    // An "at" line's time: false, with the line refused, when it is none.
    const auto readSeconds = [&] {
        char* end = nullptr;
        parsed.seconds = std::strtod(words[1].text.c_str(), &end);
        if (words[1].quoted || words[1].text.empty() || *end != '\0' ||
            !std::isfinite(parsed.seconds) || parsed.seconds < 0.0) {
            refuse("'" + words[1].text + "' is no time in seconds");
            return false;
        }
        return true;
    };
    // The values an "on" line's request must carry stand between REQUEST and
    // the action; taken out here, the rest reads as a line without them.
    std::map<std::string, ScriptValue> match;
    if (trigger == "on") {
        size_t action = 2;
        while (action < words.size() &&
               (words[action].quoted ||
                (words[action].text != "send" && words[action].text != "create"))) {
            ++action;
        }
        // "after SECONDS" just before the action: the answer goes that long
        // after the request.
        if (action >= 4 && action < words.size() && !words[action - 2].quoted &&
            words[action - 2].text == "after") {
            char* end = nullptr;
            const Word& delay = words[action - 1];
            parsed.after = std::strtod(delay.text.c_str(), &end);
            if (delay.quoted || delay.text.empty() || *end != '\0' ||
                !std::isfinite(parsed.after) || parsed.after < 0.0) {
                refuse("'" + delay.text + "' is no delay in seconds");
                return;
            }
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(action) - 2,
                        words.begin() + static_cast<std::ptrdiff_t>(action));
            action -= 2;
        }
        if (action > 2 && action < words.size()) {
            const std::vector<Word> values(words.begin() + 2,
                                           words.begin() + static_cast<std::ptrdiff_t>(action));
            if (std::string error = ReadValues(values, 0, match); !error.empty()) {
                refuse(error);
                return;
            }
            words.erase(words.begin() + 2, words.begin() + static_cast<std::ptrdiff_t>(action));
        }
    }
    const bool creates = words.size() >= 3 && words[2].text == "create" && !words[2].quoted;
    if (!creates && (words.size() < 4 || words[2].text != "send")) {
        refuse("a line reads '" + trigger + " " + (trigger == "at" ? "SECONDS" : "REQUEST") +
               " send MESSAGE field=value ...'");
        return;
    }
    bool wrongWay = false;
    if (trigger == "at") {
        parsed.trigger = WorldScriptLine::Trigger::kAt;
        if (!readSeconds()) {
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
        if (std::string error = CheckMatch(*request, match, mObjects); !error.empty()) {
            refuse(error);
            return;
        }
        parsed.match = std::move(match);
    }
    if (creates) {
        if (std::string error = ParseCreate(words, maker, mObjects, parsed); !error.empty()) {
            refuse(error);
            return;
        }
        mLines.push_back(std::move(parsed));
        return;
    }
    parsed.message = words[3].text;
    const NetMessageClass* sent = FindClass(parsed.message, kNetFromWorld, wrongWay);
    if (sent == nullptr || wrongWay || sent->create == nullptr) {
        refuse(wrongWay ? parsed.message + " is no message the world sends"
                        : "unknown message '" + parsed.message + "'");
        return;
    }
    std::map<std::string, ScriptValue> values;
    if (std::string error = ReadValues(words, 4, values); !error.empty()) {
        refuse(error);
        return;
    }
    ScriptStreamTail tail;
    if (std::string error = tail.Take(parsed.message, values); !error.empty()) {
        refuse(error);
        return;
    }
    std::unique_ptr<NetMessage> message = sent->create();
    ScriptFieldFiller filler(values, mObjects, parsed.message);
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
    if (std::string error = FirstUntakenRepeat(values); !error.empty()) {
        refuse(error);
        return;
    }
    message->Write();
    tail.Write(message->GetStream());
    parsed.packet.assign(message->GetData(), message->GetData() + message->GetSize());
    mLines.push_back(std::move(parsed));
}

}  // namespace testpeer
