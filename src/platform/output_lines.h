#pragma once
#include <string>
#include <string_view>

#include "platform/process_start.h"

namespace mosaicor::platform {

// Adds a piece of a child's output to what came before and passes each completed line on,
// without its line end ("\n" or "\r\n"); the rest waits in `partial` for the next piece.
void pass_on_lines(std::string& partial, std::string_view piece, Output_Stream stream,
                   const Line_Callback& on_line);

// At the end of a stream: the last line, when it had no line end.
void pass_on_rest(std::string& partial, Output_Stream stream, const Line_Callback& on_line);

}  // namespace mosaicor::platform
