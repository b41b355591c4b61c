#include "platform/folder_attributes.h"

namespace mosaicor::platform {

// Here only the dot names hide a folder.
bool is_hidden_or_system_folder(const std::string&) { return false; }

}  // namespace mosaicor::platform
