// The editor joined to the session's edit entry, which resolves names.
#include "editor/editopen.h"
#include "session/editbyname.h"

void editopen_init() {
    editorsvc.open = jedit_svcopen;
    editorsvc.openfile = jedit_svcopenfile;
    editorsvc.gotomember = jedit_svcmember;
}
void editopen_leave() {
    editorsvc.open = editor_standin_open;
    editorsvc.openfile = editor_standin_openfile;
    editorsvc.gotomember = editor_standin_gotomember;
}

int64_t jedit_openname(const char32_t* name, UW n, uint32_t types, int64_t asker) {
    return editbyname(nullptr, asker, 0, types, false, name, n);
}

void jedit_svcmember(int64_t window, int32_t, const char16_t* name, UW n) {
    char32_t text[EDNAMEMAX];
    if (n > EDNAMEMAX) return;
    for (UW i = 0; i < n; i++) text[i] = name[i];
    jedit_gotomember(int32_t(window), text, n);
}
