#pragma once
#include <optional>
#include <string>
#include <vector>

// Where the login token comes from, and keeping it out of sight: the "K:"
// switch, else the variable KORVANE_LOGIN_TOKEN, else the file named by
// KORVANE_LOGIN_TOKEN_FILE.  Other users can read a process's arguments and
// environment, so a token passed there is wiped from both once it is held.
namespace login_token {

inline constexpr const char* kVariable = "KORVANE_LOGIN_TOKEN";
inline constexpr const char* kFileVariable = "KORVANE_LOGIN_TOKEN_FILE";
// A token file longer than this is no token file.
inline constexpr size_t kMaxFileSize = 4096;

enum class Source { kNone, kCommandLine, kEnvironment, kFile };

enum class FileResult {
    kRead,
    kMissing,       // cannot be opened (or is a symbolic link)
    kNotRegular,    // a folder, device or pipe
    kNotOwned,      // another user's file
    kOpenToOthers,  // group or others may read or write it
    kUnreadable,    // read error, too long, or empty
};

// Reads a token file: the user's own regular file that only its owner may
// use (mode 0600 or stricter).  One trailing line end is dropped.
[[nodiscard]] FileResult ReadFile(const std::string& path, std::string& token);
const char* DescribeFileResult(FileResult result);

struct Resolved {
    Source source = Source::kNone;
    std::string token;
};

// The token of the command line when given, else of the environment; a
// refused token file is logged and gives none.  Both variables are removed
// from the environment, the token's characters in it overwritten first.
Resolved Resolve(const std::optional<std::string>& fromCommandLine);

// What a secret argument shows once masked, whatever its length.
inline constexpr const char* kArgumentMask = "***";

// Masks the secrets of the process arguments (what /proc/<pid>/cmdline
// shows): the value of every "K:" switch and each argument of
// `secretArguments` (the password after "--password") become
// kArgumentMask, so their lengths no longer show either.  The arguments are
// written again one after the other in the space they had, argv pointing at
// their new places and the freed tail zeroed; where they are not laid out
// in one block each secret is masked in place.
void MaskSecretArguments(int argc, char** argv, const std::vector<int>& secretArguments);
// Overwrites the variable's value in the environment block with '*', then
// removes the variable.
void WipeVariable(const char* name);
// Zeroes the characters and empties the text.
void WipeText(std::string& text);

}  // namespace login_token
