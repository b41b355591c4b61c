#pragma once

namespace mosaicor::platform {

// Whether the console this program writes to was opened for it alone and closes when it ends:
// a console program started from Explorer (double-clicked) rather than from a command prompt.
// Always false on systems where a program's terminal is never its own.
bool console_is_own();

// Waits until a key is pressed in the program's console (at once when there is none).
void wait_for_key();

}  // namespace mosaicor::platform
