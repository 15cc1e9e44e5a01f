// A clear workspace with a namespace to hold names, and helpers that scan a
// line and render it back.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/dscan.h"
#include "exec/scan.h"
#include "exec/token.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "memory/wsinit.h"
#include "state/symtab.h"
#include "wsfixture.h"

class ScanWs : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvar_reset = nullptr;
        wsfresh();
        gc_narrow = narrow;
        scanhooks = ScanHooks{};
        dscan_autoformat = 0;
        dscan_tabstops = 4;
        dscan_emag = 34;
    }
    void TearDown() override {
        gc_narrow = nullptr;
        scanhooks = ScanHooks{};
        dscan_autoformat = 1;
        WsFixture::TearDown();
    }
    static void narrow(W* p) { squeeze_array(p); }

    // The text s in the right-argument register and a fresh symbol vector.
    static void prepare(const std::u32string& s) {
        slotrelease(&reg(3).pocket);
        W* t = getarray(ET_WCHAR32, 1, s.size());
        std::memcpy(pdata(t), s.data(), s.size() * 4);
        reg(3).pocket = A(t);
        if (isref(symvecslot())) _relpref(&symvecslot());
        symvecslot() = A(symvec_new());
    }
    // Scan s; the name-cache markers are removed.
    static int scanline(const std::u32string& s, uint64_t* state = nullptr, uint32_t* flags = nullptr) {
        prepare(s);
        int rc = scan(state, flags);
        namescache_clear();
        return rc;
    }

    // An error signalled by the scan, with the protected locals it left put back.
    static uint32_t scanerror() {
        ProtectedLocal* saved = prothead;
        uint32_t en = apl_catch([] { scan(nullptr, nullptr); });
        prothead = saved;
        namescache_clear();
        return en;
    }

    static W* line() { return P(reg(1).pocket); }
    static std::vector<uint8_t> tokens() {
        W* l = line();
        return std::vector<uint8_t>(linetokens(l), linetokens(l) + linetokencount(l));
    }
    static LineHeader header() { return *lineheader(line()); }
    static UW entries() { return symveccount(P(symvecslot())); }
    static W* entry(UW k) { return P(P(symvecslot())[3 + k]); }
    // The value held by entry k (a constant's array).
    static W* value(UW k) { return P(entry(k)[SYM_VALUE]); }
    static std::u32string chars(W* a) {
        std::u32string r;
        for (UW i = 0; i < pocketcount(a); i++) {
            const void* d = pdata(a);
            switch (ptype(a)) {
            case ET_WCHAR8: r += char32_t(static_cast<const uint8_t*>(d)[i]); break;
            case ET_WCHAR16: r += char32_t(static_cast<const uint16_t*>(d)[i]); break;
            default: r += static_cast<const char32_t*>(d)[i]; break;
            }
        }
        return r;
    }
    static std::u16string name(UW k) { return std::u16string(symname(entry(k))); }

    // ---- rendering ----------------------------------------------------------------------
    static std::u32string& out() {
        static std::u32string s;
        return s;
    }
    static W sink(W count, int blank) {
        if (blank) out() += U' ';
        out().append(dscan_src, dscan_src + count);
        return W(out().size());
    }
    // Render the scanned line (registers 6 and 7 lent the line and its symbol
    // vector) through to; the column of target when one is given.
    static W render(W target = 0, int* level = nullptr, int stored = 1, DscanSink to = sink) {
        out().clear();
        pcount(line())++;
        reg(6) = RegisterSlot{reg(1).pocket, reg(1).data, 0};
        pcount(P(symvecslot()))++;
        reg(7) = RegisterSlot{symvecslot(), 0, 0};
        W col = dscan(target, to, level, stored, FIRSTTOKENOFF);
        slotrelease(&reg(6).pocket);
        slotrelease(&reg(7).pocket);
        return col;
    }
};
