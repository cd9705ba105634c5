/*
 * Checks how start-up arguments become settings. Login options are taken out of argv first, the
 * arguments left over are parsed as switches, and the parsed switches are then applied on top of
 * existing client settings. A switch that was not given stays an empty optional, which is how
 * applying it knows to leave a setting alone.
 */
#include "knclient/shell/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "knclient/engine/ClientSettings.h"

TEST(CommandLineTest, SwitchesTakeTheirValuesAndIgnoreTheRest) {
    // Covers both prefixes, dash and slash, and quotes that are removed from the value. "-X:1" has
    // the form of a switch but an unknown name, while "junk" has no prefix and counts as a stray
    // word.
    const CommandLineSwitches s =
        CommandLineSwitches::Parse({"-K:\"a b\"", "/w:World", "-X:1", "junk", "-LANG:ru"});
    EXPECT_EQ(s.loginToken, std::optional<std::string>("a b"));
    EXPECT_EQ(s.world, std::optional<std::string>("World"));
    EXPECT_EQ(s.language, std::optional<std::string>("ru"));
    EXPECT_FALSE(s.character);
    EXPECT_FALSE(s.playerName);
    EXPECT_EQ(s.unknownSwitches, std::vector<std::string>{"-X:1"}) << "named in a warning";
    EXPECT_EQ(s.strayWords, 1) << "counted, never echoed";
}

TEST(CommandLineTest, EachSwitchForm) {
    struct Case {
        std::string argument;
        // An empty optional means the switch was absent, which differs from a present but empty
        // value: "-K:" must give an empty string and not nothing.
        std::optional<std::string> token, world, character, name, language;
    };
    // Names match in either case but only as a whole, so "-LAN:de" does not set the language.
    const std::vector<Case> cases = {
        {"-K:a b", "a b", {}, {}, {}, {}},      // one shell-quoted argument
        {"-k:\"a\"b", "ab", {}, {}, {}, {}},    // quotes group, never end
        {"-K:\"open", "open", {}, {}, {}, {}},  // unclosed quote runs to the end
        {"-K:", "", {}, {}, {}, {}},
        {"/C:Hero", {}, {}, "Hero", {}, {}},
        {"-n:Name", {}, {}, {}, "Name", {}},
        {"/lang:de", {}, {}, {}, {}, "de"},
        {"-LAN:de", {}, {}, {}, {}, {}},
        {"K:plain", {}, {}, {}, {}, {}},  // no dash or slash
        {"--K:x", {}, {}, {}, {}, {}},    // "-K:x" is no known switch
        {"-", {}, {}, {}, {}, {}},
        {"", {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Adds the argument to any failure message, since all the cases share the same checks.
        SCOPED_TRACE(c.argument);
        const CommandLineSwitches s = CommandLineSwitches::Parse({c.argument});
        EXPECT_EQ(s.loginToken, c.token);
        EXPECT_EQ(s.world, c.world);
        EXPECT_EQ(s.character, c.character);
        EXPECT_EQ(s.playerName, c.name);
        EXPECT_EQ(s.language, c.language);
    }
}

TEST(CommandLineTest, LaterSwitchesWinAndEmptyLineChangesNothing) {
    ClientSettings settings;
    settings.loginToken = "t";
    settings.world = "w";
    settings.language = "en";
    CommandLineSwitches::Parse({}).ApplyTo(settings);
    EXPECT_EQ(settings.loginToken, "t");
    EXPECT_EQ(settings.world, "w");
    EXPECT_EQ(settings.language, "en");
    // The flag tells a language chosen by switch from one already in the settings; it turns true
    // below once -LANG is applied.
    EXPECT_FALSE(settings.languageForced);

    CommandLineSwitches::Parse({"-W:one", "-W:two", "-LANG:ru"}).ApplyTo(settings);
    EXPECT_EQ(settings.world, "two");
    EXPECT_EQ(settings.language, "ru");
    EXPECT_TRUE(settings.languageForced);
    EXPECT_EQ(settings.loginToken, "t");
}

TEST(CommandLineTest, LoginOptionsTakeTheirValuesOutOfTheSwitches) {
    const char* argv[] = {"korvane", "--user",    "-W:bob", "--password",
                          "-K:pw",   "--offline", "-C:x"};
    std::vector<std::string> rest;
    const LoginOptions options = LoginOptions::Parse(7, argv, rest);
    // An option takes the next argument whatever it looks like, so "-W:bob" becomes the user and
    // never reaches the switch parser as a world.
    EXPECT_EQ(options.user, "-W:bob");
    EXPECT_EQ(options.password, "-K:pw");
    EXPECT_TRUE(options.offline);
    EXPECT_TRUE(options.given);
    // Positions count from the program name at 0, which puts the password's value at 4.
    EXPECT_EQ(options.passwordArguments, std::vector<int>{4});
    // The program name and the consumed options and values are left out, so one argument remains
    // for the switch parser.
    EXPECT_EQ(rest, std::vector<std::string>{"-C:x"});
    const CommandLineSwitches s = CommandLineSwitches::Parse(rest);
    EXPECT_FALSE(s.world);
    EXPECT_FALSE(s.loginToken);

    // A trailing option without its value is an ordinary argument.
    const char* bare[] = {"korvane", "--password"};
    const LoginOptions defaults = LoginOptions::Parse(2, bare, rest);
    // With no value following, the option is not consumed: the defaults stay and given remains
    // false.
    EXPECT_EQ(defaults.user, "user");
    EXPECT_EQ(defaults.password, "pw");
    EXPECT_FALSE(defaults.offline);
    EXPECT_FALSE(defaults.given);
}
