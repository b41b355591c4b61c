#pragma once

namespace mosaicor::platform {

// Saved files the system's way (Program_Start sets it for every program): the temporary
// file created exclusively without following a link, its bytes synced to the disk before
// the rename, the rename itself written through (POSIX: the folder synced; Windows: a move
// written through), and a file of secrets its owner's alone from the start; with it the
// system's folder locks (use_system_folder_locking).
void use_system_file_saving();

// The locks of project folders that every writing program shares (core/common/folder_lock.h):
// POSIX flock on the folder itself; Windows LockFileEx on the hidden file ".mosaicor-lock"
// in it.
void use_system_folder_locking();

}  // namespace mosaicor::platform
