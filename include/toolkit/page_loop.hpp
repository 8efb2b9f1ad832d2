#pragma once

#include "toolkit/window.hpp"

namespace toolkit {

// In a browser page, whose main thread may never sleep: the page's own timers and events call
// the window's steps from now on, and this returns at once. The window has to live on after
// the caller returns, for as long as the page is open.
void run_from_page(Window& window);

}  // namespace toolkit
