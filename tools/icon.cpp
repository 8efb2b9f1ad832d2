// Draws the application icon, a coiled snake and its food in the game's own colours, as SVG
// and as PNGs from the one list of shapes:
//   coilrun_icon OUT_DIR SIZE...   writes OUT_DIR/coilrun.svg and OUT_DIR/coilrun-SIZE.png
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/canvas.hpp"
#include "toolkit/paint.hpp"

namespace {

constexpr int kGrid = 8;  // the icon is a board of 8 x 8 cells
constexpr int kCell = 20;
constexpr int kSide = kGrid * kCell;

struct Spot {
    int column;
    int row;
};

// From the tail at the outer corner, a coil that winds inwards to the head, facing the food.
std::vector<Spot> coil() {
    std::vector<Spot> path;
    const auto run = [&path](Spot from, Spot to) {
        const int dc = (to.column > from.column) - (to.column < from.column);
        const int dr = (to.row > from.row) - (to.row < from.row);
        for (Spot s = from; s.column != to.column || s.row != to.row;
             s = {s.column + dc, s.row + dr}) {
            path.push_back(s);
        }
    };
    run({1, 1}, {6, 1});
    run({6, 1}, {6, 6});
    run({6, 6}, {1, 6});
    run({1, 6}, {1, 3});
    run({1, 3}, {4, 3});
    path.push_back({4, 3});
    return path;
}

const Spot kFood{4, 5};

toolkit::Canvas icon_canvas() {
    toolkit::Canvas canvas(kSide, kSide, "#1a1a1a");
    for (const Spot& s : coil()) {
        canvas.create_rectangle(s.column * kCell, s.row * kCell, (s.column + 1) * kCell,
                                (s.row + 1) * kCell, "#4CAF50", "#2e7d32");
    }
    canvas.create_oval(kFood.column * kCell, kFood.row * kCell, (kFood.column + 1) * kCell,
                       (kFood.row + 1) * kCell, "#ff5252", "#c62828");
    return canvas;
}

std::string hex(const toolkit::Colour& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(c.red * 255 + 0.5),
                  static_cast<int>(c.green * 255 + 0.5), static_cast<int>(c.blue * 255 + 0.5));
    return text;
}

std::string svg_of(const toolkit::Canvas& canvas) {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        std::to_string(kSide) + "\" height=\"" + std::to_string(kSide) + "\" viewBox=\"0 0 " +
        std::to_string(kSide) + " " + std::to_string(kSide) + "\">\n  <rect width=\"" +
        std::to_string(kSide) + "\" height=\"" + std::to_string(kSide) + "\" fill=\"" +
        hex(canvas.background()) + "\"/>\n";
    for (const toolkit::Item& item : canvas.items()) {
        const double w = item.x2 - item.x1;
        const double h = item.y2 - item.y1;
        const std::string paint = "fill=\"" + hex(item.fill) + "\" stroke=\"" + hex(item.outline) +
                                  "\" stroke-width=\"1\"";
        if (item.kind == toolkit::ItemKind::rectangle) {
            svg += "  <rect x=\"" + std::to_string(item.x1 + 0.5) + "\" y=\"" +
                   std::to_string(item.y1 + 0.5) + "\" width=\"" + std::to_string(w - 1) +
                   "\" height=\"" + std::to_string(h - 1) + "\" " + paint + "/>\n";
        } else if (item.kind == toolkit::ItemKind::oval) {
            svg += "  <ellipse cx=\"" + std::to_string(item.x1 + w / 2) + "\" cy=\"" +
                   std::to_string(item.y1 + h / 2) + "\" rx=\"" + std::to_string(w / 2 - 0.5) +
                   "\" ry=\"" + std::to_string(h / 2 - 0.5) + "\" " + paint + "/>\n";
        }
    }
    return svg + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: coilrun_icon OUT_DIR SIZE...\n");
        return 2;
    }
    const std::string dir = argv[1];
    const toolkit::Canvas canvas = icon_canvas();
    std::ofstream(dir + "/coilrun.svg") << svg_of(canvas);
    toolkit::Painter painter;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        painter.write_png(canvas, dir + "/coilrun-" + std::to_string(size) + ".png",
                          static_cast<double>(size) / kSide);
    }
    return 0;
}
