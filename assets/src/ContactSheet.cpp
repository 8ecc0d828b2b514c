/*
 * Builds one large preview image of all the generated art. paintContactSheet runs every texture
 * through quantised once, and each screen builder reads that one Quantised bundle. The textures
 * are laid out in rows at 2×, then come mock-ups of the game's screens built with drawSprite and
 * drawFontText, plus a strip showing the balls as seen with deuteranopia.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cstring>

#include "Art.h"
#include "ColourVision.h"
#include "Palette.h"
#include "SpriteSim.h"

namespace {

constexpr int sheetWidth = 1640;
constexpr int margin = 16;

const Colour opaqueWhite{1, 1, 1, 1};
// The two states differ only in their third flag, which testedSprite sets. The board's balls use
// it; the bricks do not.
const SpriteState opaqueSprite{TextureFunction::Modulate, false, false};
const SpriteState testedSprite{TextureFunction::Modulate, false, true};

struct Quantised {
  Canvas font{1, 1}, background{1, 1};
  std::vector<Canvas> bricks, balls, letters, keyboards, highlights;
};

std::vector<Canvas> quantisedAll(const std::vector<Canvas>& canvases) {
  std::vector<Canvas> out;
  for (const Canvas& c : canvases) out.push_back(quantised(c));
  return out;
}

Canvas menuScreen(const Quantised& q) {
  Canvas screen = q.background;
  const char* items[] = {"START", "GAME TYPE", "LEVEL", "INSTRUCTIONS", "CREDITS", "HIGHSCORE", "EXIT"};
  for (int k = 0; k < 7; ++k) {
    int length = static_cast<int>(std::strlen(items[k]));
    // Glyphs are 16 pixels wide, so x = 240 − 8 × length centres each item on the screen's middle:
    // START, 5 letters, runs from 200 to 280. The first item passes 1 as its last argument, the
    // rest 128/255.
    drawFontText(screen, q.font, items[k], 240 - 8 * length, 72 + 16 * k, 16, k == 0 ? 1.0f : 128 / 255.0f);
  }
  drawFontText(screen, q.font, "KOKMELO VER. 0.7", 144, 250, 12);
  return screen;
}

Canvas instructionsScreen(const Quantised& q) {
  Canvas screen = q.background;
  drawFontText(screen, q.font, "INSTRUCTIONS", 144, 16, 16);
  drawFontText(screen, q.font, "USE UP AND DOWN TO SCROLL", 144, 36, 8);
  const char* lines[] = {"COLOR:",           "USE ANALOG PAD",  "TO MOVE. CROSS FOR", "SELECTING AND",
                         "TRIANGLE FOR AUTO", "SELECTION (WILL", "ONLY BE POSSIBLE",   "EVERY 5 SECONDS",
                         "AND IT WILL COST",  "YOU 500  POINTS).", " ",                 "INSTRUCTIONS FOR",
                         "ENTERING YOUR NAME", "ON THE HIGHSCORE", "AND HOW THE POINTS"};
  for (int k = 0; k < 15; ++k) drawFontText(screen, q.font, lines[k], 130, 48 + 14 * k, 12);
  return screen;
}

Canvas introScreen(const Quantised& q) {
  Canvas screen(480, 272, {0xB2 / 255.0f, 0x09 / 255.0f, 0x10 / 255.0f, 1});
  // The settled logo: seven quads of about 106 pixels, 57 pixels apart, each drawn inverted and then as it is.
  const int ids[] = {0, 1, 0, 2, 3, 4, 1};
  for (int position = 0; position < 7; ++position) {
    // Quads are 106 pixels wide, so subtracting 53 centres each one on 240 + (−2.5 + 0.8 ×
    // position) × 70.9. Position 0 lands at x ≈ 9.75, each next one about 56.7 pixels further on,
    // and position 6 at ≈ 350.
    float x = 240 + (-2.5f + 0.8f * position) * 70.9f - 53, y = 136 - 53;
    drawSprite(screen, q.letters[ids[position]], 0, 0, 64, 64, x, y, 106, 106, opaqueWhite,
               {TextureFunction::InvertingBlend, true, true});
    drawSprite(screen, q.letters[ids[position]], 0, 0, 64, 64, x, y, 106, 106, opaqueWhite,
               {TextureFunction::Modulate, true, true});
  }
  return screen;
}

void drawPanel(Canvas& screen, const Quantised& q, const char* labels[4], const char* values[4], const int valueX[4],
               const int labelX[4]) {
  for (int k = 0; k < 4; ++k) {
    drawFontText(screen, q.font, labels[k], labelX[k], 2 + 40 * k, 16);
    drawFontText(screen, q.font, values[k], valueX[k], 22 + 40 * k, 16);
  }
}

Canvas classicScreen(const Quantised& q) {
  Canvas screen = q.background;
  // A settled stack with a gap or two, a falling T piece and the next piece (an L) in the preview.
  const char* rows[] = {"..............", "..............", "..............", "..............", "..............",
                        "..............", "..............", "..............", "......2.......", "3....22......1",
                        "33..4445....71", "366.44557.7771", "3666.4155667771", "22334.115566471", "22334411556647.",
                        "22334711556.473"};
  // Rows cover the well's 14 × 16 cells of 16 pixels, 224 × 256 from (128, 8). The characters 1 to
  // 7 choose bricks[0] to bricks[6]; any other character leaves its cell empty.
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 14; ++c) {
      char t = rows[r][c];
      if (t >= '1' && t <= '7')
        drawSprite(screen, q.bricks[t - '1'], 0, 0, 16, 16, 128 + 16.0f * c, 8 + 16.0f * r, 16, 16, opaqueWhite,
                   opaqueSprite);
    }
  const int piece[4][2] = {{6, 2}, {7, 2}, {8, 2}, {7, 1}};
  for (auto& cell : piece)
    drawSprite(screen, q.bricks[6], 0, 0, 16, 16, 128 + 16.0f * cell[0], 8 + 16.0f * cell[1], 16, 16, opaqueWhite,
               opaqueSprite);
  // Half-size cells of 8 pixels: the L spans 3 × 2 cells, 24 × 16 pixels, so the offsets of 12 and
  // 8 centre it on (396, 181), the middle of the preview window that paintBackground draws.
  const int next[4][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}};
  for (auto& cell : next)
    drawSprite(screen, q.bricks[2], 0, 0, 16, 16, 396 - 12 + 8.0f * cell[0], 181 - 8 + 8.0f * cell[1], 8, 8,
               opaqueWhite, opaqueSprite);
  const char* labels[] = {"SCORE", "LEVEL", "LINES", "TIME"};
  const char* values[] = {"01370", "03", "00012", "04:27"};
  const int valueX[] = {374, 398, 374, 374}, labelX[] = {374, 374, 374, 382};
  drawPanel(screen, q, labels, values, valueX, labelX);
  return screen;
}

// Eight rows of seven 32-pixel balls fill the same 224 × 256 area as the classic well; each digit
// indexes q.balls.
const char* colourBoard[] = {"0123450", "1104523", "2213304", "3325511", "4432500", "5541023", "0052134", "1143325"};

// The brightness is passed as all four components, alpha included, so with Modulate the name-entry
// screen's 96/255 lowers the board's alpha as well as its colour.
void drawBoard(Canvas& screen, const Quantised& q, float brightness) {
  for (int r = 0; r < 8; ++r)
    for (int b = 0; b < 7; ++b)
      drawSprite(screen, q.balls[colourBoard[r][b] - '0'], 0, 0, 32, 32, 128 + 32.0f * b, 8 + 32.0f * r, 32, 32,
                 {brightness, brightness, brightness, brightness}, testedSprite);
}

Canvas colorScreen(const Quantised& q) {
  Canvas screen = q.background;
  const char* labels[] = {"SCORE", "LEVEL", "BRICKS", "TIMER"};
  const char* values[] = {"00850", "02", "00031", "014"};
  const int valueX[] = {374, 398, 374, 390}, labelX[] = {374, 374, 366, 374};
  drawPanel(screen, q, labels, values, valueX, labelX);
  drawBoard(screen, q, 1.0f);
  // The group of three under the cursor is framed; the cursor sits on its middle ball.
  const int group[3][2] = {{3, 3}, {4, 3}, {4, 4}};
  for (auto& cell : group)
    drawSprite(screen, q.balls[6], 0, 0, 32, 32, 128 + 32.0f * cell[0], 8 + 32.0f * cell[1], 32, 32, opaqueWhite);
  // Alpha 0x40/255, about 0.25, is the quarter opacity at which the cursor is drawn; it sits at
  // column 4, row 3.
  drawSprite(screen, q.balls[7], 0, 0, 32, 32, 128 + 32.0f * 4, 8 + 32.0f * 3, 32, 32, {1, 1, 1, 0x40 / 255.0f});
  return screen;
}

Canvas nameEntryScreen(const Quantised& q, int page, int column, int row) {
  Canvas screen = q.background;
  drawBoard(screen, q, 96 / 255.0f);
  drawFontText(screen, q.font, "WELL DONE", 168, 22, 16);
  drawFontText(screen, q.font, "YOU MADE IT TO", 128, 42, 16);
  drawFontText(screen, q.font, "THE HIGHSCORE", 136, 62, 16);
  drawFontText(screen, q.font, "KAT", 216, 242, 16);
  const Canvas& keys = q.keyboards[page];
  // The keyboard is drawn at full alpha only for column 1, row 1, and at half alpha otherwise.
  float alpha = column == 1 && row == 1 ? 1.0f : 0.5f;
  drawSprite(screen, keys, 0, 0, 150, 150, 165, 82, 150, 150, {1, 1, 1, alpha});
  // Highlight cells are 64 pixels in the texture but only 43 apart on screen, so neighbours
  // overlap: column 2 is read from x = 128 and drawn from 251 to 315, the keyboard's right edge at
  // 165 + 150.
  drawSprite(screen, q.highlights[page], 64.0f * column, 64.0f * row, 64, 64, 165 + 43.0f * column,
             82 + 43.0f * row, 64, 64, opaqueWhite);
  return screen;
}

// The six balls on the well's floor at 1× (as on the board) and 2×, as a player without green-sensitive cones sees
// them: their symbols must tell them apart where their colours do not.
Canvas ballsSeenWithDeuteranopia(const Quantised& q) {
  constexpr int ballColours = 6, gap = 8;
  // Each ball gets a 72-pixel slot, and the 1× ball sits 16 pixels in, centred over the 64-pixel
  // 2× copy below it. The 440 × 120 panel is opaque, so the floor is converted together with the
  // balls.
  Canvas panel(ballColours * 72 + gap, gap + 32 + gap + 64 + gap, palette::wellFloor);
  for (int i = 0; i < ballColours; ++i) {
    panel.draw(q.balls[i], gap + 72 * i + 16, gap, 1);
    panel.draw(q.balls[i], gap + 72 * i, gap + 32 + gap, 2);
  }
  return simulateColourVision(panel, ColourVision::Deuteranopia);
}

}  // namespace

Canvas paintContactSheet(const GeneratedArt& art) {
  Quantised q{quantised(art.font),          quantised(art.background),     quantisedAll(art.bricks),
              quantisedAll(art.balls),      quantisedAll(art.letters),     quantisedAll(art.keyboards),
              quantisedAll(art.highlights)};

  // Rows of the sheet, top to bottom.
  const int fontRow = margin;
  // Each row's height is its tallest content at 2×: the 256 × 64 font becomes 128 tall and the 64
  // × 64 letters 128. The keyboard row takes 300, twice the 150-pixel keyboard.
  const int spriteRow = fontRow + 128 + margin;
  const int keyboardRow = spriteRow + 128 + margin;
  const int highlightRow = keyboardRow + 300 + margin;
  // The 2× background takes 960 × 544, with the intro and a name-entry screen stacked beside it at
  // x = 992. Two rows of three screens follow, and the sheet's height works out to 2156.
  const int backgroundRow = highlightRow + 384 + margin;
  const int screenRow = backgroundRow + 544 + margin;
  const int height = screenRow + 2 * (272 + margin);

  Canvas sheet = paintBackdrop(sheetWidth, height);

  sheet.draw(q.font, margin, fontRow, 2);
  int x = margin + 512 + margin;
  // The comma operator draws a brick and then moves x on by 40: a 32-pixel 2× brick plus an
  // 8-pixel gap.
  for (const Canvas& brick : q.bricks) sheet.draw(brick, x, fontRow, 2), x += 32 + 8;
  x = margin + 512 + margin;
  for (size_t i = 0; i < q.balls.size(); ++i) sheet.draw(q.balls[i], x + 72 * static_cast<int>(i), fontRow + 48, 2);
  const Canvas deuteranopia = ballsSeenWithDeuteranopia(q);
  // The strip is right-aligned: 1640 − 16 − 440 puts it at x = 1184, to the right of the bricks
  // and balls, which start at 544.
  sheet.draw(deuteranopia, sheetWidth - margin - deuteranopia.width(), fontRow);

  x = margin;
  for (const Canvas& letter : q.letters) sheet.draw(letter, x, spriteRow, 2), x += 128 + margin;

  x = margin;
  for (const Canvas& keys : q.keyboards) sheet.draw(keys, x, keyboardRow, 2), x += 300 + margin;
  x = margin;
  for (const Canvas& lit : q.highlights) sheet.draw(lit, x, highlightRow, 2), x += 384 + margin;

  sheet.draw(q.background, margin, backgroundRow, 2);
  sheet.draw(introScreen(q), margin + 960 + margin, backgroundRow);
  sheet.draw(nameEntryScreen(q, 1, 0, 0), margin + 960 + margin, backgroundRow + 272);

  const Canvas screens[] = {menuScreen(q), instructionsScreen(q), classicScreen(q),
                            colorScreen(q), nameEntryScreen(q, 0, 1, 1), nameEntryScreen(q, 3, 2, 2)};
  for (int i = 0; i < 6; ++i)
    sheet.draw(screens[i], margin + (480 + margin) * (i % 3), screenRow + (272 + margin) * (i / 3));
  return sheet;
}
