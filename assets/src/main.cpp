// kokmelo_assetgen: paints every texture and keyboard image and synthesises every sample of the game, and
// writes them into the staged folder together with a contact sheet for review. Given --music DIR, it also writes
// the game's songs into DIR. Given --icons DIR and --icon-sizes N,N,..., it also paints the desktop icon into
// DIR/NxN/apps/kokmelo.png, as an icon theme lays it out. The output depends on nothing but this program and the
// two DejaVu fonts it is given, so every run writes the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Art.h"
#include "ContactSheet.h"
#include "GlyphRenderer.h"
#include "KeyboardArt.h"
#include "Palette.h"
#include "PngFile.h"
#include "Songs.h"
#include "Sounds.h"
#include "WavFile.h"
#include "XmFile.h"

namespace {

// Arguments are read in flag-value pairs from position 1. A trailing unpaired argument is ignored,
// and a repeated flag keeps its last value.
std::map<std::string, std::string> parseOptions(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  // A missing option throws, which main's handler turns into a message and status 1.
  for (const char* required : {"--textures", "--samples", "--graphics", "--sheet", "--font-sans", "--font-mono"})
    if (!options.count(required)) throw std::runtime_error(std::string("missing option ") + required);
  return options;
}

void writeSongs(const std::string& folder) {
  // Each file name is paired with the function that composes its song. A song that fails
  // encodeXm's checks throws and ends the run.
  const std::pair<const char*, XmModule (*)()> songs[] = {{"title.xm", titleSong},
                                                          {"classic.xm", classicSong},
                                                          {"color.xm", colorSong},
                                                          {"game_over.xm", gameOverSong},
                                                          {"highscore.xm", highscoreSong}};
  // The folder is not created here; if it does not exist, writeXm fails with "cannot write".
  for (const auto& [name, compose] : songs) writeXm(folder + "/" + name, compose());
}

}  // namespace

// A function-try-block: any std::exception, including one thrown while parsing options, ends in
// the handler below with status 1.
int main(int argc, char** argv) try {
  auto options = parseOptions(argc, argv);
  // The trailing slash lets file names be appended directly.
  const std::string textures = options["--textures"] + "/";
  const std::string samples = options["--samples"] + "/";
  const std::string graphics = options["--graphics"] + "/";
  // Each font is loaded once and shared by every painter that draws text.
  GlyphRenderer sans(options["--font-sans"]);
  GlyphRenderer mono(options["--font-mono"]);

  // art gathers every painted image so that the contact sheet can show them all at the end.
  GeneratedArt art;
  art.font = paintMenuFont(mono);
  // Each image is written as soon as it is painted, so a failure leaves the files written before
  // it in place.
  writePng(textures + "menufont_01.png", art.font);

  const std::pair<const char*, Colour> bricks[] = {
      {"blue", palette::brickBlue}, {"green", palette::brickGreen}, {"lime", palette::brickLime},
      {"orange", palette::brickOrange}, {"red", palette::brickRed}, {"pink", palette::brickPink},
      {"yellow", palette::brickYellow}};
  for (const auto& [name, colour] : bricks) {
    art.bricks.push_back(paintBrick(colour));
    writePng(textures + "brick_" + name + ".png", art.bricks.back());
  }

  const struct {
    const char* name;
    Colour colour;
    BallSymbol symbol;
  } balls[] = {{"blue", palette::ballBlue, BallSymbol::Ring},       {"green", palette::ballGreen, BallSymbol::Triangle},
               {"grey", palette::ballGrey, BallSymbol::Square},     {"pink", palette::ballPink, BallSymbol::Diamond},
               {"red", palette::ballRed, BallSymbol::Star},         {"yellow", palette::ballYellow, BallSymbol::Cross}};
  for (const auto& [name, colour, symbol] : balls) {
    art.balls.push_back(paintBall(colour, symbol));
    writePng(textures + "ball_" + name + ".png", art.balls.back());
  }
  // The frame and select images follow the six coloured balls, so art.balls ends with eight
  // images.
  art.balls.push_back(paintBallFrame());
  writePng(textures + "ball_frame.png", art.balls.back());
  art.balls.push_back(paintBallSelect());
  writePng(textures + "ball_select.png", art.balls.back());

  const std::pair<char, Colour> letters[] = {{'k', palette::brickBlue}, {'o', palette::brickOrange},
                                             {'m', palette::brickGreen}, {'e', palette::brickPink},
                                             {'l', palette::brickYellow}};
  for (const auto& [letter, colour] : letters) {
    // The tile shows the capital letter ('k' gives 'K'), while the file takes the lower-case
    // letter, as in k.png.
    art.letters.push_back(paintLetterTile(static_cast<char32_t>(letter - 'a' + 'A'), colour, sans));
    writePng(textures + letter + ".png", art.letters.back());
  }

  art.background = paintBackground();
  writePng(textures + "kokmelo_background.png", art.background, false);

  // Each page adds one keyboard and one highlight in step, so index i of both vectors belongs to
  // the same page.
  for (const KeyboardPage& page : keyboardPages) {
    art.keyboards.push_back(paintKeyboard(page, sans));
    writePng(graphics + page.keyboardFile, art.keyboards.back());
    art.highlights.push_back(paintKeyboardHighlight(page, sans));
    writePng(graphics + page.highlightFile, art.highlights.back());
  }

  // Each synth's output must stay strictly within -1..1, or writeWav throws and the run stops.
  writeWav(samples + "brick_drop.wav", synthBrickDrop(), sampleRate);
  writeWav(samples + "lines.wav", synthLines(), sampleRate);
  writeWav(samples + "new_level.wav", synthNewLevel(), sampleRate);

  if (options.count("--music")) writeSongs(options["--music"]);

  // Painted only after every image above has been added to art.
  writePng(options["--sheet"], paintContactSheet(art), false, 1);

  if (options.count("--icons")) {
    // Sizes are separated by commas. "16,32" gives the folders 16x16/apps and 32x32/apps; the
    // folder name uses the text as given, not the parsed number.
    std::istringstream sizes(options["--icon-sizes"]);
    for (std::string edge; std::getline(sizes, edge, ',');) {
      // Text that is not a number makes stoi throw, which ends the run through main's handler.
      const int size = std::stoi(edge);
      if (size < 16 || size > 512) throw std::runtime_error("icon size " + edge + " is not between 16 and 512");
      const std::filesystem::path folder = std::filesystem::path(options["--icons"]) / (edge + "x" + edge) / "apps";
      // Creates any missing parent folders, and does nothing if the folder already exists.
      std::filesystem::create_directories(folder);
      writePng((folder / "kokmelo.png").string(), paintIcon(size));
    }
  }
  return 0;
} catch (const std::exception& failure) {
  // Every failure is reported with the program's name in front.
  std::fprintf(stderr, "kokmelo_assetgen: %s\n", failure.what());
  return 1;
}
