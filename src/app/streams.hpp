#pragma once

// Where the game's one-line reports go, set up before anything else runs.
void prepare_standard_streams();
