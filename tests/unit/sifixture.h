// A clear workspace for the state-indicator tests, and helpers that build the
// names, functions and frames they work on.
//
// Under relocation stress every pocket moves at every allocation, so the
// helpers hand out names and frames as handles: nodes are looked up again by
// name, frames found again by their depth from the head.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "memory/wsinit.h"
#include "state/dmxrestore.h"
#include "state/localise.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "wsfixture.h"

// ---- names in the current symbol tree ----------------------------------------------------
inline W* enter(const std::u16string& s) { return find_symbol(s.data(), s.size(), ET_WCHAR16, sym_insert, nullptr); }
inline W* look(const std::u16string& s) { return find_symbol(s.data(), s.size(), ET_WCHAR16, nullptr, nullptr); }
inline std::u16string nameof(W* n) { return std::u16string(symname(n), symnamelen(n)); }
// The elements of a name's numeric value, in ravel order.
inline std::vector<double> numbersof(const std::u16string& s) {
    W* v = P(symget(look(s)));
    std::vector<double> r;
    for (UW i = 0; i < pocketcount(v); i++) r.push_back(pock_realat(v, i, -1));
    return r;
}
// Give a name the variable value v (entering it when new).
inline void setvar(const std::u16string& s, int32_t v) {
    ProtectedLocal val;
    protpush(&val, A(mkint(v)));
    W* n = enter(s);   // may allocate (and tidy away a fresh undefined name): the value is read after it
    symset(n, val.pocket, NC_VAR);
    val.pocket = 0;
    prothead = val.next;
}

class SiFixture : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvar_reset = nullptr;
        oothischeck_hook = nullptr;
        sysvarslot_hook = nullptr;
        sihooks = SiHooks{};
        lochooks = LocaliseHooks{};
        wsfresh();
        std::memset(execflags, 0, sizeof execflags);
        si_nlocal = 0;
        // ⎕IO 1 in the clear workspace's vector
        static_cast<W*>(pdata(P(stateentry(SE_SYSVARS))))[SV_IO] = A(mkint(1));
    }
    void TearDown() override {
        sihooks = SiHooks{};
        lochooks = LocaliseHooks{};
        sysvarslot_hook = nullptr;
        for (ErrorHook h : {EH_CUTSUSP, EH_CUTBACK, EH_ERRLOCATION, EH_CALLBACKHEAD, EH_REENTRY, EH_TRACEDHEAD,
                            EH_INTERACTIVE, EH_CALLBACKERROR})
            errhook_set(h, nullptr);
        aplstarted = false;
        WsFixture::TearDown();
    }

public:
    // ---- names ----------------------------------------------------------------------
    // The integer a value holds (a simple scalar), or -999 for none.
    static int64_t ival(W v) {
        if (!isref(v) || pkind(P(v)) != PK_SIMPLE) return -999;
        void* d = pdata(P(v));
        switch (ptype(P(v))) {
        case ET_BOOL: return *static_cast<uint8_t*>(d) >> 7;
        case ET_INT8: return *static_cast<int8_t*>(d);
        case ET_INT16: return *static_cast<int16_t*>(d);
        case ET_INT32: return *static_cast<int32_t*>(d);
        case ET_INT64: return *static_cast<int64_t*>(d);
        default: return -999;
        }
    }
    static int64_t valueof(const std::u16string& s) { return ival(look(s)[SYM_VALUE]); }
    static uint32_t classof(const std::u16string& s) { return symclass(look(s)); }
    static W* sysname(int i) { return P(P(rootarea[RW_SYSVARS])[3 + i]); }
    // The value of ⎕IO in the current namespace.
    static int64_t curio() { return ival(*nssysvarslot(QV_IO_NUMBER, 0)); }
    static constexpr int QV_IO_NUMBER = 2;

    // A symbol vector of the named nodes, held in register slot 7 (the tokens
    // 112, 113, ... name them in order).
    static void symvec(std::initializer_list<const char16_t*> names) {
        W m = W(names.size());
        W* v = getspace(3 + m);
        pcount(v) = 1;
        kindword(v) = PK_REFVEC | uint32_t(m) << 4;
        std::memset(v + 3, 0, m * sizeof(W));
        slotrelease(&reg(7).pocket);
        reg(7).pocket = A(v);
        W i = 0;
        for (const char16_t* n : names) {
            W* node = enter(n);
            P(reg(7).pocket)[3 + i++] = si_ref(A(node));
        }
    }
    static W* vec() { return P(reg(7).pocket); }

    // Localise token tok of the symbol vector with an integer value (or none).
    static void localise(int tok, int32_t v, uint32_t cls = NC_VAR) {
        W val = cls == NC_UNDEF ? 0 : A(mkint(v));
        si_localise(tok, val, cls, vec());
    }

    // ---- frames ---------------------------------------------------------------------------
    static int depth() {
        int n = 0;
        for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) n++;
        return n;
    }
    // The frame k below the head (0 the head).
    static W* frame(int k) {
        W v = rootarea[RW_SIHEAD];
        while (k-- > 0 && isref(v)) v = P(v)[F_LINK];
        return isref(v) ? P(v) : nullptr;
    }
    // A traditional function pocket: code with `lines` line entries, kind-word flags.
    static W* fnpocket(uint32_t lines, uint32_t flags = 0) {
        ProtectedLocal keep;
        protpush(&keep, A(codepocket(lines)));
        W* fn = getspace(12);
        pcount(fn) = 1;
        kindword(fn) = PK_FUNCTION | 4u << 28 | flags;
        std::memset(fn + 3, 0, 9 * sizeof(W));
        fn[FP_CODE] = keep.pocket;
        keep.pocket = 0;
        prothead = keep.next;
        return fn;
    }
    static W* codepocket(uint32_t lines) {
        W words = 3 + (lines + 1) / 2 + 4;
        W* c = getspace(words);
        pcount(c) = 1;
        kindword(c) = PK_DATA | lines << 4;
        std::memset(c + 3, 0, (words - 3) * sizeof(W));
        return c;
    }
    // Push a function frame of subkind sub running the function held in slot
    // (the frame takes a reference of its own).
    static void pushfn(uint32_t sub, W* fnslot = nullptr) {
        si_pushfn(sub);
        if (fnslot) sitop()[FF_FN] = si_ref(*fnslot);
    }
    static bool sound() { return wscheckguarded() == 0; }
};
