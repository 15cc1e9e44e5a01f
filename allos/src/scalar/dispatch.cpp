// The dispatch blocks, the per-type bytes of the function records and the
// float representation switch.
#include "scalar/dispatch.h"

#include <cstring>

#include "kernels/firsthit.h"
#include "exec/options.h"
#include "kernels/avx2cores.h"
#include "kernels/vecset.h"
#include "memory/memory.h"
#include "numeric/cpufeat.h"
#include "scalar/arith.h"

ScalarTables scaltables;

namespace {

// Word 0 of a record in the image: 0 for the codes that are not scalar (1 and
// 14), any nonzero value for the others until the chains are read.
void recordsinit(FunctionRecord* rec) {
    std::memset(rec, 0, NRECORDS * sizeof *rec);
    for (int c = 0; c < NRECORDS; c++) rec[c].last = c != 1 && c != 14;
}

// Every kernel of set v over the slot it fills.
void installset(const KernelSet& v) {
    ScalarTables& t = scaltables;
    for (int i = 0; i < BLOCKA_SLOTS; i++)
        if (v.k[i]) t.a[i] = v.k[i];
    for (int i = 0; i < BLOCKB_KERNELS; i++)
        if (v.k[BLOCKA_SLOTS + i]) t.b.k[i] = v.k[BLOCKA_SLOTS + i];
    for (int i = 0; i < FIRSTHITSLOTS; i++)
        if (v.k[BLOCKA_SLOTS + i]) firsthitslots[i] = reinterpret_cast<FirstHit>(v.k[BLOCKA_SLOTS + i]);
}

}  // namespace

void tablebuild(FunctionRecord* rec, FunctionDescriptor* desc, int ndesc) {
    int end = ndesc;   // chains are consumed from the end of the array
    for (int c = NRECORDS - 1; c >= 0; c--) {
        FunctionRecord& r = rec[c];
        if (r.last == 0) continue;
        int last = end - 1;
        r.last = UW(last);
        std::memset(r.pertype, last, sizeof r.pertype);
        bool open = true;   // every descriptor seen so far had a nonzero link
        int i = last;
        for (;;) {
            FunctionDescriptor& d = desc[i];
            if (d.optype != ET_NESTED && open) {
                const TypeInfo& o = typeinfo[d.optype];
                for (int t = 0; t < 15; t++)
                    if (typeinfo[t].order <= o.order && (typeinfo[t].flags & TF_CHAR) == (o.flags & TF_CHAR))
                        r.pertype[t] = uint8_t(i);
            }
            if (d.link == 0) open = false;
            bool more = d.code == 1;
            d.code = uint8_t(c);
            if (!more) break;
            i--;
        }
        end = i;
    }
}

void installavx2() {
    for (int i = 0; i < 4; i++) lanefp[i] = i;
    installset(avx2kernels());
}

void scalar_tablesinit() {
    ScalarTables& t = scaltables;
    for (int i = 0; i < BLOCKA_SLOTS; i++) t.a[i] = plainkernels[i];
    for (int i = 0; i < BLOCKB_KERNELS; i++) t.b.k[i] = plainkernels[BLOCKA_SLOTS + i];
    for (int i = 0; i < FIRSTHITSLOTS; i++) {
        firsthitslots[i] = plainfirsthit[i];
        t.b.k[i] = reinterpret_cast<AnyKernel>(firsthitslots[i]);
    }
    // The vector sets over the plain kernels wherever they have a member,
    // unless the plain ones are asked for (to run a suite on the reference
    // kernels) or the 128-bit set is kept (to run it where AVX2 is present).
    std::memset(lanefp, 0, sizeof lanefp);
    if (!(DFLAGS & DF_PLAINKERN)) {
        installset(ssekernels());
        if (has_avx2() && !(DFLAGS & DF_SSEKERN)) installavx2();
    }
    std::memcpy(t.floatdescs, floatdescinit, sizeof t.floatdescs);
    std::memcpy(t.b.decdescs, decdescinit, sizeof t.b.decdescs);
    recordsinit(t.floatrec);
    recordsinit(t.decrec);
    selinstall(t.floatrec, t.decrec);
    tablebuild(t.floatrec, t.floatdescs, NFLOATDESC);
    tablebuild(t.decrec, t.b.decdescs, NDECDESC);
    t.b.records = t.floatrec;
    t.b.descs = t.floatdescs;
}

void setfr(int value) {
    if (curspace() != 4) return;
    if (!scaltables.b.records) scalar_tablesinit();
    if (value == 645) {
        scaltables.b.records = scaltables.floatrec;
        scaltables.b.descs = scaltables.floatdescs;
    } else if (value == 1287) {
        scaltables.b.records = scaltables.decrec;
        scaltables.b.descs = scaltables.b.decdescs;
    }
}
