#pragma once

namespace toolkit::posix {

// Points libpulse, which SDL's audio uses, straight at the places it would look for a sound
// server, unless the user configured one. Left to search by itself, it creates its folder in
// the user's runtime directory, and prints warnings of its own beside the game's one line;
// what it would still say goes to the system's log.
// It sets the environment, so call it before other threads start.
void prepare_sound_server_client();

}  // namespace toolkit::posix
