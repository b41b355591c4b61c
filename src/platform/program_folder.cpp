/*
 * Gathers this system's folders and write permission and lets choose_workspace_place decide
 * between them.
 */
#include "platform/program_folder.h"

namespace mosaicor::platform {

Workspace_Place workspace_place() {
  const std::string folder = program_folder();
  return choose_workspace_place(folder, is_folder_writable(folder), user_data_folder());
}

}  // namespace mosaicor::platform
