/*
 * Lays out a text without a font. The constructor reduces it to a count of characters per line,
 * and the rest follows from those counts, the em size and the item's point. The boxes are placed
 * from the block's bounds, so both agree on where the text lies.
 */
#include "toolkit/paint/box_text.hpp"

#include <algorithm>

#include "toolkit/paint/rasterizer.hpp"

namespace toolkit {

BoxText::BoxText(const Item& item) : x_(item.x1), y_(item.y1) {
    em_ = em_of(*item.font);
    std::vector<int> line{0};
    for (const unsigned char c : item.text) {
        if (c == '\n') {
            line.push_back(0);
        } else if ((c & 0xc0) != 0x80) {
            // One per character: the first byte of each in UTF-8.
            ++line.back();
        }
    }
    lines_ = line;
    for (const int characters : lines_) {
        widest_ = std::max(widest_, characters);
    }
}

Box BoxText::bounds() const {
    const double width = widest_ * advance();
    const double height = static_cast<double>(lines_.size()) * line_height();
    return {x_ - width / 2 - 1, y_ - height / 2 - 1, x_ + width / 2 + 1, y_ + height / 2 + 1};
}

double BoxText::thickness() const {
    return std::max(1.0, em_ / 14.0);
}

std::vector<Box> BoxText::boxes() const {
    const Box block = bounds();
    std::vector<Box> boxes;
    for (std::size_t row = 0; row < lines_.size(); ++row) {
        // The 1 takes off the margin that bounds() adds, and the last term centres the box in its
        // line: with an em of 10, (12 - 8) / 2 puts it 2 below the line's top.
        const double top = block.y1 + 1 + row * line_height() + (line_height() - 0.8 * em_) / 2;
        for (int column = 0; column < lines_[row]; ++column) {
            const double left = block.x1 + 1 + column * advance() + 0.05 * em_;
            boxes.push_back({left, top, left + 0.5 * em_, top + 0.8 * em_});
        }
    }
    return boxes;
}

}  // namespace toolkit
