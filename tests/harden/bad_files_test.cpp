// Damaged data files through the real game: for each file the game reads and each way a file gets damaged, one run
// from the intro through the menu, a CLASSIC game to its name entry, a COLOR game and EXIT. The run must end by
// itself with status 0, print exactly the game's messages for that damage, keep the highscores it can, and (in the
// sanitizer build) raise no sanitizer report.
#include "game_process.h"
#include "game_script.h"
#include "run_kokmelo.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

enum class Damage { missing, empty, cutInHalf, randomBytes, farTooLarge, wrongSize };
enum class Family { introTexture, menuTexture, background, sample, song, keyboardImage, highscore, folder };

struct Case {
    std::string name;
    Family family;
    std::vector<std::string> files; // relative to the staged folder
    Damage damage;
};

// The intro's letters and the menu's textures, each in the order their screen loads them.
const std::vector<std::string> kIntroTextures = {"k.png", "o.png", "m.png", "e.png", "l.png"};
const std::vector<std::string> kMenuTextures = {
    "menufont_01.png", "brick_blue.png",  "brick_green.png", "brick_lime.png", "brick_orange.png", "brick_red.png",
    "brick_pink.png",  "brick_yellow.png", "ball_blue.png",  "ball_green.png", "ball_grey.png",     "ball_pink.png",
    "ball_red.png",    "ball_yellow.png",  "ball_frame.png", "ball_select.png"};
const std::vector<std::string> kSamples = {"brick_drop.wav", "new_level.wav", "lines.wav"};
const std::vector<std::string> kSongs = {"title.xm", "classic.xm", "color.xm", "game_over.xm", "highscore.xm"};
const std::vector<std::string> kKeyboardImages = {"keys.png", "keys_s.png", "keys_c.png", "keys_s_c.png",
                                                  "nums.png", "nums_s.png", "nums_c.png", "nums_s_c.png"};
const std::string kData = "GAME_Kokmelo";
const std::string kHighscore = kData + "/highscore.dat";

struct TempFolder {
    std::string path = [] {
        std::string pattern = (fs::temp_directory_path() / "kokmelo-huge-XXXXXX").string();
        return mkdtemp(pattern.data()) ? pattern : std::string();
    }();
    ~TempFolder() { fs::remove_all(path); }
};

std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(generator());
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A real picture of one grey, written row by row so that even a huge one never lies whole in memory.
void writePng(const std::string& path, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width) * 4, 0x80);
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// A WAV of 50 MB whose header tells the truth: 16-bit mono at 44100 Hz.
void writeHugeWav(const std::string& path) {
    const uint32_t dataBytes = 50u << 20;
    std::string header = std::string("RIFF....WAVEfmt ") + std::string("\x10\0\0\0\x01\0\x01\0", 8) +
                         std::string("\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0", 12) + "data....";
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = char(v >> (8 * i));
    };
    put32(4, 36 + dataBytes);
    put32(40, dataBytes);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header;
    const std::string block(1 << 20, '\x10');
    for (uint32_t i = 0; i < dataBytes >> 20; ++i) out << block;
}

// A picture of an odd size that fits no texture.
const int kWrongWidth = 37, kWrongHeight = 23;

// The picture takes a while to compress: it is made once and copied.
void copyHugePng(const std::string& path) {
    static TempFolder folder;
    const std::string made = folder.path + "/huge.png";
    if (!fs::exists(made)) writePng(made, 4096, 4096);
    fs::copy_file(made, path, fs::copy_options::overwrite_existing);
}

void damage(const std::string& path, Damage how, Family family, unsigned seed) {
    const size_t size = fs::is_regular_file(path) ? fs::file_size(path) : 0;
    switch (how) {
    case Damage::missing: fs::remove_all(path); break;
    case Damage::empty: writeFile(path, ""); break;
    case Damage::cutInHalf: fs::resize_file(path, size / 2); break;
    case Damage::randomBytes: writeFile(path, randomBytes(size, seed)); break;
    case Damage::farTooLarge:
        if (family == Family::sample)
            writeHugeWav(path);
        else if (family == Family::highscore) // a table the game can use, and 10 MB after it
            writeFile(path, lowHighscoreTable() + randomBytes(10u << 20, seed));
        else
            copyHugePng(path);
        break;
    case Damage::wrongSize: writePng(path, kWrongWidth, kWrongHeight); break;
    }
}

const char* damageName(Damage d) {
    switch (d) {
    case Damage::missing: return "missing";
    case Damage::empty: return "empty";
    case Damage::cutInHalf: return "cut_in_half";
    case Damage::randomBytes: return "random_bytes";
    case Damage::farTooLarge: return "far_too_large";
    case Damage::wrongSize: return "wrong_size";
    }
    return "";
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    auto prefixed = [](const std::string& folder, const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const auto& n : names) paths.push_back(folder + "/" + n);
        return paths;
    };
    const std::vector<std::string> fonts = {kMenuTextures[0]};
    const std::vector<std::string> bricks(kMenuTextures.begin() + 1, kMenuTextures.begin() + 8);
    const std::vector<std::string> balls(kMenuTextures.begin() + 8, kMenuTextures.end());
    for (Damage d : {Damage::missing, Damage::empty, Damage::cutInHalf, Damage::randomBytes, Damage::farTooLarge}) {
        const std::string suffix = std::string("_") + damageName(d);
        cases.push_back({"letters" + suffix, Family::introTexture, prefixed(kData + "/Textures", kIntroTextures), d});
        cases.push_back({"font" + suffix, Family::menuTexture, prefixed(kData + "/Textures", fonts), d});
        cases.push_back({"bricks" + suffix, Family::menuTexture, prefixed(kData + "/Textures", bricks), d});
        cases.push_back({"balls" + suffix, Family::menuTexture, prefixed(kData + "/Textures", balls), d});
        cases.push_back({"background" + suffix, Family::background, {kData + "/Textures/kokmelo_background.png"}, d});
        for (const std::string& s : kSamples)
            cases.push_back({s.substr(0, s.find('.')) + suffix, Family::sample, {kData + "/Samples/" + s}, d});
        // A module cut short may still hold what the library needs to play it, or not, song by song.
        if (d != Damage::cutInHalf)
            cases.push_back({"songs" + suffix, Family::song, prefixed(kData + "/Music", kSongs), d});
        cases.push_back({"keyboard" + suffix, Family::keyboardImage, prefixed("graphics", kKeyboardImages), d});
        cases.push_back({"highscore" + suffix, Family::highscore, {kHighscore}, d});
    }
    // Pictures of a size their texture or the screen does not have.
    const std::string wrong = std::string("_") + damageName(Damage::wrongSize);
    cases.push_back({"letters" + wrong, Family::introTexture, prefixed(kData + "/Textures", kIntroTextures),
                     Damage::wrongSize});
    cases.push_back({"font" + wrong, Family::menuTexture, prefixed(kData + "/Textures", fonts), Damage::wrongSize});
    cases.push_back({"balls" + wrong, Family::menuTexture, prefixed(kData + "/Textures", balls), Damage::wrongSize});
    cases.push_back({"background" + wrong, Family::background, {kData + "/Textures/kokmelo_background.png"},
                     Damage::wrongSize});
    cases.push_back(
        {"keyboard" + wrong, Family::keyboardImage, prefixed("graphics", kKeyboardImages), Damage::wrongSize});
    for (const std::string folder : {"Textures", "Samples", "Music", "graphics", "GAME_Kokmelo"}) {
        const std::string path = folder == std::string("graphics") || folder == kData ? folder : kData + "/" + folder;
        cases.push_back({std::string("folder_") + folder + "_missing", Family::folder, {path}, Damage::missing});
    }
    return cases;
}

bool damaged(const Case& c, const std::string& relative) {
    for (const std::string& f : c.files)
        if (relative == f || relative.rfind(f + "/", 0) == 0) return true;
    return false;
}

// The library's reason for refusing a damaged sample, as the sound system prints it.
std::string sampleReason(Damage d) {
    switch (d) {
    case Damage::missing: return "Could not open requested file\n";
    case Damage::farTooLarge: return "Out of memory to load sample\n";
    default: return "Sample format not recognized\n";
    }
}

// The library's reason for refusing a damaged song, as the music prints it.
std::string songReason(Damage d) {
    return d == Damage::missing ? "Could not open requested file\n" : "Module format not recognized\n";
}

// What the game says of a picture of the wrong size (one made for the damage): both sizes.
std::string wrongSizeLine(const std::string& path, const std::string& name, Damage d) {
    const std::string size = name == "menufont_01.png"          ? "256x64"
                             : name == "kokmelo_background.png" ? "480x272"
                             : name == "keys.png"               ? "150x150"
                             : name.rfind("ball_", 0) == 0      ? "32x32"
                             : name.rfind("brick_", 0) == 0     ? "16x16"
                                                                : "64x64"; // the intro's letters
    const std::string picture = d == Damage::farTooLarge
                                    ? "4096x4096"
                                    : std::to_string(kWrongWidth) + "x" + std::to_string(kWrongHeight);
    return "Couldn't load " + path + " : the picture is " + picture + ", not " + size + "\n";
}

// The game's messages for the whole run, in the order the run meets the files.
std::string expectedOutput(const Case& c, const std::string& stage) {
    std::string out;
    for (const std::string& song : kSongs)
        if (damaged(c, kData + "/Music/" + song)) out += songReason(c.damage) + "Couldn't load " + song + "\n";
    for (const auto* textures : {&kIntroTextures, &kMenuTextures}) {
        for (const std::string& t : *textures) {
            const std::string relative = kData + "/Textures/" + t;
            if (!damaged(c, relative)) continue;
            if (c.damage == Damage::wrongSize || c.damage == Damage::farTooLarge)
                out += wrongSizeLine(stage + "/" + relative, t, c.damage);
            out += "Failed loading png file: " + stage + "/" + relative + "\n";
        }
    }
    if (damaged(c, kHighscore) && c.family == Family::folder) out += "Couldn't open or create highscore.dat!!!\n";
    if (c.family == Family::highscore && c.damage == Damage::cutInHalf) out += "Wrong filesize for highscore.dat!! (0)\n";
    const std::string background = kData + "/Textures/kokmelo_background.png";
    if (damaged(c, background) && (c.damage == Damage::wrongSize || c.damage == Damage::farTooLarge))
        out += wrongSizeLine(stage + "/" + background, "kokmelo_background.png", c.damage);
    if (damaged(c, background)) out += "Failed loading background image..\n";
    auto samples = [&](const std::vector<std::string>& names) {
        for (const std::string& s : names)
            if (damaged(c, kData + "/Samples/" + s)) out += sampleReason(c.damage) + "Couldn't load " + s + "\n";
    };
    samples({"brick_drop.wav", "new_level.wav", "lines.wav"});
    // The name entry's keyboard stops at its first image that cannot be used; it takes input without its pictures.
    if (c.family == Family::keyboardImage && (c.damage == Damage::wrongSize || c.damage == Damage::farTooLarge))
        out += wrongSizeLine("./graphics/keys.png", "keys.png", c.damage);
    samples({"lines.wav", "new_level.wav"});
    return out;
}

// Whether the CLASSIC game's score enters the list: the staged table lets every score in unless the damage took it.
bool nameEntryExpected(const Case& c) {
    if (c.family == Family::folder) return c.files[0] != kData;
    return c.family != Family::highscore || c.damage == Damage::farTooLarge;
}

std::string tourScript() {
    GameScript script;
    leaveIntro(script);
    viewHighscores(script);
    chooseGame(script, GameType::classic, 9);
    startGame(script);
    dropPieces(script, 15);
    leaveGame(script);
    viewHighscores(script);
    chooseGame(script, GameType::color, 9);
    startGame(script);
    script.wait(300); // the countdown starts at 4 seconds at level 9
    leaveGame(script);
    viewHighscores(script);
    exitGame(script);
    return script.text();
}

std::string withoutLines(const std::string& text, const std::string& unwanted) {
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line != unwanted) kept += line + "\n";
    return kept;
}

class BadFiles : public ::testing::TestWithParam<Case> {};

TEST_P(BadFiles, GameRunsThroughAndSaysWhatIsWrong) {
    const Case& c = GetParam();
    StagedFolder stage;
    writeFile(stage.file(kHighscore), lowHighscoreTable());
    for (const std::string& f : c.files) damage(stage.file(f), c.damage, c.family, 7);
    const std::string tableBefore = readBytes(stage.file(kHighscore));
    const std::string script = stage.write("tour.txt", tourScript());

    const KokmeloRun run = runKokmelo(stage, {"--headless", "--input", script, "--frames", "20000"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Without any of the menu's textures each drawing of the menu and the games says so again, every frame.
    const std::string noTextures = "TC:No textures stored in VRAM.";
    auto allGone = [&](const std::vector<std::string>& textures) {
        return std::all_of(textures.begin(), textures.end(),
                           [&](const std::string& t) { return damaged(c, kData + "/Textures/" + t); });
    };
    EXPECT_EQ(!linesWith(run.out, noTextures).empty(), allGone(kMenuTextures));
    EXPECT_EQ(withoutLines(run.out, noTextures), expectedOutput(c, stage.path()));
    EXPECT_TRUE(linesWith(run.err, "stopped after").empty()) << "the script's EXIT never came";
    EXPECT_TRUE(linesWith(run.err, "Sanitizer").empty()) << run.err;
    EXPECT_TRUE(linesWith(run.err, "runtime error").empty()) << run.err;

    const std::string table = readBytes(stage.file(kHighscore));
    if (nameEntryExpected(c)) {
        ASSERT_EQ(table.size(), 240u) << "the save writes the table alone";
        EXPECT_EQ(table.substr(4, 4), std::string("OAA\0", 4)) << "the CLASSIC entry leads the list";
    } else if (c.family == Family::folder) {
        EXPECT_FALSE(fs::exists(stage.file(kData)));
    } else if (c.damage == Damage::missing || c.damage == Damage::empty) {
        ASSERT_EQ(table.size(), 240u);
        EXPECT_EQ(table.substr(0, 8), std::string("\x10\x27\0\0PSP\0", 8)) << "a new file holds the defaults";
    } else {
        EXPECT_EQ(table, tableBefore) << "a file the game cannot use is left as it was";
    }
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Harden, BadFiles, ::testing::ValuesIn(allCases()), caseName);

} // namespace
