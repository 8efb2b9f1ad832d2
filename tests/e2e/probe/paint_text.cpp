// Paints one white text on the board's background as the game paints it here, at a picture's
// size, and writes it as a binary PPM: what a picture taken on a system whose painting the
// probe cannot do itself (Windows under Wine) is compared with (probe SOURCE like FILE ...).
//   paint_text WIDTH HEIGHT X Y POINTS TEXT FILE
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <vector>

#include "text_alone.hpp"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool write_ppm(const std::vector<std::uint32_t>& picture, int width, int height, const char* path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "wb"));
    if (!file) {
        return false;
    }
    std::fprintf(file.get(), "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = picture[static_cast<std::size_t>(y) * width + x];
            const unsigned char rgb[] = {static_cast<unsigned char>(pixel >> 16),
                                         static_cast<unsigned char>(pixel >> 8),
                                         static_cast<unsigned char>(pixel)};
            std::fwrite(rgb, 1, sizeof rgb, file.get());
        }
    }
    return std::ferror(file.get()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: paint_text WIDTH HEIGHT X Y POINTS TEXT FILE\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const std::vector<std::uint32_t> painting = paint_text_alone(
        width, height, std::atof(argv[3]), std::atof(argv[4]), std::atoi(argv[5]), argv[6]);
    if (painting.empty()) {
        std::fprintf(stderr, "paint_text: no picture of %d x %d\n", width, height);
        return 1;
    }
    if (!write_ppm(painting, width, height, argv[7])) {
        std::fprintf(stderr, "paint_text: cannot write %s\n", argv[7]);
        return 1;
    }
    return 0;
}
