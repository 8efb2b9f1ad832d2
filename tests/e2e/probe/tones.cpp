// Lists the sounding stretches of a recording, for the end-to-end tests of the game's cues:
//   tones FILE        FILE holds signed 16-bit little-endian mono samples at 48 kHz
// prints one line per stretch of sound, split where its pitch changes:
//   START_MS LENGTH_MS FREQUENCY_HZ
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int kRate = 48000;
// Quieter than this is silence; the game's tones peak near 10,000.
constexpr int kQuiet = 200;
// A pause this long ends a stretch.
constexpr std::size_t kGap = kRate / 1000 * 3;
// Pitch is measured over windows this long.
constexpr std::size_t kWindow = kRate / 100;

struct Stretch {
    std::size_t start;
    std::size_t end;
};

// From the times of the first and the last upward zero crossing in the window, each placed
// between its two samples, so that tones a few per cent apart are told apart.
double pitch(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double step = static_cast<double>(samples[i]) - samples[i - 1];
            const double at = static_cast<double>(i - 1) - samples[i - 1] / step;
            first = first < 0 ? at : first;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2 || last <= first) {
        return crossings * static_cast<double>(kRate) / static_cast<double>(to - from);
    }
    return (crossings - 1) * static_cast<double>(kRate) / (last - first);
}

std::vector<Stretch> sounding(const std::vector<std::int16_t>& samples) {
    std::vector<Stretch> stretches;
    std::size_t quiet = kGap;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < kQuiet) {
            ++quiet;
            continue;
        }
        if (quiet >= kGap) {
            stretches.push_back({i, i + 1});
        }
        stretches.back().end = i + 1;
        quiet = 0;
    }
    return stretches;
}

void print(std::size_t start, std::size_t end, double hz) {
    std::printf("%zu %zu %.0f\n", start * 1000 / kRate, (end - start) * 1000 / kRate, hz);
}

// One stretch may hold two tones played back to back: split it where the pitch moves.
void print_split(const std::vector<std::int16_t>& samples, const Stretch& stretch) {
    std::size_t from = stretch.start;
    double current = -1;
    for (std::size_t at = stretch.start; at + kWindow <= stretch.end; at += kWindow) {
        const double hz = pitch(samples, at, at + kWindow);
        if (current < 0) {
            current = hz;
        } else if (std::abs(hz - current) > current * 0.06) {
            print(from, at, current);
            from = at;
            current = hz;
        }
    }
    if (stretch.end > from) {
        print(from, stretch.end, current < 0 ? pitch(samples, from, stretch.end) : current);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tones FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tones: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::int16_t> samples;
    unsigned char bytes[2];
    while (in.read(reinterpret_cast<char*>(bytes), 2)) {
        samples.push_back(static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8)));
    }
    for (const Stretch& stretch : sounding(samples)) {
        print_split(samples, stretch);
    }
    return 0;
}
