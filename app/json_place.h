// Places in JSON text: the line a JSON pointer's value starts on, and the line of a byte offset,
// so faults in hand-written files can name where they are.
#pragma once

#include <string>
#include <string_view>

namespace seaside {

// The 1-based line of the value at `pointer` ("/checks/2/at") in valid JSON text; 0 when there is
// no such value.
int lineOfPointer(std::string_view text, std::string_view pointer);

// The 1-based line of a byte offset.
int lineOfOffset(std::string_view text, size_t offset);

// "/a/b" with '~' and '/' in tokens escaped as ~0 and ~1.
std::string appendPointer(std::string pointer, std::string_view token);

} // namespace seaside
