// The workspace-command table, its dispatch step, and )OFF and ⎕OFF.
#include "wsimage/syscmd.h"

#include "appshell/w3task.h"
#include "exec/aplio.h"
#include "exec/startup.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "session/console.h"
#include "sysfns/host.h"
#include "state/aplerror.h"

int32_t cmdoutopen;
int32_t storedexit;
bool embedded;

namespace {

// The session-side rows run their own handlers; here they do nothing.
void noop(char32_t*) {}

// Commands whose handlers come with the workspace images and the rest of
// the system.
void notyet(char32_t*) { APLERR(ERR_NONCE); }

}  // namespace

void cmd_off(char32_t* arg) { sys_off(arg, 0); }

// Workspace images cannot be read yet.
void wsload_named(const char16_t*) { APLERR(ERR_NONCE); }

const SysComFn syscomtable[32] = {
    notyet,   // CLEAR
    noop,     // CMD
    notyet,   // CONTINUE
    notyet,   // COPY
    noop,     // CS
    noop,     // DROP
    noop,     // ED
    notyet,   // ERASE
    notyet,   // EVENTS
    notyet,   // FNS
    noop,     // LIB
    notyet,   // LOAD
    notyet,   // METHODS
    noop,     // NS
    notyet,   // OBS
    notyet,   // OBJECTS
    cmd_off,  // OFF
    notyet,   // OPS
    notyet,   // PCOPY
    notyet,   // PROPS
    notyet,   // RESET
    notyet,   // SAVE
    noop,     // SH
    notyet,   // SI
    notyet,   // SINL
    notyet,   // HOLDS
    notyet,   // TID
    notyet,   // VARS
    notyet,   // WSID
    notyet,   // XLOAD
    notyet,   // CLASSES
    notyet,   // SIC
};

void syscomrun(uint32_t argpos, uint32_t index) {
    cmdoutopen = 0;
    syscomtable[index](lineimage.text + argpos);
    if (cmdoutopen && outputallowed() && charoutput) charoutput(13);
    lineimage_reset();
}

void sys_off(char32_t* line, int noarg) {
    if (embedded && !(optionword & OW_OFFEMBEDDED)) return;
    if (!line && !noarg) {
        W& rs = reg(REG_RIGHT).pocket;
        if (isref(rs)) {
            if (!isarray(P(rs))) APLERR(ERR_DOMAIN);
            if (pocketcount(P(rs)) != 1) APLERR(ERR_LENGTH);
            acc_openas(&acc_right, &rs, ET_INT32);
            int32_t v = acc_right.value.i32;
            if (v < 0 || v > 255) APLERR(ERR_DOMAIN);
            storedexit = v;
            slotrelease(&rs);
        }
        if (storedexit < 0 || storedexit > 255) storedexit = 127;
    }
    clearhooks();
    transflush();
    aplexitcode = storedexit;
    aplerror(ERR_OFF, 0, 0, __FILE_NAME__, __LINE__);
}
