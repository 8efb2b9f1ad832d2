/*
 * Answers questions about a picture of the game by reading its pixels: analyse picks a routine by
 * command name and argument count, and that routine prints its answer and returns an exit status.
 * Some commands take boxes in picture pixels; others work in board coordinates, which go through
 * fit() so that they hold at any picture size. Colours are compared with constants parsed from the
 * game's own specifications. Picture keeps its pixels row by row; at() answers black outside them,
 * while set() expects a position inside.
 */
#include "picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/coilrun.hpp"
#include "text_alone.hpp"
#include "toolkit/canvas.hpp"
#include "toolkit/frames/pixels.hpp"

namespace e2e {

namespace {

constexpr int kColumns = Coilrun::WIDTH / Coilrun::SIZE;
constexpr int kRows = Coilrun::HEIGHT / Coilrun::SIZE;

// The toolkit's word holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x123456
// becomes 18, 52, 86.
Rgb rgb_of(const char* spec) {
    const std::uint32_t word = toolkit::word_of(toolkit::Colour::parse(spec));
    return {static_cast<int>((word >> 16) & 0xff), static_cast<int>((word >> 8) & 0xff),
            static_cast<int>(word & 0xff)};
}

const Rgb kBackground = rgb_of(Coilrun::BACKGROUND);
const Rgb kSegmentFill = rgb_of(Coilrun::SEGMENT_FILL);
const Rgb kSegmentOutline = rgb_of(Coilrun::SEGMENT_OUTLINE);
const Rgb kFoodFill = rgb_of(Coilrun::FOOD_FILL);
const Rgb kWhite{0xff, 0xff, 0xff};

// Text that is not a number gives 0. The index is not checked here: analyse has already matched
// the argument count to the command.
int number(const std::vector<std::string>& arguments, std::size_t at) {
    return std::atoi(arguments[at].c_str());
}

// The game's colours; on a screen that cannot hold them exactly, the nearest within reach.
char classify(Rgb c, bool exact = true) {
    struct Known {
        Rgb colour;
        char letter;
    };
    // The first match wins, so where two colours both lie within reach the earlier entry decides.
    const Known known_colours[] = {
        {kSegmentFill, 'S'}, {kFoodFill, 'F'}, {kWhite, 'W'}, {kBackground, '.'}};
    // The reach applies to each channel separately: on an inexact picture white is accepted from
    // 195 up in all three.
    const int reach = exact ? 0 : 60;
    for (const Known& known : known_colours) {
        if (std::abs(c.red - known.colour.red) <= reach &&
            std::abs(c.green - known.colour.green) <= reach &&
            std::abs(c.blue - known.colour.blue) <= reach) {
            return known.letter;
        }
    }
    return '?';
}

// Prints one line per board row with one letter per cell, taken from the single pixel at the
// cell's centre, away from the outline along its edge.
int print_cells(const Picture& p) {
    for (int row = 0; row < kRows; ++row) {
        std::string line;
        for (int column = 0; column < kColumns; ++column) {
            // Dividing by 2.0 keeps the half when the cell size is odd.
            const double half = Coilrun::SIZE / 2.0;
            line += classify(p.board_at(column * Coilrun::SIZE + half, row * Coilrun::SIZE + half),
                             p.exact());
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

// The box is X1 Y1 X2 Y2 with the far edges left out: 2 3 5 4 visits columns 2, 3 and 4 of row 3.
// It is clipped to the picture, and an empty or reversed box visits nothing. Pixels come row by
// row, left to right, an order fingerprint depends on.
template <typename Each>
void each_pixel_in(const Picture& p, const std::vector<std::string>& box, Each each) {
    for (int y = std::max(0, number(box, 1)); y < number(box, 3) && y < p.height(); ++y) {
        for (int x = std::max(0, number(box, 0)); x < number(box, 2) && x < p.width(); ++x) {
            each(p.at(x, y));
        }
    }
}

// Pixels in the box, in picture pixels, light enough to be text: every channel at least 0xc0.
int count_light(const Picture& p, const std::vector<std::string>& box) {
    long light = 0;
    each_pixel_in(p, box, [&light](Rgb c) {
        light += std::min({c.red, c.green, c.blue}) >= 0xc0 ? 1 : 0;
    });
    std::printf("%ld\n", light);
    return 0;
}

// Only pure white counts, with no tolerance even on an inexact picture, so the blended edges of
// smoothed text are left out, unlike in count_light.
int count_white(const Picture& p, const std::vector<std::string>& box) {
    long white = 0;
    each_pixel_in(p, box, [&white](Rgb c) { white += c == kWhite ? 1 : 0; });
    std::printf("%ld\n", white);
    return 0;
}

// Each channel is xored in and the hash multiplied, wrapping at 64 bits, so a change of order
// changes the result. Neither the box's position nor its shape goes in: the same pixels in the
// same sequence give the same value wherever they lie. A box without pixels prints the starting
// value.
int fingerprint(const Picture& p, const std::vector<std::string>& box) {
    std::uint64_t hash = 1469598103934665603ull;
    each_pixel_in(p, box, [&hash](Rgb c) {
        for (int channel : {c.red, c.green, c.blue}) {
            hash = (hash ^ static_cast<std::uint64_t>(channel)) * 1099511628211ull;
        }
    });
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    return 0;
}

int count_other(const Picture& p, const std::string& colours, const std::vector<std::string>& box) {
    std::vector<Rgb> allowed;
    // Colours are six hex digits without the #, one separator character apart, hence the step of
    // 7: "112233,445566" is read at 0 and 7. The separator itself is not looked at, and a tail
    // shorter than six characters is ignored.
    for (std::size_t at = 0; at + 6 <= colours.size(); at += 7) {
        allowed.push_back(rgb_of(("#" + colours.substr(at, 6)).c_str()));
    }
    long other = 0;
    each_pixel_in(p, box, [&](Rgb c) {
        other += std::find(allowed.begin(), allowed.end(), c) == allowed.end() ? 1 : 0;
    });
    std::printf("%ld\n", other);
    return 0;
}

// How many pixels outside the circle about the picture's centre, of `percent` of its side as
// its radius, are not `colour`: what a mask that keeps only that circle would cut of a picture.
// Exits 0 only when none are.
int count_outside_circle(const Picture& p, const std::string& percent, const std::string& colour) {
    const Rgb kept = rgb_of(("#" + colour).c_str());
    // The shorter side counts, so 40 percent of a 200 by 100 picture is a radius of 40 pixels.
    const double radius = std::atof(percent.c_str()) / 100.0 * std::min(p.width(), p.height());
    const double centre_x = p.width() / 2.0;
    const double centre_y = p.height() / 2.0;
    long outside = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            // Measuring from pixel centres keeps the circle symmetric: four columns lie at -1.5,
            // -0.5, 0.5 and 1.5.
            const double dx = x + 0.5 - centre_x;
            const double dy = y + 0.5 - centre_y;
            if (dx * dx + dy * dy > radius * radius && !(p.at(x, y) == kept)) {
                ++outside;
            }
        }
    }
    std::printf("%ld\n", outside);
    return outside == 0 ? 0 : 1;
}

// The picture is the one wide run of the background colour in its rows; stray pixels of that
// colour elsewhere (a desktop's gradient, a shadow) make no such runs.
int print_picture_box(const Picture& p) {
    struct Run {
        int start = 0;
        int length = 0;
    };
    // Holds each row's longest background run; on a tie the leftmost stays, as only a longer run
    // replaces it.
    std::vector<Run> longest(static_cast<std::size_t>(p.height()));
    int widest = 0;
    for (int y = 0; y < p.height(); ++y) {
        Run current;
        for (int x = 0; x < p.width(); ++x) {
            if (p.at(x, y) == kBackground) {
                current.length = current.length == 0 ? 1 : current.length + 1;
                current.start = current.length == 1 ? x : current.start;
                if (current.length > longest[y].length) {
                    longest[y] = current;
                }
            } else {
                current = {};
            }
        }
        widest = std::max(widest, longest[y].length);
    }
    // The starting values lie beyond any real edge, so the first accepted row sets them all; y1
    // still negative afterwards means no row was accepted.
    int x1 = p.width(), x2 = -1, y1 = -1, y2 = -1;
    for (int y = 0; y < p.height(); ++y) {
        // Rows that segments or text break up still count while their longest run is at least half
        // the widest: with 400 as the widest, 200 is accepted and 199 is not. Below 100 pixels
        // nothing is taken for a picture.
        if (widest >= 100 && longest[y].length * 2 >= widest) {
            y1 = y1 < 0 ? y : y1;
            y2 = y;
            x1 = std::min(x1, longest[y].start);
            x2 = std::max(x2, longest[y].start + longest[y].length - 1);
        }
    }
    if (y1 < 0) {
        std::fprintf(stderr, "probe: no picture in the window\n");
        return 1;
    }
    // Both ends are inclusive, hence the 1 added: columns 10 to 409 are 400 wide. The order, x y
    // width height, is the one crop takes.
    std::printf("%d %d %d %d\n", x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    return 0;
}

// Every pixel of the segment's cell, edges included, is the fill or, in the ring of the
// outline's width along its edge, the outline: no blended pixel anywhere.
long blended_in_segment(const Picture& p, int column, int row) {
    const toolkit::Fit f = p.fit();
    const int line = f.line_width();
    // Both sides of a cell are rounded from their own board position rather than adding a rounded
    // width, so neighbours share an edge without gap or overlap. Cells 12.5 pixels wide from
    // offset 0 have edges at 0, 13 and 25, making them 13 and 12 wide.
    const auto edge = [](double at, int offset) {
        return static_cast<int>(std::lround(offset + at));
    };
    const int x0 = edge(column * Coilrun::SIZE * f.scale, f.offset_x);
    const int y0 = edge(row * Coilrun::SIZE * f.scale, f.offset_y);
    const int x1 = edge((column + 1) * Coilrun::SIZE * f.scale, f.offset_x);
    const int y1 = edge((row + 1) * Coilrun::SIZE * f.scale, f.offset_y);
    long blended = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // In a cell 20 pixels wide with a line of 2, columns 0, 1, 18 and 19 belong to the
            // ring.
            const bool ring = x < x0 + line || x >= x1 - line || y < y0 + line || y >= y1 - line;
            blended += p.at(x, y) == (ring ? kSegmentOutline : kSegmentFill) ? 0 : 1;
        }
    }
    return blended;
}

int check_sharp(const Picture& p) {
    int checked = 0;
    long blended = 0;
    const double half = Coilrun::SIZE / 2.0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // The match is exact here whatever p.exact() says, so a cell whose centre is not
            // precisely the fill is skipped, not counted as blended.
            if (classify(p.board_at(column * Coilrun::SIZE + half, row * Coilrun::SIZE + half)) !=
                'S') {
                continue;
            }
            blended += blended_in_segment(p, column, row);
            ++checked;
        }
    }
    std::printf("%d segments, %ld blended pixels\n", checked, blended);
    // A picture without a single segment fails too, so a blank board cannot pass as sharp.
    return checked > 0 && blended == 0 ? 0 : 1;
}

// How many pixels of the box, in board coordinates, differ from those of another picture of
// the same size; exits 0 only when none do.
int count_differing(const Picture& p, const Picture& other, const std::vector<std::string>& box) {
    // A file that could not be read arrives as an empty picture and also ends here, against any
    // picture that has pixels. Status 2 keeps this apart from 1, which means that pixels differ.
    if (other.width() != p.width() || other.height() != p.height()) {
        std::fprintf(stderr, "probe: the pictures differ in size\n");
        return 2;
    }
    const toolkit::Fit f = p.fit();
    // Fractions are cut off: board position 5 at scale 1.5 and offset 10 is 17.5, giving pixel 17.
    // The box is not clipped, but outside the picture both sides read as black and so count as
    // equal.
    const auto device = [&f](const std::string& board, int offset) {
        return static_cast<int>(offset + std::atof(board.c_str()) * f.scale);
    };
    long differing = 0;
    for (int y = device(box[1], f.offset_y); y < device(box[3], f.offset_y); ++y) {
        for (int x = device(box[0], f.offset_x); x < device(box[2], f.offset_x); ++x) {
            differing += other.at(x, y) == p.at(x, y) ? 0 : 1;
        }
    }
    std::printf("%ld\n", differing);
    return differing == 0 ? 0 : 1;
}

// X Y POINTS TEXT X1 Y1 X2 Y2, the box in board coordinates.
int compare_text(const Picture& p, const std::vector<std::string>& args) {
    // Paints the expected text at this picture's own size, so that count_differing can compare the
    // two pixel by pixel.
    const std::vector<std::uint32_t> painting =
        paint_text_alone(p.width(), p.height(), std::atof(args[0].c_str()),
                         std::atof(args[1].c_str()), number(args, 2), args[3]);
    if (painting.empty()) {
        return 2;
    }
    Picture painted(p.width(), p.height(), true);
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const std::uint32_t pixel = painting[static_cast<std::size_t>(y) * p.width() + x];
            painted.set(x, y,
                        {static_cast<int>((pixel >> 16) & 0xff),
                         static_cast<int>((pixel >> 8) & 0xff), static_cast<int>(pixel & 0xff)});
        }
    }
    return count_differing(p, painted, std::vector<std::string>(args.begin() + 4, args.end()));
}

}  // namespace

// Negative sizes are raised to 0 before the conversion, which would otherwise turn them into huge
// unsigned counts. Pixels start out black.
Picture::Picture(int width, int height, bool exact)
    : width_(width),
      height_(height),
      exact_(exact),
      pixels_(static_cast<std::size_t>(std::max(0, width)) *
              static_cast<std::size_t>(std::max(0, height))) {}

Rgb Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

// Positions are not checked, so callers must stay inside the picture, as the loops in crop and
// compare_text do.
void Picture::set(int x, int y, Rgb colour) {
    pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

toolkit::Fit Picture::fit() const {
    return toolkit::fit_picture(width_, height_, Coilrun::WIDTH, Coilrun::HEIGHT, Coilrun::SIZE);
}

// Cutting off the fraction picks the pixel that contains the point: 17.9 reads pixel 17.
Rgb Picture::board_at(double x, double y) const {
    const toolkit::Fit f = fit();
    return at(static_cast<int>(f.offset_x + x * f.scale),
              static_cast<int>(f.offset_y + y * f.scale));
}

bool crop(Picture& picture, int x, int y, int w, int h) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > picture.width() || y + h > picture.height()) {
        return false;
    }
    // The part is built separately and moved in last, because the source pixels are needed until
    // the copy ends; a refused box leaves the picture untouched.
    Picture part(w, h, picture.exact());
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            part.set(column, row, picture.at(x + column, y + row));
        }
    }
    picture = std::move(part);
    return true;
}

// Name and count must both match, which is what lets the routines index their arguments unchecked.
// The -1 differs from the statuses 0, 1 and 2 that the routines return.
int analyse(const Picture& picture, const std::string& command,
            const std::vector<std::string>& arguments) {
    const std::size_t count = arguments.size();
    if (command == "picture" && count == 0) {
        return print_picture_box(picture);
    }
    if (command == "cells" && count == 0) {
        return print_cells(picture);
    }
    if (command == "white" && count == 4) {
        return count_white(picture, arguments);
    }
    if (command == "region" && count == 4) {
        return fingerprint(picture, arguments);
    }
    if (command == "light" && count == 4) {
        return count_light(picture, arguments);
    }
    if (command == "sharp" && count == 0) {
        return check_sharp(picture);
    }
    if (command == "other" && count == 5) {
        return count_other(picture, arguments[0],
                           std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
    if (command == "text" && count == 8) {
        return compare_text(picture, arguments);
    }
    if (command == "like" && count == 5) {
        // The ending alone chooses the reader, and case matters: any name not ending in .png is
        // read as a PPM.
        const bool png = arguments[0].ends_with(".png");
        return count_differing(picture, png ? read_png(arguments[0]) : read_ppm(arguments[0]),
                               std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
    if (command == "outside_circle" && count == 2) {
        return count_outside_circle(picture, arguments[0], arguments[1]);
    }
    if (command == "save" && count == 1) {
        return write_png(picture, arguments[0]) ? 0 : 1;
    }
    return -1;
}

}  // namespace e2e
