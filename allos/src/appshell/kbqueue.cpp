// The keyboard input queue, the key-source hook and the translation step.
#include "appshell/kbqueue.h"

#include "platform/pposix.h"

#include <cstring>

#include "session/console.h"

KeyInputQueue kbqueue;
KeySourceFn keysource = keysource_default;

static void terminalbell() {
    if (termfd >= 0) {
        char bell = 7;
        // The key is lost either way; a failed beep changes nothing.
        if (pposix_write(termfd, &bell, 1) < 0) {}
    }
}

void (*keybeep)() = terminalbell;
void (*keywaithook)();

// Append entries, all or none: 1, or 0 with a beep when they do not fit.
static int pushentries(const KeyEntry* e, int n) {
    if (kbqueue.count + n > KBQUEUECAP) {
        keybeep();
        return 0;
    }
    for (int i = 0; i < n; i++) kbqueue.entry[kbqueue.count++] = e[i];
    return 1;
}

// This shell reads no modifier keys with a code: its input state is 0.
int pushkey(int32_t code) {
    KeyEntry e{code, 0, KE_COMPLETE};
    return pushentries(&e, 1);
}

int pushchar(char32_t ch) {
    if (ch == 8 || ch == 9 || ch == 10 || ch == 13 || ch == 27) return 1;
    KeyEntry e[2] = {{KEY_CHARNEXT, 0, KE_COMPLETE}, {int32_t(ch), 0, KE_COMPLETE}};
    return pushentries(e, 2);
}

int pushshift(int32_t bits) {
    KeyEntry e{bits, -1, KE_COMPLETE};
    return pushentries(&e, 1);
}

int pushpending(int32_t code) {
    KeyEntry e{code, 0, 0};
    return pushentries(&e, 1);
}

void completeinput() {
    for (int32_t i = 0; i < kbqueue.count; i++)
        if (!(kbqueue.entry[i].flags & KE_COMPLETE)) {
            kbqueue.entry[i].flags |= KE_COMPLETE;
            return;
        }
}

int32_t typeaheadcount() { return kbqueue.count; }

// The first entry off the queue, the later ones one place up.
static void dropfirst() {
    kbqueue.count--;
    std::memmove(kbqueue.entry, kbqueue.entry + 1, size_t(kbqueue.count) * sizeof(KeyEntry));
    kbqueue.entry[kbqueue.count] = KeyEntry{};
}

int32_t typeaheadpeek() {
    while (kbqueue.count && kbqueue.entry[0].code == 0) dropfirst();
    return kbqueue.count ? kbqueue.entry[0].code : -1;
}

int32_t typeaheadtake() {
    if (!kbqueue.count) return -1;
    int32_t code = kbqueue.entry[0].code;
    dropfirst();
    return code;
}

void flushinput() {
    // The two window-state codes stay queued, in order.
    int32_t kept = 0;
    for (int32_t i = 0; i < kbqueue.count; i++)
        if (kbqueue.entry[i].code == -91 || kbqueue.entry[i].code == -90) kbqueue.entry[kept++] = kbqueue.entry[i];
    for (int32_t i = kept; i < kbqueue.count; i++) kbqueue.entry[i] = KeyEntry{};
    kbqueue.count = kept;
}

int32_t readinput(int wait) {
    for (;;) {
        if (typeaheadpeek() != -1) return typeaheadtake();
        if (!wait || !keywaithook) return -2;
        keywaithook();
    }
}

// The next byte of descriptor fd, read as the keys are: 0 at the end of
// input, a line feed as 13.
static int32_t streambyte(int fd) {
    int b = keybyte(fd);
    if (b < 0) return 0;
    return b == 10 ? 13 : b;
}

int32_t keysource_default(int fd, int wait) {
    if (!isinteractive(fd)) return streambyte(fd);
    if (typeaheadpeek() != -1) return typeaheadtake();
    return wait ? streambyte(fd) : -2;
}

int32_t keytranslate(int, int) {
    int32_t k = keysource(0, 1);
    if (k == KEY_CHARNEXT || k == KEY_CODENEXT) k = keysource(0, 1);
    return k == KEY_ILLEGAL ? 0 : k;
}
