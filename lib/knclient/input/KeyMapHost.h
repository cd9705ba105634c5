#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the key maps ask of the client UI module: its string table and text
// formatter, its queue of HUD texts, its global flags and the key-binding
// editor's changed flag.  The UI module installs its answer; tests install
// fakes.  Without a host the texts are the keys themselves and nothing is
// queued.
class KeyMapHost {
public:
    // Set while the UI has the arrow and number-pad keys to itself.
    static constexpr uint32_t kFlagArrowKeysTaken = 0x1000;

    virtual ~KeyMapHost() = default;
    static KeyMapHost* Get();
    static void Set(KeyMapHost* host);

    // The string-table text of a key; false when the table has none.
    virtual bool LookUpString(const std::string& key, std::u16string& text) = 0;
    // A string-table text used as a format with one text argument.
    virtual std::u16string FormatText(const std::u16string& format,
                                      const std::u16string& argument) = 0;
    // Printed as system chat lines once the HUD exists.
    virtual void QueueHudText(const std::string& text) = 0;
    virtual bool IsGlobalFlagSet(uint32_t flag) const = 0;
    // Makes the key-binding editor's next save write the key-map files.
    virtual void SetEditorChanged() = 0;
};

// The player's avatar as the key maps see it: its list of active sets,
// searched from the last entry to the first.
class KeyMapPlayer {
public:
    virtual ~KeyMapPlayer() = default;
    virtual const std::vector<int32_t>& GetActiveKeyMapSets() const = 0;
};
