// A dock host without windows: the split tree's operations recorded.  Pane
// windows are the numbers 0x100 and up, the host is 1, bars 0x900 and up;
// every move is kept as text ("pane 0x101 0 0 99 200", "bar 0x900 ...") so
// that tests compare the window moves a change makes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "controls/dockhost.h"

struct SplitSent {
    SplitWin to;
    uint32_t msg;
    uintptr_t wp;
    intptr_t lp;
    SplitNotify note;   // with SM_MOVING and SM_MOVED
};

struct SplitFake {
    SplitRect client{0, 0, 400, 200};   // the host's client area
    SplitRect area{0, 0, 0, 0};         // the usable area it answers, when not empty
    SplitRect screen{50, 60, 458, 268}; // its window rectangle
    int32_t frame = 4;
    std::vector<std::string> moves;
    std::vector<SplitSent> sent;
    std::vector<SplitWin> destroyed;
    std::map<SplitWin, SplitRect> places;   // where each window is now
    std::map<SplitWin, SplitNode*> bars;
    uintptr_t nextbar = 0x900;
    SplitWin atpoint = nullptr;      // what childat answers
    SplitWin unnamed = nullptr;      // the answer to SM_UNNAMEDPANE
    bool knownidentities = true;     // windowfor gives the window back for its identity
    bool failbars = false;
    int64_t allocs = 0, live = 0;
    std::map<void*, size_t> blocks;

    static SplitFake*& current() {
        static SplitFake* f = nullptr;
        return f;
    }
    static SplitWin win(uintptr_t k) { return reinterpret_cast<SplitWin>(k); }
    static std::string hex(SplitWin w) {
        char b[24];
        std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(w)));
        return b;
    }
    static std::string text(const SplitRect& r) {
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
               std::to_string(r.bottom);
    }

    SplitFake() {
        current() = this;
        splitops.send = [](SplitWin w, uint32_t msg, uintptr_t wp, intptr_t lp) -> intptr_t {
            SplitFake& f = *current();
            SplitSent s{w, msg, wp, lp, {}};
            if ((msg == SM_MOVING || msg == SM_MOVED) && lp) s.note = *reinterpret_cast<SplitNotify*>(lp);
            if (msg != SM_AREA) f.sent.push_back(s);
            if (msg == SM_AREA && f.area.right > f.area.left) *reinterpret_cast<SplitRect*>(lp) = f.area;
            if (msg == SM_IDENTITY) return intptr_t(reinterpret_cast<uintptr_t>(w)) + 1000;
            if (msg == SM_UNNAMEDPANE) return reinterpret_cast<intptr_t>(f.unnamed);
            return 0;
        };
        splitops.post = [](SplitWin w, uint32_t msg, uintptr_t wp, intptr_t lp) {
            current()->sent.push_back({w, msg, wp, lp, {}});
        };
        splitops.clientrect = [](SplitWin, SplitRect* r) { *r = current()->client; };
        splitops.windowrect = [](SplitWin, SplitRect* r) { *r = current()->screen; };
        splitops.clientofwindow = [](SplitWin, SplitRect* r) {
            // a frame of 4 all round
            *r = {r->left + 4, r->top + 4, r->right - 4, r->bottom - 4};
        };
        splitops.place = [](SplitWin w, const SplitRect& r, bool, bool bar) {
            SplitFake& f = *current();
            f.moves.push_back(std::string(bar ? "bar " : "pane ") + hex(w) + " " + text(r));
            f.places[w] = r;
        };
        splitops.framewidth = [] { return current()->frame; };
        splitops.makebar = [](DockHost*, SplitNode* n) -> SplitWin {
            SplitFake& f = *current();
            if (f.failbars) return nullptr;
            SplitWin b = win(f.nextbar++);
            f.bars[b] = n;
            return b;
        };
        splitops.destroybar = [](SplitWin b) {
            current()->destroyed.push_back(b);
            current()->bars.erase(b);
        };
        splitops.rebind = [](SplitWin b, SplitNode* n) { current()->bars[b] = n; };
        splitops.showbar = [](SplitWin, uint32_t) {};
        splitops.barplace = [](SplitWin, SplitWin b, SplitRect* r) { *r = current()->places[b]; };
        splitops.childat = [](SplitWin, int32_t, int32_t, SplitWin) { return current()->atpoint; };
        splitops.windowfor = [](SplitWin, intptr_t identity, const SplitRect&, uint32_t) -> SplitWin {
            return current()->knownidentities ? win(uintptr_t(identity - 1000)) : nullptr;
        };
        splitops.alloc = [](size_t n) -> void* {
            SplitFake& f = *current();
            void* p = std::calloc(1, n ? n : 1);
            f.allocs++;
            f.live++;
            f.blocks[p] = n;
            return p;
        };
        splitops.release = [](void* p) {
            if (!p) return;
            SplitFake& f = *current();
            f.live--;
            f.blocks.erase(p);
            std::free(p);
        };
    }
    ~SplitFake() { current() = nullptr; }

    void clear() {
        moves.clear();
        sent.clear();
        destroyed.clear();
    }
    // The messages of one number sent or posted.
    std::vector<SplitSent> of(uint32_t msg) const {
        std::vector<SplitSent> v;
        for (const SplitSent& s : sent)
            if (s.msg == msg) v.push_back(s);
        return v;
    }
};
