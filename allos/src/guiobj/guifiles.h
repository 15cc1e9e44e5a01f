// File names as the GUI's boxes hand them on.
#pragma once

#include <cstddef>

// Append extension ext (with its full stop) to the 0-ended name in a buffer
// of cap characters when the name's last part (after the last \ / or :)
// has no full stop and the whole fits with its end mark: whether it was added.
bool path_defext(char16_t* name, const char16_t* ext, size_t cap);
