// The part of the console's 480 x 272 picture that changed since the window last drew it. Kept as a span of columns
// per row, so that a piece moving down the well redraws the well's few changed columns rather than whole rows: in a
// game, about a third of the rows' width.
#pragma once
#include "device/backend.h"

#include <array>
#include <cstdint>
#include <vector>

class FreshArea {
public:
    // A rectangle of console pixels.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };

    FreshArea() { clear(); }

    // Brings one row of the picture on show up to date with the same row of a new frame (both 480 pixels): copies
    // what differs and notes those columns. Whether anything differed.
    bool update(int row, uint32_t* shown, const uint32_t* next);
    void addRow(int row) { add(row, 0, device::kScreenWidth); }
    void addAll();
    void clear();
    bool empty() const;
    // The changed rows gathered into few boxes: rows changed a few rows apart share one box, as wide as all of them
    // together. Every changed pixel lies in a box.
    std::vector<Box> boxes() const;

private:
    void add(int row, int left, int right);

    // Columns left_ to right_ (not included) of each row changed; none where left_ >= right_.
    std::array<int16_t, device::kScreenHeight> left_;
    std::array<int16_t, device::kScreenHeight> right_;
};
