#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "core/text/WideFormat.h"

class Avatar;
class ColorManager;
class StringTable;
class TerminalUI;
class UIDataSource;
struct TerminalItem;

// What the screens without item icons (certification, implant and main
// terminals) share.
namespace terminaltexts {

// The string-table text of the key used as a printf format with the
// arguments.  A text whose conversions do not match the arguments is shown
// as it stands and logged once per key.
std::u16string CheckedFormat(StringTable& strings, const char* key,
                             std::initializer_list<WideArg> args);

// The line break and white colour code that separate a warning from the
// description below it.
inline constexpr char16_t kSeparator[] = u"\n\\#FFFFFF\n";

// The player's avatar; null without a game or when the player is none.
Avatar* PlayerAvatar();

// The Cancel button of a terminal screen: every object view closes; at a
// terminal inside a vehicle the player then asks to dismount.
void CancelAtTerminal(TerminalUI& screen);

// Replaces the rows with one per entry: "internationalize", "price" (empty
// for a heading, whose price is negative), "IsHeading", "IsNotHeading",
// "color" (HUD colour 58 for an entry that may not be had, else 57) and the
// key ("ableToBuy" or "ableToSell"), false for a heading or such an entry;
// the colours are the given table's.
void FillEntryRows(UIDataSource& rows, const std::vector<TerminalItem>& entries, const char* key,
                   const ColorManager& table);

}  // namespace terminaltexts
