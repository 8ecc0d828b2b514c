#include "frontend/credits.h"

#include "frontend/intro.h"
#include "frontend/text.h"

#include <pspctrl.h>
#include <pspgu.h>

#include <cstring>

namespace {

enum class Align { Left, Right, Centre };

struct CreditsLine {
    const char* text;
    Align align;
    int y;
};

// Headings start at x 136 and names end at x 344, so both stay inside the window the credits are drawn in
// (x 128 to 351): a name may be at most 13 glyphs long. The greetings are centred on the screen.
const CreditsLine kCreditsLines[] = {
    {"CODING", Align::Left, 42},         {"THE CODER", Align::Right, 62},
    {"GRAPHICS", Align::Left, 102},      {"PIXEL CREW", Align::Right, 122},
    {"MUSIC", Align::Left, 162},         {"TONE FOUNDRY", Align::Right, 182},
    {"GREETS : YOU", Align::Centre, 222}, {"TESTERS FANS", Align::Centre, 242},
};

int lineX(const CreditsLine& line) {
    const int length = int(std::strlen(line.text));
    switch (line.align) {
    case Align::Left: return 136;
    case Align::Right: return 344 - 16 * length;
    case Align::Centre: break;
    }
    return centredTextX(length);
}

} // namespace

bool creditsFrame(ButtonMask buttons, TextureCache* cache) {
    // Cross leaves whatever else is held, unlike the menu's own input.
    if (buttons & PSP_CTRL_CROSS) return true;

    setCreditsTextCache(cache);
    sceGuScissor(128, 8, 352, 264);
    sceGuAlphaFunc(GU_GREATER, 0, 0xFF);
    sceGuEnable(GU_ALPHA_TEST);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuEnable(GU_BLEND);
    // The pieces show all their faces, back ones through the translucent front ones, as on the intro.
    sceGuDisable(GU_CULL_FACE);

    // The names sit between the two layers of pieces, which leave texturing on for the text.
    drawFallingPieces(false);
    for (const CreditsLine& line : kCreditsLines) drawCreditsText(line.text, lineX(line), line.y);
    drawFallingPieces(true);

    sceGuEnable(GU_CULL_FACE);
    sceGuDisable(GU_BLEND);
    sceGuDisable(GU_ALPHA_TEST);
    sceGuScissor(0, 0, 480, 272);
    return false;
}
