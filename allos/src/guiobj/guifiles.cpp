// File names as the GUI's boxes hand them on.
#include "guiobj/guifiles.h"

bool path_defext(char16_t* name, const char16_t* ext, size_t cap) {
    size_t n = 0, last = 0;
    for (; name[n]; n++)
        if (name[n] == u'\\' || name[n] == u'/' || name[n] == u':') last = n + 1;
    for (size_t i = last; i < n; i++)
        if (name[i] == u'.') return false;
    size_t e = 0;
    while (ext[e]) e++;
    // the real length of the extension, not a usual one, must fit
    if (n + e >= cap) return false;
    for (size_t i = 0; i <= e; i++) name[n + i] = ext[i];
    return true;
}
