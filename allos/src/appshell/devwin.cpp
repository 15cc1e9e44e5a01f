// The window manager's table as it stands until the window manager fills
// it: no window is a development window.
#include "appshell/devwin.h"

namespace {
bool noinfo(void*, DevWindowInfo*) { return false; }
bool noline(void*, int32_t, DevLine*) { return false; }
void nomarks(void*, int32_t, uint32_t) {}
void nocode(void*, int32_t) {}
void nocolumn(void*, int32_t) {}
void nosearch(void*, uint32_t, const char32_t*, int32_t) {}
bool noname(void*, DevName*) { return false; }
void nooption(void*, int32_t) {}
int32_t nooutlines(void*, OutlineNode** nodes) {
    *nodes = nullptr;
    return 0;
}
void nofold(void*, OutlineNode*) {}
int32_t norow(void*, int32_t) { return -1; }
bool no() { return false; }
}  // namespace

DevWindowService devwinsvc = {noinfo, noline, nomarks, nocode, nocolumn, nosearch, noname, nooption, nooutlines, nofold, norow};
bool (*devlimitedprocess)() = no;
bool (*devpreviewprocess)() = no;
bool (*devsingletrace)() = no;
