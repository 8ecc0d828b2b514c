// The player's settings.ini: what each line does to the bindings in force, the one message a line that cannot be
// used gives, the host's edits that keep the player's lines, and a write that never leaves a torn file.
#include "files/replace_file.h"
#include "settings/settings_file.h"

#include "gfx/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Joins the names of the keys bound to the named input with commas, in binding order; an unbound
// input gives "". The lookup's result is dereferenced, so callers pass only names that
// consoleInputNamed knows.
std::string keysOf(const Settings& s, const char* input) {
    std::string text;
    for (SDL_Keycode k : s.bindings.keys[*consoleInputNamed(input)]) text += (text.empty() ? "" : ",") + keyName(k);
    return text;
}

// Same as keysOf, but for the input's gamepad buttons, named by padButtonName.
std::string padsOf(const Settings& s, const char* input) {
    std::string text;
    for (auto b : s.bindings.pads[*consoleInputNamed(input)]) text += (text.empty() ? "" : ",") + padButtonName(b);
    return text;
}

// Each text is parsed as if read from "s.ini", and each message starts with that name and a line
// number counted from 1. For example, "CROSS = Spcae" is the file's second line and so gives
// "s.ini:2". Input names are matched by exact case ("cross" is unknown), but key names are not
// ("x" becomes X).
TEST(SettingsFile, LinesBecomeTheBindingsInForceAndBadLinesSayWhatStays) {
    struct Case {
        const char* text;
        const char* input;
        // An empty string means the input has no key left.
        const char* keys; // the input's keys afterwards
        // Every message the parse gives, in order; an empty list means the text was accepted as a
        // whole.
        std::vector<std::string> messages;
    } cases[] = {
        {"", "CROSS", "X", {}},
        {"", "START", "Return,Keypad Enter,P", {}},
        {"", "CIRCLE", "C,O", {}},
        {"[keyboard]\nCROSS = Space\n", "CROSS", "Space", {}},
        {"[keyboard]\ncross = space\n", "CROSS", "X", {"s.ini:2: unknown console input \"cross\"; the line is left "
                                                      "out, every binding stays as it was"}},
        {"[keyboard]\nCROSS = Space, x, Keypad 0\n", "CROSS", "Space,X,Keypad 0", {}},
        // A key bound anew leaves the input it stood for by default...
        {"[keyboard]\nCIRCLE = X\n", "CROSS", "", {}},
        // ...but two lines of the file may share one on purpose.
        {"[keyboard]\nCIRCLE = X\nSQUARE = X\n", "CIRCLE", "X", {}},
        {"[keyboard]\nCROSS =\n", "CROSS", "", {}},
        {"# mine\n\n[keyboard]\n  ; also mine\nSTICK_LEFT = A\n", "STICK_LEFT", "A", {}},
        {"[keyboard]\nCROSS = Spcae\n", "CROSS", "X",
         {"s.ini:2: unknown key name \"Spcae\"; CROSS stays on X"}},
        {"[keyboard]\nCROSS = Space\nCROSS = Nope\n", "CROSS", "Space",
         {"s.ini:3: unknown key name \"Nope\"; CROSS stays on Space"}},
        {"[keyboard]\nTURBO = T\n", "CROSS", "X",
         {"s.ini:2: unknown console input \"TURBO\"; the line is left out, every binding stays as it was"}},
        {"[keyboard]\nCROSS Space\n", "CROSS", "X",
         {"s.ini:2: not a setting (NAME = VALUE under a [section]); the line is left out"}},
        {"CROSS = Space\n", "CROSS", "X",
         {"s.ini:1: not a setting (NAME = VALUE under a [section]); the line is left out"}},
        {"[mouse]\nCROSS = Space\n[keyboard]\nSQUARE = V\n", "SQUARE", "V",
         {"s.ini:1: unknown section [mouse]; its lines are left out"}},
        {"\x01\x02garbage\xff\n[keyboard]\nCROSS = Space\n", "CROSS", "Space",
         {"s.ini:1: not a setting (NAME = VALUE under a [section]); the line is left out"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> messages;
        // parseSettings appends its messages to this vector rather than failing, so the bindings
        // it returns are always the ones in force.
        const Settings s = parseSettings(c.text, "s.ini", messages);
        // A rejected key name leaves the input on the keys it had just before. Those can come from
        // an earlier line of the same file, as in the case where the first CROSS line sets Space
        // and the second line's "Nope" is refused.
        EXPECT_EQ(keysOf(s, c.input), c.keys) << c.text;
        EXPECT_EQ(messages, c.messages) << c.text;
    }
}

TEST(SettingsFile, GamepadWindowSoundAndTapSettings) {
    std::vector<std::string> messages;
    const Settings s = parseSettings("[gamepad]\nCROSS = b, leftstick\nCIRCLE = turbo\n"
                                     "[window]\nsize = 1000x600\nfullscreen = yes\n"
                                     "[sound]\nmute = true\n"
                                     "[keys]\nresponsive = false\nrepeat_delay = 180\nrepeat_rate = 5\nvolume = 3\n",
                                     "s.ini", messages);
    EXPECT_EQ(padsOf(s, "CROSS"), "b,leftstick");
    EXPECT_EQ(padsOf(s, "CIRCLE"), "");
    // HOME, which no line names, keeps its default button.
    EXPECT_EQ(padsOf(s, "HOME"), "guide");
    EXPECT_EQ(s.window.width, 1000);
    EXPECT_EQ(s.window.height, 600);
    // "yes" counts as true for fullscreen.
    EXPECT_TRUE(s.window.fullscreen);
    EXPECT_TRUE(s.window.muted);
    EXPECT_FALSE(s.taps.responsive);
    EXPECT_EQ(s.taps.repeatDelayMs, 180);
    // 150 is the default repeat rate, which stays in force because 5 is below the minimum of 20.
    EXPECT_EQ(s.taps.repeatRateMs, 150);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "s.ini:3: unknown gamepad button \"turbo\"; CIRCLE stays unbound", // CROSS took b
                            "s.ini:12: repeat_rate needs milliseconds from 20 to 5000, not \"5\"; it stays 150",
                            "s.ini:13: unknown setting \"volume\" in [keys]; the line is left out",
                        }));
}

// [sound]: the music switch and the two volumes; a value that cannot be used says so and leaves the default.
TEST(SettingsFile, SoundSettingsAndWhatStaysOfABadValue) {
    struct Case {
        const char* text;
        bool music;
        int musicPercent;
        int effectsPercent;
        // The music volume is checked against kDefaultMusicVolume rather than a fixed number, so
        // the expected values follow that constant.
        std::vector<std::string> messages;
    } cases[] = {
        {"", true, kDefaultMusicVolume, 100, {}},
        {"[sound]\nmusic = false\nmusic_volume = 0\neffects_volume = 100\n", false, 0, 100, {}},
        {"[sound]\nmusic = on\nmusic_volume = 100\neffects_volume = 0\n", true, 100, 0, {}},
        {"[sound]\nmusic = quiet\n", true, kDefaultMusicVolume, 100,
         {"s.ini:2: music needs true or false; the music is on"}},
        {"[sound]\nmusic_volume = 101\neffects_volume = -1\n", true, kDefaultMusicVolume, 100,
         {"s.ini:2: music_volume needs a percentage from 0 to 100, not \"101\"; it stays " +
              std::to_string(kDefaultMusicVolume),
          "s.ini:3: effects_volume needs a percentage from 0 to 100, not \"-1\"; it stays 100"}},
        {"[sound]\neffects_volume = 50\neffects_volume = 50%\nmusic_volume =\n", true, kDefaultMusicVolume, 50,
         {"s.ini:3: effects_volume needs a percentage from 0 to 100, not \"50%\"; it stays 50",
          "s.ini:4: music_volume needs a percentage from 0 to 100, not \"\"; it stays " +
              std::to_string(kDefaultMusicVolume)}},
        {"[window]\nmusic_volume = 10\n", true, kDefaultMusicVolume, 100,
         {"s.ini:2: unknown setting \"music_volume\" in [window]; the line is left out"}},
    };
    // The cases show that a repeated setting keeps the last value that could be used:
    // effects_volume = 50 stands after "50%" is refused. An empty value is refused like any other
    // bad one.
    for (const Case& c : cases) {
        std::vector<std::string> messages;
        const Settings s = parseSettings(c.text, "s.ini", messages);
        // "on" is accepted for music as well as true; a value it does not take ("quiet") leaves
        // the music on.
        EXPECT_EQ(s.window.music, c.music) << c.text;
        EXPECT_EQ(s.volumes.musicPercent, c.musicPercent) << c.text;
        EXPECT_EQ(s.volumes.effectsPercent, c.effectsPercent) << c.text;
        EXPECT_EQ(messages, c.messages) << c.text;
    }
}

TEST(SettingsFile, TheHostsEditsKeepThePlayersLines) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "[window]\nsize = 960x544\nfullscreen = true\n\n[sound]\nmute = false\nmusic = false\n"},
        {"# my keys\n[keyboard]\nCROSS = Space\n[window]\nsize = 1x1 # old\n",
         "# my keys\n[keyboard]\nCROSS = Space\n[window]\nsize = 960x544\nfullscreen = true\n\n[sound]\nmute = false\n"
         "music = false\n"},
        {"[sound]\nmute = true\n\n[window]\n# comment\n",
         "[sound]\nmute = false\nmusic = false\n\n[window]\n# comment\nsize = 960x544\nfullscreen = true\n"},
        // The volumes are the player's to write: the host changes only the music's switch.
        {"[sound]\nmusic_volume = 20\nmusic = true\neffects_volume = 70\n",
         "[sound]\nmusic_volume = 20\nmusic = false\neffects_volume = 70\nmute = false\n\n[window]\nsize = 960x544\n"
         "fullscreen = true\n"},
    };
    // One WindowSettings is used for every case. muted is left as it was constructed, which the
    // expected texts show as "mute = false".
    WindowSettings window;
    window.width = 960;
    window.height = 544;
    window.fullscreen = true;
    window.music = false;
    for (const Case& c : cases) {
        // The host's keys (size, fullscreen, mute, music) are rewritten in place where a line has
        // them, including the trailing "# old" of "size = 1x1 # old". Keys that are missing go
        // after the last line of their section, and a missing section is added after a blank line.
        // Every other line is kept word for word.
        const std::string after = withWindowSettings(c.before, window);
        EXPECT_EQ(after, c.after) << c.before;
        std::vector<std::string> messages;
        // Each edited text must parse again with no message and give back the window values
        // written, so the host's output stays readable by its own parser.
        const Settings again = parseSettings(after, "s.ini", messages);
        EXPECT_TRUE(messages.empty()) << after;
        EXPECT_EQ(again.window.width, 960);
        EXPECT_TRUE(again.window.fullscreen);
        EXPECT_FALSE(again.window.music);
    }
}

TEST(SettingsFile, PathFollowsXdgConfigHome) {
    // The value is copied into keep because setenv may invalidate the pointer that getenv
    // returned.
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    EXPECT_EQ(settingsPath(), "/x/conf/kokmelo/settings.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored, as the XDG rules say
    setenv("HOME", "/home/p", 1);
    // With the relative value ignored, the path falls back to HOME's .config folder.
    EXPECT_EQ(settingsPath(), "/home/p/.config/kokmelo/settings.ini");
    if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

// A write killed after the new file is complete but before it replaces the old one leaves the old one whole.
TEST(SettingsFile, AWriteKilledBeforeItsRenameLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("conf/settings.ini");
    std::string error;
    // A first complete write supplies the old file that the killed write must leave whole.
    ASSERT_TRUE(replaceFile(path, "[sound]\nmute = true\n", error)) << error;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        std::string e;
        // The callback is the point replaceFile pauses at, per the test's name, after the new file
        // is complete and before the rename. The child reports reaching it over the pipe, then
        // waits in pause() until it is killed.
        replaceFile(path, std::string(100000, '#'), e, [&] {
            (void)!write(ready[1], "!", 1);
            pause();
        });
        _exit(0);
    }
    char c = 0;
    // The parent blocks on this byte, so the kill can only land once the child is inside the
    // callback.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // SIGKILL cannot be caught, so the child gets no chance to tidy up, and the new file it wrote
    // is left behind beside settings.ini.
    kill(child, SIGKILL);
    // The child is reaped before the file is read, so the kill has taken effect.
    waitpid(child, nullptr, 0);
    std::string text;
    ASSERT_TRUE(readWholeFile(path, text));
    // The settings file must still hold the first write's text, byte for byte.
    EXPECT_EQ(text, "[sound]\nmute = true\n");
    // The next write goes through over the leftover.
    ASSERT_TRUE(replaceFile(path, "[sound]\nmute = false\n", error)) << error;
    ASSERT_TRUE(readWholeFile(path, text));
    // The file must now hold the latest text, with nothing of the 100000 '#' bytes left in it.
    EXPECT_EQ(text, "[sound]\nmute = false\n");
    close(ready[0]);
    close(ready[1]);
}

} // namespace
