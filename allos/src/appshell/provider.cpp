// The shared records' blocks, counted on the process heap and let go when
// the last record holding them goes; the connections to the processes that
// provide external functions are also dropped in bulk at events.
#include "appshell/provider.h"

#include <cstdlib>

#include "memory/collect.h"
#include "memory/memory.h"
#include "platform/penv.h"

const ExtFnLayout extfnlayout[NEXTFNKINDS] = {
    {5, 6, 0},   // 0 auxiliary-process function: references in words 3, 4
    {5, 6, 0},   // 1 library function: references in words 3, 4
    {6, 7, 0},   // 2: references in words 3 to 5
    {4, 5, 6},   // 3: a reference in word 3, two connection words
};

void (*comshared_freeifaces)(void* ifaces);
void (*comshared_freeclient)(void* client);

W extfnlists[NEXTFNKINDS];
void (*provider_postfn)(W partner);
int provider_pending;
void (*provider_svpoll)();
void (*provider_apcleanup)();

static inline int extkind(W* rec) { return (kindword(rec) >> 4) & 0xF; }

void provider_post(W* request) {
    if (!request[2]) return;
    if (provider_postfn) provider_postfn(request[2]);
    provider_pending++;
}

// What the last holder of a block of a record of kind k lets go of (second:
// the block of the second connection word).
static void freeheld(int k, bool second, W* held) {
    switch (k) {
    case 0:
        provider_post(held);
        std::free(held);
        return;
    case 1: penv_libfree(held); return;
    case 2:
        if (comshared_freeifaces) comshared_freeifaces(held);
        return;
    default:
        if (second) std::free(held);
        else if (comshared_freeclient) comshared_freeclient(held);
        return;
    }
}

// Drop the block reference held in a record's word and clear the word, so
// that no later drop reaches a block already gone.
static void dropblock(int k, bool second, W* word) {
    ProviderConn* c = reinterpret_cast<ProviderConn*>(*word);
    *word = 0;
    if (!c) return;
    if (c->count-- == 1) {
        freeheld(k, second, c->request);
        std::free(c);
    }
}
static void dropconn(W* word) { dropblock(0, false, word); }

// Both blocks of a record of kind k.
static void dropblocks(int k, W* rec) {
    const ExtFnLayout& l = extfnlayout[k];
    dropblock(k, false, rec + l.conn);
    if (l.conn2) dropblock(k, true, rec + l.conn2);
}

// The list heads and links are references the visitors do not know: keep them
// in step when pockets move, die or are counted.
static void holder(FixFn fix) {
    for (int k = 0; k < NEXTFNKINDS; k++) {
        int link = extfnlayout[k].link;
        W* slot = &extfnlists[k];
        while (isref(*slot)) {
            W* rec = P(*slot);
            W next = rec[link];
            if (!fix(slot)) {   // it died unreleased: its blocks go too
                dropblocks(k, rec);
                *slot = next;
                continue;
            }
            slot = rec + link;
        }
    }
}

static GcHolder listholder{holder, nullptr, false};

void provider_link(W* rec) {
    gc_addholder(&listholder);
    int k = extkind(rec);
    if (k >= NEXTFNKINDS) return;
    rec[extfnlayout[k].link] = extfnlists[k];
    extfnlists[k] = A(rec);
    pcount(rec)++;
}

int extfn_release(W* rec) {
    if (pcount(rec) > 1) return 1;
    int k = extkind(rec);
    if (k >= NEXTFNKINDS) return 0;
    const ExtFnLayout& l = extfnlayout[k];
    W* slot = &extfnlists[k];
    while (isref(*slot) && P(*slot) != rec) slot = P(*slot) + l.link;
    // a record that was never listed holds no blocks: it is kept while referenced
    if (!isref(*slot)) return pcount(rec) != 0;
    dropblocks(k, rec);
    *slot = rec[l.link];
    rec[l.link] = 0;
    if (pcount(rec)) pcount(rec)--;
    return 0;
}

void extfn_install() { relhook_foreign = extfn_release; }

void provider_eventhook(int event) {
    if (event == 1) {
        for (W r = extfnlists[0]; isref(r); r = P(r)[extfnlayout[0].link]) dropconn(P(r) + extfnlayout[0].conn);
        if (provider_svpoll) provider_svpoll();
        return;
    }
    if (event == 8) {
        // the connections a loaded workspace names belong to another process
        for (int k = 0; k < NEXTFNKINDS; k++) {
            const ExtFnLayout& l = extfnlayout[k];
            for (W r = extfnlists[k]; isref(r); r = P(r)[l.link]) {
                P(r)[l.conn] = 0;
                if (l.conn2) P(r)[l.conn2] = 0;
            }
        }
        event = 6;
    }
    if (event == 6 && provider_apcleanup) provider_apcleanup();
}
