// The menu, its submenus and the credits through the real host and module file, headless, read off saved frames.
#include "run_kokmelo.h"
#include "screen_text.h"

#include "gfx/png_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <map>
#include <string>
#include <vector>

namespace {

// Builds an input script. Start goes down at frame 5 and ends the intro: frame 6 is the menu's first. Then each tap
// holds its buttons for two frames, four frames apart; the menu acts on the release in the frame after it, so that
// frame, the last before the next tap, is the first to show the tap's effect.
class Script {
public:
    static constexpr int kFirstMenuFrame = 6;

    Script() : text_("0 -\n5 START\n7 -\n"), frame_(11) {}
    Script& tap(const std::string& buttons, int times = 1) { return hold(buttons, 2, times); }
    Script& hold(const std::string& buttons, int frames, int times = 1) {
        for (int i = 0; i < times; ++i) {
            text_ += std::to_string(frame_) + " " + buttons + "\n" + std::to_string(frame_ + frames) + " -\n";
            frame_ += frames + 2;
        }
        return *this;
    }
    // Saves the first frame that shows the last tap's effect, or one that many frames later.
    Script& shot(const std::string& name, int later = 0) {
        shots_[name] = frame_ - 1 + later;
        return *this;
    }
    Script& shotAt(const std::string& name, int frame) {
        shots_[name] = frame;
        return *this;
    }
    const std::string& text() const { return text_; }
    const std::map<std::string, int>& shots() const { return shots_; }
    int frame() const { return frame_; }

private:
    std::string text_;
    int frame_;
    std::map<std::string, int> shots_;
};

struct MenuRun {
    KokmeloRun run;
    std::map<std::string, Picture> frames;
};

MenuRun runScript(const StagedFolder& stage, const Script& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--input", stage.write("script.txt", script.text())};
    for (const auto& [name, frame] : script.shots())
        args.insert(args.end(), {"--screenshot", std::to_string(frame) + ":" + stage.file(name + ".png")});
    args.insert(args.end(), extra.begin(), extra.end());
    MenuRun result{runKokmelo(stage, args), {}};
    for (const auto& [name, frame] : script.shots())
        result.frames[name] = loadPicture(stage.file(name + ".png"), 480, 272);
    return result;
}

const std::vector<std::string> kMainItems = {"START", "GAME TYPE", "LEVEL", "INSTRUCTIONS",
                                             "CREDITS", "HIGHSCORE", "EXIT"};

// The highlighted line at full strength, every other at half.
void expectList(const ScreenText& screen, const Picture& frame, const std::vector<std::string>& lines, int firstY,
                int highlighted, const std::string& where) {
    for (size_t k = 0; k < lines.size(); ++k) {
        const int x = 240 - 8 * int(lines[k].size());
        EXPECT_TRUE(screen.shows(frame, lines[k], x, firstY + 16 * int(k), int(k) == highlighted ? 255 : 128))
            << where;
    }
}

// The list a fresh folder's highscore file holds.
std::vector<std::string> defaultScores(int best) {
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%05d  PSP", best - best / 10 * i);
        lines.push_back(line);
    }
    return lines;
}

bool sameRgb(uint32_t a, uint32_t b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// Whether nothing at all is drawn over the background picture.
bool onlyBackground(const ScreenText& screen, const Picture& frame) {
    for (int y = 0; y < 272; ++y)
        for (int x = 0; x < 480; ++x)
            if (!sameRgb(frame.at(x, y), screen.background().at(x, y))) return false;
    return true;
}

const std::string kVersion = "KOKMELO VER. 0.7";
constexpr uint32_t kClearColour = 0xFF1009B2;

TEST(MenuEndToEnd, MainMenuEdgesTheVersionLineAndExit) {
    StagedFolder stage;
    ScreenText screen(stage);
    Script script;
    script.shotAt("first", Script::kFirstMenuFrame).shotAt("second", Script::kFirstMenuFrame + 1);
    script.tap("UP").shot("top").tap("SELECT").shot("version");
    script.tap("DOWN", 7).shot("bottom").tap("CROSS+SQUARE").shot("two buttons").tap("SELECT").shot("no version");
    script.tap("CROSS");

    const MenuRun menu = runScript(stage, script, {"--frames", std::to_string(script.frame() + 60)});
    EXPECT_EQ(menu.run.status, 0) << menu.run.err;
    EXPECT_TRUE(linesWith(menu.run.err, "stopped after").empty()) << "EXIT must end the run: " << menu.run.err;

    // The first menu frame shows the clear colour where the later ones show the background picture.
    ASSERT_FALSE(sameRgb(screen.background().at(10, 10), kClearColour));
    EXPECT_TRUE(sameRgb(menu.frames.at("first").at(10, 10), kClearColour));
    EXPECT_TRUE(sameRgb(menu.frames.at("second").at(10, 10), screen.background().at(10, 10)));
    expectList(screen, menu.frames.at("second"), kMainItems, 72, 0, "the first frames");

    expectList(screen, menu.frames.at("top"), kMainItems, 72, 0, "Up on START");
    EXPECT_EQ(screen.ink(menu.frames.at("top"), 144, 250, 12, 16), std::string(16, ' '));
    expectList(screen, menu.frames.at("bottom"), kMainItems, 72, 6, "Down on EXIT");
    expectList(screen, menu.frames.at("two buttons"), kMainItems, 72, 6, "Cross and Square");
    for (const char* shown : {"version", "bottom", "two buttons"})
        EXPECT_EQ(screen.ink(menu.frames.at(shown), 144, 250, 12, 16), ScreenText::inkOf(kVersion)) << shown;
    EXPECT_EQ(screen.ink(menu.frames.at("no version"), 144, 250, 12, 16), std::string(16, ' '));
}

TEST(MenuEndToEnd, SubmenusChooseAndTheHighscoreListFollowsTheGameType) {
    StagedFolder stage;
    ScreenText screen(stage);
    Script script;
    script.tap("DOWN", 5).tap("CROSS").shot("classic scores").tap("CROSS");
    script.tap("UP", 4).tap("CROSS").tap("UP").shot("classic").tap("DOWN", 2).shot("color").tap("CROSS").shot("main");
    script.tap("DOWN", 4).tap("CROSS").shot("color scores").tap("CROSS");
    script.tap("UP", 3).tap("CROSS").tap("UP").shot("level 1").tap("DOWN", 9).tap("SELECT").shot("level 9");
    script.tap("CROSS").tap("CROSS").shot("level kept");
    // Held for 40 frames in the menu, Up repeats every quarter second: twice, and the release moves once more.
    script.hold("UP", 40).shot("held");

    const MenuRun menu = runScript(stage, script, {"--frames", std::to_string(script.frame())});
    ASSERT_EQ(menu.run.status, 0) << menu.run.err;

    expectList(screen, menu.frames.at("classic scores"), defaultScores(10000), 40, 0, "CLASSIC's list");
    expectList(screen, menu.frames.at("classic"), {"CLASSIC", "COLOR"}, 72, 0, "Up on CLASSIC");
    expectList(screen, menu.frames.at("color"), {"CLASSIC", "COLOR"}, 72, 1, "Down on COLOR");
    expectList(screen, menu.frames.at("main"), kMainItems, 72, 1, "back from GAME TYPE");
    expectList(screen, menu.frames.at("color scores"), defaultScores(50000), 40, 0, "COLOR's list");
    const std::vector<std::string> levels = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    expectList(screen, menu.frames.at("level 1"), levels, 40, 0, "Up on 1");
    expectList(screen, menu.frames.at("level 9"), levels, 40, 8, "Down on 9, Select in a submenu");
    EXPECT_EQ(screen.ink(menu.frames.at("level 9"), 144, 250, 12, 16), std::string(16, ' '));
    expectList(screen, menu.frames.at("level kept"), levels, 40, 8, "the level is kept");
    expectList(screen, menu.frames.at("held"), levels, 40, 5, "Up held for 40 frames");
}

TEST(MenuEndToEnd, LevelShowsAndStartsTheLevelOfTheGameTypeChosen) {
    StagedFolder stage;
    ScreenText screen(stage);
    Script script;
    script.tap("DOWN", 2).tap("CROSS").tap("DOWN", 4).tap("CROSS"); // CLASSIC at 5
    script.tap("UP").tap("CROSS").tap("DOWN").tap("CROSS"); // COLOR
    script.tap("DOWN").tap("CROSS").shot("color's level").tap("DOWN", 2).tap("CROSS"); // COLOR at 3
    script.tap("UP").tap("CROSS").tap("UP").tap("CROSS"); // CLASSIC
    script.tap("DOWN").tap("CROSS").shot("classic's level").tap("CROSS");
    script.tap("UP", 2).tap("CROSS").shot("classic game", 1);
    // Paused and left; then COLOR started.
    script.tap("START").tap("CIRCLE").tap("DOWN").tap("CROSS").tap("DOWN").tap("CROSS");
    script.tap("UP").tap("CROSS").shot("color game", 1);

    const MenuRun menu = runScript(stage, script, {"--frames", std::to_string(script.frame() + 10)});
    ASSERT_EQ(menu.run.status, 0) << menu.run.err;
    const std::vector<std::string> levels = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    expectList(screen, menu.frames.at("color's level"), levels, 40, 0, "COLOR's level, CLASSIC's at 5");
    expectList(screen, menu.frames.at("classic's level"), levels, 40, 4, "CLASSIC's level, COLOR's at 3");
    EXPECT_TRUE(screen.shows(menu.frames.at("classic game"), "05", 398, 62, 255)) << "CLASSIC starts at 5";
    EXPECT_TRUE(screen.shows(menu.frames.at("color game"), "03", 398, 62, 255)) << "COLOR starts at 3";
}

TEST(MenuEndToEnd, InstructionsScrollToTheirLastLineAndCrossLeavesThem) {
    StagedFolder stage;
    ScreenText screen(stage);
    Script script;
    script.tap("DOWN", 3).tap("CROSS").shot("chosen").tap("UP").shot("top");
    script.tap("DOWN", 22).shot("end").tap("DOWN").shot("past the end").tap("CROSS").shot("left");

    const MenuRun menu = runScript(stage, script, {"--frames", std::to_string(script.frame())});
    ASSERT_EQ(menu.run.status, 0) << menu.run.err;

    // The frame that reads the choice draws the new screen's list, and the instructions have none.
    EXPECT_TRUE(onlyBackground(screen, menu.frames.at("chosen")));

    // Lines 14 pixels apart from y 48 in 12-pixel glyphs; the slash and the parenthesis leave gaps.
    const auto line = [&](const char* shot, int row, const std::string& text) {
        EXPECT_EQ(screen.ink(menu.frames.at(shot), 130, 48 + 14 * row, 12, int(text.size())), ScreenText::inkOf(text))
            << shot << ": \"" << text << "\"";
    };
    for (const char* shot : {"top", "left"}) {
        EXPECT_TRUE(screen.shows(menu.frames.at(shot), "INSTRUCTIONS", 144, 16, 255)) << shot;
        EXPECT_EQ(screen.ink(menu.frames.at(shot), 144, 36, 8, 25), ScreenText::inkOf("USE UP AND DOWN TO SCROLL"));
    }
    line("top", 0, "                  ");
    line("top", 1, "USE UP AND DOWN TO");
    line("top", 10, "USE LEFT/LTRIGGER");
    line("top", 14, "DOWN MOVES DOWN");
    for (const char* shot : {"end", "past the end"}) {
        line(shot, 0, "TO MOVE. CROSS FOR");
        line(shot, 3, "SELECTION (WILL");
        line(shot, 14, "READ IN README.TXT");
    }
    EXPECT_EQ(screen.ink(menu.frames.at("end"), 130, 48 + 14 * 15, 12, 18), std::string(18, ' '));
    // Leaving draws the instructions scrolled back to the top and, over them, the main menu list: left of START
    // the instructions' second line stands clear, and so does the highlighted item right of the instructions.
    EXPECT_EQ(screen.ink(menu.frames.at("left"), 130, 62, 12, 5), ScreenText::inkOf("USE U"));
    EXPECT_TRUE(screen.shows(menu.frames.at("left"), "CTIONS", 240, 120, 255));

    // The guide the last line sends the player to lies beside the module file.
    const std::string guide = readBytes(stage.file("README.TXT"));
    for (const char* part : {"CLASSIC", "COLOR", "ENTERING YOUR NAME", "POINTS"})
        EXPECT_NE(guide.find(part), std::string::npos) << part;
}

TEST(MenuEndToEnd, CreditsShowTheTeamAndCrossLeavesThemWithAnotherButtonHeld) {
    StagedFolder stage;
    ScreenText screen(stage);
    Script script;
    script.tap("DOWN", 4).tap("CROSS").shot("chosen").shot("credits", 1).tap("DOWN").tap("SQUARE").shot("still");
    script.tap("CROSS+SQUARE").shot("left").shot("menu", 1);

    const MenuRun menu = runScript(stage, script, {"--frames", std::to_string(script.frame())});
    ASSERT_EQ(menu.run.status, 0) << menu.run.err;

    EXPECT_TRUE(onlyBackground(screen, menu.frames.at("chosen")));
    // Headings from x 136, names ending at x 344, greetings centred. The pieces start falling 30 frames after the
    // credits are chosen, so none covers the text yet.
    const struct {
        const char* text;
        int x, y;
    } lines[] = {{"CODING", 136, 42},        {"THE CODER", 200, 62},     {"GRAPHICS", 136, 102},
                 {"PIXEL CREW", 184, 122},   {"MUSIC", 136, 162},        {"TONE FOUNDRY", 152, 182},
                 {"GREETS : YOU", 144, 222}, {"TESTERS FANS", 144, 242}};
    for (const char* shot : {"credits", "still"})
        for (const auto& l : lines) EXPECT_TRUE(screen.shows(menu.frames.at(shot), l.text, l.x, l.y, 255)) << shot;

    // The frame that sees Cross draws nothing; the next one is the main menu, still on CREDITS.
    EXPECT_TRUE(onlyBackground(screen, menu.frames.at("left")));
    expectList(screen, menu.frames.at("menu"), kMainItems, 72, 4, "back from the credits");
}

TEST(MenuEndToEnd, ABackgroundThatCannotBeLoadedIsReportedAndTheClearColourShows) {
    const std::string picture = "GAME_Kokmelo/Textures/kokmelo_background.png";
    const struct {
        const char* what;
        int width; // 0: no file at all
    } cases[] = {{"missing", 0}, {"one column too wide", 481}};
    for (const auto& c : cases) {
        StagedFolder stage;
        std::filesystem::remove(stage.file(picture));
        if (c.width) writeFileBytes(stage.file(picture), encodePng(makeVariedPicture(c.width, 272, PNG_COLOR_TYPE_RGB,
                                                                                     8, false, 7)));
        Script script;
        script.shotAt("later", 20);
        const MenuRun menu = runScript(stage, script, {"--frames", "20"});
        ASSERT_EQ(menu.run.status, 0) << c.what << menu.run.err;
        EXPECT_EQ(linesWith(menu.run.out, "Failed loading background image..").size(), 1u) << c.what << menu.run.out;
        EXPECT_TRUE(sameRgb(menu.frames.at("later").at(10, 10), kClearColour)) << c.what;
    }
}

} // namespace
