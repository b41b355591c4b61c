#pragma once

namespace mosaicor::platform {

// Saved files the system's way (Program_Start sets it for every program): the temporary
// file created exclusively without following a link, its bytes synced to the disk before
// the rename, the rename itself written through (POSIX: the folder synced; Windows: a move
// written through), and a file of secrets its owner's alone from the start.
void use_system_file_saving();

}  // namespace mosaicor::platform
