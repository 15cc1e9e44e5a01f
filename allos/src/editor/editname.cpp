// The editor joined to the session's edit entry, which resolves names.
#include "editor/editopen.h"
#include "session/editbyname.h"

void editopen_init() {
    editorsvc.open = jedit_svcopen;
    editorsvc.openfile = jedit_svcopenfile;
}
void editopen_leave() {
    editorsvc.open = editor_standin_open;
    editorsvc.openfile = editor_standin_openfile;
}

int64_t jedit_openname(const char32_t* name, UW n, uint32_t types, int64_t asker) {
    return editbyname(nullptr, asker, 0, types, false, name, n);
}
