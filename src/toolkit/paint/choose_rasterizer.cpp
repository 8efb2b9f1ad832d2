/*
 * Takes the first rasterizer among the drivers that opens and falls back on the headless one, so
 * the result is never null.
 */
#include "toolkit/paint/headless/headless_rasterizer.hpp"
#include "toolkit/paint/rasterizer.hpp"

namespace toolkit {

std::unique_ptr<Rasterizer> make_rasterizer() {
    std::string skipped;
    if (std::unique_ptr<Rasterizer> rasterizer =
            RasterizerDriver::open_first(rasterizer_drivers(), skipped)) {
        return rasterizer;
    }
    return headless::make_rasterizer();
}

}  // namespace toolkit
