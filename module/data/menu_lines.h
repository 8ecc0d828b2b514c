// The texts of the menu's lists and of the instructions screen.
#pragma once

constexpr int kMainItemCount = 7;
constexpr int kGameTypeItemCount = 2;
constexpr int kLevelItemCount = 9;
extern const char* const kMainItems[kMainItemCount];
extern const char* const kGameTypeItems[kGameTypeItemCount];
extern const char* const kLevelItems[kLevelItemCount];

struct InstructionLine {
    int glyphSize; // on-screen edge of each glyph, in pixels
    const char* text;
};
constexpr int kInstructionLineCount = 37;
extern const InstructionLine kInstructionLines[kInstructionLineCount];
