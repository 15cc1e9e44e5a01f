// Workspace images: the bytes a save writes, a load that gives the same heap
// back, the refusals of a header, and damaged or hostile images, which must
// end in a load code and a clear workspace, never in a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "classes/oo_cast.h"
#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_fix.h"
#include "classes/oo_packsrc.h"
#include "exec/aplio.h"
#include "exec/bcformat.h"
#include "exec/ctrl.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/scope.h"
#include "exec/tokenise.h"
#include "exec/vref.h"
#include "ole/tlibrec.h"
#include "state/localise.h"
#include "state/records.h"
#include "state/space.h"
#include "state/spacefns.h"
#include "state/callfn.h"
#include "state/dmx.h"
#include "state/dmxrestore.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/weak_references.h"
#include "sysfns/quadavu.h"
#include "format/display.h"
#include "sysfns/host.h"
#include "sysfns/qmarks.h"
#include "sysfns/qsave.h"
#include "sysfns/qsym.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/pool.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "numeric/bid.h"
#include "platform/pfile.h"
#include "platform/pposix.h"
#include "runline.h"
#include "session/scriptfile.h"
#include "operators/op.h"
#include "scalar/dispatch.h"
#include "search/hashedarray.h"
#include "search/same.h"
#include "serecord.h"
#include "structfixture.h"
#include "wsimage/externalise.h"
#include "wsimage/extws.h"
#include "wsimage/sespace.h"
#include "wsimage/syscmd.h"
#include "wsimage/wsfile.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// The n-byte little-endian field of b at byte at.
uint64_t le(const Bytes& b, size_t at, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; i--) v = v << 8 | b[at + size_t(i)];
    return v;
}

// A native image with bit 30 of its symbol nodes' kind words the other way
// round, as revisions up to 0x0B0C kept it: every node but a tree's header
// (no right link, name U+FFFF) and the shared constants' 6-word nodes.
Bytes oldsymbolbits(const Bytes& image) {
    Bytes b = image;
    for (size_t at = WSHEADERBYTES + SIDEBLOCKBYTES; at + 24 <= b.size();) {
        W s = W(le(b, at, 8));
        size_t n = size_t(s < 0 ? -s : s);
        if (!n) break;
        uint32_t kw = uint32_t(le(b, at + 16, 4));
        if (s < 0 && (kw & KW_KIND) == PK_SYMBOL && n != size_t(POOLNODEWORDS)) {
            size_t name = at + 8 * size_t(kw & SYMK_OWNED ? SYM_NAME : SYM_NAME - 1);
            if (le(b, at + 8 * SYM_RIGHT, 8) || le(b, name, 2) != 0xFFFF) b[at + 19] ^= 0x40;
        }
        at += n * 8;
    }
    return b;
}

// The references an image's root area and records hold, tallied per heap
// word offset of the record they name.
struct Tally {
    std::vector<W>* found;
    UW base, words;
    const W* from;   // the record whose slots are offered
    W extent;
};
void tallyslot(W* slot, void* data) {
    auto* t = static_cast<Tally*>(data);
    UW v = UW(*slot);
    // the root visitor offers the native protected locals too
    if (slot < t->from || slot >= t->from + t->extent || v < MINPTR || v - t->base >= t->words * 8) return;
    (*t->found)[(v - t->base) / 8]++;
}

// An external workspace's file made an ordinary image: the header page's
// padding goes, and each record's count becomes the references the image
// holds, as the loader wants an ordinary image's counts.  Returned: what each
// count had beyond those, per heap word offset (the references the links take
// once the file is mapped).
std::vector<std::pair<UW, W>> asordinaryimage(Bytes& b) {
    b.erase(b.begin() + WSHEADERBYTES + SIDEBLOCKBYTES, b.begin() + 4096);
    b[1] = IK_WS;
    UW base = le(b, 8, 8), words = (le(b, 16, 8) - 8) / 8;
    W* heap = reinterpret_cast<W*>(b.data() + WSHEADERBYTES + SIDEBLOCKBYTES);
    std::vector<W> found(words);
    Tally t{&found, base, words, nullptr, 0};
    // the root visitor reads the live root area: the image's stands in for it
    static W own[ROOTWORDS];
    std::memcpy(own, rootarea, sizeof rootarea);
    std::memcpy(rootarea, b.data() + WSHEADERBYTES, sizeof rootarea);
    rootforeignclear(rootarea);
    rootarea[0] = -128;
    t.from = rootarea;
    t.extent = ROOTWORDS;
    W h = A(rootarea);
    visitrefs(tallyslot, &h, 0, &t);
    std::memcpy(rootarea, own, sizeof rootarea);
    for (UW i = 0; i < words; i += pwords(heap + i)) {
        if (heap[i] > 0) continue;
        t.from = heap + i;
        t.extent = pwords(heap + i);
        h = A(heap + i);
        visitrefs(tallyslot, &h, 0, &t);
    }
    std::vector<std::pair<UW, W>> beyond;
    for (UW i = 0; i < words; i += pwords(heap + i)) {
        if (heap[i] > 0) continue;
        if (W extra = pcount(heap + i) - found[i]) beyond.emplace_back(i, extra);
        pcount(heap + i) = found[i];
    }
    return beyond;
}

class WsImage : public StructFixture {
protected:
    void SetUp() override {
        StructFixture::SetUp();
        runline_init();
        defn_init();
        spacefns_init();
        qsym_init();
        // A folder of this test's own: the process number tells the test
        // processes apart, which run one test each.
        std::filesystem::path p = std::filesystem::temp_directory_path() /
                                  ("wsimage" + std::to_string(getpid()) + "_" + std::to_string(++made));
        std::filesystem::remove_all(p);
        ASSERT_TRUE(std::filesystem::create_directories(p));
        dir = p.generic_string();
    }
    void TearDown() override {
        pfile_iohook = nullptr;
        runline_reset();
        std::error_code e;
        std::filesystem::remove_all(dir, e);
        StructFixture::TearDown();
    }
    std::string dir;
    static inline int made;
    std::string file(const char* name) const { return dir + "/" + name; }
    // )COPY of names from image b, written as file name: 0 or the error.
    uint32_t copycmd(const Bytes& b, const char* name, const char32_t* names) const {
        std::string path = file(name);
        spill(path, b);
        std::u32string arg = std::u32string(path.begin(), path.end()) + U" " + names;
        return caughtrun([&] { cmd_copy(arg.data()); });
    }
    // The sample workspace with line run in it, saved as name and read back.
    void savedsample(Bytes& image, const char32_t* line, const char* name) {
        nostress();
        sample();
        ASSERT_EQ(runquiet(line), 0u);
        std::string path = file(name);
        ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
        image = slurp(path);
    }

    static Bytes slurp(const std::string& path) {
        Bytes b;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            int c;
            while ((c = std::fgetc(f)) != EOF) b.push_back(uint8_t(c));
            std::fclose(f);
        }
        return b;
    }
    static void spill(const std::string& path, const Bytes& b) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    static void putle(Bytes& b, size_t at, uint64_t v) {
        for (int i = 0; i < 8; i++) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    // Loaded as after start-up, where the steps that run under a recovery
    // point of their own can catch an error.
    static int loadbytes(const Bytes& b) {
        ImageSource src{-1, b.data(), b.size(), false};
        aplstarted = true;
        int code = wsload(&src);
        aplstarted = false;
        return code;
    }
    // Image d, a bit flipped at byte at, loads or is refused with -698 and
    // a clear workspace (or, up to 0x1000, with -716 by the upgrade when
    // its system variables have no layout a writer used); either way the
    // interpreter goes on working.
    static void flipload(const Bytes& d, size_t at, int* refused) {
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        int code = loadbytes(d);
        if (code) {
            ++*refused;
            if (code != LC_CANNOTLOAD || (d[2] << 8 | d[3]) > 0x1000) {
                ASSERT_EQ(code, LC_NOTWS) << at;
            }
            ASSERT_FALSE(defined(U"mark")) << at;
        }
        ASSERT_EQ(runquiet(U"w←+/⍳100"), 0u) << at;
        if (!code) ASSERT_NO_FATAL_FAILURE(useloaded(d, at));
    }
    static void dropchar(char32_t) {}
    // What a user does with a workspace just loaded, each line under its own
    // catcher: an APL error is an answer, a crash, a fatal error or a loop is
    // not.  Every namespace down to three levels (through references too, so
    // classes, instances and the root again) has its names listed, its
    // variables shown, its functions' texts read and each function called
    // without, with one and with two arguments; each space's script is read
    // and an instance of each class made.  The suspensions are listed and
    // resumed, the state indicator cleared, and the workspace must pass its
    // check.
    static void usenames(size_t at) {
        static void (*const lists[])(char32_t*) = {cmd_si, cmd_sinl, cmd_fns, cmd_vars, cmd_ops, cmd_obs, cmd_classes};
        static const char32_t* const uses[] = {
            U"→⎕LC",
            U"⍙u←{⍺←2 ⋄ 0::0 ⋄ s←⍵ ⋄ z←s.⎕NL⍳10 ⋄ z←s.⎕NL-⍳10 ⋄ v←↓s.⎕NL 2 ⋄ f←↓s.⎕NL 3 4 ⋄ "
            U"z←{0::0 ⋄ ⎕←s⍎⍵}¨v ⋄ z←{0::0 ⋄ (s.⎕NR ⍵)(s.⎕CR ⍵)(s.⎕VR ⍵)(s.⎕AT ⍵)}¨f ⋄ "
            U"z←{0::0 ⋄ s⍎⍵}¨f ⋄ z←{0::0 ⋄ s⍎⍵,' 3'}¨f ⋄ z←{0::0 ⋄ s⍎'2 ',⍵,' 3'}¨f ⋄ "
            U"c←{0::⍬ ⋄ s⍎⍵}¨↓s.⎕NL 9 ⋄ z←{0::0 ⋄ ⎕SRC ⍵}¨c ⋄ z←{0::0 ⋄ ⎕NEW ⍵}¨c ⋄ ⍺=0:0 ⋄ (⍺-1)∇¨c}",
            U"z←⍙u #",
        };
        if (!scaltables.b.records) scalar_tablesinit();
        CharOutputFn was = charoutput;
        charoutput = dropchar;
        qioinit();
        for (auto list : lists) {
            char32_t none[] = U"";
            caughtrun([&] { list(none); });
        }
        uint32_t e = 0;
        for (const char32_t* u : uses) e = runquiet(u);
        // a stop (1001) in a function it called suspends the walk: go on past it
        for (int k = 0; k < 20 && e == 1001; k++) e = runquiet(U"→⎕LC");
        char32_t none[] = U"";
        caughtrun([&] { cmd_reset(none); });
        disphooks = DispHooks{};
        charoutput = was;
        ASSERT_EQ(wscheckguarded(), 0) << at;
    }
    // Image d, just loaded, used so and its names erased: the workspace must
    // pass its check again.  Loaded again, it is left for the caller.
    static void useloaded(const Bytes& d, size_t at) {
        ASSERT_NO_FATAL_FAILURE(usenames(at));
        ASSERT_EQ(runquiet(U"⎕EX ⎕NL⍳10"), 0u) << at;
        ASSERT_EQ(wscheckguarded(), 0) << at;
        ASSERT_EQ(loadbytes(d), 0) << at;
    }
    // Every length of image b through its header, root area (rootbytes) and
    // first records (up to dense bytes), then lengths spread over the heap,
    // and the last bytes one by one: each load gives -698, and a clear
    // workspace once the root area is read; with copy, each copy gives -698
    // and leaves no copy space.  Exactly the bytes cut: a read past them is
    // a fault the sanitizer sees.
    static void eachtruncation(const Bytes& b, size_t rootbytes, size_t dense, bool copy) {
        for (size_t n = 0; n < b.size(); n += n < dense || n + 16 >= b.size() ? 1 : 97) {
            Bytes cut(b.begin(), b.begin() + n);
            ASSERT_EQ(runquiet(U"mark←1"), 0u);
            ASSERT_EQ(loadbytes(cut), LC_NOTWS) << n;
            if (n >= WSHEADERBYTES + rootbytes) {
                ASSERT_FALSE(defined(U"mark")) << n;
            }
            if (!copy) continue;
            ImageSource src{-1, cut.data(), cut.size(), false};
            ASSERT_EQ(wsloadcopy(&src, cut.size()), LC_NOTWS) << n;
            ASSERT_EQ(memspace[COPYSPACE].start, nullptr) << n;
        }
    }
    // The symbol node of name in namespace ns (null when either is missing).
    static W* nodein(W* ns, const char16_t* name) {
        return ns ? find_symbol_in(P(ns[NS_TREE]), name, std::char_traits<char16_t>::length(name), ET_WCHAR16, 1)
                  : nullptr;
    }
    // The sample written as the external workspace path: its bytes, and in
    // *map the line that maps it.
    static Bytes external(const std::string& path, std::u32string* map) {
        sample();
        std::u32string write = U"8667⌶1 '";
        *map = U"8666⌶'";
        for (char c : path) write += char32_t(c), *map += char32_t(c);
        *map += U"'";
        EXPECT_EQ(runquiet((write + U"'").c_str()), 0u);
        return slurp(path);
    }
    // A workspace with arrays, nesting, a function and a namespace.
    static void sample() {
        ASSERT_EQ(runquiet(U"v←⍳10 ⋄ t←'text' 'more' (1 2 3) ⋄ f←2 3⍴1.5 ⋄ n←⎕NS '' ⋄ n.x←⊂'inner'"), 0u);
        ASSERT_EQ(runquiet(U"⎕FX 'r←sq y' 'r←y×y'"), 0u);
    }
    // The variable's value as the session would show it is not reachable
    // here; whether the name has a value is.
    static bool defined(const char32_t* name) {
        std::u32string line = std::u32string(U"⊢") + name;
        return runquiet(line.c_str()) == 0;
    }
    // Flip any bit of a size word or of a reference word of image b (as convert
    // gives it): the sizes, extents and references that the checking pass
    // governs.  The loader never crashes, and a refusal leaves a clear workspace.
    // With kinds, any bit of a record's kind word is flipped instead (its
    // kind, rank, type and flags), and a later load releases what was loaded.
    static void flipgoverned(const Bytes& b, Bytes (*convert)(const Bytes&), uint64_t seed, bool kinds = false) {
        std::vector<size_t> sizes;   // byte offsets of the size words
        std::vector<size_t> kindwords;
        for (size_t at = WSHEADERBYTES + SIDEBLOCKBYTES; at + 8 < b.size();) {
            sizes.push_back(at);
            W s = W(le(b, at, 8));
            if (s < 0 && at + 24 <= b.size()) kindwords.push_back(at + 16);
            at += size_t(s < 0 ? -s : s) * 8;
        }
        // The reference words, found through the visitors in the loaded image,
        // which lies at the heap start in the same order.
        ASSERT_EQ(loadbytes(b), 0);
        std::vector<size_t> refs;
        struct Finder {
            static void slot(W* s, void* d) {
                if (s >= heapstart && s < heapend && isref(*s))
                    static_cast<std::vector<size_t>*>(d)->push_back(WSHEADERBYTES + SIDEBLOCKBYTES + size_t(s - heapstart) * 8);
            }
        };
        walkall(Finder::slot, &refs);
        // (an upgrade of an older revision puts what it makes past the image)
        std::erase_if(refs, [&](size_t at) { return at + 8 > b.size(); });
        ASSERT_FALSE(refs.empty());
        Bytes image = convert(b);
        int refused = 0;
        for (int round = 0; round < 1500; round++) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            const std::vector<size_t>& from = kinds ? kindwords : (seed >> 40) % 2 ? sizes : refs;
            size_t at = from[size_t(seed >> 42) % from.size()] + size_t(seed >> 20) % 8;
            Bytes d = image;
            d[at] ^= uint8_t(1u << ((seed >> 24) & 7));
            ASSERT_NO_FATAL_FAILURE(flipload(d, at, &refused));
        }
        EXPECT_GT(refused, 0);
    }
    static std::vector<W> heapwords() { return std::vector<W>(heapstart, heapend + 1); }
    // The heap's pockets in use and the sizes of its free blocks (whose
    // bodies hold whatever was there).
    static std::vector<W> liveheap() {
        std::vector<W> h = heapwords();
        for (W i = 0; h[size_t(i)]; i += h[size_t(i)] < 0 ? -h[size_t(i)] : h[size_t(i)])
            if (h[size_t(i)] > 0) std::fill(h.begin() + i + 1, h.begin() + i + h[size_t(i)], 0);
        return h;
    }
};

// ---- the bytes of a saved image ------------------------------------------------------------------

TEST_F(WsImage, AClearWorkspaceImageHasTheFixedHeaderAndItsExactLength) {
    std::string path = file("clear.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    ASSERT_GE(b.size(), size_t(WSHEADERBYTES + SIDEBLOCKBYTES));
    const uint8_t head[8] = {0xAA, 0x03, 0x11, 0x10, 0x11, 0x01, 0xE9, 0xA4};
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), Bytes(head, head + 8));
    EXPECT_EQ(le(b, 8, 8), 0x200u);
    uint64_t heapbytes = le(b, 16, 8);
    EXPECT_LE(heapbytes, uint64_t(heapend - heapstart + 1) * 8);
    EXPECT_EQ(le(b, 24, 8), 1032u);
    EXPECT_EQ(le(b, 32, 4), 1u);
    EXPECT_EQ(le(b, 36, 4), 0u);
    EXPECT_EQ(b.size(), 40 + 1032 + heapbytes);
    // The heap's first pocket lies at the base, the end word is zero.
    EXPECT_LT(int64_t(le(b, 1072, 8)), 0);
    EXPECT_EQ(le(b, b.size() - 8, 8), 0u);
}

TEST_F(WsImage, SavingLeavesEveryWordOfTheHeapAndRootAsItWas) {
    sample();
    compact(0, -1);
    std::vector<W> heap = heapwords();
    std::vector<W> root(rootarea, rootarea + ROOTWORDS);
    ASSERT_EQ(wssave(file("a.vws").c_str(), IK_WS), 0);
    EXPECT_EQ(heapwords(), heap);
    EXPECT_EQ(std::vector<W>(rootarea, rootarea + ROOTWORDS), root);
    // A failed save too: its folder does not exist.
    EXPECT_EQ(wssave(file("none/b.vws").c_str(), IK_WS), LC_NOTCREATED);
    EXPECT_EQ(heapwords(), heap);
}

// The image's heap is the live heap word for word, each reference moved to
// the image's base, whether its pockets go out straight from the heap or
// through the writer's buffer: long and short runs of pockets without
// references between pockets that hold some, and one large block.
TEST_F(WsImage, TheImageHeapIsTheLiveHeapWithEveryReferenceAtTheBase) {
    sample();
    // Tens of thousands of small arrays: the stress mode's heap walk at each
    // allocation would make making them quadratic; the save runs stressed.
    uint32_t flags = DFLAGS;
    DFLAGS &= ~DF_STRESS;
    unsigned made = runquiet(U"a←⍳¨60000⍴3 ⋄ b←{⍵ 'x' (⍵+⍳2)}¨⍳3000 ⋄ c←300000⍴0.5 ⋄ d←(⊂'ab'),⍳¨7⍴2 ⋄ e←⍳¨5000⍴1");
    DFLAGS = flags;
    ASSERT_EQ(made, 0u);
    compact(0, -1);
    std::string path = file("words.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    std::vector<W> want = heapwords();
    struct Mover {
        static void slot(W* s, void* d) {
            if (s >= heapstart && s < heapend && isref(*s) && *s >= A(heapstart) && *s < A(heapend))
                (*static_cast<std::vector<W>*>(d))[size_t(s - heapstart)] = *s - A(heapstart) + 0x200;
        }
    };
    walkall(Mover::slot, &want);
    size_t words = size_t(le(b, 16, 8) / 8);
    ASSERT_EQ(b.size(), 40 + 1032 + words * 8);
    ASSERT_GT(words, size_t(1) << 16);
    for (size_t i = 0; i + 1 < words; i++)
        ASSERT_EQ(W(le(b, 1072 + i * 8, 8)), want[i]) << "heap word " << i;
    EXPECT_EQ(le(b, b.size() - 8, 8), 0u);
}

TEST_F(WsImage, LoadingGivesBackTheHeapThatWasSaved) {
    sample();
    std::string path = file("round.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    ASSERT_EQ(runquiet(U"⎕EX 'v' 't' ⋄ gone←1"), 0u);
    // The image was written for a heap at 512: every pointer is relocated.
    ASSERT_EQ(loadbytes(b), 0);
    EXPECT_TRUE(defined(U"v"));
    EXPECT_TRUE(defined(U"n.x"));
    EXPECT_FALSE(defined(U"gone"));
    EXPECT_EQ(runquiet(U"z←(sq 7)=49"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

// The weak-reference list names a namespace without counting it: the image's
// counts leave its entries out, and the load takes them so.
TEST_F(WsImage, AWeakReferenceIsSavedAndLoadedUncounted) {
    weakref_init();
    sample();
    ProtectedLocal keep;
    protpush(&keep, nodein(rootns(), u"n")[SYM_VALUE]);
    pcount(P(keep.pocket))++;
    W k = weakref_new(&keep.pocket);
    protdrop(&keep);
    std::string path = file("weak.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    ASSERT_EQ(runquiet(U"⎕EX 'n'"), 0u);
    EXPECT_EQ(weakref_get(k), nullptr);
    ASSERT_EQ(loadbytes(b), 0);
    W* n = nodein(rootns(), u"n");
    ASSERT_NE(n, nullptr);
    W* ns = P(n[SYM_VALUE]);
    if (ptag(ns) == TAG_NSREF) ns = P(ns[3]);
    EXPECT_EQ(weakref_get(k), ns);
    EXPECT_EQ(wscheckguarded(), 0);
    ASSERT_EQ(runquiet(U"⎕EX 'n'"), 0u);
    EXPECT_EQ(weakref_get(k), nullptr);
    nsweakdrop_hook = nullptr;
}

// Whether any stored code of the heap is marked as checked in this process.
bool anychecked() {
    for (W* b = heapstart; *b; b += pwords(b))
        if (W* s = *b < 0 ? bc_slot(b) : nullptr; s && isref(*s) && (kindword(P(*s)) & KW_BCCHECKED)) return true;
    return false;
}

// Whether any hashed array or bound search function keeps a search table.
bool anytable() {
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b > 0) continue;
        if (ishashed(A(b)) && isref(b[HA_TABLE])) return true;
        if (pkind(b) == PK_DERIVED && issearchdescriptor(A(b)) && isref(b[DR_RIGHT])) return true;
    }
    return false;
}

TEST_F(WsImage, ALoadedImageKeepsNoSearchTable) {
    ASSERT_EQ(runquiet(U"h←1500⌶⍳100 ⋄ z←h⍳5 ⋄ sd←(⍳100)∘⍳ ⋄ z←sd 5 ⋄ z←sd 6"), 0u);
    ASSERT_TRUE(anytable());
    std::string path = file("tables.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    ASSERT_EQ(loadbytes(slurp(path)), 0);
    EXPECT_FALSE(anytable());
    // Tables are built again where they are used.
    EXPECT_EQ(runquiet(U"z←(h⍳5)=5 ⋄ z←(sd 7)=7"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WsImage, ALoadedImageKeepsNoMarkOrChainThatOnlyTheWriterCouldUse) {
    // Code compiled and checked here, dying dfn frames kept for reuse.
    ASSERT_EQ(runquiet(U"old←400⌶1"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'r←sq y' 'r←y×y'"), 0u);
    ASSERT_EQ(runquiet(U"z←sq 3 ⋄ f←{⍵=0:0 ⋄ ∇ ⍵-1} ⋄ z←f 5"), 0u);
    ASSERT_TRUE(anychecked());
    ASSERT_TRUE(isref(stateentry(SE_DFNSPARE)));
    std::string path = file("marks.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    // A chain of blocks waiting to be freed, as the writer held it.
    putle(b, WSHEADERBYTES + 8 * (56 + SE_DEFERRED), le(b, WSHEADERBYTES + 8 * RW_ZILDE, 8));
    ASSERT_EQ(loadbytes(b), 0);
    EXPECT_FALSE(anychecked());
    EXPECT_EQ(stateentry(SE_DFNSPARE), 0);
    EXPECT_EQ(stateentry(SE_DEFERRED), 0);
    EXPECT_EQ(wscheckguarded(), 0);
    // The code is checked again before it runs.
    EXPECT_EQ(runquiet(U"z←(sq 7)=49 ⋄ z←f 3"), 0u);
    EXPECT_TRUE(anychecked());
}

int comreleases = 0;
void countcomrelease(void*) { comreleases++; }

// The COM pointers that type-library records keep belong to the process that
// read them: a loaded image's records have none and fetch them again.
TEST_F(WsImage, LoadedTypeLibraryRecordsForgetTheirComPointers) {
    TlibComServices keep = tlibcom;
    tlibcom.release = countcomrelease;
    comreleases = 0;
    int dummy = 0;
    ProtectedLocal lib;
    protpush(&lib, A(tlb_new(tlb_unknownid, 3, 1, 0, 0)));
    tlb_raw<TlibLibraryRaw>(P(lib.pocket))->typelib = &dummy;
    tlb_raw<TlibIfaceRaw>(tlb_newiface(&lib, tlb_stdoleid, u"IThing"))->typeinfo = &dummy;
    tlb_pushloaded(P(lib.pocket));
    lib.pocket = 0;
    protdrop(&lib);
    std::string path = file("tlib.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    ASSERT_EQ(loadbytes(slurp(path)), 0);
    W* l = tlb_findlib(tlb_unknownid, 3, 1);
    ASSERT_NE(l, nullptr) << "the list comes back with the image";
    EXPECT_EQ(tlb_raw<TlibLibraryRaw>(l)->typelib, nullptr);
    ASSERT_NE(tlb_at(l, LIB_IFACES), nullptr);
    EXPECT_EQ(tlb_raw<TlibIfaceRaw>(tlb_at(l, LIB_IFACES))->typeinfo, nullptr);
    tlb_unload(l);
    EXPECT_EQ(comreleases, 0) << "nothing of the writer's is released";
    EXPECT_EQ(wscheckguarded(), 0);
    tlibcom = keep;
}

// Whether a traditional function runs natively is known only in this
// process: a save leaves the marks out of its file, and a mark at odds with
// the function (as a file made elsewhere could bring) only keeps it on the
// token path.
TEST_F(WsImage, TheNativeRunMarksStayOutOfTheImageAndAWrongOneChangesNoResult) {
    ASSERT_EQ(runquiet(U"⎕FX 'r←fib n' 'r←n' '→(n<2)/0' 'r←(fib n-1)+fib n-2' ⋄ ⎕FX 'r←half n' 'r←n÷2'"), 0u);
    ASSERT_EQ(runquiet(U"z←(fib 10)(half 3)"), 0u);
    auto marks = [](const char16_t* name, W len) -> uint32_t& {
        return kindword(P(symget(sym_findtext(name, len))));
    };
    EXPECT_EQ(marks(u"fib", 3) & FPK_NOTNATIVE, 0u);
    EXPECT_EQ(marks(u"half", 4) & FPK_NOTNATIVE, FPK_NOTNATIVE);
    std::string path = file("native.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    EXPECT_EQ(marks(u"half", 4) & FPK_NOTNATIVE, 0u);
    ASSERT_EQ(loadbytes(slurp(path)), 0);
    EXPECT_EQ(marks(u"half", 4) & FPK_NOTNATIVE, 0u);
    auto holds = [](const char32_t* test) {
        return runquiet(test) == 0 && pock_scalarint(P(symget(sym_findtext(u"ok", 2))), 0) == 1;
    };
    EXPECT_TRUE(holds(U"ok←(fib 20)≡6765"));
    EXPECT_EQ(marks(u"fib", 3) & FPK_NOTNATIVE, 0u);
    // marked the wrong way round: the results stay
    marks(u"fib", 3) |= FPK_NOTNATIVE;
    marks(u"half", 4) &= ~FPK_NOTNATIVE;
    EXPECT_TRUE(holds(U"ok←((fib 15)(half 3))≡610 1.5"));
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WsImage, CompiledCodeOfAnotherVersionIsDroppedOnLoad) {
    ASSERT_EQ(runquiet(U"old←400⌶1"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'r←sq y' 'r←y×y' ⋄ cube←{⍵×⍵×⍵}"), 0u);
    W* sq = P(symget(sym_findtext(u"sq", 2)));
    ASSERT_TRUE(isref(*bc_slot(sq)));
    // sq's code as an interpreter of another version wrote it
    static_cast<int32_t*>(pdata(P(*bc_slot(sq))))[0] = BC_VERSION - 1;
    std::string path = file("stale.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    bcdropped = false;
    ASSERT_EQ(loadbytes(slurp(path)), 0);
    EXPECT_TRUE(bcdropped);
    bcdropped = false;
    EXPECT_FALSE(isref(*bc_slot(P(symget(sym_findtext(u"sq", 2))))));
    EXPECT_EQ(wscheckguarded(), 0);
    // the function runs from its tokens; code of this version stays
    EXPECT_EQ(runquiet(U"z←((sq 7)=49),(cube 2)=8"), 0u);
    EXPECT_EQ(runquiet(U"z←1(400⌶)'cube'"), 0u);
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    ASSERT_EQ(loadbytes(slurp(path)), 0);
    EXPECT_FALSE(bcdropped);
}

// A function record that claims to be an operator (its header's operand
// bits set, or the right one alone), or an operator's that claims to be a
// function, is refused with a clear workspace: its template binds no
// operands, or binds them from a call that brings none, and its name's class
// says otherwise.  The image as written loads and runs.
TEST_F(WsImage, AFunctionRecordAtOddsWithItselfOnBeingAnOperatorIsRefused) {
    nostress();
    ASSERT_EQ(runquiet(U"⎕FX 'r←f x' 'r←x+1' ⋄ ⎕FX 'r←(g op) x' 'r←g x' ⋄ ⎕FX 'r←(g op2 h) x' 'r←g h x'"), 0u);
    std::string path = file("ops.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes image = slurp(path);
    // The kind words of the function records, by their header flags.
    std::map<uint32_t, size_t> records;
    for (size_t at = WSHEADERBYTES + SIDEBLOCKBYTES; at + 24 <= image.size();) {
        W n = W(le(image, at, 8));
        if (!n) break;
        uint32_t kw = uint32_t(le(image, at + 16, 4));
        if (n < 0 && (kw & KW_KIND) == PK_FUNCTION) records[(kw >> 4) & (HF_LOPERAND | HF_ROPERAND)] = at + 16;
        at += size_t(n < 0 ? -n : n) * 8;
    }
    ASSERT_EQ(records.size(), 3u);
    struct Case {
        const char* what;
        uint32_t record, set, clear;
    };
    const Case cases[] = {
        {"a function claiming to be a monadic operator", 0, HF_LOPERAND, 0},
        {"a function claiming to be a dyadic operator", 0, HF_LOPERAND | HF_ROPERAND, 0},
        {"a function with the right operand alone", 0, HF_ROPERAND, 0},
        {"a monadic operator claiming to be a function", HF_LOPERAND, 0, HF_LOPERAND},
        {"a monadic operator claiming to be a dyadic one", HF_LOPERAND, HF_ROPERAND, 0},
        {"a dyadic operator claiming to be a monadic one", HF_LOPERAND | HF_ROPERAND, 0, HF_ROPERAND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes d = image;
        size_t at = records.at(c.record);
        uint32_t kw = (uint32_t(le(d, at, 4)) | c.set << 4) & ~(c.clear << 4);
        for (int i = 0; i < 4; i++) d[at + size_t(i)] = uint8_t(kw >> (8 * i));
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        EXPECT_EQ(loadbytes(d), LC_NOTWS);
        EXPECT_FALSE(defined(U"mark"));
        EXPECT_EQ(wscheckguarded(), 0);
    }
    ASSERT_EQ(loadbytes(image), 0);
    EXPECT_EQ(runquiet(U"z←(f 1),(- op 2),(- op2 | 3)"), 0u);
}

// ---- images of the other byte order -------------------------------------------------------------

// Words at byte offset at of f, n of them, converted as a heap of the other
// byte order holds them.
bool foreignheap(Bytes& f, size_t at, size_t n) {
    std::vector<W> heap(n);
    std::memcpy(heap.data(), f.data() + at, n * 8);
    bool ok = swap_heap(heap.data(), heap.size(), false);
    std::memcpy(f.data() + at, heap.data(), n * 8);
    return ok;
}

// The image as an interpreter of the other byte order writes it: the header
// and the pocket areas' record headers as they are (their fields are
// little-endian in every image), the architecture byte's order bit flipped,
// the root area and every record of the heap and of the areas converted.
Bytes foreign(const Bytes& b) {
    Bytes f = b;
    f[7] = ARCHBYTE ^ 0x80;
    // The root area's visitor reads the registers of the live root area, so
    // the image's stands in its place for the conversion.
    std::vector<W> live(rootarea, rootarea + ROOTWORDS);
    std::memcpy(rootarea, b.data() + WSHEADERBYTES, SIDEBLOCKBYTES);
    bool ok = swap_root(rootarea, false);
    std::memcpy(f.data() + WSHEADERBYTES, rootarea, SIDEBLOCKBYTES);
    std::memcpy(rootarea, live.data(), SIDEBLOCKBYTES);
    size_t at = WSHEADERBYTES + SIDEBLOCKBYTES, heapbytes = size_t(le(f, 16, 8));
    ok = ok && foreignheap(f, at, heapbytes / 8 - 1);
    at += heapbytes;
    for (uint64_t k = 1; k < le(f, 32, 4); k++) {
        size_t bytes = size_t(le(f, at + 16, 8));
        ok = ok && foreignheap(f, at + SEGHEADERBYTES, bytes / 8 - 1);
        at += SEGHEADERBYTES + bytes;
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(at, f.size());
    return f;
}

class WsForeign : public WsImage {
protected:
    Bytes image;
    void SetUp() override {
        WsImage::SetUp();
        sample();
        // Every element width, nesting, operators, a namespace's own
        // variables, and functions of both kinds.
        ASSERT_EQ(runquiet(U"i16←1000 2000 ¯3000 ⋄ i32←100000 ¯7 2 ⋄ i64←2*40 ⋄ fl←1.5 ¯2.25 ⋄ cx←1J2 ¯3.5J0.25"), 0u);
        ASSERT_EQ(runquiet(U"c16←'ĀĂā' ⋄ c32←'𝔸b' ⋄ bits←1 0 1 1 0 1 0 0 1 ⋄ i8←¯5 3"), 0u);
        ASSERT_EQ(runquiet(U"mat←3 4⍴⍳12 ⋄ nest←(1 2)(⊂'ab')(3 3⍴0.5) ⋄ der←+/ ⋄ tr←+/÷≢ ⋄ dfn←{⍺+⍵×2}"), 0u);
        ASSERT_EQ(runquiet(U"n.y←i16 ⋄ n.⎕IO←0 ⋄ ⎕FX 'r←a pow b;t' 't←a' 'r←t*b'"), 0u);
        std::string path = file("native.vws");
        EXPECT_EQ(wssave(path.c_str(), IK_WS), 0);
        image = slurp(path);
    }
};

TEST_F(WsForeign, LoadsWordForWordAsTheNativeImage) {
    ASSERT_EQ(loadbytes(image), 0);
    std::vector<W> native = liveheap();
    std::vector<W> root(rootarea + 3, rootarea + ROOTWORDS);
    Bytes f = foreign(image);
    ASSERT_NE(f, image);
    ASSERT_EQ(runquiet(U"gone←1"), 0u);
    ASSERT_EQ(loadbytes(f), 0);
    EXPECT_EQ(liveheap(), native);
    EXPECT_EQ(std::vector<W>(rootarea + 3, rootarea + ROOTWORDS), root);
    EXPECT_FALSE(defined(U"gone"));
    EXPECT_EQ(runquiet(U"z←(2 pow 10)=1024 ⋄ z←(3 dfn 4)=11 ⋄ z←(der 1 2 3)=6 ⋄ z←(tr 2 4)=3 ⋄ z←(sq 7)=49"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WsForeign, ConvertingTwiceGivesTheImageBack) {
    Bytes f = foreign(image);
    // Into this order again, through the loader's own steps.
    std::vector<W> live(rootarea, rootarea + ROOTWORDS);
    std::memcpy(rootarea, f.data() + WSHEADERBYTES, SIDEBLOCKBYTES);
    EXPECT_TRUE(swap_root(rootarea, true));
    EXPECT_EQ(std::memcmp(rootarea + 2, image.data() + WSHEADERBYTES + 16, SIDEBLOCKBYTES - 16), 0);
    std::memcpy(rootarea, live.data(), SIDEBLOCKBYTES);
    size_t at = WSHEADERBYTES + SIDEBLOCKBYTES;
    std::vector<W> heap((f.size() - at) / 8 - 1);
    std::memcpy(heap.data(), f.data() + at, heap.size() * 8);
    ASSERT_TRUE(swap_heap(heap.data(), heap.size(), true));
    EXPECT_EQ(std::memcmp(heap.data(), image.data() + at, heap.size() * 8), 0);
}

TEST_F(WsForeign, RecordsWithoutAConversionAreRefused) {
    Bytes f = foreign(image);
    // A pocket of kind 4: its foreign kind word has the kind in its top bits.
    size_t at = WSHEADERBYTES + SIDEBLOCKBYTES;
    W first = W(__builtin_bswap64(le(f, at, 8)));
    ASSERT_LT(first, 0);
    Bytes k4 = f;
    k4[at + 16] = uint8_t((k4[at + 16] & 0x0F) | PK_FOURREF << 4);
    ASSERT_EQ(runquiet(U"mark←1"), 0u);
    EXPECT_EQ(loadbytes(k4), LC_NOTWS);
    EXPECT_FALSE(defined(U"mark"));
    // A size word past the heap.
    Bytes big = f;
    putle(big, at, __builtin_bswap64(uint64_t(W(-1) << 40)));
    EXPECT_EQ(loadbytes(big), LC_NOTWS);
    EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u);
}

TEST_F(WsForeign, DecimalsInTheDpdEncodingAreConverted) {
    ASSERT_EQ(runquiet(U"⎕FR←1287 ⋄ dec←1.5 2.5 ¯7E¯30×1 ⋄ ⎕FR←645"), 0u);
    std::string path = file("dec.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    // The decimal vector in DPD, as the other order's writer keeps them.
    int found = 0;
    for (size_t at = 1072; at + 8 < b.size();) {
        W s = W(le(b, at, 8));
        if (s < 0 && (le(b, at + 16, 4) & 0xF0F) == (ET_DECF_BID << 8 | PK_SIMPLE)) {
            b[at + 17] = uint8_t((b[at + 17] & 0xF0) | ET_DECF_DPD);
            size_t rank = (le(b, at + 16, 4) >> 4) & 0xF, data = at + 24 + 8 * rank;
            ASSERT_LE(rank, 1u);
            for (size_t k = 0, n = rank ? le(b, at + 24, 8) : 1; k < n; k++) {
                BID_UINT128 v{{le(b, data + 16 * k, 8), le(b, data + 16 * k + 8, 8)}};
                v = bid_to_dpd128(v);
                putle(b, data + 16 * k, v.w[0]);
                putle(b, data + 16 * k + 8, v.w[1]);
            }
            found++;
        }
        at += size_t(s < 0 ? -s : s) * 8;
    }
    ASSERT_GE(found, 1);
    ASSERT_EQ(loadbytes(foreign(b)), 0);
    EXPECT_EQ(wscheckguarded(), 0);
    // ÷0 (DOMAIN ERROR) unless the values came back
    EXPECT_EQ(runquiet(U"⎕FR←1287 ⋄ z←÷dec≡1.5 2.5 ¯7E¯30×1"), 0u);
}

TEST_F(WsForeign, FlippedSizeAndReferenceBitsNeverCrashTheLoader) {
    nostress();
    flipgoverned(image, foreign, 0x2545F4914F6CDD1Du);
}

// Before, one of these loaded an image whose ⎕AVU had lost its form (its
// index vector's element type flipped), and the next load ended the process.
TEST_F(WsForeign, FlippedKindWordBitsNeverCrashTheLoaderOrALaterLoad) {
    nostress();
    flipgoverned(image, foreign, 0x9E3779B97F4A7C15u, true);
}

// Each bit of the kind word of each named symbol node, flipped alone: its
// system-variable number, thread flag, name class, window, name width and
// owner flag.  The image is refused with a clear workspace, or it loads into
// one that passes the workspace check after its names are listed, read,
// called, assigned and erased, and another image loads after it.
TEST_F(WsForeign, EachKindWordBitOfANamedNodeIsRefusedOrLoadsSound) {
    nostress();
    std::vector<size_t> kinds;
    for (size_t at = WSHEADERBYTES + SIDEBLOCKBYTES; at + 8 < image.size();) {
        W s = W(le(image, at, 8));
        if (s < -W(POOLNODEWORDS) && (le(image, at + 16, 4) & KW_KIND) == PK_SYMBOL) kinds.push_back(at + 16);
        at += size_t(s < 0 ? -s : s) * 8;
    }
    ASSERT_GE(kinds.size(), size_t(20));
    const char32_t* uses[] = {
        U"z←⎕NL⍳10",
        U"z←n.⎕NL⍳10",
        U"z←⎕NC ⎕NL⍳10",
        U"z←{0::0 ⋄ ⍎⍵}¨↓⎕NL 2 9",
        U"z←(sq 7),(2 pow 10),(3 dfn 4),(der 1 2 3),tr 2 4",
        U"aa←1 ⋄ zz←2 ⋄ n.q←3 ⋄ mm←{⍵}",
        U"⎕EX ↑'v' 'sq' 'mat' 'n.x'",
    };
    int refused = 0;
    for (size_t at : kinds)
        for (int bit = 4; bit < 32; bit++) {
            Bytes d = image;
            d[at + size_t(bit / 8)] ^= uint8_t(1u << (bit % 8));
            int before = refused;
            ASSERT_NO_FATAL_FAILURE(flipload(d, at, &refused)) << bit;
            if (refused == before) {
                for (const char32_t* u : uses) runquiet(u);
                ASSERT_EQ(wscheckguarded(), 0) << at << " " << bit;
            }
            ASSERT_EQ(loadbytes(image), 0) << at << " " << bit;
        }
    EXPECT_GT(refused, 0);
}

// A kind word of the oldest layout (subtype 0 in its bits 0-3) as the other
// byte order's writer keeps it, read in this order and brought to the layout
// the record's words have: each field of the function record's (the lock bit
// at 27, the 11-bit field at 16-26, the flags from bit 15 down) and of the
// subtyped record's (the 11-bit field at 16-26, the subtype at 12-15) lands
// where version 1 has it; later layouts than any are refused.
struct OldKindCase {
    const char* what;
    uint32_t foreign;
    UW words;
    uint32_t native;   // 0: no conversion
};
const OldKindCase oldkindcases[] = {
    {"a function record's kind alone", 0x30000000, 8, 0x10000003},
    {"the function record's 11-bit field to bits 4-14", 0x37FF0000, 8, 0x10007FF3},
    {"the lock bit to bit 20", 0x38000000, 8, 0x10100003},
    {"the fix time flag to bit 21", 0x30008000, 8, 0x10200003},
    {"the state to bits 22-23", 0x30006000, 8, 0x10C00003},
    {"bits 11-12 to bits 24-25", 0x30001800, 8, 0x13000003},
    {"the declarations flag to bit 26", 0x30000400, 8, 0x14000003},
    {"bits of no field dropped", 0x300003F0, 8, 0x10000003},
    {"a function record in ten words, of the second layout", 0x30008000, 10, 0x20200003},
    {"a function record of the current layout", 0x30040004, 12, 0x40000403},
    {"a function record of a later layout", 0x30000005, 12, 0},
    {"a subtyped record's kind alone", 0x60000000, 6, 0x10000006},
    {"an external function's syntax and subtype", 0x60244000, 6, 0x10400246},
    {"the subtyped record's 11-bit field to bits 4-14", 0x67FF0000, 6, 0x10007FF6},
    {"the subtype to bits 20-23", 0x6000F000, 6, 0x10F00006},
    {"a subtyped record of the first layout", 0x60024401, 6, 0x10400246},
    {"a subtyped record of a later layout", 0x60000002, 6, 0},
};

class WsOldKind : public testing::TestWithParam<OldKindCase> {};

TEST_P(WsOldKind, ComesToThisOrdersLayout) {
    const OldKindCase& c = GetParam();
    uint32_t kw = 0;
    bool ok = kindword_native(c.foreign, &kw);
    ASSERT_EQ(ok, c.native != 0);
    if (ok) {
        EXPECT_EQ(kindlayout(kw, c.words), c.native) << std::hex << kw;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WsOldKind, testing::ValuesIn(oldkindcases),
                         [](const testing::TestParamInfo<OldKindCase>& i) { return casename(i.param.what, i.index); });

// The kind word of a function record of the oldest layout as the other
// byte order's writer keeps it, from the fields of kw (of version 1 or
// later) that it has: the lock bit (20), the 11-bit field (4-14), the fix
// time flag (21), the state (22-23), bits 24-25 and the declarations flag (26).
uint32_t oldestfnother(uint32_t kw) {
    return PK_FUNCTION << 28 | (kw >> 20 & 1) << 27 | (kw >> 4 & 0x7FF) << 16 | (kw >> 21 & 1) << 15 |
           (kw >> 22 & 3) << 13 | (kw >> 24 & 3) << 11 | (kw >> 26 & 1) << 10;
}
// The same as this order's writer keeps it.
uint32_t oldestfn(uint32_t kw) {
    return PK_FUNCTION | (kw >> 20 & 1) << 4 | (kw >> 21 & 0x3F) << 16 | (kw & 0x7FF0) << 1;
}
// A subtyped record's of the oldest layout, in the other byte order and in this one.
uint32_t oldestsubtypedother(uint32_t kw) { return PK_SUBTYPED << 28 | (kw >> 4 & 0x7FF) << 16 | (kw >> 20 & 0xF) << 12; }
uint32_t oldestsubtyped(uint32_t kw) { return PK_SUBTYPED | (kw & 0x7FF0) << 1 | (kw >> 20 & 0xF) << 16; }

// ---- images of 4-byte words ----------------------------------------------------------------------

// The image as an interpreter of 4-byte words writes it: every word 4 bytes
// wide, except where the records keep packed bytes (the data of simple
// arrays, code, names, the statement lists, and the two 64-bit values and
// one 32-bit value that context, call and dfn frames keep after their
// widened words); code positions 12 bytes lower, since a header of three
// 4-byte words ends there, and positions and structure links in the token
// lines held in arrays that dfns and the state indicator run 16 lower (the
// shape word too is 4 bytes); every reference the writer's address of the
// record in the narrow layout.  Words that do not fit 32 bits fail the test.
// Of the other byte order (other), each number is written most significant
// byte first and the kind words, line tables, names and element data as
// that order's writer of 8-byte words has them; its words of single-bit
// flags are numbered from the top of their 32 bits.
class Narrow {
public:
    // short3: entry tables of class 3 with records of 9 words (else 10).
    explicit Narrow(const Bytes& b, bool other = false, bool short3 = false) : b(b), other(other), short3(short3) {}
    Bytes image() {
        base = le(b, 8, 8);
        words = (le(b, 16, 8) - 8) / 8;
        heap.assign(words, 0);
        std::memcpy(heap.data(), b.data() + WSHEADERBYTES + SIDEBLOCKBYTES, words * 8);
        // where each record goes
        UW at = 0;
        for (UW i = 0; i < words; i += pwords(&heap[i])) {
            oldat[i] = at;
            at += heap[i] > 0 ? UW(heap[i]) : oldwords(&heap[i]);
        }
        Bytes out(b.begin(), b.begin() + WSHEADERBYTES);
        out[7] = uint8_t((ARCHBYTE & ~0x20) ^ (other ? 0x80 : 0));
        put(out, 16, (at + 1) * 4);
        put(out, 24, ROOTWORDS * 4);
        // The root visitor reads the registers of the live root area: the
        // image's stands in its place.
        std::vector<W> live(rootarea, rootarea + ROOTWORDS);
        std::memcpy(rootarea, b.data() + WSHEADERBYTES, SIDEBLOCKBYTES);
        rootarea[0] = 0;
        lowerpositions();
        std::vector<uint32_t> root = narrowed(rootarea, ROOTWORDS, 0, ROOTWORDS);
        root[0] = uint32_t(-128);
        if (other) {
            uint32_t flags = bitrev32(root[45]);
            for (uint32_t& v : root) v = __builtin_bswap32(v);
            root[45] = __builtin_bswap32(flags);
            EXPECT_TRUE(swap_root(rootarea, false));
            std::memcpy(&root[2], rootarea + 2, 4);
        }
        std::memcpy(rootarea, live.data(), SIDEBLOCKBYTES);
        push(out, root);
        for (UW i = 0; i < words; i += pwords(&heap[i])) {
            if (heap[i] > 0) {
                // a free block of as many words, its size word in the image's order
                std::vector<uint32_t> gap(size_t(heap[i]), 0);
                gap[0] = other ? __builtin_bswap32(uint32_t(heap[i])) : uint32_t(heap[i]);
                push(out, gap);
                continue;
            }
            push(out, other ? otherorder(&heap[i], record(&heap[i])) : record(&heap[i]));
        }
        push(out, {0});
        return out;
    }

private:
    const Bytes& b;
    bool other, short3;
    UW base = 0, words = 0;
    std::vector<W> heap;
    std::map<UW, UW> oldat;   // a record's word in the heap, its word in the narrow one
    std::set<W*> lines;       // the token lines held in arrays that dfns and the state indicator run

    static void put(Bytes& o, size_t at, uint64_t v) {
        for (int i = 0; i < 8; i++) o[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    static void push(Bytes& o, const std::vector<uint32_t>& w) {
        const auto* p = reinterpret_cast<const uint8_t*>(w.data());
        o.insert(o.end(), p, p + w.size() * 4);
    }
    // The record of the heap copy at writer's address v, or null.
    W* recordat(W v) {
        UW off = UW(v) - base;
        return isref(v) && UW(v) >= base && off / 8 < words ? &heap[off / 8] : nullptr;
    }
    // How much nearer its pocket's start a position in line v lies in the
    // narrow layout: code has three 4-byte header words, an array also its
    // shape in 4-byte words.
    W linedelta(W v) {
        W* p = recordat(v);
        if (!p) return 0;
        if (pkind(p) == PK_DATA) return 12;
        return pkind(p) == PK_SIMPLE ? 12 + 4 * W(prank(p)) : 0;
    }
    void lower(W* f, W i, W line) {
        W d = linedelta(line);
        if (d && i < pwords(f) && f[i] >= 2 * d) f[i] -= d;
    }
    // Record v when it is a token line held in an array.
    W* lineof(W v) {
        W* p = recordat(v);
        if (!p || pkind(p) != PK_SIMPLE || ptype(p) != ET_WCHAR8 || prank(p) != 1 || p[3] <= 16 ||
            linetokens(p)[0] != TK_LINESTART)
            return nullptr;
        lines.insert(p);
        return p;
    }
    // Token line p with its structure links 16 bytes lower: its header
    // words and shape are 4 bytes each.
    static std::vector<W> narrowline(W* p) {
        std::vector<W> line(p, p + UW(-p[0]));
        W* c = line.data();
        tokreloclinks(reinterpret_cast<uint8_t*>(c), FIRSTTOKENOFF, LINEHEADEROFF + c[3] - 1, -16, 0);
        if (LineHeader* h = lineheader(c); h->chain) h->chain = uint16_t(h->chain - 16);
        return line;
    }
    // Record p as the narrow layout keeps its packed bytes.
    std::vector<W> packed(W* p) const {
        if (pkind(p) == PK_DATA) return narrowcode(p);
        return lines.count(p) ? narrowline(p) : std::vector<W>(p, p + UW(-p[0]));
    }
    // The positions kept in lines as the narrow layout has them: each dfn's
    // entry and current statement in code or in a token line held in an
    // array (whose links go lower too), and those that the state
    // indicator (root area in rootarea, heap in heap) keeps: the token being
    // run, the error location's, each other thread's read position and
    // token in its line, and of each frame from the newest, in the line of
    // the calls above it.
    void lowerpositions() {
        for (UW i = 0; i < words; i += pwords(&heap[i])) {
            W* p = &heap[i];
            W* code = p[0] < 0 && hastag(p, TAG_DFN) && kindword(p) >> 28 ? recordat(p[DF_CODE]) : nullptr;
            if (code && (pkind(code) == PK_DATA || lineof(p[DF_CODE])))
                for (W k : {DF_ENTRY, DF_CURPOS}) lower(p, k, p[DF_CODE]);
        }
        W line = rootarea[3 * REG_LINE];
        lineof(line);
        if (W d = linedelta(line); d && rootarea[56 + SE_TOKEN] >= 2 * d) rootarea[56 + SE_TOKEN] -= d;
        if (W* e = recordat(rootarea[56 + SE_ERRLOC]); e && pkind(e) == PK_FRAME && pclass(e) == FC_FUNCTION)
            lower(e, FF_TOKOFF, e[FF_CODE]);
        lowerchain(rootarea[RW_SIHEAD], line);
        W* sys = recordat(rootarea[56 + SE_THREADSYS]);
        W* list = sys ? recordat(sys[5]) : nullptr;
        for (W i = 0; list && i < list[4]; i++) {
            W* t = recordat(list[5 + i]);
            lineof(t[THR_LINE]);
            lower(t, THR_POS, t[THR_LINE]);
            lower(t, THR_CURPOS, t[THR_LINE]);
            lowerchain(t[THR_SIHEAD], t[THR_LINE]);
        }
    }
    void lowerchain(W head, W line) {
        for (W* f = recordat(head); f && pkind(f) == PK_FRAME; f = recordat(f[F_LINK])) line = lowerframe(f, line);
    }
    // Frame f lowered in line, the line of the calls above it; the line of
    // the frames below it is returned.  The frames that an execute keeps
    // aside (oldest first in its list) stood right below it.
    W lowerframe(W* f, W line) {
        switch (pclass(f)) {
        case FC_CONTEXT: lower(f, CF_TOKEN, line); break;
        case FC_STMTLIST:
            for (W i = 6; i < pwords(f); i++) lower(f, i, line);
            break;
        case FC_FUNCTION: {
            line = f[FF_CODE];
            lineof(line);
            lower(f, FF_TOKOFF, line);
            lower(f, FF_TOKEN, line);
            if (fsubkind(f) != FN_EXECUTE && fsubkind(f) != FN_ISOLATE) break;
            std::vector<W*> aside;
            for (W* a = recordat(f[FF_ASIDE]); a && pkind(a) == PK_FRAME; a = recordat(a[F_LINK])) aside.push_back(a);
            for (auto a = aside.rbegin(); a != aside.rend(); ++a) line = lowerframe(*a, line);
            break;
        }
        case FC_MARKER:
            if (hastag(f, TAG_DFN)) {
                line = isref(f[DF_LINEPOCKET]) ? f[DF_LINEPOCKET] : f[DF_CODE];
                lineof(line);
                lower(f, DF_SAVEDPOS, line);
                lower(f, DF_TOKEN, line);
            }
            break;
        default: break;
        }
        return line;
    }
    // An entry table's records by its class: words a record in each layout,
    // the bytes of its numbers, the word of its type word in this layout.
    struct Table {
        UW count, oldper, newper, numbytes, typenew;
    };
    Table table(W* p) const {
        UW count = UW(p[3]) & 0xFFFF;
        switch (pclass(p)) {
        case 0: return {count, 6, 5, 12, 2};
        case 3: return {count, short3 ? 9u : 10u, 5, 24, 3};
        case 4: return {count, 12, 6, 24, 3};
        default: return {count, 9, 6, 24, 3};
        }
    }
    // Bytes of a symbol node's name with its end, from word at.
    static UW namebytes(W* p, UW at) {
        bool wide = kindword(p) & SYMK_WIDE;
        const auto* c = reinterpret_cast<const uint8_t*>(p + at);
        UW i = 0;
        while (wide ? c[i] | c[i + 1] : c[i]) i += wide ? 2 : 1;
        return i + (wide ? 2 : 1);
    }
    static uint32_t frameclass(W* p) { return pkind(p) == PK_FRAME ? pclass(p) : 99; }
    // Words widened before the packed values of a frame that keeps them, or -1.
    static W packedafter(W* p) {
        UW n = UW(-p[0]);
        if (frameclass(p) == FC_CONTEXT || (frameclass(p) == FC_MARKER && fsubkind(p) == MK_DFN)) return W(n) - 6;
        return frameclass(p) == FC_FUNCTION ? 17 : -1;
    }
    UW oldwords(W* p) const {
        UW n = UW(-p[0]);
        if (pkind(p) == PK_ENTRYTABLE) return 4 + table(p).count * table(p).oldper;
        if (pkind(p) == PK_SYMBOL && n > 6) {
            UW at = kindword(p) & SYMK_OWNED ? 7 : 6;
            return at + (namebytes(p, at) + 3) / 4;
        }
        if (packedafter(p) >= 0) return n + 2;
        if (frameclass(p) == FC_STMTLIST) return 4 + 2 * (n - 4);
        if (pkind(p) == PK_DATA) return 3 + 2 * (n - 3);
        if (pkind(p) == PK_SIMPLE) return 3 + prank(p) + 2 * (n - 3 - prank(p));
        return n;
    }
    // The references of record p, by word.
    static std::set<UW> refsof(W* p, W extent) {
        struct Got {
            W* p;
            W extent;
            std::set<UW>* at;
        };
        std::set<UW> at;
        Got g{p, extent, &at};
        W h = A(p);
        visitrefs([](W* slot, void* d) {
            auto* g = static_cast<Got*>(d);
            if (slot >= g->p && slot < g->p + g->extent && isref(*slot)) g->at->insert(UW(slot - g->p));
        }, &h, 0, &g);
        return at;
    }
    // Words from..to-1 of p (extent words) narrowed, references made narrow
    // addresses.
    std::vector<uint32_t> narrowed(W* p, UW extent, UW from, UW to) {
        std::set<UW> refs = refsof(p, W(extent));
        std::vector<uint32_t> w;
        for (UW i = from; i < to; i++) {
            UW v = UW(p[i]);
            if (refs.count(i)) {
                UW off = (v - base) / 8;
                EXPECT_TRUE(oldat.count(off)) << i;
                v = base + 4 * oldat[off];
            }
            EXPECT_LT(v, uint64_t(1) << 32) << "word " << i << " of kind " << pkind(p);
            w.push_back(uint32_t(v));
        }
        return w;
    }
    // The packed bytes of p from word at to its end as 4-byte words.
    static void bytes(std::vector<uint32_t>& w, const void* from, UW n) {
        size_t k = w.size();
        w.resize(k + (n + 3) / 4, 0);
        std::memcpy(w.data() + k, from, n);
    }
    std::vector<uint32_t> record(W* p) {
        UW n = UW(-p[0]), m = oldwords(p);
        W size = p[0];
        p[0] = 0;
        std::vector<uint32_t> w = narrowed(p, n, 0, 3);
        p[0] = size;
        w[0] = uint32_t(-int32_t(m));
        auto widened = [&](UW from, UW to) {
            std::vector<uint32_t> part = narrowed(p, n, from, to);
            w.insert(w.end(), part.begin(), part.end());
        };
        if (pkind(p) == PK_SYMBOL && n > 6) {
            UW at = kindword(p) & SYMK_OWNED ? 7 : 6;
            widened(3, at);
            bytes(w, p + at, namebytes(p, at));
        } else if (W k = packedafter(p); k >= 0) {
            EXPECT_TRUE(refsof(p, W(n)).empty() || *refsof(p, W(n)).rbegin() < UW(3 + k));
            widened(3, UW(3 + k));
            bytes(w, p + 3 + k, 16);
            widened(UW(5 + k), UW(6 + k));
            widened(UW(6 + k), n);
        } else if (frameclass(p) == FC_STMTLIST) {
            widened(3, 4);
            bytes(w, p + 4, (n - 4) * 8);
        } else if (pkind(p) == PK_ENTRYTABLE) {
            // the count and the field after it; of each record its numbers,
            // its type word and the next one, a class-3 record of 10 words
            // with a word between them, and dropped words to its end
            Table t = table(p);
            bytes(w, p + 3, 4);
            for (UW e = 0; e < t.count; e++) {
                UW at = 4 + e * t.newper, first = w.size();
                bytes(w, p + at, t.numbytes);
                widened(at + t.typenew, at + t.typenew + 1);
                if (t.oldper == 10) w.push_back(0);
                widened(at + t.typenew + 1, at + t.typenew + 2);
                w.resize(first + t.oldper, 0);
            }
        } else if (pkind(p) == PK_DATA) {
            bytes(w, narrowcode(p).data() + 3, (n - 3) * 8);
        } else if (pkind(p) == PK_SIMPLE) {
            widened(3, 3 + prank(p));
            bytes(w, packed(p).data() + 3 + prank(p), (n - 3 - prank(p)) * 8);
        } else {
            widened(3, n);
        }
        EXPECT_EQ(w.size(), m);
        w.resize(m, 0);
        return w;
    }
    static uint32_t bitrev32(uint32_t v) {
        uint32_t r = 0;
        for (int i = 0; i < 32; i++) r |= ((v >> i) & 1) << (31 - i);
        return r;
    }
    // Code record p with its positions 12 bytes lower.
    static std::vector<W> narrowcode(W* p) {
        std::vector<W> code(p, p + UW(-p[0]));
        W* c = code.data();
        uint32_t lines = codelines(c);
        if (lines)
            tokreloclinks(reinterpret_cast<uint8_t*>(c), W(24 + 4 * lines), W(linelast(c, lines - 1)), -12,
                          kindword(c) & CPK_INDENT ? 1 : 0);
        for (uint32_t i = 0; i < lines; i++) lineentry(c, i) -= 12u << 16;
        return code;
    }
    // The narrow record w of record p in the other byte order: numbers
    // reversed; the kind word, a dfn record's flag word and the packed
    // bytes (names, element data, line tables, 64-bit values) as the other
    // order's 8-byte record holds them.
    std::vector<uint32_t> otherorder(W* p, std::vector<uint32_t> w) const {
        UW n = UW(-p[0]);
        std::vector<W> f = packed(p);
        EXPECT_TRUE(swap_record(f.data(), false));
        const auto* fb = reinterpret_cast<const uint8_t*>(f.data());
        auto from = [&](size_t word, size_t byte, size_t len) { std::memcpy(w.data() + word, fb + byte, len); };
        auto flags = [&](size_t at) { w[at] = __builtin_bswap32(bitrev32(w[at])); };
        for (uint32_t& v : w) v = __builtin_bswap32(v);
        from(2, 16, 4);
        if (pkind(p) == PK_SYMBOL && n > 6) {
            UW at = kindword(p) & SYMK_OWNED ? 7 : 6;
            from(at, at * 8, namebytes(p, at));
        } else if (W k = packedafter(p); k >= 0) {
            if (frameclass(p) == FC_CONTEXT) flags(8);
            if (frameclass(p) == FC_FUNCTION) flags(10);
            if (frameclass(p) == FC_MARKER) from(size_t(11 + p[4]), size_t(11 + p[4]) * 8 + 4, 4);
            from(size_t(3 + k), size_t(3 + k) * 8, 16);
        } else if (pkind(p) == PK_ENTRYTABLE) {
            Table t = table(p);
            from(3, 24, 4);
            for (UW e = 0; e < t.count; e++) {
                size_t o = 4 + e * t.oldper, at = (4 + e * t.newper) * 8;
                from(o, at, t.numbytes);
                from(o + t.numbytes / 4, at + t.typenew * 8, 4);
            }
        } else if (pkind(p) == PK_DATA) {
            from(3, 24, (n - 3) * 8);
        } else if (pkind(p) == PK_SIMPLE) {
            from(3 + prank(p), (3 + prank(p)) * 8, (n - 3 - prank(p)) * 8);
        }
        return w;
    }
};

class WsWide : public WsForeign {
protected:
    Bytes saved() {
        std::string path = file("again.vws");
        EXPECT_EQ(wssave(path.c_str(), IK_WS), 0);
        return slurp(path);
    }
    // What a workspace is as a save writes it: a load and a save of image.
    Bytes resaved(const Bytes& image) {
        EXPECT_EQ(loadbytes(image), 0);
        return saved();
    }
    void loadsasnative(bool other);
    void copies(bool other);
    void truncations(bool other);
    void flips(bool other, uint64_t seed, bool kinds);
    // The narrow image (of the other byte order: other) with damage done to
    // it is refused with -698 and leaves a clear workspace (or, refused
    // before anything changed, the one there was).
    template <class Damage>
    void damaged(const Damage& d, bool other) {
        Bytes n = Narrow(image, other).image();
        d.damage(n);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        EXPECT_EQ(loadbytes(n), LC_NOTWS);
        EXPECT_FALSE(defined(U"mark") && !defined(U"v"));
        EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u);
        EXPECT_EQ(wscheckguarded(), 0);
    }
};

// A 4-byte image (of the other byte order: other), loaded and saved again,
// is byte for byte the native image saved the same way; its functions run.
void WsWide::loadsasnative(bool other) {
    // control structures: keyword links are code positions
    ASSERT_EQ(runquiet(U"⎕FX 'r←cs n;i' 'r←0' ':For i :In ⍳n' ':If 2|i' 'r+←i' ':Else' 'r-←1' ':EndIf' ':EndFor'"), 0u);
    // a function linked to the file it was fixed from: its link record and the file's
    std::string src = file("lf.aplf");
    FILE* f = std::fopen(src.c_str(), "wb");
    std::fputs("r\xE2\x86\x90lf x\nr\xE2\x86\x90x+1\n", f);
    std::fclose(f);
    oofix_init();
    std::u32string fix = U"z←2 ⎕FIX 'file://" + std::u32string(src.begin(), src.end()) + U"'";
    ASSERT_EQ(runquiet(fix.c_str()), 0u);
    Bytes native = resaved(saved());
    Bytes narrow = Narrow(native, other).image();
    ASSERT_LT(narrow.size(), native.size());
    ASSERT_EQ(runquiet(U"gone←1"), 0u);
    EXPECT_EQ(resaved(narrow), native);
    EXPECT_FALSE(defined(U"gone"));
    EXPECT_EQ(runquiet(U"z←(2 pow 10)=1024 ⋄ z←(3 dfn 4)=11 ⋄ z←(der 1 2 3)=6 ⋄ z←(tr 2 4)=3 ⋄ z←(sq 7)=49"), 0u);
    EXPECT_EQ(runquiet(U"z←÷(cs 6)=6"), 0u);
    EXPECT_EQ(runquiet(U"z←÷((lf 1)=2)∧(3 0 0≡(5179⌶'lf')[3 5 6])∧'lf.aplf'≡¯7↑4⊃5179⌶'lf'"), 0u);
    EXPECT_EQ(runquiet(U"z←÷(c16≡'ĀĂā')∧(c32≡'𝔸b')∧(i64≡2*40)∧(cx≡1J2 ¯3.5J0.25)∧(n.y≡1000 2000 ¯3000)"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WsWide, LoadsAsTheImageOfThisSystemsWords) { loadsasnative(false); }
TEST_F(WsWide, OfTheOtherByteOrderLoadsAsTheImageOfThisSystemsWords) { loadsasnative(true); }

// A copy of a 4-byte image (of the other byte order: other) reads it into
// the copy space alone, and )COPY brings the names asked for.
void WsWide::copies(bool other) {
    Bytes narrow = Narrow(image, other).image();
    ASSERT_EQ(runquiet(U"⎕EX 'c16' ⋄ mine←42"), 0u);
    ImageSource src{-1, narrow.data(), narrow.size(), false};
    ASSERT_EQ(wsloadcopy(&src, narrow.size()), 0);
    EXPECT_FALSE(src.replaced);
    setspace(COPYSPACE);
    W* node = nodein(rootns(), u"c16");
    W* value = node && isref(node[SYM_VALUE]) ? P(node[SYM_VALUE]) : nullptr;
    setspace(MAINSPACE);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(pocketcount(value), 3u);
    EXPECT_EQ(static_cast<char16_t*>(pdata(value))[2], u'ā');
    copyspace_free();
    EXPECT_TRUE(defined(U"mine"));
    EXPECT_FALSE(defined(U"c16"));
    ASSERT_EQ(copycmd(narrow, "narrow.vws", U"c16 sq"), 0u);
    EXPECT_EQ(runquiet(U"z←÷(c16≡'ĀĂā')∧(sq 3)=9 ⋄ z←÷mine=42"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

// A dfn whose body is in code, copied from a 4-byte image of either byte
// order, runs from its entry: its statements, guard and result.
TEST_F(WsWide, ACopiedDfnInCodeRunsFromItsEntry) {
    ASSERT_EQ(runquiet(U"z←÷'dd'≡⎕FX 'dd←{' '⍵=0:¯1' 'a←⍵+1' 'a×10' '}'"), 0u);
    Bytes native = saved();
    for (bool other : {false, true}) {
        ASSERT_EQ(runquiet(U"⎕EX 'dd'"), 0u);
        ASSERT_EQ(copycmd(Narrow(native, other).image(), other ? "ddother.vws" : "dd.vws", U"dd"), 0u);
        EXPECT_EQ(runquiet(U"z←÷((dd 4)=50)∧(dd 0)=¯1"), 0u) << other;
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

// A dfn defined in the session has its body in a token line held in an
// array: from a 4-byte image of either byte order its line comes back byte
// for byte (its structure links and the dfn's entry moved as far as the
// line's bytes did), and loaded or copied it runs its default left
// argument, guards, error guard and statements.
TEST_F(WsWide, ASessionDefinedDfnRunsFromItsEntry) {
    ASSERT_EQ(runquiet(U"sd←{⍺←1 ⋄ 0::'caught' ⋄ ⍵=0:¯1 ⋄ ⍵<0:÷0 ⋄ a←⍵+⍺ ⋄ a×10}"), 0u);
    const char32_t* runs = U"z←÷((sd 4)=50)∧((2 sd 3)=50)∧((sd 0)=¯1)∧'caught'≡sd ¯1";
    ASSERT_EQ(runquiet(runs), 0u);
    Bytes native = resaved(saved());
    for (bool other : {false, true}) {
        Bytes narrow = Narrow(native, other).image();
        EXPECT_EQ(resaved(narrow), native) << other;
        EXPECT_EQ(runquiet(runs), 0u) << other;
        ASSERT_EQ(runquiet(U"⎕EX 'sd'"), 0u);
        ASSERT_EQ(copycmd(narrow, other ? "sdother.vws" : "sd.vws", U"sd"), 0u);
        EXPECT_EQ(runquiet(runs), 0u) << other;
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WsWide, ACopyReadsTheImageWithoutTouchingTheWorkspace) { copies(false); }
TEST_F(WsWide, ACopyOfTheOtherByteOrderReadsTheImageWithoutTouchingTheWorkspace) { copies(true); }

// Whether narrow image n is of the other byte order.
bool otherorder(const Bytes& n) { return (n[7] ^ ARCHBYTE) & 0x80; }
// The old word of n at byte at as a number, and set, in n's order.
uint32_t oldword(const Bytes& n, size_t at) {
    auto v = uint32_t(le(n, at, 4));
    return otherorder(n) ? __builtin_bswap32(v) : v;
}
void setword(Bytes& n, size_t at, uint32_t v) {
    if (otherorder(n)) v = __builtin_bswap32(v);
    for (int i = 0; i < 4; i++) n[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// A 4-byte field of the header, little-endian in every image.
void setheader(Bytes& n, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) n[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// The kind word of this order kw written as the kind word at byte at of n;
// a kind that the other order cannot convert with its kind alone.
void setkind(Bytes& n, size_t at, uint32_t kw) {
    uint32_t f;
    if (otherorder(n)) kw = kindword_other(kw, &f) ? f : (kw & KW_KIND) << 28;
    setword(n, at, kw);
}
// Line entry i of the code record at byte at of n, in this order, and set.
uint32_t oldline(const Bytes& n, size_t at, uint32_t i) {
    uint32_t e;
    std::memcpy(&e, n.data() + at + 12 + 4 * i, 4);
    if (otherorder(n)) swap_lines(&e, 1, true);
    return e;
}
void setline(Bytes& n, size_t at, uint32_t i, uint32_t e) {
    if (otherorder(n)) swap_lines(&e, 1, false);
    std::memcpy(n.data() + at + 12 + 4 * i, &e, 4);
}

// An old record: its place in the narrow image's heap (in 4-byte words) and
// what it is (its kind word in this order).
struct OldRecord {
    size_t at;   // byte offset in the image
    uint32_t words, kind;
};
std::vector<OldRecord> oldrecords(const Bytes& n) {
    std::vector<OldRecord> r;
    size_t at = WSHEADERBYTES + ROOTWORDS * 4, end = WSHEADERBYTES + ROOTWORDS * 4 + size_t(le(n, 16, 8)) - 4;
    while (at < end) {
        auto s = int32_t(oldword(n, at));
        uint32_t w = uint32_t(s < 0 ? -s : s), kw = oldword(n, at + 8);
        EXPECT_TRUE(!otherorder(n) || s >= 0 || kindword_native(kw, &kw));
        if (s < 0) r.push_back({at, w, kw});
        at += 4 * size_t(w);
    }
    return r;
}

// Damage to a narrow image, each refused with -698 and a clear workspace.
struct WideCase {
    const char* what;
    void (*damage)(Bytes& n);
};
const OldRecord& firstof(const Bytes& n, uint32_t mask, uint32_t kind) {
    static std::vector<OldRecord> r;
    r = oldrecords(n);
    for (const OldRecord& o : r)
        if ((o.kind & mask) == kind) return o;
    ADD_FAILURE() << "no record of kind " << kind;
    return r[0];
}
// The byte of the first reference in the root area's state entries.
size_t firstrootref(const Bytes& n) {
    size_t at = WSHEADERBYTES + 4 * 56;
    for (int i = 0; i < 73; i++, at += 4)
        if (oldword(n, at) >= 0x200) break;
    return at;
}
const WideCase widecases[] = {
    {"a record of kind 4", [](Bytes& n) { setkind(n, firstof(n, 0xF, PK_REFVEC).at + 8, PK_FOURREF); }},
    {"a record of kind 11", [](Bytes& n) { setkind(n, firstof(n, 0xF, PK_REFVEC).at + 8, PK_PLAIN); }},
    {"an entry table", [](Bytes& n) { setkind(n, firstof(n, 0xF, PK_REFVEC).at + 8, PK_ENTRYTABLE); }},
    {"a frame of class 12", [](Bytes& n) {
         const OldRecord& o = firstof(n, 0xF, PK_FRAME);
         setkind(n, o.at + 8, (o.kind & ~0xF000u) | 0xC000);
     }},
    {"a call frame too short for its layout", [](Bytes& n) {
         const OldRecord& o = firstof(n, 0xF000F, PK_FRAME | FC_BASE << 12);
         setkind(n, o.at + 8, (o.kind & ~0xF000u) | FC_FUNCTION << 12);
     }},
    {"a context frame too short for its layout", [](Bytes& n) {
         const OldRecord& o = firstof(n, 0xF000F, PK_FRAME | FC_BASE << 12);
         setkind(n, o.at + 8, (o.kind & ~0xF000u) | FC_CONTEXT << 12);
     }},
    {"a size word past the heap", [](Bytes& n) { setword(n, WSHEADERBYTES + ROOTWORDS * 4, uint32_t(-0x40000000)); }},
    {"a size word of 0 inside the heap", [](Bytes& n) { setword(n, WSHEADERBYTES + ROOTWORDS * 4, 0); }},
    {"a record of two words", [](Bytes& n) {
         const OldRecord& o = firstof(n, 0xF, PK_SIMPLE);
         setword(n, o.at, uint32_t(-2));
         setword(n, o.at + 8, o.words - 2);   // the rest a free block
     }},
    {"a reference into the middle of a record", [](Bytes& n) {
         // the root namespace's reference in the root area
         size_t at = firstrootref(n);
         setword(n, at, oldword(n, at) + 4);
     }},
    {"a reference with its top bit set", [](Bytes& n) {
         size_t at = firstrootref(n);
         setword(n, at, oldword(n, at) | 0x80000000u);
     }},
    {"a reference below the base", [](Bytes& n) {
         size_t at = firstrootref(n);
         setword(n, at, 0x1F0);
         setword(n, WSHEADERBYTES + 4 * 56 - 4, 0);
         n[8] = 0;
         n[9] = 0x10;   // base 0x1000: every reference below it
     }},
    {"a line of code ending past 65535 bytes", [](Bytes& n) {
         const OldRecord& o = firstof(n, 0xF, PK_DATA);
         setline(n, o.at, 0, oldline(n, o.at, 0) | 0xFFF80000u);
     }},
    {"a line of code ending past its record", [](Bytes& n) {
         const OldRecord& o = firstof(n, 0xF, PK_DATA);
         setline(n, o.at, 0, (oldline(n, o.at, 0) & 0xFFFF) | (4 * o.words) << 16);
     }},
    {"a name without its end", [](Bytes& n) {
         for (const OldRecord& o : oldrecords(n))
             if ((o.kind & 0xF) == PK_SYMBOL && o.words > 8) {
                 for (size_t b = o.at + 28; b < o.at + 4 * o.words; b++) n[b] = 'a';
                 return;
             }
         ADD_FAILURE();
     }},
    {"pocket areas", [](Bytes& n) { setheader(n, 32, 2); }},
    {"a side block of 8-byte words", [](Bytes& n) { setheader(n, 24, SIDEBLOCKBYTES); }},
    {"a heap size not in 4-byte words", [](Bytes& n) { n[16] ^= 2; }},
};

// Each damage to an image of this byte order and of the other.
class WsWideDamaged : public WsWide, public testing::WithParamInterface<std::tuple<WideCase, bool>> {};

TEST_P(WsWideDamaged, IsRefusedAndLeavesAClearWorkspace) { damaged(std::get<0>(GetParam()), std::get<1>(GetParam())); }

// The name of a case of a table paired with the byte order.
template <class Case>
std::string ordername(const testing::TestParamInfo<std::tuple<Case, bool>>& i) {
    return casename(std::get<0>(i.param).what, i.index) + (std::get<1>(i.param) ? "OfTheOtherByteOrder" : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, WsWideDamaged, testing::Combine(testing::ValuesIn(widecases), testing::Bool()),
                         ordername<WideCase>);

// The function records of a narrow image written in the oldest layout (its
// kind word: the lock bit at 4, the flags one bit up, bits 21-26 at 16-21)
// or in the first, and an external function's record (a subtyped record)
// in the oldest layout (its field one bit up, the subtype at 16-19): in
// twelve words the function records are of the second layout, whose kind
// word keeps its flags, and load as current records that run; the external
// function loads as the current record it was.  The image of the other byte
// order, whose writer numbered those fields from the top of 32 bits, loads
// as the same workspace.
TEST_F(WsWide, RecordsOfTheOldestLayoutsKeepTheirFlagsInEitherByteOrder) {
    // those layouts have no compiled code (word 10)
    for (const char16_t* f : {u"sq", u"pow"}) bc_drop(P(symget(nodein(rootns(), f))));
    constexpr uint32_t EXTKIND = PK_SUBTYPED | 0x2C << 4 | 3u << 20 | 1u << 28;
    ASSERT_EQ(runquiet(U"ap←{⍵}"), 0u);
    symset(nodein(rootns(), u"ap"), A(record(EXTKIND, 6)), NC_FN);
    image = saved();
    for (uint32_t version : {0u, 1u}) {
        Bytes again[2];
        for (bool other : {false, true}) {
            Bytes n = Narrow(image, other).image();
            int found = 0;
            for (const OldRecord& o : oldrecords(n)) {
                uint32_t kw = o.kind;
                if ((kw & KW_KIND) == PK_SUBTYPED) {
                    ASSERT_EQ(kw, EXTKIND);
                    if (!version) setword(n, o.at + 8, other ? oldestsubtypedother(kw) : oldestsubtyped(kw));
                    found++;
                    continue;
                }
                if ((kw & KW_KIND) != PK_FUNCTION) continue;
                uint32_t old = version ? (kw & 0x0FFFFFFFu) | version << 28 : oldestfn(kw);
                ASSERT_EQ(kindlayout(old, o.words), (kw & 0x07F07FFFu) | 2u << 28) << version;
                if (version) setkind(n, o.at + 8, old);
                else setword(n, o.at + 8, other ? oldestfnother(kw) : old);
                found++;
            }
            ASSERT_GE(found, 3);
            ASSERT_EQ(runquiet(U"mark←1"), 0u);
            ASSERT_EQ(loadbytes(n), 0) << version << other;
            again[other] = saved();
            EXPECT_FALSE(defined(U"mark"));
            EXPECT_EQ(runquiet(U"z←÷((2 pow 10)=1024)∧(sq 7)=49"), 0u) << version << other;
            W* f = P(symget(nodein(rootns(), u"pow")));
            EXPECT_EQ(kindword(f) >> 28, 4u);
            EXPECT_EQ(kindword(P(symget(nodein(rootns(), u"ap")))), EXTKIND) << version << other;
            EXPECT_EQ(wscheckguarded(), 0) << version << other;
        }
        EXPECT_EQ(again[0], again[1]) << version;
    }
}

// Every truncation of a narrow image (of the other byte order: other).
void WsWide::truncations(bool other) {
    nostress();
    Bytes n = Narrow(image, other).image();
    eachtruncation(n, ROOTWORDS * 4, 1200, true);
    EXPECT_EQ(loadbytes(n), 0);
    EXPECT_TRUE(defined(U"v"));
}

TEST_F(WsWide, EveryTruncationGivesACodeAndAClearWorkspace) { truncations(false); }
TEST_F(WsWide, EveryTruncationOfTheOtherByteOrderGivesACodeAndAClearWorkspace) { truncations(true); }

// Any bit of what the checking pass governs flipped (the size words and the
// words that hold the address of a record, or with kinds the kind words,
// which decide each record's layout) in a narrow image (of the other byte
// order: other): the loader never crashes or reads past the image, and a
// refusal leaves a clear workspace.
void WsWide::flips(bool other, uint64_t seed, bool kinds) {
    nostress();
    Bytes n = Narrow(image, other).image();
    std::vector<OldRecord> recs = oldrecords(n);
    std::set<uint64_t> starts;
    uint64_t base = le(n, 8, 8);
    for (const OldRecord& o : recs) starts.insert(base + (o.at - WSHEADERBYTES - ROOTWORDS * 4));
    std::vector<size_t> targets;
    for (const OldRecord& o : recs) targets.push_back(kinds ? o.at + 8 : o.at);
    for (size_t at = WSHEADERBYTES; !kinds && at + 4 < n.size(); at += 4)
        if (starts.count(oldword(n, at))) targets.push_back(at);
    int refused = 0;
    for (int round = 0; round < 1500; round++) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        Bytes d = n;
        size_t at = targets[size_t(seed >> 33) % targets.size()] + size_t(seed >> 20) % 4;
        d[at] ^= uint8_t(1u << ((seed >> 24) & 7));
        ASSERT_NO_FATAL_FAILURE(flipload(d, at, &refused));
    }
    EXPECT_GT(refused, 0);
}

TEST_F(WsWide, FlippedBitsNeverCrashTheLoader) { flips(false, 0x9E3779B97F4A7C15u, false); }
TEST_F(WsWide, FlippedBitsOfTheOtherByteOrderNeverCrashTheLoader) { flips(true, 0x2545F4914F6CDD1Du, false); }
TEST_F(WsWide, FlippedKindWordBitsNeverCrashTheLoader) { flips(false, 0x853C49E6748FEA9Bu, true); }
TEST_F(WsWide, FlippedKindWordBitsOfTheOtherByteOrderNeverCrashTheLoader) { flips(true, 0xDA3E39CB94B95BDBu, true); }

// A call suspended in a 4-byte image, in a line of its caller that goes on
// after it: its definitions, the call (which stops at d←0), ⎕LC then, and
// once →⎕LC has resumed it with d←2, what the rest of its line, its next
// lines and the caller's statements after the call leave.
struct SuspendCase {
    const char* what;
    std::vector<const char32_t*> defs;
    const char32_t *call, *lc, *after;
};
const SuspendCase suspendcases[] = {
    {"a function between the statements of its caller",
     {U"⎕FX 'r←calls x' 'a←1 ⋄ r←stops x ⋄ b←r×2' 'c←3'"}, U"calls 3", U"2 1", U"(b=204)∧c=3"},
    {"a function under an execute", {U"⎕FX 'r←viaexec x' 'r←⍎''1+stops x'' ⋄ b←r'"}, U"viaexec 2", U"2 1",
     U"b=102.5"},
    {"a dfn between the statements of its caller",
     {U"⎕FX 'dd←{' 'a←⍵+1' 'a÷d' '}'", U"⎕FX 'r←usesdfn w' 'r←3+dd w ⋄ b←r'"}, U"usesdfn 1", U"2 1", U"b=4"},
    {"a session dfn between its guard and its result",
     {U"sdd←{⍵<0:¯1 ⋄ a←stops ⍵ ⋄ a+1}", U"⎕FX 'r←usessd w' 'r←3+sdd w ⋄ b←r'"}, U"usessd 1", U"2 0 1", U"b=105"},
};

// The call of a case suspended in a 4-byte image of this byte order and of
// the other: after the load it is on the state indicator, its frames saved
// again byte for byte as the native image's, and →⎕LC resumes it where it
// stopped.
class WsWideSuspended : public WsWide, public testing::WithParamInterface<std::tuple<SuspendCase, bool>> {};

TEST_P(WsWideSuspended, ResumesAfterTheLoad) {
    const SuspendCase& c = std::get<0>(GetParam());
    ASSERT_EQ(runquiet(U"z←÷'stops'≡⎕FX 'r←stops x;t' 't←x+1' 'r←t÷d' 'r←r+100'"), 0u);
    for (const char32_t* d : c.defs) ASSERT_EQ(runquiet(d), 0u) << c.what;
    ASSERT_EQ(runquiet(U"d←0 ⋄ b←c←0"), 0u);
    ASSERT_EQ(runquiet(c.call), uint32_t(ERR_DOMAIN));
    Bytes native = resaved(saved());
    Bytes narrow = Narrow(native, std::get<1>(GetParam())).image();
    ASSERT_EQ(runquiet(U"gone←1"), 0u);
    EXPECT_EQ(resaved(narrow), native);
    EXPECT_FALSE(defined(U"gone"));
    std::u32string lc = std::u32string(U"z←÷⎕LC≡") + c.lc;
    EXPECT_EQ(runquiet(lc.c_str()), 0u);
    ASSERT_EQ(runquiet(U"d←2"), 0u);
    ASSERT_EQ(runquiet(U"→⎕LC"), 0u);
    std::u32string after = std::u32string(U"z←÷(0=≢⎕LC)∧") + c.after;
    EXPECT_EQ(runquiet(after.c_str()), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WsWideSuspended, testing::Combine(testing::ValuesIn(suspendcases), testing::Bool()),
                         ordername<SuspendCase>);

// Suspensions whose frames are not all on the running chain in the order
// they were made: frames an execute set aside while an operand runs at the
// level of the caller of an APL-coded definition, and the frames of threads
// other than the running one.  Its definitions, the line that makes them
// (its error), the waits that let its threads run to their stops, ⎕LC at
// the newest, and what is left once each suspension is resumed with d←2.
struct ApartCase {
    const char* what;
    std::vector<const char32_t*> defs;
    const char32_t* call;
    uint32_t error;
    int waits;
    const char32_t *lc, *after;
    // The dfn of an APL-coded definition is marked by a flag that the
    // other byte order's writer has no field for: this order only.
    bool thisorder;
};
const ApartCase apartcases[] = {
    {"an execute in a function", {U"⎕FX 'r←ex x' 'a←1 ⋄ r←⍎''a+stops x'' ⋄ b←r+a'"}, U"ex 2", ERR_DOMAIN, 0,
     U"2 1", U"b=103.5", false},
    {"an execute in an execute", {U"⎕FX 'r←exex x' 'r←⍎''1+⍎''''2×stops x'''''' ⋄ b←r'"}, U"exex 2", ERR_DOMAIN, 0,
     U"2 1", U"b=204", false},
    {"a function as the operand of an APL-coded definition", {U"⎕FX 'r←atop x' 'r←⊢(stops@1)⊢x 5 ⋄ b←r'"},
     U"atop 3", ERR_DOMAIN, 0, U"2 0", U"b≡102 5", true},
    {"an execute as the operand of an APL-coded definition in a dfn", {U"dx←{r←⍎¨@1⊢⍵ ⋄ #.b←r ⋄ 0}"},
     U"dx 'stops 7' 'x'", ERR_DOMAIN, 0, U"2 0", U"b≡104 'x'", true},
    {"an APL-coded definition's operand under an execute", {U"⎕FX 'r←exat x' 'r←⍎''⊢(stops@1)⊢x 5'' ⋄ b←r'"},
     U"exat 3", ERR_DOMAIN, 0, U"2 1", U"b≡102 5", true},
    {"two threads each suspended",
     {U"⎕FX 'r←tb x' 'b←stops x' 'r←b'", U"⎕FX 'r←tc x' 'a←1 ⋄ c←stops x ⋄ c←c+a' 'r←c'"},
     U"t←(tb&3),tc&4", 0, 2, U"2 1", U"(b=102)∧c=103.5", false},
    {"a dfn in a thread", {}, U"t←{a←stops ⍵ ⋄ #.c←a+1}&4", 0, 1, U"2 0", U"c=103.5", false},
    {"an execute and an APL-coded definition's operand in threads",
     {U"⎕FX 'r←tx x' 'r←⍎''#.c←1+stops x'''"}, U"t←(tx&4),{#.b←(stops@1)⊢⍵ 5}&3", 0, 2, U"2 1",
     U"(b≡102 5)∧c=103.5", true},
    {"an APL-coded definition's operand in the operand of another",
     {U"⎕FX 'r←inner y' 'r←⊂⊢(stops@1)⊃y'", U"⎕FX 'r←atat x' 'r←⊢inner@1⊢(x 6)5 ⋄ b←r'"}, U"atat 3", ERR_DOMAIN,
     0, U"2 0 0", U"b≡(⊂102 6),5", true},
};

// A case's suspensions in a 4-byte image of this byte order and of the
// other: after the load its frames and threads are saved again byte for
// byte as the native image's, and →⎕LC resumes each where it stopped.
class WsApart : public WsWide {
protected:
    void SetUp() override {
        WsWide::SetUp();
        thr_hooks();
        // the order in which the threads come to their stops (another
        // test of this process may have changed the slice)
        thr_setslice(200);
    }
    // The case suspended, saved, loaded and saved again (no other thread
    // may run while a workspace loads): the native image.
    Bytes suspended(const ApartCase& c) {
        nostress();
        EXPECT_EQ(runquiet(U"z←÷'stops'≡⎕FX 'r←stops x;t' 't←x+1' 'r←t÷d' 'r←r+100'"), 0u);
        for (const char32_t* d : c.defs) EXPECT_EQ(runquiet(d), 0u) << c.what;
        EXPECT_EQ(runquiet(U"d←0 ⋄ b←c←0"), 0u);
        EXPECT_EQ(runquiet(c.call), c.error) << c.what;
        for (int i = 0; i < c.waits; i++) EXPECT_EQ(awaitstop(), uint32_t(ERR_DOMAIN)) << i;
        EXPECT_EQ(thr_count(), c.waits + 1);
        liftdefinition();
        Bytes first = saved();
        killthreads();
        Bytes native = resaved(first);
        killthreads();
        return native;
    }
    // The frames of each APL-coded definition set aside again under the
    // frame that runs its operand, as they were while the operand ran (the
    // error that suspended the operand put them back).
    static void liftdefinition() {
        for (W* f = sitop(); f; f = isframe(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
            W* below = isframe(f[F_LINK]) ? P(f[F_LINK]) : nullptr;
            if (pclass(f) == FC_FUNCTION && fsubkind(f) == FN_ISOLATE && below && hastag(below, TAG_DFN) &&
                (below[DF_FLAGS] & DFF_APLDEFN)) {
                scopelift(f, 1);
                ASSERT_TRUE(isframe(f[FF_ASIDE]));
            }
        }
    }
    static void killthreads() { EXPECT_EQ(runquiet(U"⎕TKILL ⎕TNUMS~0"), 0u); }
    // What a thread does reaches the session when a wait of the session's
    // ends: short waits are made until one ends with what done(its error, 0
    // for none) waits for, however slowly a loaded machine runs the thread.
    template <class F>
    static uint32_t awaitthread(F done) {
        uint32_t e = 0;
        for (int k = 0; k < 1000; k++)
            if (done(e = runquiet(U"z←0.05 ⎕TGET 99"))) break;
        return e;
    }
    // A thread's stop: its error.
    static uint32_t awaitstop() {
        return awaitthread([](uint32_t e) { return e != 0; });
    }
    // Each suspension resumed in turn, newest first.
    static void resume(const ApartCase& c) {
        std::u32string lc = std::u32string(U"z←÷⎕LC≡,") + c.lc;
        EXPECT_EQ(runquiet(lc.c_str()), 0u);
        ASSERT_EQ(runquiet(U"d←2"), 0u);
        // a thread suspended apart from the session's comes to it while the session waits
        for (int i = 0; i < 8; i++) {
            if (runquiet(U"z←÷0∊⍴⎕LC")) ASSERT_EQ(runquiet(U"→⎕LC"), 0u) << i;
            else if (W n = thr_count(); n > 1)
                awaitthread([n](uint32_t e) { return e || thr_count() < n || runquiet(U"z←÷0∊⍴⎕LC"); });
            else break;
        }
        std::u32string after = std::u32string(U"z←÷(0=≢⎕LC)∧") + c.after;
        EXPECT_EQ(runquiet(after.c_str()), 0u);
        EXPECT_EQ(thr_count(), 1);
        EXPECT_EQ(wscheckguarded(), 0);
    }
};

class WsWideApart : public WsApart, public testing::WithParamInterface<std::tuple<ApartCase, bool>> {};

TEST_P(WsWideApart, ResumesAfterTheLoad) {
    const ApartCase& c = std::get<0>(GetParam());
    if (c.thisorder && std::get<1>(GetParam())) GTEST_SKIP() << "no such image of the other byte order";
    Bytes native = suspended(c);
    Bytes narrow = Narrow(native, std::get<1>(GetParam())).image();
    ASSERT_EQ(runquiet(U"gone←1"), 0u);
    EXPECT_EQ(resaved(narrow), native);
    EXPECT_FALSE(defined(U"gone"));
    resume(c);
}

// The native image resumes the same way: the cases hold what they say.
TEST_P(WsWideApart, TheNativeImageResumesAfterTheLoad) {
    if (std::get<1>(GetParam())) GTEST_SKIP() << "one byte order is enough";
    const ApartCase& c = std::get<0>(GetParam());
    ASSERT_EQ(loadbytes(suspended(c)), 0);
    resume(c);
}

INSTANTIATE_TEST_SUITE_P(Cases, WsWideApart, testing::Combine(testing::ValuesIn(apartcases), testing::Bool()),
                         ordername<ApartCase>);

// Damage to the image of a case, each refused with -698 and a clear
// workspace by the load of a 4-byte image, of the native image and of the
// native image of the other byte order.  The damage is done to the native
// image, whose records lie as the load of it left them in the heap, before
// it is made narrow or converted; the counts of the records it links stay
// right.
struct ApartDamage {
    const char* what;
    size_t of;   // the case
    void (*damage)(Bytes& n);
};
// The byte of live record p in the image it was loaded from, and the
// address the image gives it.
size_t byteof(const W* p) { return WSHEADERBYTES + SIDEBLOCKBYTES + size_t(p - heapstart) * 8; }
W addressof(const Bytes& n, const W* p) { return W(le(n, 8, 8)) + (p - heapstart) * 8; }
void putword(Bytes& n, size_t at, W v) {
    for (int i = 0; i < 8; i++) n[at + size_t(i)] = uint8_t(uint64_t(v) >> (8 * i));
}
// Word k of record p linked to record to instead of what it held (nothing).
void relink(Bytes& n, W* p, int k, W* to) {
    putword(n, byteof(p) + 8 * size_t(k), addressof(n, to));
    putword(n, byteof(to) + 8, pcount(to) + 1);
}
W* framebelow(W* f) { return isframe(f[F_LINK]) ? P(f[F_LINK]) : nullptr; }
// The last frame of the list that an execute frame of the running chain
// keeps aside.
W* lastaside() {
    for (W* f = sitop(); f; f = framebelow(f))
        if (pclass(f) == FC_FUNCTION && isframe(f[FF_ASIDE])) {
            W* a = P(f[FF_ASIDE]);
            while (framebelow(a)) a = framebelow(a);
            return a;
        }
    ADD_FAILURE() << "no frames aside";
    return sitop();
}
// The newest frame of a thread that is not running.
W* threadtop() {
    for (W i = 1; i < thr_count(); i++)
        if (isframe(thr_at(i)[THR_SIHEAD])) return P(thr_at(i)[THR_SIHEAD]);
    ADD_FAILURE() << "no thread apart";
    return sitop();
}
W* stopsfn() { return P(symget(find_symbol(u"stops", 5, ET_WCHAR16, nullptr, nullptr))); }

const ApartDamage apartdamages[] = {
    {"an execute's list linking to what is no frame", 2, [](Bytes& n) { relink(n, lastaside(), F_LINK, stopsfn()); }},
    {"an execute's list running into the base of the running chain", 2, [](Bytes& n) {
         W* base = sitop();
         while (framebelow(base)) base = framebelow(base);
         relink(n, lastaside(), F_LINK, base);
     }},
    {"a thread's frames cut short of its base", 5, [](Bytes& n) {
         W* f = threadtop();
         while (framebelow(f) && framebelow(framebelow(f))) f = framebelow(f);
         W* base = framebelow(f);
         ASSERT_TRUE(base && hastag(base, TAG_THREADREC) && pcount(base) == 1);
         putword(n, byteof(f) + 8 * F_LINK, 0);
         putword(n, byteof(base) + 8, 0);
     }},
    {"a thread's frames linking to what is no frame", 5, [](Bytes& n) {
         W* f = threadtop();
         while (framebelow(f)) f = framebelow(f);
         relink(n, f, F_LINK, stopsfn());
     }},
    {"a thread's frames running into the running chain", 5, [](Bytes& n) {
         W* f = threadtop();
         while (framebelow(f)) f = framebelow(f);
         W* base = sitop();
         while (framebelow(base)) base = framebelow(base);
         relink(n, f, F_LINK, base);
     }},
};

// The image a damage case is loaded from.
enum class DamagedForm { Narrow, Native, NativeOfTheOtherOrder };

using DamageParam = std::tuple<ApartDamage, DamagedForm>;

class WsWideApartDamaged : public WsApart, public testing::WithParamInterface<DamageParam> {};

TEST_P(WsWideApartDamaged, IsRefusedAndLeavesAClearWorkspace) {
    const ApartDamage& d = std::get<0>(GetParam());
    DamagedForm form = std::get<1>(GetParam());
    if (form == DamagedForm::NativeOfTheOtherOrder && apartcases[d.of].thisorder)
        GTEST_SKIP() << "no such image of the other byte order";
    Bytes native = suspended(apartcases[d.of]);
    ASSERT_EQ(loadbytes(native), 0);
    d.damage(native);
    killthreads();
    Bytes image = form == DamagedForm::Narrow ? Narrow(native).image()
                  : form == DamagedForm::Native ? native
                                                : foreign(native);
    ASSERT_EQ(runquiet(U"mark←1"), 0u);
    EXPECT_EQ(loadbytes(image), LC_NOTWS);
    EXPECT_FALSE(defined(U"mark"));
    EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

std::string damagename(const testing::TestParamInfo<DamageParam>& i) {
    static const char* const forms[] = {"Narrow", "Native", "NativeOfTheOtherByteOrder"};
    return casename(std::get<0>(i.param).what, i.index) + forms[int(std::get<1>(i.param))];
}

INSTANTIATE_TEST_SUITE_P(Cases, WsWideApartDamaged,
                         testing::Combine(testing::ValuesIn(apartdamages),
                                          testing::Values(DamagedForm::Narrow, DamagedForm::Native,
                                                          DamagedForm::NativeOfTheOtherOrder)),
                         damagename);

// A workspace with two suspensions: a function under a function between its
// statements, and a dfn in code under another.  Damage to its 4-byte image
// reaches the frames whose positions the load moves.
class WsWideSuspensions : public WsWide {
protected:
    void SetUp() override {
        WsWide::SetUp();
        for (const char32_t* d : {U"⎕FX 'r←stops x;t' 't←x+1' 'r←t÷d' 'r←r+100'", suspendcases[0].defs[0],
                                  suspendcases[2].defs[0], suspendcases[2].defs[1], U"d←0"})
            ASSERT_EQ(runquiet(d), 0u);
        ASSERT_EQ(runquiet(suspendcases[0].call), uint32_t(ERR_DOMAIN));
        ASSERT_EQ(runquiet(suspendcases[2].call), uint32_t(ERR_DOMAIN));
        image = saved();
    }
};

TEST_F(WsWideSuspensions, EveryTruncationGivesACodeAndAClearWorkspace) { truncations(false); }
TEST_F(WsWideSuspensions, EveryTruncationOfTheOtherByteOrderGivesACodeAndAClearWorkspace) { truncations(true); }
TEST_F(WsWideSuspensions, FlippedBitsNeverCrashTheLoader) { flips(false, 0xD6E8FEB86659FD93u, false); }
TEST_F(WsWideSuspensions, FlippedBitsOfTheOtherByteOrderNeverCrashTheLoader) { flips(true, 0xA0761D6478BD642Fu, false); }
TEST_F(WsWideSuspensions, FlippedKindWordBitsNeverCrashTheLoader) { flips(false, 0xE7037ED1A0B428DBu, true); }
TEST_F(WsWideSuspensions, FlippedKindWordBitsOfTheOtherByteOrderNeverCrashTheLoader) {
    flips(true, 0x8EBC6AF09C88C6E3u, true);
}

// A workspace holding an entry table of each class (0 to 4), as the items
// of the nested vector tabs: each with records of numbers, a type word
// and the word after it, every other record's a reference (type 6) to a
// text that the table alone holds.
class WsWideTables : public WsWide {
protected:
    static constexpr UW records[5] = {3, 2, 1, 3, 2};
    void SetUp() override {
        WsWide::SetUp();
        nostress();
        ASSERT_EQ(runquiet(U"tabs←(⍳2)(⍳3)(⍳4)(⍳5)(⍳6)"), 0u);
        for (uint32_t cls = 0; cls < 5; cls++) {
            W t = A(entrytable(cls, records[cls]));
            UW n;
            W* items = nestedwords(P(nodein(rootns(), u"tabs")[SYM_VALUE]), &n);
            ASSERT_EQ(n, 5u);
            std::swap(items[cls], t);
            _relpref(&t);
        }
        image = saved();
    }
    static W* entrytable(uint32_t cls, UW count) {
        UW per = cls == 0 || cls == 3 ? 5 : 6, numbytes = cls == 0 ? 12 : 24, type = cls == 0 ? 2 : 3;
        std::vector<W> texts;
        for (UW e = 0; e < count; e += 2) texts.push_back(A(mkstr32(U"entry")));
        W* t = getspace(W(4 + per * count));
        std::memset(t + 1, 0, (3 + per * count) * 8);
        pcount(t) = 1;
        kindword(t) = PK_ENTRYTABLE | cls << 12 | uint32_t(texts.size()) << 16;
        t[3] = W(count | 0xBEEFu << 16);
        for (UW e = 0; e < count; e++) {
            W* r = t + 4 + e * per;
            auto* b = reinterpret_cast<uint8_t*>(r);
            for (UW k = 0; k < numbytes; k++) b[k] = uint8_t(0x11 * (e + 1) + k);
            bool ref = e % 2 == 0;
            r[type] = W((ref ? 6u : 3u) | uint32_t(e + 1) << 4 | uint32_t(0x2A + e) << 14);
            if (ref) r[type + 1] = texts[e / 2];
        }
        return t;
    }
    // The table of class cls in the loaded workspace.
    static W* loadedtable(uint32_t cls) {
        UW n;
        W* items = nestedwords(P(nodein(rootns(), u"tabs")[SYM_VALUE]), &n);
        return n == 5 && isref(items[cls]) ? P(items[cls]) : nullptr;
    }
};

class WsWideTableOrders : public WsWideTables, public testing::WithParamInterface<std::tuple<bool, bool>> {};

// Widened in either byte order, with class-3 records of 10 or 9 words, the
// tables are the native ones: saved again byte for byte, their references
// the texts.
TEST_P(WsWideTableOrders, LoadAsTheNativeTables) {
    auto [other, short3] = GetParam();
    Bytes native = resaved(image);
    Bytes narrow = Narrow(native, other, short3).image();
    ASSERT_EQ(runquiet(U"tabs←0"), 0u);
    EXPECT_EQ(resaved(narrow), native);
    for (uint32_t cls = 0; cls < 5; cls++) {
        W* t = loadedtable(cls);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(pkind(t), uint32_t(PK_ENTRYTABLE));
        EXPECT_EQ(pclass(t), cls);
        EXPECT_EQ(UW(t[3]), records[cls] | 0xBEEFu << 16);
        W* first = t + 4;
        W* text = P(first[cls == 0 ? 3 : 4]);
        EXPECT_EQ(pocketcount(text), 5u) << cls;
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, WsWideTableOrders, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<bool, bool>>& i) {
                             return std::string(std::get<0>(i.param) ? "OtherByteOrder" : "ThisByteOrder") +
                                    (std::get<1>(i.param) ? "Class3In9Words" : "Class3In10Words");
                         });

// The record count of the entry table at byte at of narrow image n.
void settablecount(Bytes& n, size_t at, uint16_t c) {
    if (otherorder(n)) c = __builtin_bswap16(c);
    std::memcpy(n.data() + at + 12, &c, 2);
}
const WideCase tablecases[] = {
    {"a count beyond its records", [](Bytes& n) {
         const OldRecord& o = firstof(n, 0xF, PK_ENTRYTABLE);
         settablecount(n, o.at, uint16_t((o.words - 4) / 6 + 1));
     }},
    {"a count of 0 with records", [](Bytes& n) { settablecount(n, firstof(n, 0xF, PK_ENTRYTABLE).at, 0); }},
    {"a table of class 5", [](Bytes& n) {
         const OldRecord& o = firstof(n, 0xF, PK_ENTRYTABLE);
         setkind(n, o.at + 8, (o.kind & ~0xF000u) | 0x5000);
     }},
    {"a type word whose reference names no record", [](Bytes& n) {
         // the first record of the class-0 table: its next word
         const OldRecord& o = firstof(n, 0xF00F, PK_ENTRYTABLE);
         setword(n, o.at + 16 + 16, oldword(n, o.at + 16 + 16) + 4);
     }},
};

class WsWideTablesDamaged : public WsWideTables, public testing::WithParamInterface<std::tuple<WideCase, bool>> {};

TEST_P(WsWideTablesDamaged, IsRefusedAndLeavesAClearWorkspace) {
    damaged(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, WsWideTablesDamaged, testing::Combine(testing::ValuesIn(tablecases), testing::Bool()),
                         ordername<WideCase>);

TEST_F(WsWideTables, EveryTruncationGivesACodeAndAClearWorkspace) { truncations(false); }
TEST_F(WsWideTables, EveryTruncationOfTheOtherByteOrderGivesACodeAndAClearWorkspace) { truncations(true); }
TEST_F(WsWideTables, FlippedBitsNeverCrashTheLoader) { flips(false, 0x94D049BB133111EBu, false); }
TEST_F(WsWideTables, FlippedBitsOfTheOtherByteOrderNeverCrashTheLoader) { flips(true, 0xBF58476D1CE4E5B9u, false); }
TEST_F(WsWideTables, FlippedKindWordBitsNeverCrashTheLoader) { flips(false, 0x2545F4914F6CDD1Du, true); }
TEST_F(WsWideTables, FlippedKindWordBitsOfTheOtherByteOrderNeverCrashTheLoader) { flips(true, 0x9E3779B97F4A7C15u, true); }

// ---- packed script sources ---------------------------------------------------------------------

// A namespace and a class fixed from one script, whose lines the source
// record keeps packed.
class WsScript : public WsWide {
protected:
    void SetUp() override {
        WsWide::SetUp();
        oo_init();
        ooctors_init();
        oocast_init();
        oofix_init();
        scriptfile_init();
        ASSERT_EQ(runquiet(U"src←':Namespace N' 'v←1' '⍝ Größe ⍳ 𝔸' ':EndNamespace' ':Class C' '∇ r←F' "
                           U"':Access Public Shared' 'r←''ok''' '∇' ':EndClass' ⋄ z←2 ⎕FIX src"),
                  0u);
        image = saved();
    }
    void TearDown() override {
        oothischeck_hook = nullptr;
        WsWide::TearDown();
    }
    static bool sourcesread() {
        // each space reads its own lines
        return runquiet(U"z←÷((⎕SRC N)≡4↑src)∧((⎕SRC C)≡4↓src)∧'ok'≡C.F") == 0;
    }
    // The byte offset of the packed record of the native image.
    static size_t packedat(const Bytes& image) {
        for (size_t at = WSHEADERBYTES + SIDEBLOCKBYTES; at + 8 < image.size();) {
            W s = W(le(image, at, 8));
            if (s == 0) break;
            if (s < 0 && (le(image, at + 16, 4) & 0xFFFF) == frametag(FC_MARKER, SUB_PACKEDSRC)) return at;
            at += size_t(s < 0 ? -s : s) * 8;
        }
        ADD_FAILURE() << "no packed record";
        return 0;
    }
};

struct ScriptForm {
    const char* what;
    bool narrow, other;
};

const ScriptForm scriptforms[] = {
    {"this system's image", false, false},
    {"an image of the other byte order", false, true},
    {"an image of 4-byte words", true, false},
    {"an image of 4-byte words of the other byte order", true, true},
};

class WsScriptForm : public WsScript, public testing::WithParamInterface<ScriptForm> {};

TEST_P(WsScriptForm, LoadsAndCopiesWithItsLinesPacked) {
    const ScriptForm& f = GetParam();
    Bytes b = f.narrow ? Narrow(image, f.other).image() : f.other ? foreign(image) : image;
    ASSERT_EQ(runquiet(U"⎕EX 'N' 'C'"), 0u);
    ASSERT_EQ(loadbytes(b), 0);
    EXPECT_TRUE(sourcesread());
    EXPECT_EQ(wscheckguarded(), 0);
    // saved again from here and read back
    ASSERT_EQ(loadbytes(saved()), 0);
    EXPECT_TRUE(sourcesread());
    // copied: the class is fixed again from its lines, the namespace copied
    std::string path = file("script.vws");
    spill(path, b);
    ASSERT_EQ(runquiet(U"⎕EX 'N' 'C'"), 0u);
    std::u32string arg = std::u32string(path.begin(), path.end()) + U" N C";
    ASSERT_EQ(caughtrun([&] { cmd_copy(arg.data()); }), 0u);
    EXPECT_TRUE(sourcesread());
    EXPECT_EQ(wscheckguarded(), 0);
}

INSTANTIATE_TEST_SUITE_P(Images, WsScriptForm, testing::ValuesIn(scriptforms),
                         [](const testing::TestParamInfo<ScriptForm>& i) { return casename(i.param.what, i.index); });

// The int8 data of the vector that word k of the record at rec refers to.
size_t packeddata(const Bytes& b, size_t rec, int k) {
    return WSHEADERBYTES + SIDEBLOCKBYTES + size_t(le(b, rec + 8 * size_t(k), 8) - le(b, 8, 8)) + 32;
}

// Damage to a packed record that its references and counts do not show.
struct PackedDamage {
    const char* what;
    void (*damage)(Bytes& b, size_t rec);
};

const PackedDamage packeddamages[] = {
    {"the lines and the character set trade places",
     [](Bytes& b, size_t rec) {
         for (size_t i = 0; i < 8; i++) std::swap(b[rec + 8 * PS_LINES + i], b[rec + 8 * PS_CHARS + i]);
     }},
    {"the compressed form has lost its mark", [](Bytes& b, size_t rec) { b[packeddata(b, rec, PS_LINES) + 1] ^= 0xFF; }},
    {"the compressed form says it is no array's", [](Bytes& b, size_t rec) { b[packeddata(b, rec, PS_LINES) + 3] = 0; }},
    {"the compressed form names no library", [](Bytes& b, size_t rec) { b[packeddata(b, rec, PS_LINES) + 2] = 9; }},
    {"the character set is out of order",
     [](Bytes& b, size_t rec) {
         size_t set = packeddata(b, rec, PS_CHARS);
         uint32_t type = uint32_t(le(b, set - 32 + 16, 4) >> 8) & 0xFF;
         size_t w = type == ET_WCHAR8 ? 1 : type == ET_WCHAR16 ? 2 : 4;
         for (size_t i = 0; i < w; i++) std::swap(b[set + i], b[set + w + i]);
     }},
};

class WsScriptDamaged : public WsScript, public testing::WithParamInterface<PackedDamage> {};

TEST_P(WsScriptDamaged, IsRefusedByALoadAndACopy) {
    Bytes d = image;
    GetParam().damage(d, packedat(d));
    ASSERT_EQ(runquiet(U"mark←1"), 0u);
    ImageSource src{-1, d.data(), d.size(), false};
    EXPECT_EQ(wsloadcopy(&src, d.size()), LC_NOTWS);
    EXPECT_TRUE(defined(U"mark"));
    EXPECT_EQ(loadbytes(d), LC_NOTWS);
    EXPECT_FALSE(defined(U"mark"));
    EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

INSTANTIATE_TEST_SUITE_P(Records, WsScriptDamaged, testing::ValuesIn(packeddamages),
                         [](const testing::TestParamInfo<PackedDamage>& i) { return casename(i.param.what, i.index); });

// Compressed bytes that do not expand are found when the lines are read:
// ⎕SRC signals DOMAIN ERROR "Invalid compressed data" and the class works.
TEST_F(WsScript, CompressedBytesThatDoNotExpandFailOnlyTheirReading) {
    Bytes d = image;
    size_t data = packeddata(d, packedat(d), PS_LINES);
    size_t n = size_t(le(d, data - 8, 8));
    for (size_t i = 8; i < n; i++) d[data + i] = 0xFF;
    ASSERT_EQ(loadbytes(d), 0);
    EXPECT_EQ(runquiet(U"z←⎕SRC N"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.msgno, 608);
    EXPECT_EQ(runquiet(U"z←÷'ok'≡C.F"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

// ---- images of the 8-bit character edition ----------------------------------------------------

// The image as the 8-bit character edition writes it: text (of arrays and
// names) as positions in the atomic vector under the ⎕AVU in force, each in
// the pocket it had; the byte arrays that frames run as tokens as they are,
// marked as 8-bit characters; the head of each symbol tree named 0xFF.  Text
// that ⎕AVU lacks stays as it is, and so do buffers of a type kept for good
// (a diagnostic record's message).
Bytes eightbit(const Bytes& b) {
    Bytes e = b;
    e[7] = ARCHBYTE & ~0x04;
    UW base = le(b, 8, 8);
    size_t from = WSHEADERBYTES + SIDEBLOCKBYTES, words = (le(b, 16, 8) - 8) / 8;
    auto* heap = reinterpret_cast<W*>(e.data() + from);
    std::set<UW> code;   // heap words of the token arrays
    code.insert((le(b, WSHEADERBYTES + 8 * 3, 8) - base) / 8);
    for (size_t i = 0; i < words; i += size_t(pwords(heap + i))) {
        W* p = heap + i;
        if (*p > 0 || pkind(p) != PK_FRAME) continue;
        if (hastag(p, TAG_DFN)) code.insert((UW(p[5]) - base) / 8);
        if (pclass(p) == FC_FUNCTION) code.insert((UW(p[FF_CODE]) - base) / 8);
    }
    AvuSnapshot* avu = avustack(AVU_PUSH);
    auto position = [avu](uint32_t c) {
        for (int k = 0; k < AVUSIZE; k++)
            if (avu->codes[k] == c) return k;
        return -1;
    };
    for (size_t i = 0; i < words; i += size_t(pwords(heap + i))) {
        W* p = heap + i;
        if (*p > 0) continue;
        uint32_t t = ptype(p);
        if (pkind(p) == PK_SIMPLE && t == ET_WCHAR8 && code.count(i)) {
            kindword(p) &= ~0xF00u;
        } else if (pkind(p) == PK_SIMPLE && (t == ET_WCHAR8 || t == ET_WCHAR16 || t == ET_WCHAR32) &&
                   !(kindword(p) & KW_KEEPTYPE)) {
            UW n = pocketcount(p);
            std::vector<uint8_t> pos;
            for (UW k = 0; k < n; k++) {
                uint32_t c = t == ET_WCHAR8 ? static_cast<uint8_t*>(pdata(p))[k]
                             : t == ET_WCHAR16 ? static_cast<char16_t*>(pdata(p))[k]
                                               : static_cast<char32_t*>(pdata(p))[k];
                if (position(c) < 0) break;
                pos.push_back(uint8_t(position(c)));
            }
            if (pos.size() < n) continue;
            auto* d = static_cast<uint8_t*>(pdata(p));
            std::memset(d, 0, size_t(reinterpret_cast<uint8_t*>(p + pwords(p)) - d));
            if (!pos.empty()) std::memcpy(d, pos.data(), pos.size());
            kindword(p) &= ~0xF00u;
        } else if (pkind(p) == PK_SYMBOL && pwords(p) > 6 && (kindword(p) & SYMK_WIDE)) {
            char16_t* name = symname(p);
            std::vector<uint8_t> pos;
            for (UW k = 0; name[k]; k++) {
                int c = name[k] == 0xFFFF && k == 0 && !name[1] ? 0xFF : position(name[k]);
                if (c < 0) break;
                pos.push_back(uint8_t(c));
            }
            if (name[pos.size()]) continue;
            auto* d = reinterpret_cast<uint8_t*>(name);
            std::memset(d, 0, size_t(reinterpret_cast<uint8_t*>(p + pwords(p)) - d));
            if (!pos.empty()) std::memcpy(d, pos.data(), pos.size());
            kindword(p) &= ~SYMK_WIDE;
        }
    }
    avustack(AVU_POP);
    return e;
}

class WsEightBit : public WsForeign {
protected:
    void SetUp() override {
        WsForeign::SetUp();
        ASSERT_EQ(runquiet(U"empty←'' ⋄ iota←'⍳' ⋄ ab←'ab' ⋄ ⎕FX 'r←longer_name_ÀÉ x' 'r←x,''⍺⍵''' ⋄ n.deep←'ns text'"), 0u);
        std::string path = file("eight.vws");
        ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
        image = slurp(path);
        e = eightbit(image);
    }
    Bytes e;
    void widened(bool other);
    // The element type of a variable's value (15 when it has none).
    static uint32_t typeof(const char16_t* name) {
        W* node = nodein(rootns(), name);
        return node && isref(node[SYM_VALUE]) ? ptype(P(node[SYM_VALUE])) : 15;
    }
};

TEST_F(WsEightBit, LoadsWithItsTextAndNamesInUnicode) {
    ASSERT_NE(e, image);
    ASSERT_EQ(runquiet(U"gone←1"), 0u);
    ASSERT_EQ(loadbytes(e), 0);
    EXPECT_FALSE(defined(U"gone"));
    // names found through the trees sorted anew, functions and dfns run
    EXPECT_EQ(runquiet(U"z←(2 pow 10)=1024 ⋄ z←(3 dfn 4)=11 ⋄ z←(der 1 2 3)=6 ⋄ z←(tr 2 4)=3 ⋄ z←(sq 7)=49"), 0u);
    EXPECT_EQ(runquiet(U"z←÷('ab⍺⍵'≡longer_name_ÀÉ 'ab')∧(t≡'text' 'more' (1 2 3))∧(n.x≡⊂'inner')∧n.deep≡'ns text'"), 0u);
    // text that ⎕AVU lacks was kept; each array as narrow as its characters
    EXPECT_EQ(runquiet(U"z←÷(c16≡'ĀĂā')∧(c32≡'𝔸b')∧(iota≡'⍳')∧(⍬≡⍴iota)∧(''≡empty)∧(0=≢empty)"), 0u);
    EXPECT_EQ(typeof(u"ab"), ET_WCHAR8);
    EXPECT_EQ(typeof(u"iota"), ET_WCHAR16);
    EXPECT_EQ(typeof(u"empty"), ET_WCHAR8);
    EXPECT_EQ(typeof(u"c32"), ET_WCHAR32);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WsEightBit, TheTextIsTranslatedByTheImagesOwnAvu) {
    // a and b change places in the mapping in force, not in the image's:
    // the loaded text and names keep them
    ASSERT_EQ(runquiet(U"p←⎕AVU⍳97 98 ⋄ m←⎕AVU ⋄ m[p]←m[⌽p] ⋄ ⎕AVU←m"), 0u);
    ASSERT_EQ(loadbytes(e), 0);
    EXPECT_EQ(runquiet(U"z←÷(ab≡'ab')∧(t≡'text' 'more' (1 2 3))"), 0u);
    EXPECT_FALSE(defined(U"ba"));
    EXPECT_EQ(wscheckguarded(), 0);
}

// The image's ⎕AVU with a and b in each other's places, its text written
// through the usual mapping: the image's own mapping decides.
TEST_F(WsEightBit, TheImagesOwnAvuDecidesOverTheOneInForce) {
    ASSERT_EQ(runquiet(U"p←⎕AVU⍳97 98 ⋄ m←⎕AVU ⋄ m[p]←m[⌽p] ⋄ ⎕AVU←m"), 0u);
    std::string path = file("own.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    ASSERT_EQ(runquiet(U"k←⎕AVU ⋄ k[p]←k[⌽p] ⋄ ⎕AVU←k"), 0u);
    Bytes own = eightbit(slurp(path));
    ASSERT_EQ(loadbytes(own), 0);
    EXPECT_EQ(runquiet(U"z←÷(ba≡'ba')∧(t≡'text' 'more' (1 2 3))∧m≡⎕AVU"), 0u);
    EXPECT_FALSE(defined(U"ab"));
    EXPECT_EQ(wscheckguarded(), 0);
}

// The thread's diagnostic record of an 8-bit image keeps its message in
// 1-byte atomic-vector positions: the load gives the message buffer this
// system's 2-byte form, and ⎕DMX reads the message.
TEST_F(WsEightBit, ADiagnosticMessageOfOneByteCharactersLoads) {
    ASSERT_EQ(runquiet(U"1÷0"), uint32_t(ERR_DOMAIN));
    std::string path = file("dmx.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    W* m = P(P(runningthread()[TR_DMX])[DX_MSG]);
    ASSERT_EQ(ptype(m), uint32_t(ET_WCHAR16));
    UW n = pocketcount(m);
    std::u16string text(static_cast<const char16_t*>(pdata(m)), n);
    // The buffer's place in the image: its text, 2 bytes a character, found
    // once (the heap may have moved since the save, under relocation stress).
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto hit = std::search(b.begin(), b.end(), bytes, bytes + 2 * n);
    ASSERT_NE(hit, b.end());
    ASSERT_EQ(std::search(hit + 1, b.end(), bytes, bytes + 2 * n), b.end());
    size_t at = size_t(hit - b.begin()) - 8 * 4;
    Bytes d = eightbit(b);
    AvuSnapshot* avu = avustack(AVU_PUSH);
    size_t data = at + 8 * 4;
    std::vector<uint8_t> pos(n, 0);
    for (UW i = 0; i < n && text[i]; i++) {
        int k = 0;
        while (k < AVUSIZE && avu->codes[k] != uint32_t(text[i])) k++;
        ASSERT_LT(k, AVUSIZE);
        pos[i] = uint8_t(k);
    }
    avustack(AVU_POP);
    std::fill(d.begin() + ptrdiff_t(data), d.begin() + ptrdiff_t(data + 2 * n), 0);
    std::copy(pos.begin(), pos.end(), d.begin() + ptrdiff_t(data));
    d[at + 17] = uint8_t(d[at + 17] & 0xF0);   // 1-byte characters of the 8-bit edition
    ASSERT_EQ(runquiet(U"mark←1"), 0u);
    ASSERT_EQ(loadbytes(d), 0);
    W* nm = P(P(runningthread()[TR_DMX])[DX_MSG]);
    EXPECT_EQ(ptype(nm), uint32_t(ET_WCHAR16));
    EXPECT_TRUE(kindword(nm) & KW_KEEPTYPE);
    EXPECT_EQ(runquiet(U"z←÷'Divide by zero'≡⎕DMX.Message"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
    EXPECT_FALSE(defined(U"mark"));
    EXPECT_EQ(runquiet(U"1÷0"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(runquiet(U"z←÷'Divide by zero'≡⎕DMX.Message"), 0u);
}

TEST_F(WsEightBit, ACopyTranslatesTheCopySpaceOnly) {
    ASSERT_EQ(runquiet(U"⎕EX 'ab' ⋄ mine←'mine'"), 0u);
    ImageSource src{-1, e.data(), e.size(), false};
    ASSERT_EQ(wsloadcopy(&src, e.size()), 0);
    setspace(COPYSPACE);
    W* node = nodein(rootns(), u"ab");
    W* value = node && isref(node[SYM_VALUE]) ? P(node[SYM_VALUE]) : nullptr;
    setspace(MAINSPACE);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(ptype(value), ET_WCHAR8);
    EXPECT_EQ(std::string(static_cast<char*>(pdata(value)), 2), "ab");
    copyspace_free();
    EXPECT_EQ(runquiet(U"z←÷mine≡'mine'"), 0u);
    EXPECT_FALSE(defined(U"ab"));
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WsEightBit, EveryTruncationGivesACodeAndAClearWorkspace) {
    nostress();
    eachtruncation(e, SIDEBLOCKBYTES, 1200, false);
    EXPECT_EQ(loadbytes(e), 0);
    EXPECT_TRUE(defined(U"ab"));
}

// A workspace whose ⎕AVU has no value (a damaged image may leave one) still
// copies and loads others; their text is translated by the default mapping.
TEST_F(WsEightBit, AWorkspaceWhoseAvuHasNoValueStillCopiesAndLoadsOthers) {
    W* items = static_cast<W*>(pdata(P(stateentry(SE_SYSVARS))));
    _relpref(&items[9]);   // ⎕AVU's item
    items[9] = si_ref(rootarea[RW_ZERO]);
    ASSERT_EQ(runquiet(U"⎕AVU"), uint32_t(ERR_VALUE));
    ImageSource src{-1, e.data(), e.size(), false};
    ASSERT_EQ(wsloadcopy(&src, e.size()), 0);
    copyspace_free();
    ASSERT_EQ(loadbytes(e), 0);
    EXPECT_EQ(runquiet(U"z←÷('ab'≡ab)∧iota≡'⍳'"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

// With 4-byte words too (of the other byte order: other): widened, then
// translated.
void WsEightBit::widened(bool other) {
    Bytes n = Narrow(e, other).image();
    n[7] &= ~0x04;
    ASSERT_EQ(loadbytes(n), 0);
    EXPECT_EQ(runquiet(U"z←(3 dfn 4)=11 ⋄ z←÷('ab⍺⍵'≡longer_name_ÀÉ 'ab')∧(iota≡'⍳')∧n.deep≡'ns text'"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WsEightBit, AnImageOfFourByteWordsLoadsToo) { widened(false); }
TEST_F(WsEightBit, AnImageOfFourByteWordsOfTheOtherByteOrderLoadsToo) { widened(true); }

// ---- refusals of the header: nothing changes -------------------------------------------------

struct HeaderCase {
    const char* what;
    size_t at;
    uint8_t value;
    int code;
    int minor = -1;   // the revision's low byte too, when not -1
};
const HeaderCase headercases[] = {
    {"a later revision", 3, 0x11, LC_LATER},
    {"the palvo edition", 2, 0x63, LC_PALVO},
    {"a revision before 11.0", 2, 0x0A, LC_TOOOLD},
    {"a session file", 1, IK_SESSION, LC_NOTWS},
    {"a crash file", 1, IK_CORE, LC_NOTWS},
    {"no image mark", 0, 0xAB, LC_NOTWS},
    {"a revision of the 11 series that no writer used", 2, 0x0B, LC_CANNOTLOAD, 0x0F},
    {"the revision after 0x0B0D, which no writer used", 2, 0x0B, LC_CANNOTLOAD, 0x0E},
    {"a revision after the last of the 11 series, which no writer used", 2, 0x0B, LC_CANNOTLOAD, 0x11},
    {"a revision after the oldest upgraded series that no writer used", 2, 0x0C, LC_CANNOTLOAD, 0x06},
    {"a revision after the second upgraded series that no writer used", 2, 0x0D, LC_CANNOTLOAD, 0x0B},
    {"a revision after the oldest upgraded that no writer used", 2, 0x0E, LC_CANNOTLOAD, 0x05},
    {"a revision no writer used", 3, 0x09, LC_CANNOTLOAD},
    {"a revision between the two upgraded ranges", 2, 0x10, LC_CANNOTLOAD, 0x04},
    {"8-byte words said to be 4-byte of the other byte order", 7, 0x04, LC_NOTWS},
    {"8-byte words said to be 4-byte of the other byte order by a legacy code", 7, 0x0A, LC_NOTWS},
    {"8-byte words said to be 4-byte", 7, 0x84, LC_NOTWS},
    {"8-byte words said to be 4-byte and 8-bit characters of the other byte order", 7, 0x00, LC_NOTWS},
    {"a side block of another size", 24, 0x09, LC_NOTWS},
    {"a heap size not in words", 16, 0x03, LC_NOTWS},
};

class WsHeader : public WsImage, public testing::WithParamInterface<HeaderCase> {};

TEST_P(WsHeader, IsRefusedWithItsCodeAndTheWorkspaceUnchanged) {
    sample();
    std::string path = file("h.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    const HeaderCase& c = GetParam();
    b[c.at] = c.value;
    if (c.at == 3 && c.value == 0x11) b[2] = 0x11;   // 0x1111
    if (c.at == 2 && c.value == 0x0A) b[3] = 0xFF;   // 0x0AFF
    if (c.minor >= 0) b[3] = uint8_t(c.minor);
    compact(0, -1);
    std::vector<W> heap = heapwords();
    EXPECT_EQ(loadbytes(b), c.code);
    EXPECT_EQ(heapwords(), heap);
    EXPECT_TRUE(defined(U"v"));
}

INSTANTIATE_TEST_SUITE_P(Cases, WsHeader, testing::ValuesIn(headercases),
                         [](const testing::TestParamInfo<HeaderCase>& i) { return casename(i.param.what, i.index); });

TEST_F(WsImage, TheLoadMessagesAreNumberedFrom679To721) {
    EXPECT_EQ(std::u16string(loadmsg(-679)), u"Cannot perform operation with trace/edit windows open.");
    EXPECT_EQ(std::u16string(loadmsg(LC_NOTWS)), u" is not a ws.");
    EXPECT_EQ(std::u16string(loadmsg(LC_LATER)), u"this WS requires a later version of the interpreter.");
    EXPECT_EQ(std::u16string(loadmsg(LC_CANNOTLOAD)), u"Workspace cannot be loaded");
    EXPECT_EQ(std::u16string(loadmsg(-721)), u"64-bit version is needed to load this workspace");
    EXPECT_EQ(loadmsg(-678), nullptr);
    EXPECT_EQ(loadmsg(-722), nullptr);
}

// ---- damaged and hostile images: a code and a clear workspace ---------------------------------

TEST_F(WsImage, EveryTruncationGivesACodeAndAClearWorkspace) {
    nostress();
    sample();
    std::string path = file("t.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    eachtruncation(b, SIDEBLOCKBYTES, 1600, false);
    EXPECT_EQ(loadbytes(b), 0);
    EXPECT_TRUE(defined(U"v"));
}

// A copy reads the image into the copy space: a damaged one gives a code,
// leaves no copy space and touches nothing of the workspace.
TEST_F(WsImage, EveryTruncationOfACopyGivesACodeAndLeavesTheWorkspace) {
    nostress();
    sample();
    std::string path = file("c.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    ASSERT_EQ(runquiet(U"mark←1"), 0u);
    for (size_t n = 0; n < b.size(); n += n < 1600 || n + 16 >= b.size() ? 1 : 97) {
        Bytes cut(b.begin(), b.begin() + n);
        ImageSource src{-1, cut.data(), cut.size(), false};
        ASSERT_EQ(wsloadcopy(&src, cut.size()), LC_NOTWS) << n;
        ASSERT_EQ(memspace[COPYSPACE].start, nullptr) << n;
        ASSERT_EQ(curspace(), MAINSPACE) << n;
        ASSERT_TRUE(defined(U"mark")) << n;
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

// A copy of an image with one bit flipped anywhere past its header, shared
// arrays, namespaces that refer to the root and to each other, a dfn among
// them: refused or copied, the copy never crashes, its space goes, and the
// workspace keeps its own names sound.
TEST_F(WsImage, FlippedBitsNeverCrashACopyAndItsSpaceGoes) {
    nostress();
    sample();
    ASSERT_EQ(runquiet(U"b←⊂⍳100 ⋄ sh←b,b,b ⋄ n.up←# ⋄ n.g←{⍺+⍵} ⋄ n.s←⎕NS '' ⋄ n.s.back←n ⋄ n.s.w←'abc' (1 2) 3.5"), 0u);
    std::string path = file("fc.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    const char32_t* erase = U"⎕EX ↑'b' 'sh' 'n' 'v' 't' 'f' 'sq'";
    ASSERT_EQ(runquiet(erase), 0u);
    ASSERT_EQ(runquiet(U"mark←1"), 0u);
    std::string flipped = file("flipped.vws");
    std::u32string all(flipped.begin(), flipped.end()), some = all + U" n sh sq";
    // unflipped, the copy brings the names with their links
    spill(flipped, b);
    ASSERT_EQ(caughtrun([&] { cmd_copy(some.data()); }), 0u);
    ASSERT_EQ(runquiet(U"z←÷(n.s.back≡n)∧(n.up≡#)∧(9=sq 3)∧(3 4≡1 n.g 2 3)∧sh≡3⍴⊂⍳100"), 0u);
    const size_t first = WSHEADERBYTES + SIDEBLOCKBYTES;
    uint64_t seed = 0xC2B2AE3D27D4EB4Fu;
    int copied = 0;
    for (int round = 0; round < 600; round++) {
        ASSERT_EQ(runquiet(erase), 0u);
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        size_t at = first + size_t(seed >> 20) % (b.size() - first);
        Bytes d = b;
        d[at] ^= uint8_t(1u << ((seed >> 12) & 7));
        spill(flipped, d);
        std::u32string arg = round % 2 ? some : all;
        caughtrun([&] { cmd_copy(arg.data()); });
        ASSERT_EQ(memspace[COPYSPACE].start, nullptr) << at;
        ASSERT_EQ(curspace(), MAINSPACE) << at;
        ASSERT_TRUE(defined(U"mark")) << at;
        ASSERT_EQ(runquiet(U"w←+/⍳100"), 0u) << at;
        copied += defined(U"sq");
        // what was copied runs, its names and values shown
        ASSERT_NO_FATAL_FAILURE(usenames(at));
    }
    // both ways were taken: copies refused and copies made
    EXPECT_GT(copied, 0);
    EXPECT_LT(copied, 600);
    EXPECT_EQ(wscheckguarded(), 0);
}

// The copy space is made once for its image and never grows: work in it
// that needs more (here a save's preparation of the copy asking for more
// than the whole space) stops with the load failure "Workspace too large",
// and the copy space goes, the file is never written and the workspace is
// as it was, its own names and values sound.
TEST_F(WsImage, ACopySpaceThatRunsOutStopsTheWorkAndLeavesTheWorkspace) {
    nostress();
    sample();
    ASSERT_EQ(runquiet(U"mark←⍳5 ⋄ keep←'text' (2 2⍴⍳4)"), 0u);
    compact(0, -1);
    std::vector<W> before = liveheap();
    struct Fill {
        static int beyond(void* asked) {
            *static_cast<bool*>(asked) = curspace() == COPYSPACE;
            MemorySpace& c = memspace[COPYSPACE];
            getarray(ET_INT64, 1, UW(c.limit - c.start));
            return 0;
        }
    };
    bool asked = false;
    std::string path = file("full.vws");
    uint32_t e = caughtrun([&] { wssave_copy(path.c_str(), IK_WS, MINPTR, false, Fill::beyond, &asked); });
    EXPECT_TRUE(asked);
    EXPECT_EQ(e, uint32_t(ERR_DOMAIN));
    EXPECT_EQ(guardmsgno, -LC_TOOLARGE);
    EXPECT_EQ(memspace[COPYSPACE].start, nullptr);
    EXPECT_EQ(curspace(), MAINSPACE);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(liveheap(), before);
    EXPECT_EQ(wscheckguarded(), 0);
    EXPECT_EQ(runquiet(U"z←÷(mark≡⍳5)∧(keep≡'text' (2 2⍴⍳4))∧(9=sq 3)∧n.x≡⊂'inner'"), 0u);
    // the same save with room enough is made
    EXPECT_EQ(wssave_copy(path.c_str(), IK_WS, MINPTR, false, nullptr, nullptr), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(WsImage, ACopyHasTheImageInTheCopySpaceAndTheWorkspaceAsItWas) {
    sample();
    std::string path = file("s.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    ASSERT_EQ(runquiet(U"⎕EX 'v' ⋄ mine←42"), 0u);
    Bytes b = slurp(path);
    ImageSource src{-1, b.data(), b.size(), false};
    ASSERT_EQ(wsloadcopy(&src, b.size()), 0);
    EXPECT_FALSE(src.replaced);
    ASSERT_NE(memspace[COPYSPACE].start, nullptr);
    EXPECT_EQ(curspace(), MAINSPACE);
    EXPECT_TRUE(defined(U"mine"));
    EXPECT_FALSE(defined(U"v"));
    // the image's root namespace, with its names, is the copy space's own
    setspace(COPYSPACE);
    W* root = rootns();
    W* node = nodein(root, u"v");
    bool inspace = root && spaceof(root) == COPYSPACE;
    W* value = node && isref(node[SYM_VALUE]) ? P(node[SYM_VALUE]) : nullptr;
    setspace(MAINSPACE);
    EXPECT_TRUE(inspace);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(spaceof(value), COPYSPACE);
    EXPECT_EQ(pocketcount(value), 10u);
    copyspace_free();
    EXPECT_EQ(memspace[COPYSPACE].start, nullptr);
    EXPECT_EQ(wscheckguarded(), 0);
}

// An external workspace read back: its heap begins at the slot's address, it
// holds the names asked for and no other, and each of their values carries
// the reference its link will take once mapped.
TEST_F(WsImage, AnExternalWorkspaceHoldsTheNamesAskedForWithTheLinksReferences) {
    sample();
    std::string path = file("ext.vwx");
    std::u32string line = U"(,¨'v' 'f')(8667⌶)2 '";
    for (char c : path) line += char32_t(c);
    ASSERT_EQ(runquiet((line + U"'").c_str()), 0u);
    EXPECT_TRUE(defined(U"t")) << "the workspace keeps every name";
    Bytes b = slurp(path);
    ASSERT_GT(b.size(), size_t(WSHEADERBYTES));
    EXPECT_EQ(b[1], IK_EXTERNAL);
    EXPECT_EQ(le(b, 8, 8), (uint64_t(2) << 40) + 4096);
    // the heap starts a page after the header, zeros between
    for (size_t i = WSHEADERBYTES + SIDEBLOCKBYTES; i < 4096; i++) ASSERT_EQ(b[i], 0) << i;
    EXPECT_EQ(b.size(), 4096 + le(b, 16, 8));
    // read as an ordinary image into the copy space, wherever that lies
    std::vector<std::pair<UW, W>> beyond = asordinaryimage(b);
    ImageSource src{-1, b.data(), b.size(), false};
    ASSERT_EQ(wsloadcopy(&src, b.size()), 0);
    setspace(COPYSPACE);
    W* root = rootns();
    // the count a name's value had in the file beyond the image's references
    auto extra = [root](const char16_t* name, const std::vector<std::pair<UW, W>>& beyond) -> W {
        W* node = nodein(root, name);
        if (!node || !isref(node[SYM_VALUE])) return -1;   // no value in the file
        UW at = UW(P(node[SYM_VALUE]) - heapstart);
        for (auto [k, n] : beyond)
            if (k == at) return n;
        return 0;
    };
    W v = extra(u"v", beyond), f = extra(u"f", beyond), t = extra(u"t", beyond), n = extra(u"n", beyond);
    setspace(MAINSPACE);
    copyspace_free();
    EXPECT_EQ(v, 1);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(t, -1);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(beyond.size(), 2u) << "no other record holds a reference more";
    EXPECT_EQ(wscheckguarded(), 0);
}

// The names whose values hold a namespace, and only those, carry the mark that
// makes a link copy the value instead of using it in place.
TEST_F(WsImage, AnExternalWorkspaceMarksTheNamesWhoseValuesHoldANamespace) {
    sample();
    ASSERT_EQ(runquiet(U"holder←1 n ⋄ deep←⊂⊂n ⋄ plain←⊂'no' 'namespace'"), 0u);
    std::string path = file("marks.vwx");
    std::u32string line = U"8667⌶1 '";
    for (char c : path) line += char32_t(c);
    ASSERT_EQ(runquiet((line + U"'").c_str()), 0u);
    Bytes b = slurp(path);
    ASSERT_GT(b.size(), size_t(WSHEADERBYTES));
    // the records lie packed: by kind, and smaller first within the kinds
    // other than symbol nodes and kind-5 records
    uint64_t kind = 0, words = 0;
    size_t records = 0;
    for (size_t at = 4096; at + 24 <= b.size();) {
        W s = W(le(b, at, 8));
        if (!s) break;
        UW n = UW(s < 0 ? -s : s);
        if (s < 0) {
            uint64_t k = le(b, at + 16, 4) & KW_KIND;
            ASSERT_GE(k, kind) << at;
            if (k == kind && k != PK_SYMBOL && k != PK_FRAME) {
                EXPECT_GE(n, words) << at;
            }
            kind = k;
            words = n;
            records++;
        }
        at += n * 8;
    }
    EXPECT_GT(records, 20u);
    asordinaryimage(b);
    ImageSource src{-1, b.data(), b.size(), false};
    ASSERT_EQ(wsloadcopy(&src, b.size()), 0);
    setspace(COPYSPACE);
    W* root = rootns();
    auto marked = [root](const char16_t* name) -> int {
        W* node = nodein(root, name);
        return node ? (kindword(node) >> 24 & 1) : -1;
    };
    int n = marked(u"n"), holder = marked(u"holder"), deep = marked(u"deep"), plain = marked(u"plain"),
        v = marked(u"v"), f = marked(u"f");
    // values read back whole from their new places
    W* vnode = nodein(root, u"v");
    double last = vnode && isref(vnode[SYM_VALUE]) ? pock_realat(P(vnode[SYM_VALUE]), 9, 0) : 0;
    setspace(MAINSPACE);
    copyspace_free();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(holder, 1);
    EXPECT_EQ(deep, 1);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(last, 10.0);
    EXPECT_EQ(wscheckguarded(), 0);
}

// Packing moves every record, as a compaction does: a protected local and a
// register keep their pockets, and the data pointer and the cursors open on
// them go on where they were (a second rewrite of the protected local, or
// cursors left at the old places, would read other records).
TEST_F(WsImage, PackingCarriesHeldPocketsWithTheirDataPointersAndCursors) {
    sample();
    auto floats = [](W n, double from) {
        W* a = getarray(ET_FLOAT, 1, n);
        for (W i = 0; i < n; i++) static_cast<double*>(pdata(a))[i] = from + double(i);
        return a;
    };
    ProtectedLocal keep;
    protpush(&keep, A(floats(40, 1)));
    reg(REG_AXIS).pocket = A(floats(7, 100));
    compact(0, -1);
    W* was = P(keep.pocket);
    W* regwas = P(reg(REG_AXIS).pocket);
    reg(REG_AXIS).data = A(static_cast<W*>(pdata(regwas)) + 2);
    AccCursor held, inreg;
    acc_openas(&held, &keep.pocket, ET_FLOAT);
    acc_openas(&inreg, &reg(REG_AXIS).pocket, ET_FLOAT);
    for (int i = 0; i < 3; i++) acc_step(&held);
    acc_step(&inreg);
    ASSERT_TRUE(extws_pack());
    // records of a kind lie together, the smaller first: both arrays moved
    EXPECT_NE(P(keep.pocket), was);
    EXPECT_NE(P(reg(REG_AXIS).pocket), regwas);
    EXPECT_EQ(pocketcount(P(keep.pocket)), 40u);
    EXPECT_EQ(pcount(P(keep.pocket)), 1);
    EXPECT_EQ(P(reg(REG_AXIS).data), static_cast<W*>(pdata(P(reg(REG_AXIS).pocket))) + 2);
    acc_step(&held);
    acc_step(&inreg);
    EXPECT_EQ(held.value.d, 4.0);
    EXPECT_EQ(inreg.value.d, 101.0);
    slotrelease(&reg(REG_AXIS).pocket);
    protdrop(&keep);
    EXPECT_EQ(wscheckguarded(), 0);
    ASSERT_EQ(runquiet(U"r←+/v ⋄ r≡55"), 0u);
    EXPECT_TRUE(defined(U"t"));
}

// Another process makes the external workspace's file between the check and
// the final rename: that file stays as it was and the write reports that the
// workspace exists, leaving no temporary file behind.
std::string racedpath;
int makeraced(int step) {
    if (step != PIO_RENAME) return 0;
    if (std::FILE* f = std::fopen(racedpath.c_str(), "wb")) {
        std::fputs("theirs", f);
        std::fclose(f);
    }
    return 0;
}

TEST_F(WsImage, AnExternalWorkspaceMadeByAnotherDuringTheWriteIsNeverReplaced) {
    sample();
    racedpath = file("raced.vwx");
    pfile_iohook = makeraced;
    std::u32string line = U"8667⌶2 '";
    for (char c : racedpath) line += char32_t(c);
    EXPECT_EQ(runquiet((line + U"'").c_str()), ERR_DOMAIN);
    pfile_iohook = nullptr;
    EXPECT_EQ(lasterr.msgno, -LC_EXTEXISTS);
    Bytes b = slurp(racedpath);
    EXPECT_EQ(std::string(b.begin(), b.end()), "theirs");
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
    // an ordinary save still replaces its target
    pfile_iohook = makeraced;
    std::string ws = file("plain.vws");
    racedpath = ws;
    EXPECT_EQ(wssave(ws.c_str(), IK_WS), 0);
    pfile_iohook = nullptr;
    EXPECT_EQ(slurp(ws)[0], WSMARK);
}

// While a save writes, a native caller's hold (a search waiting on its
// function) is left out of the counts, and an external workspace's names carry
// their links' references.  An error inside the write (here signalled by its
// first write, as a stage that cannot grow signals WS FULL) puts both back: a
// pocket that a name and the caller hold keeps its two references, nothing is
// left on disk, and the next save is written.
int failwrite(int step) {
    if (step == PIO_WRITE) APLERR(ERR_WSFULL);
    return 0;
}

class WsWriteFails : public WsImage, public testing::WithParamInterface<uint8_t> {};

TEST_P(WsWriteFails, PutsBackTheCountsItChangedAndTheNextSaveIsWritten) {
    sample();
    W v = symget(nodein(rootns(), u"t"));
    ASSERT_TRUE(isref(v));
    pcount(P(v))++;
    ProtectedLocal held;
    protpush(&held, v);
    std::string ws = file("failed.vws");
    pfile_iohook = failwrite;
    EXPECT_EQ(caughtrun([&] { wssave(ws.c_str(), GetParam()); }), ERR_WSFULL);
    pfile_iohook = nullptr;
    ASSERT_EQ(prothead, &held);
    EXPECT_EQ(pcount(P(held.pocket)), 2);
    EXPECT_EQ(held.pocket, symget(nodein(rootns(), u"t")));
    EXPECT_EQ(wscheckguarded(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_EQ(wssave(ws.c_str(), GetParam()), 0);
    EXPECT_EQ(pcount(P(held.pocket)), 2);
    EXPECT_EQ(wscheckguarded(), 0);
    protdrop(&held);
    EXPECT_EQ(wscheckguarded(), 0);
    EXPECT_TRUE(defined(U"t"));
    EXPECT_EQ(slurp(ws)[0], WSMARK);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WsWriteFails, testing::Values(uint8_t(IK_WS), uint8_t(IK_EXTERNAL)),
                         [](const testing::TestParamInfo<uint8_t>& i) {
                             return i.param == IK_WS ? "Workspace" : "ExternalWorkspace";
                         });

// A mapped file is used in place, so its root tree is walked with a bound: a
// file whose tree loops back on itself (its counts raised to match, so the
// heap check passes) is refused, never walked for ever, and nothing stays
// mapped.
TEST_F(WsImage, AnExternalWorkspaceWhoseTreeLoopsIsRefusedWhenMapped) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory lies where the slots map";
#endif
    std::string path = file("loop.vwx");
    std::u32string map;
    Bytes b = external(path, &map);
    uint64_t base = le(b, 8, 8);
    bool looped = false;
    for (size_t at = 4096; at + 64 <= b.size() && !looped;) {
        W sz = W(le(b, at, 8));
        if (!sz) break;
        UW n = UW(sz < 0 ? -sz : sz);
        // the node named v: its left link made its own address
        if (sz < 0 && (le(b, at + 16, 4) & KW_KIND) == PK_SYMBOL && le(b, at + 7 * 8, 4) == 'v') {
            putle(b, at + 3 * 8, base + (at - 4096));
            putle(b, at + 8, le(b, at + 8, 8) + 1);
            looped = true;
        }
        at += n * 8;
    }
    ASSERT_TRUE(looped);
    spill(path, b);
    EXPECT_EQ(runquiet(map.c_str()), ERR_NONCE);
    EXPECT_EQ(lasterr.msgno, 647);
    EXPECT_EQ(memspace[8].limit, nullptr);
    EXPECT_EQ(wscheckguarded(), 0);
}

// A mapped file is used as it stands, never made current: a function record
// of an older layout in it is refused, and nothing stays mapped.
TEST_F(WsImage, AnExternalWorkspaceWithAFunctionRecordOfAnOlderLayoutIsRefusedWhenMapped) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory lies where the slots map";
#endif
    std::string path = file("oldfn.vwx");
    std::u32string map;
    Bytes b = external(path, &map);
    int found = 0;
    for (size_t at = 4096; at + 64 <= b.size();) {
        W sz = W(le(b, at, 8));
        if (!sz) break;
        if (sz < 0 && (le(b, at + 16, 4) & KW_KIND) == PK_FUNCTION) {
            b[at + 19] = uint8_t((b[at + 19] & 0x0F) | 3 << 4);   // the third layout in twelve words
            found++;
        }
        at += size_t(sz < 0 ? -sz : sz) * 8;
    }
    ASSERT_EQ(found, 1);
    spill(path, b);
    EXPECT_EQ(runquiet(map.c_str()), ERR_NONCE);
    EXPECT_EQ(memspace[8].limit, nullptr);
    EXPECT_EQ(wscheckguarded(), 0);
    EXPECT_EQ(runquiet(U"z←÷9=sq 3"), 0u);
}

// ---- the session namespace across clears, loads and saves --------------------------------------

// A session record whose item 1 is the session namespace, holding a value, a
// function, a namespace of its own and a function naming a root name.
class SessionKept : public WsImage {
protected:
    void SetUp() override {
        WsImage::SetUp();
        serecord_make(3);
        ASSERT_EQ(runquiet(U"⎕SE.x←'kept' (⍳3) ⋄ ⎕SE.f←{⍵+1} ⋄ ⎕SE.sub←⎕NS '' ⋄ ⎕SE.sub.y←2 2⍴0.5"), 0u);
        ASSERT_EQ(runquiet(U"⎕SE.g←{rootname}"), 0u);
    }
    void TearDown() override {
        si_drop(&stateentry(SE_SESSION));
        WsImage::TearDown();
    }
    // expression e (APL text) is true
    static bool holds(const char32_t* e) {
        std::u32string line = std::u32string(U"z←1÷") + e;   // DOMAIN ERROR when false
        return runquiet(line.c_str()) == 0;
    }
    // the session as made in SetUp, and no save space left behind
    static void sessionasmade() {
        ASSERT_NE(sessionns(), nullptr);
        EXPECT_TRUE(holds(U"⎕SE.x≡'kept' (⍳3)"));
        EXPECT_TRUE(holds(U"3≡⎕SE.f 2"));
        EXPECT_TRUE(holds(U"(2 2⍴0.5)≡⎕SE.sub.y"));
        // the function's name is bound again in the session namespace
        EXPECT_EQ(runquiet(U"⎕SE.rootname←7"), 0u);
        EXPECT_TRUE(holds(U"7≡⎕SE.g 0"));
        EXPECT_EQ(memspace[SAVESPACE].start, nullptr);
        EXPECT_EQ(wscheckguarded(), 0);
    }
    static void command(void (*cmd)(char32_t*), const std::u32string& arg) {
        std::u32string a = arg;
        cmd(a.data());
    }
    static std::u32string u32(const std::string& s) { return std::u32string(s.begin(), s.end()); }
    // The image of a workspace holding big←400000⍴0.5, saved without its
    // session; afterwards the workspace holds mark and the session what
    // sebig (APL text) puts there.
    Bytes bigimage(const char32_t* sebig) {
        std::string path = file("big.vws");
        EXPECT_EQ(runquiet(U"big←400000⍴0.5"), 0u);
        EXPECT_EQ(wssave_ws(path.c_str(), SM_WSONLY), 0);
        EXPECT_EQ(runquiet(U"⎕EX 'big' ⋄ mark←1"), 0u);
        EXPECT_EQ(runquiet(sebig), 0u);
        return slurp(path);
    }
};

TEST_F(SessionKept, ClearKeepsTheSessionNamespaceAndEverythingInIt) {
    sample();
    command(cmd_clear, U"");
    EXPECT_FALSE(defined(U"v"));
    sessionasmade();
}

// Read back apart, the image at path has a session record without its
// namespace; its current namespace is its root when rootcur.
void nosessionin(const std::vector<uint8_t>& b, bool rootcur = false) {
    ImageSource src{-1, b.data(), b.size(), false};
    ASSERT_EQ(wsloadcopy(&src, b.size()), 0);
    setspace(COPYSPACE);
    W* imagese = sessionns();
    W record = stateentry(SE_SESSION);
    bool atroot = curns() == rootns();
    setspace(MAINSPACE);
    copyspace_free();
    EXPECT_EQ(imagese, nullptr);
    EXPECT_TRUE(isref(record));
    if (rootcur) EXPECT_TRUE(atroot);
}

TEST_F(SessionKept, ASavedWorkspaceHoldsNoSessionAndALoadKeepsTheCurrentOne) {
    sample();
    std::string path = file("nose.vws");
    ASSERT_EQ(wssave_ws(path.c_str(), SM_WSONLY), 0);
    sessionasmade();
    Bytes b = slurp(path);
    nosessionin(b);
    // nor does one saved from code, with or without the state indicator
    for (bool withsi : {true, false}) {
        std::string plain = file(withsi ? "code1.vws" : "code0.vws");
        ASSERT_EQ(savews_run(withsi, plain.c_str()), 0) << withsi;
        nosessionin(slurp(plain));
        sessionasmade();
    }
    // a load replaces the workspace, the session stays
    ASSERT_EQ(runquiet(U"⎕EX 'v' ⋄ gone←1"), 0u);
    ASSERT_EQ(loadbytes(b), 0);
    EXPECT_TRUE(defined(U"v"));
    EXPECT_FALSE(defined(U"gone"));
    sessionasmade();
}

TEST_F(SessionKept, AWorkspaceSavedWithItsSessionBringsThatSession) {
    std::string path = file("andse.vws");
    command(cmd_save, U"-andse " + u32(path));
    ASSERT_EQ(runquiet(U"⎕SE.x←'later' ⋄ ⎕SE.⎕EX 'f'"), 0u);
    ASSERT_EQ(loadbytes(slurp(path)), 0);
    sessionasmade();
}

TEST_F(SessionKept, ASessionFileRoundTripsAndIsNoWorkspace) {
    sample();
    std::string path = file("only.vse");
    command(cmd_save, U"-onlyse " + u32(path));
    Bytes b = slurp(path);
    ASSERT_GT(b.size(), size_t(WSHEADERBYTES));
    EXPECT_EQ(b[1], IK_SESSION);
    // loaded as a workspace it is refused, nothing changed
    EXPECT_EQ(loadbytes(b), LC_NOTWS);
    EXPECT_TRUE(defined(U"v"));
    ASSERT_EQ(runquiet(U"⎕SE.x←'later' ⋄ ⎕SE.⎕EX 'f' 'sub'"), 0u);
    ImageSource src{-1, b.data(), b.size(), false};
    ASSERT_EQ(se_loadfile(&src, b.size()), 0);
    EXPECT_TRUE(defined(U"v")) << "the workspace is not touched";
    sessionasmade();
    EXPECT_EQ(memspace[COPYSPACE].start, nullptr);
    // a workspace image is no session file
    std::string ws = file("ws.vws");
    ASSERT_EQ(wssave(ws.c_str(), IK_WS), 0);
    Bytes w = slurp(ws);
    ImageSource wsrc{-1, w.data(), w.size(), false};
    EXPECT_EQ(se_loadfile(&wsrc, w.size()), LC_NOTWS);
    sessionasmade();
}

TEST_F(SessionKept, AFailedLoadLeavesAClearWorkspaceWithTheSession) {
    nostress();
    sample();
    std::string path = file("cut.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    b.resize(b.size() - 16);
    EXPECT_EQ(loadbytes(b), LC_NOTWS);
    EXPECT_FALSE(defined(U"v"));
    sessionasmade();
}

// An image without a session, too large to have the current session beside
// it, is refused before anything changes, read from a file or from memory and
// in either byte order; an image that brings its own session is not.
TEST_F(SessionKept, AnImageWithNoRoomForTheSessionBesideIsRefusedWithNothingChanged) {
    std::string path = file("big.vws"), andse = file("bigse.vws");
    ASSERT_EQ(runquiet(U"big←400000⍴0.5"), 0u);
    ASSERT_EQ(wssave_ws(path.c_str(), SM_WSONLY), 0);
    ASSERT_EQ(wssave_ws(andse.c_str(), SM_ANDSE), 0);
    ASSERT_EQ(runquiet(U"⎕EX 'big' ⋄ ⎕SE.big←200000⍴0.25 ⋄ mark←1"), 0u);
    Bytes b = slurp(path);
    const W limit = wslimit;
    wslimit = W(b.size()) + (W(1) << 20);
    auto fromfile = [](const std::string& p) {
        int fd = open(p.c_str(), O_RDONLY);
        ImageSource src{fd, nullptr, 0, false};
        int code = wsload(&src);
        close(fd);
        return code;
    };
    int code[3] = {};
    uint32_t en = caughtrun([&] {
        code[0] = loadbytes(b);
        code[1] = loadbytes(foreign(b));
        code[2] = fromfile(path);
    });
    EXPECT_EQ(en, 0u);
    for (int i = 0; i < 3; i++) EXPECT_EQ(code[i], LC_TOOLARGE) << i;
    EXPECT_TRUE(defined(U"mark"));
    EXPECT_FALSE(defined(U"big"));
    EXPECT_TRUE(holds(U"(200000⍴0.25)≡⎕SE.big"));
    EXPECT_EQ(memspace[SAVESPACE].start, nullptr);
    // the image with its own session replaces this one, read ahead from the file
    en = caughtrun([&] { code[0] = fromfile(andse); });
    wslimit = limit;
    EXPECT_EQ(en, 0u);
    EXPECT_EQ(code[0], 0);
    EXPECT_TRUE(holds(U"(400000⍴0.5)≡big"));
    EXPECT_FALSE(defined(U"mark"));
    sessionasmade();
}

// The size check at its bound: one byte over what the image and the session
// take together is refused with nothing changed, exactly that loads the image
// with the session beside it.
TEST_F(SessionKept, AnImageThatFitsWithTheSessionExactlyLoadsAndKeepsIt) {
    Bytes b = bigimage(U"⎕SE.big←200000⍴0.25");
    ASSERT_TRUE(se_preserve());
    const UW kept = se_keptbytes();
    spacefree(SAVESPACE);
    const W limit = wslimit;
    int code[2] = {};
    uint32_t en = caughtrun([&] {
        wslimit = W(le(b, 16, 8) + kept) - 1;
        code[0] = loadbytes(b);
        wslimit++;
        code[1] = loadbytes(b);
    });
    wslimit = limit;
    EXPECT_EQ(en, 0u);
    EXPECT_EQ(code[0], LC_TOOLARGE);
    EXPECT_EQ(code[1], 0);
    EXPECT_FALSE(defined(U"mark"));
    EXPECT_TRUE(holds(U"(400000⍴0.5)≡big"));
    EXPECT_TRUE(holds(U"(200000⍴0.25)≡⎕SE.big"));
    ASSERT_EQ(runquiet(U"⎕SE.⎕EX 'big'"), 0u);
    sessionasmade();
}

// A session whose copy back fails after the size check passed (the limit
// lowered once the workspace is being replaced, as when memory goes elsewhere
// meanwhile): the load is refused with "ws too large." and leaves a clear
// workspace holding the session as it was, no save space left.
TEST_F(SessionKept, ASessionThatCannotComeBackAfterTheCheckGoesOnAClearWorkspace) {
    Bytes b = bigimage(U"⎕SE.big←20000⍴0.25");
    static W lowered;
    lowered = W(le(b, 16, 8));   // the image's heap alone: no room for the session
    static void (*memoclear)() = memhooks.memoclear;
    // called as the workspace is given up, after the check
    memhooks.memoclear = [] {
        wslimit = lowered;
        if (memoclear) memoclear();
    };
    const W limit = wslimit;
    int code = 0;
    uint32_t en = caughtrun([&] { code = loadbytes(b); });
    memhooks.memoclear = memoclear;
    wslimit = limit;
    EXPECT_EQ(en, 0u);
    EXPECT_EQ(code, LC_TOOLARGE);
    EXPECT_FALSE(defined(U"mark"));
    EXPECT_FALSE(defined(U"big"));
    EXPECT_TRUE(holds(U"(20000⍴0.25)≡⎕SE.big"));
    ASSERT_EQ(runquiet(U"⎕SE.⎕EX 'big'"), 0u);
    sessionasmade();
}

// A session that cannot be set aside (it holds a class without source lines, which no copy can make again)
// refuses the clear and leaves the workspace's own state alone: the copy's
// clean-up runs in the space it copied into, not in the workspace.
TEST_F(SessionKept, ASessionThatCannotBeSetAsideLeavesTheWorkspaceAlone) {
    sample();
    ASSERT_EQ(runquiet(U"⎕SE.k←⎕NS '' ⋄ ⎕SE.k.x←1"), 0u);
    auto flagclass = [](bool on) {
        W* t = nodein(sessionns(), u"k");
        ASSERT_NE(t, nullptr);
        W* ns = nsderef(P(t[SYM_VALUE]));
        ns[NS_FLAGS] = on ? ns[NS_FLAGS] | NSF_CLASS : ns[NS_FLAGS] & ~NSF_CLASS;
    };
    flagclass(true);
    ProtectedLocal keep;
    protpush(&keep, A(getarray(ET_FLOAT, 1, 40)));
    W count = P(keep.pocket)[1];
    std::u32string none;
    EXPECT_EQ(caughtrun([&] { cmd_clear(none.data()); }), ERR_NONCE);
    EXPECT_EQ(prothead, &keep) << "the workspace's protected locals are kept";
    EXPECT_EQ(P(keep.pocket)[1], count);
    EXPECT_TRUE(defined(U"v"));
    protdrop(&keep);
    flagclass(false);
    ASSERT_EQ(runquiet(U"⎕SE.⎕EX 'k'"), 0u);
    EXPECT_EQ(memspace[SAVESPACE].start, nullptr);
    EXPECT_EQ(wscheckguarded(), 0);
    cmd_clear(none.data());
    EXPECT_FALSE(defined(U"v"));
}

// Saving leaves the workspace as it was: the session namespace is the same
// one (a root name referring to it sees a later change) and the current
// namespace stays current.
TEST_F(SessionKept, SavingKeepsTheSessionNamespaceItselfAndTheCurrentNamespace) {
    sample();
    ASSERT_EQ(runquiet(U"keep←⎕SE ⋄ ⎕CS n"), 0u);
    std::string path = file("same.vws");
    ASSERT_EQ(wssave_ws(path.c_str(), SM_WSONLY), 0);
    EXPECT_TRUE(holds(U"⎕THIS≡#.n"));
    ASSERT_EQ(runquiet(U"⎕SE.later←5"), 0u);
    EXPECT_TRUE(holds(U"5≡#.keep.later"));
    nosessionin(slurp(path));
    // and with a namespace of the session current; the session's own child
    // is left out of the image, where the root is current
    ASSERT_EQ(runquiet(U"⎕CS ⎕SE.sub"), 0u);
    ASSERT_EQ(wssave_ws(path.c_str(), SM_WSONLY), 0);
    EXPECT_TRUE(holds(U"⎕THIS≡⎕SE.sub"));
    EXPECT_TRUE(holds(U"⎕SE.sub≡#.keep.sub"));
    ASSERT_EQ(runquiet(U"'⎕SE.kid' ⎕NS '' ⋄ ⎕CS ⎕SE.kid"), 0u);
    ASSERT_EQ(wssave_ws(path.c_str(), SM_WSONLY), 0);
    EXPECT_TRUE(holds(U"⎕THIS≡⎕SE.kid"));
    nosessionin(slurp(path), true);
    ASSERT_EQ(runquiet(U"⎕CS '#' ⋄ ⎕EX 'keep' ⋄ ⎕SE.⎕EX 'later' 'kid'"), 0u);
    sessionasmade();
}

// A session record without its namespace, as a session file may bring one
// (a clear makes a new one, taken out again).
TEST_F(WsImage, WithoutASessionNamespaceNothingIsSetAsideOrSavedAlone) {
    sample();
    se_release();
    ASSERT_EQ(sessionns(), nullptr);
    std::u32string none;
    cmd_clear(none.data());
    EXPECT_FALSE(defined(U"v"));
    EXPECT_EQ(memspace[SAVESPACE].start, nullptr);
    EXPECT_NE(sessionns(), nullptr);
    se_release();
    // the session record's other variables stay in a saved workspace
    ASSERT_EQ(runquiet(U"⎕PW←100"), 0u);
    std::string ws = file("pw.vws");
    ASSERT_EQ(wssave_ws(ws.c_str(), SM_WSONLY), 0);
    ASSERT_EQ(runquiet(U"⎕PW←80"), 0u);
    ASSERT_EQ(loadbytes(slurp(ws)), 0);
    EXPECT_EQ(runquiet(U"z←1÷⎕PW≡100"), 0u);
    // and travel alone in a session file
    std::string path = file("none.vse");
    ASSERT_EQ(se_savefile(path.c_str()), 0);
    EXPECT_EQ(memspace[SAVESPACE].start, nullptr);
    ASSERT_EQ(runquiet(U"⎕PW←80 ⋄ v←1"), 0u);
    Bytes b = slurp(path);
    ImageSource src{-1, b.data(), b.size(), false};
    ASSERT_EQ(se_loadfile(&src, b.size()), 0);
    EXPECT_EQ(runquiet(U"z←1÷(⎕PW≡100)∧v≡1"), 0u);
    EXPECT_EQ(sessionns(), nullptr);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WsImage, FlippedSizeAndReferenceBitsNeverCrashTheLoaderAndAFailureLeavesAClearWorkspace) {
    nostress();
    sample();
    std::string path = file("f.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    flipgoverned(slurp(path), [](const Bytes& b) { return b; }, 0x9E3779B97F4A7C15u);
}

// The shared constants of a function among them: a flag of a constant that
// changes its place among its equals must not outlive the load.
TEST_F(WsImage, FlippedKindWordBitsNeverCrashTheLoaderOrALaterRelease) {
    nostress();
    sample();
    ASSERT_EQ(runquiet(U"⎕FX 'r←k y' 'r←y,1 2 3,''abc'',2.5,(⊂''de'' 4),⍬'"), 0u);
    ASSERT_EQ(runquiet(U"z←k 1"), 0u);
    std::string path = file("k.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    flipgoverned(slurp(path), [](const Bytes& b) { return b; }, 0x2545F4914F6CDD1Du, true);
}

// Each flag bit of the kind word (bits 12-31) of each shared constant, flipped
// one at a time: the image loads (its constants sorted anew where needed),
// the function that uses them runs, and loading another image releases them.
TEST_F(WsImage, AFlippedFlagOfASharedConstantNeverCrashesALaterRelease) {
    nostress();
    ASSERT_EQ(runquiet(U"⎕FX 'r←k y' 'r←y,1 2 3,4 5 6,''abc'',''abd'',''xyz'',2.5,3.5,1000 2000,(⊂''de'' 4),⍬'"), 0u);
    ASSERT_EQ(runquiet(U"z←k 1"), 0u);
    std::string path = file("k.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    ASSERT_EQ(loadbytes(b), 0);
    std::vector<size_t> kinds;   // file offsets of the constants' kind words
    struct Walk {
        static void node(W v, std::vector<size_t>* k) {
            if (!isref(v)) return;
            W* n = P(v);
            W* a = P(n[5]);
            if (a >= heapstart && a < heapend) k->push_back(WSHEADERBYTES + SIDEBLOCKBYTES + size_t(a - heapstart) * 8 + 16);
            node(n[3], k);
            node(n[4], k);
        }
    };
    ASSERT_TRUE(isref(rootarea[RW_POOLANCHOR]));
    Walk::node(P(rootarea[RW_POOLANCHOR])[3], &kinds);
    ASSERT_GE(kinds.size(), size_t(4));
    for (size_t at : kinds)
        for (int bit = 12; bit < 32; bit++) {
            Bytes d = b;
            d[at + size_t(bit / 8)] ^= uint8_t(1u << (bit % 8));
            int refused = 0;
            ASSERT_NO_FATAL_FAILURE(flipload(d, at, &refused)) << bit;
            if (!refused) {
                ASSERT_EQ(runquiet(U"z←k 1 ⋄ z←k 'x' ⋄ z←5⍴1000 2000 ⋄ z←7⍴'abc' ⋄ z←9⍴1 2 3 ⋄ ⎕EX 'k'"), 0u) << at << " " << bit;
            }
            ASSERT_EQ(loadbytes(b), 0) << at << " " << bit;
            ASSERT_EQ(runquiet(U"z←k 1"), 0u) << at << " " << bit;
        }
}

// A pocket of the image: its word offset in the file bytes.
struct Found {
    size_t at;    // byte offset of its size word
    UW words;
};

class WsHostile : public WsImage {
protected:
    Bytes image;
    uint64_t base = 0x200;
    void SetUp() override {
        WsImage::SetUp();
        savedsample(image, U"deep←(⍳3) 'ab' (2 2⍴⍳4)", "x.vws");
    }
    // The first in-use pocket of kind k whose words pass test.
    template <class T>
    Found find(uint32_t k, T test) {
        for (size_t at = 1072; at + 8 < image.size();) {
            W s = W(le(image, at, 8));
            UW n = UW(s < 0 ? -s : s);
            if (s < 0 && (le(image, at + 16, 4) & KW_KIND) == k &&
                test(reinterpret_cast<const W*>(image.data() + at)))
                return {at, n};
            at += n * 8;
        }
        ADD_FAILURE() << "no such pocket";
        return {0, 0};
    }
    void expectrefused() {
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        EXPECT_EQ(loadbytes(image), LC_NOTWS);
        EXPECT_FALSE(defined(U"mark"));
        EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u);
    }
    // A nested vector of three items that are all pockets.
    Found nested3() {
        return find(PK_NESTED, [](const W* p) { return prank(const_cast<W*>(p)) == 1 && p[3] == 3 && isref(p[4]); });
    }
};

TEST_F(WsHostile, AShapeWhoseProductOverflows) {
    Found f = find(PK_SIMPLE, [](const W* p) { return prank(const_cast<W*>(p)) == 2; });
    putle(image, f.at + 24, uint64_t(1) << 40);
    putle(image, f.at + 32, uint64_t(1) << 40);
    expectrefused();
}

// One word of the three-item nested vector made wrong: its size word, its
// length or its first item's pointer.
struct WordCase {
    const char* what;
    size_t word;                                    // word of the pocket
    uint64_t (*value)(uint64_t old, uint64_t end);  // end: the base plus the image's size
};
const WordCase wordcases[] = {
    {"a size word overrunning the heap", 0, [](uint64_t, uint64_t end) { return uint64_t(-W(end)); }},
    {"a free block overrunning the heap", 0, [](uint64_t, uint64_t end) { return end; }},
    {"an array longer than its pocket", 3, [](uint64_t, uint64_t) { return uint64_t(1000); }},
    {"a pointer past the heap", 4, [](uint64_t, uint64_t end) { return end + 4096; }},
    {"a pointer into the middle of a pocket", 4, [](uint64_t old, uint64_t) { return old + 8; }},
    {"a pointer below the base", 4, [](uint64_t, uint64_t) { return uint64_t(600); }},
    {"a pointer not on a word", 4, [](uint64_t old, uint64_t) { return old + 3; }},
};

class WsHostileWord : public WsHostile, public testing::WithParamInterface<WordCase> {};

TEST_P(WsHostileWord, IsRefused) {
    Found f = nested3();
    size_t at = f.at + 8 * GetParam().word;
    putle(image, at, GetParam().value(le(image, at, 8), base + image.size()));
    expectrefused();
}

INSTANTIATE_TEST_SUITE_P(Cases, WsHostileWord, testing::ValuesIn(wordcases),
                         [](const testing::TestParamInfo<WordCase>& i) { return casename(i.param.what, i.index); });

// A frame of 4 words made one of a class that reads a count from word 4
// (localisation, marker and control frames): before, the count and the
// words after it were read past the frame when the state indicator was
// cut back.
TEST_F(WsHostile, AFourWordFrameOfAClassThatReadsACount) {
    Found f = find(PK_FRAME, [](const W* p) { return p[0] == -4 && pclass(const_cast<W*>(p)) == FC_BASE; });
    ASSERT_NE(f.at, 0u);
    Bytes was = image;
    for (uint32_t cls : {uint32_t(FC_LOCALS), uint32_t(FC_MARKER), 9u}) {
        image = was;
        putle(image, f.at + 16, PK_FRAME | cls << 12);
        expectrefused();
    }
}

TEST_F(WsHostile, APointerToAFreeBlock) {
    Found f = nested3();
    Found g = find(PK_SIMPLE, [](const W* p) { return prank(const_cast<W*>(p)) == 2; });
    putle(image, g.at, g.words);   // the array becomes a free block
    putle(image, f.at + 32, base + (g.at - 1072));
    expectrefused();
}

TEST_F(WsHostile, KindsThatAreNeverSaved) {
    for (uint32_t k : {uint32_t(PK_ROOT), uint32_t(PK_FOURREF), uint32_t(PK_PLAIN), uint32_t(PK_PAIRTABLE)}) {
        SCOPED_TRACE(k);
        SetUp();
        Found f = nested3();
        uint32_t kw = uint32_t(le(image, f.at + 16, 4));
        kw = (kw & ~KW_KIND) | k;
        for (int i = 0; i < 4; i++) image[f.at + 16 + size_t(i)] = uint8_t(kw >> (8 * i));
        expectrefused();
        TearDown();
    }
}

TEST_F(WsHostile, ACountBelowTheReferencesToAPocket) {
    Found f = nested3();
    size_t item = 1072 + size_t(le(image, f.at + 32, 8) - base);
    putle(image, item + 8, 0);
    expectrefused();
}

// A count above them keeps the pocket for ever: the workspace check would
// find it wrong after the load.
TEST_F(WsHostile, ACountAboveTheReferencesToAPocket) {
    Found f = nested3();
    size_t item = 1072 + size_t(le(image, f.at + 32, 8) - base);
    putle(image, item + 8, le(image, item + 8, 8) + 1);
    expectrefused();
}

TEST_F(WsHostile, AReferenceVectorLongerThanItsPocket) {
    Found f = find(PK_REFVEC, [](const W*) { return true; });
    uint32_t kw = uint32_t(le(image, f.at + 16, 4)) | 0xFFF0u;
    for (int i = 0; i < 4; i++) image[f.at + 16 + size_t(i)] = uint8_t(kw >> (8 * i));
    expectrefused();
}

TEST_F(WsHostile, ANameWithoutItsEnd) {
    // A symbol node's name in 16-bit units from word 7, its 0 unit overwritten
    // with the rest of the pocket.
    Found f = find(PK_SYMBOL, [](const W* p) { return -p[0] > 8 && (uint32_t(p[2]) & SYMK_WIDE); });
    for (size_t at = f.at + 7 * 8; at < f.at + f.words * 8; at += 2) image[at] = 'A', image[at + 1] = 0;
    expectrefused();
}

// The root namespace (the current one too), its tag changed to another
// frame's: no name could be found through it.
TEST_F(WsHostile, ARootNamespaceThatIsNone) {
    size_t at = 1072 + size_t(le(image, WSHEADERBYTES + 8 * (56 + SE_ROOTNS), 8) - base);
    ASSERT_EQ(le(image, at + 16, 2), TAG_NAMESPACE);
    image[at + 17] ^= 0x04;
    expectrefused();
}

// A line entry of a function's code pocket: each line's last token byte
// must follow the one before and lie inside the token text.
struct LineCase {
    const char* what;
    uint32_t line;
    uint64_t (*last)(uint64_t bytes, uint64_t prev);
};
const LineCase linecases[] = {
    {"past the token text", 1, [](uint64_t bytes, uint64_t) { return bytes; }},
    {"far past the token text", 0, [](uint64_t, uint64_t) { return uint64_t(0xFFFF); }},
    {"before the line table ends", 0, [](uint64_t, uint64_t) { return uint64_t(24); }},
    {"before the line above", 1, [](uint64_t, uint64_t prev) { return prev; }},
};

class WsHostileLine : public WsHostile, public testing::WithParamInterface<LineCase> {};

TEST_P(WsHostileLine, IsRefused) {
    Found fn = find(PK_FUNCTION, [](const W*) { return true; });
    size_t code = 1072 + size_t(le(image, fn.at + 8 * FP_CODE, 8) - base);
    uint64_t bytes = uint64_t(-W(le(image, code, 8))) * 8;
    const LineCase& c = GetParam();
    size_t entry = code + 24 + 4 * c.line;
    uint64_t prev = c.line ? le(image, entry - 4, 4) >> 16 : 0;
    uint32_t e = uint32_t(le(image, entry, 4) & 0xFFFF) | uint32_t(c.last(bytes, prev) & 0xFFFF) << 16;
    for (int i = 0; i < 4; i++) image[entry + size_t(i)] = uint8_t(e >> (8 * i));
    expectrefused();
}

INSTANTIATE_TEST_SUITE_P(Cases, WsHostileLine, testing::ValuesIn(linecases),
                         [](const testing::TestParamInfo<LineCase>& i) { return casename(i.param.what, i.index); });

// A function record without the symbol vector or the code its lines are
// read from, or whose symbol vector is its code (the counts of what it held
// made to match): it could be neither called nor shown.
struct FnTextCase {
    const char* what;
    int emptied;   // the word emptied, or 0 for the code as symbol vector
};
const FnTextCase fntextcases[] = {
    {"no symbol vector", FP_SYMVEC},
    {"no code", FP_CODE},
    {"the code as its symbol vector", 0},
};

class WsHostileFnText : public WsHostile, public testing::WithParamInterface<FnTextCase> {};

TEST_P(WsHostileFnText, IsRefused) {
    Found fn = find(PK_FUNCTION, [](const W*) { return true; });
    auto held = [&](int w) { return 1072 + size_t(le(image, fn.at + 8 * size_t(w), 8) - base); };
    auto count = [&](size_t at, int by) { putle(image, at + 8, le(image, at + 8, 8) + uint64_t(int64_t(by))); };
    int w = GetParam().emptied;
    count(held(w ? w : FP_SYMVEC), -1);
    if (!w) count(held(FP_CODE), 1);
    putle(image, fn.at + 8 * size_t(w ? w : FP_SYMVEC), w ? 0 : le(image, fn.at + 8 * FP_CODE, 8));
    expectrefused();
}

INSTANTIATE_TEST_SUITE_P(Cases, WsHostileFnText, testing::ValuesIn(fntextcases),
                         [](const testing::TestParamInfo<FnTextCase>& i) { return casename(i.param.what, i.index); });

// Counts of 2^32 words in records that give the number of their references.
struct CountCase {
    const char* what;
    uint32_t kind;
    bool (*test)(const W* p);
    size_t word;
};
const CountCase countcases[] = {
    {"a namespace's reference count word", PK_FRAME, [](const W* p) { return (uint32_t(p[2]) & 0xFFFF) == TAG_NAMESPACE; }, 4},
    {"a vector's length", PK_SIMPLE, [](const W* p) { return prank(const_cast<W*>(p)) == 1 && p[3] > 1; }, 3},
    {"a nested vector's length", PK_NESTED, [](const W* p) { return prank(const_cast<W*>(p)) == 1 && p[3] > 1; }, 3},
};

class WsHostileCount : public WsHostile, public testing::WithParamInterface<CountCase> {};

TEST_P(WsHostileCount, IsRefused) {
    const CountCase& c = GetParam();
    Found f = find(c.kind, c.test);
    putle(image, f.at + 8 * c.word, uint64_t(1) << 32);
    expectrefused();
}

INSTANTIATE_TEST_SUITE_P(Cases, WsHostileCount, testing::ValuesIn(countcases),
                         [](const testing::TestParamInfo<CountCase>& i) { return casename(i.param.what, i.index); });

// The system-variable vector in the image's word at byte offset slot
// replaced by a nested vector of three items, both counts kept exact, so
// that only the vector's length is wrong.
class WsHostileSysvars : public WsHostile {
protected:
    void threeitems(size_t slot) {
        Found three = nested3();
        size_t old = 1072 + size_t(le(image, slot, 8) - base);
        putle(image, old + 8, le(image, old + 8, 8) - 1);
        putle(image, three.at + 8, le(image, three.at + 8, 8) + 1);
        putle(image, slot, base + (three.at - 1072));
    }
    size_t namespaceslot() {
        Found ns = find(PK_FRAME, [](const W* p) { return (uint32_t(p[2]) & 0xFFFF) == TAG_NAMESPACE && p[NS_SYSVARS]; });
        return ns.at + 8 * size_t(NS_SYSVARS);
    }
    // a copy refuses it too, with no copy space left and the workspace as it was
    void expectcopyrefused() {
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        ImageSource src{-1, image.data(), image.size(), false};
        EXPECT_EQ(wsloadcopy(&src, image.size()), LC_NOTWS);
        EXPECT_EQ(memspace[COPYSPACE].start, nullptr);
        EXPECT_EQ(curspace(), MAINSPACE);
        EXPECT_TRUE(defined(U"mark"));
        EXPECT_EQ(runquiet(U"d←⎕DCT+⎕FR+⎕IO"), 0u);
    }
};

// ⎕DCT and ⎕FR are read from a namespace's system-variable vector by
// position: one of three items would be read past its end.
TEST_F(WsHostileSysvars, ANamespaceSystemVariableVectorOfTooFewItems) {
    threeitems(namespaceslot());
    expectrefused();
    EXPECT_EQ(runquiet(U"d←⎕DCT+⎕FR"), 0u);
}

TEST_F(WsHostileSysvars, ANamespaceSystemVariableVectorOfTooFewItemsIsNotCopied) {
    threeitems(namespaceslot());
    expectcopyrefused();
}

// The workspace's current system-variable vector (the one the root
// namespace and the session fall back on) is read by position as well.
TEST_F(WsHostileSysvars, TheWorkspaceSystemVariableVectorOfTooFewItems) {
    threeitems(40 + 8 * size_t(56 + SE_SYSVARS));
    expectrefused();
    EXPECT_EQ(runquiet(U"d←⎕DCT+⎕FR+⎕IO"), 0u);
    expectcopyrefused();
}

// Code finds a system variable's node by its number, which the checks hold
// to the node; the node's name is text alone.  A copied function that
// localises ⎕TRAP, whose node's name the image makes longer, binds the
// target's own ⎕TRAP and runs.
TEST_F(WsHostileSysvars, ACopiedLocalSystemVariableWhoseNodeHasAnotherName) {
    savedsample(image, U"⎕FX 'r←tl x;⎕TRAP' '⎕TRAP←11 ''E'' ''r←⎕EN''' 'r←÷x'", "tl.vws");
    if (HasFatalFailure()) return;
    Found trap = find(PK_SYMBOL, [](const W* p) { return std::memcmp(p + SYM_NAME, u"⎕TRAP", 12) == 0; });
    // the name's end unit made a letter
    size_t end = trap.at + 8 * SYM_NAME + 10;
    ASSERT_EQ(le(image, end, 2), 0u);
    image[end + 1] = 0x40;
    ASSERT_EQ(runquiet(U"⎕EX 'tl'"), 0u);
    for (const char32_t* names : {U"tl", U""}) {
        ASSERT_EQ(copycmd(image, "tl2.vws", names), 0u);
        EXPECT_EQ(runquiet(U"z←÷(11≡tl 0)∧(0.5≡tl 2)∧0=≢⎕TRAP"), 0u);
        ASSERT_EQ(runquiet(U"⎕EX 'tl'"), 0u);
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WsHostile, ARootReferenceOutsideTheHeap) {
    putle(image, 40 + 8 * RW_ZILDE, base + image.size() * 2);
    expectrefused();
}

// The shared constants as the image holds them: the byte offset of the pocket
// a root word or a pocket's word refers to.
class WsHostilePool : public WsHostile {
protected:
    size_t deref(size_t at) const { return 1072 + size_t(le(image, at, 8) - base); }
    size_t rootword(int w) const { return deref(40 + 8 * size_t(w)); }
    // one more reference to the pocket at byte offset at, for a link added
    void addref(size_t at) { putle(image, at + 8, le(image, at + 8, 8) + 1); }
    size_t treeroot() const { return deref(rootword(RW_POOLANCHOR) + 24); }
    // the tree's root node and its left child
    std::pair<size_t, size_t> rootandleft() {
        size_t r = treeroot();
        EXPECT_NE(le(image, r + 24, 8), 0u) << "the tree has more than one node";
        return {r, deref(r + 24)};
    }
};

// Before, the first ended the process (an unknown table size), the others
// looped or ran off the stack on the next use of the tree.
TEST_F(WsHostilePool, AConstantTableOfAnUnknownSize) {
    size_t t = rootword(RW_POOL);
    uint32_t kw = (uint32_t(le(image, t + 16, 4)) & ~0xFFF0u) | (6u << 4);
    for (int i = 0; i < 4; i++) image[t + 16 + size_t(i)] = uint8_t(kw >> (8 * i));
    expectrefused();
}

TEST_F(WsHostilePool, AConstantTableEntryThatIsNoNode) {
    size_t anchor = rootword(RW_POOLANCHOR);
    addref(anchor);
    putle(image, rootword(RW_POOL) + 24, le(image, 40 + 8 * RW_POOLANCHOR, 8));
    expectrefused();
}

TEST_F(WsHostilePool, ACycleInTheConstantTree) {
    auto [r, l] = rootandleft();
    addref(r);
    putle(image, l + 24, le(image, rootword(RW_POOLANCHOR) + 24, 8));
    expectrefused();
}

TEST_F(WsHostilePool, AConstantTreeDeeperThanAnyBalancedOne) {
    // every node's right link made the next node's in address order: a chain
    std::vector<size_t> nodes;
    for (size_t at = 1072; at + 8 < image.size();) {
        W s = W(le(image, at, 8));
        if (s == -POOLNODEWORDS && (le(image, at + 16, 4) & ~(3u << 25)) == POOLNODEKIND) nodes.push_back(at);
        at += UW(s < 0 ? -s : s) * 8;
    }
    ASSERT_GT(nodes.size(), 100u);
    for (size_t i = 0; i < nodes.size(); i++) {
        putle(image, nodes[i] + 24, 0);
        putle(image, nodes[i] + 32, i + 1 < nodes.size() ? base + (nodes[i + 1] - 1072) : 0);
        putle(image, nodes[i] + 8, 64);
    }
    putle(image, rootword(RW_POOLANCHOR) + 24, base + (nodes[0] - 1072));
    expectrefused();
}

// An empty link word of the tree holding a small number, not a node: the
// pool's code would follow it.  Before, the image loaded as sorted and the
// first constant interned that went that way read that address.
struct LinkCase {
    const char* what;
    size_t word;  // 3 left, 4 right
    bool anchor;  // else the last node of the tree's root going that way
};
const LinkCase linkcases[] = {
    {"the leftmost node's left link", 3, false},
    {"the rightmost node's right link", 4, false},
    {"the anchor's link", 3, true},
};

class WsHostilePoolLink : public WsHostilePool, public testing::WithParamInterface<LinkCase> {};

TEST_P(WsHostilePoolLink, IsRefused) {
    const LinkCase& c = GetParam();
    size_t at = rootword(RW_POOLANCHOR);
    if (!c.anchor) {
        at = treeroot();
        while (le(image, at + 8 * c.word, 8)) at = deref(at + 8 * c.word);
    }
    ASSERT_TRUE(c.anchor || !le(image, at + 8 * c.word, 8));
    putle(image, at + 8 * c.word, 8);
    expectrefused();
}

INSTANTIATE_TEST_SUITE_P(Cases, WsHostilePoolLink, testing::ValuesIn(linkcases),
                         [](const testing::TestParamInfo<LinkCase>& i) { return casename(i.param.what, i.index); });

// A tree whose order is not what its constants say (a constant's data
// changed) is sorted anew, not refused: the workspace loads, its check passes
// and constants are still found.  Before, the workspace check found the
// tree out of order.
TEST_F(WsHostilePool, ConstantsOutOfOrderAreSortedAnew) {
    auto [r, l] = rootandleft();
    for (size_t i = 40; i < 48; i++) std::swap(image[r + i], image[l + i]);
    ASSERT_EQ(loadbytes(image), 0);
    EXPECT_EQ(wscheckguarded(), 0);
    EXPECT_EQ(runquiet(U"z←1÷(⍳3) 'ab' (2 2⍴⍳4)≡deep"), 0u);
    EXPECT_EQ(runquiet(U"z←1÷0 1 ' ' ''≡0 1 ' ' ''"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

// ---- a crash during a save leaves the old file or the new one ---------------------------------

#ifndef _WIN32
int killat, steps;
bool named;      // the new file has a temporary name from the start
int killedpipe;  // where the step killed at is written, before the kill
int killhook(int step) {
    if (step == PIO_TMPFILE && named) return EOPNOTSUPP;
    if (++steps == killat) {
        uint8_t b = uint8_t(step);
        if (write(killedpipe, &b, 1) != 1) _exit(2);
        raise(SIGKILL);
    }
    return 0;
}

// The files of a folder other than those named.
std::vector<std::string> others(const std::string& dir, std::initializer_list<const char*> known) {
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        if (std::find_if(known.begin(), known.end(), [&](const char* k) { return n == k; }) == known.end()) r.push_back(n);
    }
    return r;
}

// Made with no name or with a temporary one, a new image killed anywhere
// leaves its target whole; a temporary file can be left only once the new
// file has a name of its own, or always when it had one from the start, and
// the next save removes it.
class WsSaveKilled : public WsImage, public testing::WithParamInterface<bool> {};

TEST_P(WsSaveKilled, AtAnyWriteFlushOrRenameTheTargetIsTheOldImageOrTheNewPosix) {
    nostress();
    named = GetParam();
    std::string path = file("k.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes old = slurp(path);
    sample();
    ASSERT_EQ(runquiet(U"big←1000 1000⍴0.5"), 0u);
    // The new image, and how many steps its save takes.
    std::string ref = file("ref.vws");
    killat = 0;
    steps = 0;
    pfile_iohook = killhook;
    ASSERT_EQ(wssave(ref.c_str(), IK_WS), 0);
    pfile_iohook = nullptr;
    int total = steps;
    Bytes fresh = slurp(ref);
    ASSERT_GT(total, 3);
    bool left = false;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    for (int k = 1; k <= total; k++) {
        spill(path, old);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killat = k;
            steps = 0;
            killedpipe = fds[1];
            pfile_iohook = killhook;
            _exit(wssave(path.c_str(), IK_WS) == 0 ? 0 : 1);
        }
        int status;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Killed, or (when this save took fewer steps) finished.
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << k;
        uint8_t killed = 0;
        if (WIFSIGNALED(status)) ASSERT_EQ(read(fds[0], &killed, 1), 1);
        Bytes now = slurp(path);
        ASSERT_TRUE(now == old || now == fresh) << "killed at step " << k << " of " << total;
        ImageSource src{-1, now.data(), now.size(), false};
        ASSERT_EQ(wsload(&src), 0) << k;
        std::vector<std::string> temps = others(dir, {"k.vws", "ref.vws"});
        ASSERT_TRUE(temps.empty() || named || killed == PIO_LINKED) << k << ": " << temps[0];
        for (const std::string& t : temps) ASSERT_EQ(t.substr(0, 3), "QUO") << k;
        left = left || !temps.empty();
    }
    close(fds[0]);
    close(fds[1]);
    EXPECT_TRUE(left);
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    EXPECT_TRUE(others(dir, {"k.vws", "ref.vws"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Made, WsSaveKilled, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Named" : "Unnamed"; });
#endif

// What a save finds at its target: nothing, or an image it may replace (a
// workspace, a session file, whose permissions the new image keeps; a new
// file gets those of any file made under the creation mask), or a
// file that is no image or an image of another kind (a crash file, an
// external workspace), which it leaves as it was with the code that says so.
// Either way no other file is left in the folder.
#ifndef _WIN32
struct TargetCase {
    const char* what;
    int kind;   // the existing image's kind byte; -1 none, -2 text, -3 three bytes of a header
    int code;
};
const TargetCase targetcases[] = {
    {"no file", -1, 0},
    {"a workspace", IK_WS, 0},
    {"a session file", IK_SESSION, 0},
    {"a text file", -2, LC_NOTWSFILE},
    {"three bytes of a header", -3, LC_NOTWSFILE},
    {"a crash file", IK_CORE, LC_WRONGKIND},
    {"an external workspace", IK_EXTERNAL, LC_WRONGKIND},
};

class WsSaveTarget : public WsImage, public testing::WithParamInterface<TargetCase> {};

// After a save the folder holds the target alone (no temporary file is left),
// with these permissions.
void onlyfile(const std::string& folder, const char* name, mode_t mode) {
    struct stat st;
    ASSERT_EQ(stat((folder + "/" + name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files += e.path().filename() != name;
    EXPECT_EQ(files, 0);
}

TEST_P(WsSaveTarget, IsReplacedKeepingItsPermissionsOrLeftAsItWas) {
    const TargetCase& c = GetParam();
    std::string path = file("t.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes before = slurp(path);
    if (c.kind >= 0) before[1] = uint8_t(c.kind);
    if (c.kind == -2) before = Bytes{'j', 'u', 'n', 'k', '\n'};
    if (c.kind == -3) before.resize(3);
    if (c.kind == -1) std::filesystem::remove(path);
    else spill(path, before);
    if (c.kind != -1) {
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    }
    sample();
    mode_t mask = umask(027);
    EXPECT_EQ(wssave(path.c_str(), IK_WS), c.code);
    umask(mask);
    Bytes after = slurp(path);
    if (c.code) {
        EXPECT_EQ(after, before);
    } else {
        ASSERT_GE(after.size(), size_t(WSHEADERBYTES));
        EXPECT_EQ(after[1], IK_WS);
        EXPECT_EQ(loadbytes(after), 0);
        EXPECT_TRUE(defined(U"v"));
    }
    onlyfile(dir, "t.vws", 0640);
}

INSTANTIATE_TEST_SUITE_P(Cases, WsSaveTarget, testing::ValuesIn(targetcases),
                         [](const testing::TestParamInfo<TargetCase>& i) { return casename(i.param.what, i.index); });

// A workspace made read-only is not replaced, though its folder lets a new
// file take its name: the save reports that it could not make the file.
// The save runs as a user whom permissions stop (root's are not checked).
TEST_F(WsImage, AReadOnlyTargetIsLeftAsItWasPosix) {
    std::string own = file("own");
    ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
    std::string path = own + "/ro.vws";
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    Bytes before = slurp(path);
    sample();
    const uid_t nobody = 65534;
    if (geteuid() == 0) {
        ASSERT_EQ(chown(own.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(2);
        _exit(wssave(path.c_str(), IK_WS) == LC_NOTCREATED ? 0 : 1);
    }
    int status;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(slurp(path), before);
    onlyfile(own, "ro.vws", 0444);
}

// A save over another user's workspace leaves it theirs, as the log does.
TEST_F(WsImage, AReplacedWorkspaceKeepsItsOwnerPosix) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    std::string path = file("given.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    const uid_t nobody = 65534;
    ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0);
    sample();
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(st.st_gid, nobody);
}
#endif

// ---- images of older revisions ----------------------------------------------------------------

class WsUpgrade : public WsImage, public testing::WithParamInterface<uint16_t> {
protected:
    // The sample with line run in it, saved and given revision rev.
    Bytes saved(const char32_t* line, uint16_t rev) {
        Bytes b;
        savedsample(b, line, "old.vws");
        if (!b.empty()) {
            b[2] = uint8_t(rev >> 8);
            b[3] = uint8_t(rev);
        }
        return rev <= 0x0B0C ? oldsymbolbits(b) : b;
    }
    // Name w (defined already: nothing allocates here) given value p, its
    // one reference.
    static void setw(W* p) { symset(nodein(rootns(), u"w"), A(p), NC_VAR); }
    // w becomes a one-item nested vector holding rec (w's item, witem()).
    static void setwitem(W* rec) {
        ProtectedLocal keep;
        protpush(&keep, A(rec));
        W* v = getarray(ET_NESTED, 1, 1);
        static_cast<W*>(pdata(v))[0] = keep.pocket;
        keep.pocket = 0;
        protdrop(&keep);
        setw(v);
    }
    // A GUI object record (six slots, the event list in word 10, then its
    // packed record) held by w's item; events is what word 10 holds.
    static void guiobject(W events) {
        ProtectedLocal e;
        protpush(&e, events);
        W* g = si_newframe(0x08, 14, 6);
        ASSERT_TRUE(hastag(g, TAG_GUIOBJ));
        *reinterpret_cast<uint8_t*>(g + 11) = 'F';   // a storage kind no one keeps alive
        g[10] = e.pocket;
        e.pocket = 0;
        protdrop(&e);
        setwitem(g);
    }
    // Namespace name's system-variable vector cut to its first n items (or, with
    // n 0, wrapped in a one-item vector), as older revisions kept it.
    static void oldsysvars(const char16_t* name, UW n) {
        W* ns = nsderef(P(symget(nodein(rootns(), name))));
        W* v = getarray(ET_NESTED, 1, n ? n : 1);
        ns = nsderef(P(symget(nodein(rootns(), name))));   // after the allocation
        W* old = P(ns[NS_SYSVARS]);
        W* d = static_cast<W*>(pdata(v));
        if (n) {
            for (UW i = 0; i < n; i++) d[i] = si_ref(static_cast<W*>(pdata(old))[i]);
            _relpref(&ns[NS_SYSVARS]);
        } else {
            d[0] = ns[NS_SYSVARS];   // the reference moves
        }
        ns[NS_SYSVARS] = A(v);
    }
    // The class system, for the classes of a sample.
    static void classsystem() {
        oo_init();
        ooctors_init();
        oocast_init();
        oofix_init();
    }
    // Item 0 of w, a nested vector.
    static W* witem() {
        W* n = nodein(rootns(), u"w");
        return n && isref(symget(n)) ? P(static_cast<W*>(pdata(P(symget(n))))[0]) : nullptr;
    }
    // The slot that holds the dfn record of w: w's value, or one of the
    // function slots of the record that binds it to its namespace.
    static W* dfnslot(const char16_t* name = u"w") {
        W* n = nodein(rootns(), name);
        if (!n || !isref(symget(n))) return nullptr;
        W* v = P(symget(n));
        if (pkind(v) != PK_DERIVED) return symvalslot(n);
        for (int i = 3; i <= 5; i++)
            if (isref(v[i]) && pkind(P(v[i])) == PK_FRAME) return &v[i];
        return nullptr;
    }
    // That record (w←{⍵=0:0 ⋄ ⍵×2} made it) given the older layout: its first
    // n locals, then its words 20-29, held by w and u (u←w).
    static void olddfnrecord(W n, W words) {
        W* o = getspace(words);   // before any address is taken
        W* slot = dfnslot();
        W* d = P(*slot);
        W* other = dfnslot(u"u");
        ASSERT_TRUE(other && other != slot && *other == *slot);
        pcount(o) = 2;
        kindword(o) = TAG_DFN;
        std::memset(o + 3, 0, size_t(words - 3) * sizeof(W));
        o[4] = n;
        for (W i = 0; i < n && i < 15; i++) o[5 + i] = si_ref(d[5 + i]);
        for (W i = 0; i < 10 && 5 + n + i < words; i++) o[5 + n + i] = d[DF_ENTRY + i];
        _relpref(slot);
        _relpref(other);
        *slot = *other = A(o);
    }
};

TEST_P(WsUpgrade, AnImageOfAnUpgradedRevisionLoadsAsTheCurrentOne) {
    Bytes b = saved(U"⎕FX 'r←g y;a' 'a←y' 'r←a×2'", GetParam());
    ASSERT_EQ(runquiet(U"⎕EX 'v' 't' 'f' 'n' 'sq' 'g'"), 0u);
    ASSERT_EQ(loadbytes(b), 0);
    EXPECT_EQ(runquiet(U"z←÷(v≡⍳10)∧(t≡'text' 'more'(1 2 3))∧(f≡2 3⍴1.5)∧(n.x≡⊂'inner')∧(9=sq 3)∧4=g 2"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
    // and so does a copy from it
    ImageSource src{-1, b.data(), b.size(), false};
    ASSERT_EQ(wsloadcopy(&src, b.size()), 0);
    copyspace_free();
}

INSTANTIATE_TEST_SUITE_P(Revisions, WsUpgrade,
                         testing::Values(0x0B00, 0x0B01, 0x0B02, 0x0B03, 0x0B04, 0x0B05, 0x0B06, 0x0B07, 0x0B08, 0x0B09, 0x0B0A, 0x0B0B, 0x0B0C, 0x0B0D, 0x0B10, 0x0C00, 0x0C01, 0x0C02, 0x0C03, 0x0C04, 0x0C05, 0x0D00, 0x0D01, 0x0D02, 0x0D03, 0x0D04, 0x0D05, 0x0D06, 0x0D07, 0x0D08, 0x0D09, 0x0D0A, 0x0E00, 0x0E01, 0x0E02, 0x0E03, 0x0E04, 0x0F00, 0x0F01, 0x0F02, 0x1000, 0x1001, 0x1002, 0x1003, 0x1100, 0x1101, 0x1102, 0x1103, 0x1104, 0x1105, 0x1106,
                                         0x1107, 0x1108, WSREVISION),
                         [](const testing::TestParamInfo<uint16_t>& i) {
                             char name[8];
                             std::snprintf(name, sizeof name, "r%04X", unsigned(i.param));
                             return std::string(name);
                         });

TEST_F(WsUpgrade, ArraysFlaggedNarrowestAreNarrowedOnlyFromRevisionsBeforeThatFlagWasKept) {
    // an int32 vector of small numbers flagged narrowest, as 0x1104's writer
    // left them (the heap check finds such an array unsound: no stress mode)
    nostress();
    for (auto [rev, type] : {std::pair<uint16_t, uint32_t>{0x1104, ET_INT8}, {0x1105, ET_INT32}}) {
        ASSERT_EQ(runquiet(U"w←0"), 0u);
        W* a = getarray(ET_INT32, 1, 3);
        for (int i = 0; i < 3; i++) static_cast<int32_t*>(pdata(a))[i] = i + 1;
        kindword(a) |= KW_NARROWEST;
        setw(a);
        Bytes b = saved(U"", rev);
        ASSERT_EQ(loadbytes(b), 0) << rev;
        W* n = nodein(rootns(), u"w");
        ASSERT_TRUE(n && isref(symget(n)));
        EXPECT_EQ(ptype(P(symget(n))), type) << rev;
        EXPECT_EQ(runquiet(U"z←÷w≡1 2 3"), 0u) << rev;
        if (rev == 0x1104) {
            EXPECT_EQ(wscheckguarded(), 0);
        }
    }
}

TEST_F(WsUpgrade, ScriptFileTimesInSecondsBecomeMillisecondsOnlyBeforeRevision0x1107) {
    for (auto [rev, factor] : {std::pair<uint16_t, uint64_t>{0x1106, 1000}, {0x1107, 1}}) {
        ASSERT_EQ(runquiet(U"w←0"), 0u);
        W* rec = si_newframe(SUB_SCRIPTFILE, 8, 2);
        uint64_t t = 0x1FFFFFFFFu;   // both halves in use
        rec[SF_TIMELO] = W(t & 0xFFFFFFFF);
        rec[SF_TIMEHI] = W(t >> 32);
        setwitem(rec);
        Bytes b = saved(U"", rev);
        ASSERT_EQ(loadbytes(b), 0) << rev;
        W* r = witem();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(uint64_t(uint32_t(r[SF_TIMELO])) | uint64_t(r[SF_TIMEHI]) << 32, t * factor) << rev;
        EXPECT_EQ(wscheckguarded(), 0);
    }
}

TEST_F(WsUpgrade, LinkedVectorsLetGoOfTheirCachedItemOnlyBeforeRevision0x1103) {
    for (auto [rev, cleared] : {std::pair<uint16_t, bool>{0x1102, true}, {0x1001, true}, {0x1103, false}}) {
        ASSERT_EQ(runquiet(U"w←0 ⋄ y←'cached'"), 0u);
        // the link's vector {1, y's value, 3}, held only by the link
        ProtectedLocal vec;
        protpush(&vec, A(getarray(ET_NESTED, 1, 3)));
        W* d = static_cast<W*>(pdata(P(vec.pocket)));
        d[0] = si_ref(rootarea[RW_ONE]);
        d[1] = si_ref(symget(nodein(rootns(), u"y")));
        d[2] = si_ref(rootarea[RW_ZERO]);
        W* rec = newlink(&vec.pocket, 5, 6);
        protdrop(&vec);
        setwitem(rec);
        Bytes b = saved(U"", rev);
        ASSERT_EQ(loadbytes(b), 0) << rev;
        W* r = witem();
        ASSERT_TRUE(r && hastag(r, TAG_LINK) && isref(r[LR_OBJECT])) << rev;
        W y = symget(nodein(rootns(), u"y"));
        const W* items = static_cast<W*>(pdata(P(r[LR_OBJECT])));
        EXPECT_EQ(items[1], cleared ? rootarea[RW_ZILDE] : y) << rev;
        EXPECT_EQ(pcount(P(y)), cleared ? 1 : 2) << rev;
        EXPECT_EQ(items[0], rootarea[RW_ONE]) << rev;
        EXPECT_EQ(items[2], rootarea[RW_ZERO]) << rev;
        EXPECT_EQ(r[LR_A], 5) << rev;
        EXPECT_EQ(r[LR_B], 6) << rev;
        EXPECT_EQ(runquiet(U"z←÷y≡'cached'"), 0u) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
    }
}

TEST_F(WsUpgrade, GuiObjectsThatOlderRevisionsKeptOtherwiseAreRefusedByLoadAndCopy) {
    struct Case {
        uint16_t rev;
        bool events;
        int code;
    };
    // event lists before their renumbering; any GUI object of the revisions
    // that packed its flags otherwise
    for (Case c : {Case{0x1003, true, LC_CANNOTLOAD}, Case{0x1100, true, LC_CANNOTLOAD}, Case{0x1101, true, LC_CANNOTLOAD},
                   Case{0x1101, false, 0}, Case{0x1102, true, 0}, Case{0x0E04, false, 0}, Case{0x0E03, false, LC_CANNOTLOAD},
                   Case{0x0E02, false, LC_CANNOTLOAD}, Case{0x0D0A, false, LC_CANNOTLOAD}, Case{0x0D08, true, LC_CANNOTLOAD}}) {
        ASSERT_EQ(runquiet(U"w←0"), 0u);
        ASSERT_NO_FATAL_FAILURE(guiobject(c.events ? A(mkstr8("ev", 2)) : 0));
        Bytes b = saved(U"", c.rev);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        // a copy leaves the workspace as it is whatever it finds
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), c.code) << c.rev;
        copyspace_free();
        EXPECT_TRUE(defined(U"mark"));
        EXPECT_EQ(loadbytes(b), c.code) << c.rev;
        // a refusal after the heap was read leaves a clear workspace
        EXPECT_EQ(defined(U"v"), c.code == 0) << c.rev;
        EXPECT_FALSE(defined(U"mark"));
        if (c.code) continue;
        W* g = witem();
        ASSERT_TRUE(g && hastag(g, TAG_GUIOBJ)) << c.rev;
        EXPECT_EQ(isref(g[10]), c.events) << c.rev;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev;
    }
}

TEST_F(WsUpgrade, RevisionsWhoseOwnStepsConvertOnlyWhatTheImageLacksLoadEqualToTheNextOne) {
    // 0x0D05 to 0x0E03 changed GUI objects, the screen manager's state,
    // state entries 26 and 27, saved ⎕TRAPs and namespace flags: an image
    // without any goes down the same path as one of 0x0E04
    nostress();
    Bytes b = saved(U"⎕FX 'r←g y;a' 'a←y' 'r←a×2'", 0x0E04);
    ASSERT_EQ(loadbytes(b), 0);
    std::vector<W> native = liveheap();
    for (uint16_t rev : {0x0D05, 0x0D06, 0x0D07, 0x0D08, 0x0D09, 0x0D0A, 0x0E00, 0x0E01, 0x0E02, 0x0E03}) {
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        b[2] = uint8_t(rev >> 8);
        b[3] = uint8_t(rev);
        ASSERT_EQ(loadbytes(b), 0) << rev;
        EXPECT_EQ(liveheap(), native) << rev;
        EXPECT_FALSE(defined(U"mark")) << rev;
        EXPECT_EQ(runquiet(U"z←÷(v≡⍳10)∧4=g 2"), 0u) << rev;
    }
}

TEST_F(WsUpgrade, StateEntries26And27AreClearedByRevisionsUpTo0x0E00) {
    nostress();
    sample();
    ASSERT_EQ(runquiet(U"w←0"), 0u);
    // numbers, which those revisions left there and this build never reads
    const W kept[2] = {0x12345, 0x7F7F};
    for (int i : {0, 1}) stateentry(26 + i) = kept[i];
    std::string path = file("slots.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    for (auto [rev, cleared] : {std::pair<uint16_t, bool>{0x0E00, true}, {0x0D08, true}, {0x0E01, false}, {WSREVISION, false}}) {
        b[2] = uint8_t(rev >> 8);
        b[3] = uint8_t(rev);
        ASSERT_EQ(loadbytes(b), 0) << rev;
        for (int i : {0, 1}) EXPECT_EQ(stateentry(26 + i), cleared ? 0 : kept[i]) << rev;
        EXPECT_EQ(runquiet(U"z←÷(v≡⍳10)∧9=sq 3"), 0u) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), 0) << rev;
        copyspace_free();
    }
}

TEST_F(WsUpgrade, TheVersionInformationBecomesSevenItemsFromRevisionsBefore0x0D05) {
    enum Held { NONE, MATRIX, VECTOR7 };
    struct Case {
        uint16_t rev;
        Held held;
        Held after;
    };
    for (Case c : {Case{0x0D04, MATRIX, VECTOR7}, Case{0x0D04, NONE, VECTOR7}, Case{0x0D04, VECTOR7, VECTOR7},
                   Case{0x0D05, MATRIX, MATRIX}, Case{0x0D05, NONE, NONE}}) {
        ASSERT_EQ(runquiet(U"w←0 ⋄ mat←2 2⍴'ab' 'cd' 'ef' 'gh' ⋄ seven←7⍴⊂'vv'"), 0u);
        W& slot = stateentry(37);
        if (isref(slot)) _relpref(&slot);
        slot = c.held == NONE ? 0 : si_ref(symget(nodein(rootns(), c.held == MATRIX ? u"mat" : u"seven")));
        Bytes b = saved(U"", c.rev);
        ASSERT_EQ(loadbytes(b), 0) << c.rev;
        W s = stateentry(37);
        W mat = symget(nodein(rootns(), u"mat")), seven = symget(nodein(rootns(), u"seven"));
        if (c.after == NONE) {
            EXPECT_EQ(s, 0) << c.rev;
        } else if (c.after == MATRIX || c.held == VECTOR7) {
            EXPECT_EQ(s, c.held == MATRIX ? mat : seven) << c.rev;
        } else {
            ASSERT_TRUE(isref(s) && pkind(P(s)) == PK_NESTED && prank(P(s)) == 1 && pocketcount(P(s)) == 7) << c.rev;
            const W* d = static_cast<W*>(pdata(P(s)));
            for (int i = 0; i < 7; i++) EXPECT_EQ(d[i], c.held == MATRIX && (i <= 1 || i == 3) ? mat : 0) << c.rev << i;
            EXPECT_EQ(pcount(P(mat)), c.held == MATRIX ? 4 : 1) << c.rev;
        }
        EXPECT_EQ(runquiet(U"z←÷(mat≡2 2⍴'ab' 'cd' 'ef' 'gh')∧seven≡7⍴⊂'vv'"), 0u) << c.rev;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev;
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), 0) << c.rev;
        copyspace_free();
    }
}

TEST_F(WsUpgrade, AMemberReferenceOfRevisionsUpTo0x0D01CachesItsValueAgain) {
    // w's item: a value reference of sub-kind 11, its value in word 3 and
    // (or not) another value cached in word 5
    struct Case {
        uint16_t rev;
        bool cached;
        bool restored;
    };
    for (Case c : {Case{0x0D01, true, true}, Case{0x0D01, false, false}, Case{0x0D02, true, false}}) {
        ASSERT_EQ(runquiet(U"w←0 ⋄ val←'value' ⋄ old←'stale'"), 0u);
        W* r = vref_new(9, 11);
        r[3] = si_ref(symget(nodein(rootns(), u"val")));
        if (c.cached) r[5] = si_ref(symget(nodein(rootns(), u"old")));
        setwitem(r);
        Bytes b = saved(U"", c.rev);
        ASSERT_EQ(loadbytes(b), 0) << c.rev;
        W val = symget(nodein(rootns(), u"val")), old = symget(nodein(rootns(), u"old"));
        W* item = witem();
        ASSERT_TRUE(item && pkind(item) == PK_RESOURCE) << c.rev;
        EXPECT_EQ(item[3], val) << c.rev;
        EXPECT_EQ(item[5], c.restored ? val : c.cached ? old : 0) << c.rev;
        EXPECT_EQ(pcount(P(val)), c.restored ? 3 : 2) << c.rev;
        EXPECT_EQ(pcount(P(old)), c.cached && !c.restored ? 2 : 1) << c.rev;
        EXPECT_EQ(runquiet(U"z←÷(val≡'value')∧old≡'stale'"), 0u) << c.rev;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev;
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), 0) << c.rev;
        copyspace_free();
    }
}

TEST_F(WsUpgrade, SavedTrapsAndDiagnosticNamespacesOfRevisionsUpTo0x0D07AreRefused) {
    struct Case {
        const char* what;
        uint16_t rev;
        bool trap;
        int code;
    };
    for (Case c : {Case{"a saved trap", 0x0D07, true, LC_CANNOTLOAD}, Case{"a saved trap", 0x0D04, true, LC_CANNOTLOAD},
                   Case{"a saved trap", 0x0D08, true, 0}, Case{"a flagged namespace", 0x0D06, false, LC_CANNOTLOAD},
                   Case{"a flagged namespace", 0x0D08, false, 0}}) {
        nostress();
        sample();
        ASSERT_EQ(runquiet(U"w←0 ⋄ m←⎕NS ''"), 0u);
        if (c.trap) {
            // ⎕TRAP localised on the state indicator: its frame keeps the
            // global value
            ASSERT_EQ(runquiet(U"⎕TRAP←⊂11 'N'"), 0u);
            si_pushlocals(1);
            ProtectedLocal k[2];   // the node and its local value
            protpushn(k, 2);
            k[0].pocket = si_ref(A(sym_findtext(u"⎕TRAP", 5)));
            k[1].pocket = si_ref(rootarea[RW_ZILDE]);
            si_shadowentry(0, &k[0].pocket, &k[1].pocket, NC_SYS);
            protdrop(&k[0]);
            protdrop(&k[1]);
        } else {
            nsderef(P(symget(nodein(rootns(), u"m"))))[NS_FLAGS] |= NSF_DMX;
        }
        std::string path = file("traps.vws");
        ASSERT_EQ(wssave(path.c_str(), IK_WS), 0) << c.what;
        Bytes b = slurp(path);
        b[2] = uint8_t(c.rev >> 8);
        b[3] = uint8_t(c.rev);
        if (c.trap) si_cutback(1);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), c.code) << c.what << c.rev;
        copyspace_free();
        EXPECT_TRUE(defined(U"mark"));
        EXPECT_EQ(loadbytes(b), c.code) << c.what << c.rev;
        EXPECT_EQ(defined(U"v"), c.code == 0) << c.what << c.rev;
        EXPECT_FALSE(defined(U"mark")) << c.what << c.rev;
        if (c.code) continue;
        EXPECT_EQ(wscheckguarded(), 0) << c.what << c.rev;
        if (c.trap) si_cutback(1);
    }
}

TEST_F(WsUpgrade, ArraysInLargerPocketsAreTrimmedAndSymbolMarksDroppedBeforeRevision0x1003) {
    // slack after an array: the heap check reports it, no stress mode
    nostress();
    for (auto [rev, old] : {std::pair<uint16_t, bool>{0x1001, true}, {0x1002, true}, {0x1003, false}}) {
        ASSERT_EQ(runquiet(U"w←0 ⋄ x←1"), 0u);
        W* a = getarray(ET_INT32, 1, 11);
        // values that need 4 bytes: nothing narrows the array
        for (int i = 0; i < 3; i++) static_cast<int32_t*>(pdata(a))[i] = 100000 * (i + 1);
        a[3] = 3;
        setw(a);
        kindword(nodein(rootns(), u"x")) |= SYMK_TREEMARK;
        Bytes b = saved(U"", rev);
        ASSERT_EQ(loadbytes(b), 0) << rev;
        W* w = P(symget(nodein(rootns(), u"w")));
        EXPECT_EQ(pwords(w), arraywords(ET_INT32, 1, old ? 3 : 11)) << rev;
        EXPECT_EQ(bool(kindword(nodein(rootns(), u"x")) & SYMK_TREEMARK), !old) << rev;
        EXPECT_EQ(runquiet(U"z←÷(w≡100000 200000 300000)∧x=1"), 0u) << rev;
        if (old) {
            // the tail went back to the heap as a free block
            EXPECT_GT(w[pwords(w)], 0) << rev;
            EXPECT_EQ(wscheckguarded(), 0) << rev;
        }
    }
}

TEST_F(WsUpgrade, SymbolNodesInLargerPocketsAreCutToTheirNamesBeforeRevision0x0C02) {
    // slack after a node: the heap check reports it, no stress mode
    nostress();
    struct Case {
        uint16_t rev;
        bool old;
        char c;   // a letter of its own: no name of an earlier case is met again
    };
    for (Case c : {Case{0x0C01, true, 'y'}, Case{0x0C02, false, 'z'}}) {
        // a node of a 16-unit name (12 words) given a 2-unit name in place
        std::u32string line = U"w←0 ⋄ ab←1 ⋄ " + std::u32string(16, char32_t(c.c)) + U"←42";
        ASSERT_EQ(runquiet(line.c_str()), 0u);
        W* n = nodein(rootns(), std::u16string(16, char16_t(c.c)).c_str());
        ASSERT_EQ(pwords(n), symwords(16));
        symname(n)[2] = 0;
        Bytes b = saved(U"", c.rev);
        ASSERT_EQ(loadbytes(b), 0) << c.rev;
        std::u16string shortname(2, char16_t(c.c));
        W* cut = nodein(rootns(), shortname.c_str());
        ASSERT_NE(cut, nullptr) << c.rev;
        EXPECT_EQ(pwords(cut), c.old ? symwords(2) : symwords(16)) << c.rev;
        // a node already of its size is kept
        EXPECT_EQ(pwords(nodein(rootns(), u"ab")), symwords(2)) << c.rev;
        std::u32string check = U"z←÷(ab=1)∧42=" + std::u32string(2, char32_t(c.c));
        EXPECT_EQ(runquiet(check.c_str()), 0u) << c.rev;
        if (c.old) {
            // the tail went back to the heap as a free block
            EXPECT_GT(cut[pwords(cut)], 0) << c.rev;
            EXPECT_EQ(wscheckguarded(), 0) << c.rev;
        }
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), 0) << c.rev;
        copyspace_free();
    }
}

// With the class system, for the classes of a workspace.
class WsClasses : public WsUpgrade {
protected:
    void TearDown() override {
        oothischeck_hook = nullptr;
        WsUpgrade::TearDown();
    }
    void SetUp() override {
        WsUpgrade::SetUp();
        nostress();
        classsystem();   // for cl
        scriptfile_init();
        qmarks_init();
    }
};

// Functions whose code is of the older token format, and whose entry for x
// names the root's x, which only a fix in the function's own namespace
// binds to that namespace's x: g of the root (a stop on its line 1), h of
// namespace n and m of class cl.
class WsOldTokens : public WsClasses {
protected:
    void SetUp() override {
        WsClasses::SetUp();
        ASSERT_EQ(runquiet(U"x←'outer' ⋄ y←'rooty' ⋄ ⎕FX 'r←g y' 'r←y×2' ⋄ n←⎕NS '' ⋄ n.x←'inner' ⋄ n.⎕FX 'r←h;y' 'y←x' 'r←y'"), 0u);
        ASSERT_EQ(runquiet(U"⎕FIX ':Class cl' ':Field Public Shared x←''class''' '∇r←m' ':Access Public Shared' 'r←x' '∇' ':EndClass'"), 0u);
        ASSERT_EQ(runquiet(U"1 ⎕STOP 'g'"), 0u);
        for (W* f : fns()) {
            ASSERT_NE(f, nullptr);
            kindword(fncode(f)) &= ~CPK_FORMAT;
            W* names = P(f[FP_SYMVEC]);
            for (UW k = 0; k < symveccount(names); k++) rootbound(&names[3 + k]);
            W* locals = P(f[FP_TEMPLATE]);
            for (W i = 0; i < locals[LF_COUNT]; i++) rootbound(&lentry(locals, i)[LE_NODE]);
        }
        std::string path = file("tokens.vws");
        ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
        image = slurp(path);
    }
    Bytes image;
    Bytes revised(uint16_t rev) const {
        Bytes b = image;
        b[2] = uint8_t(rev >> 8);
        b[3] = uint8_t(rev);
        return rev <= 0x0B0C ? oldsymbolbits(b) : b;
    }
    // A slot holding the node of x or y made to hold the root's node of
    // that name.
    static void rootbound(W* slot) {
        for (const char16_t* name : {u"x", u"y"}) {
            W* root = nodein(rootns(), name);
            if (!isref(*slot) || P(*slot) == root || !isnamed(P(*slot), name)) continue;
            _relpref(slot);
            *slot = si_ref(A(root));
            return;
        }
    }
    static bool isnamed(W* node, const char16_t* name) {
        if (pkind(node) != PK_SYMBOL || !(kindword(node) & SYMK_OWNED) || pwords(node) <= SYM_NAME) return false;
        return std::u16string_view(symname(node)) == name;
    }
    static W* fnin(W* ns, const char16_t* name) {
        W* node = nodein(ns, name);
        return node && isref(symget(node)) && pkind(P(symget(node))) == PK_FUNCTION ? P(symget(node)) : nullptr;
    }
    static W* spacenamed(const char16_t* name) {
        W* node = nodein(rootns(), name);
        return node && isref(symget(node)) ? nsderef(P(symget(node))) : nullptr;
    }
    // g, n.h and cl.m of the current space.
    static std::vector<W*> fns() { return {fnin(rootns(), u"g"), fnin(spacenamed(u"n"), u"h"), fnin(spacenamed(u"cl"), u"m")}; }
    // The namespace that owns the node of f's entry for x, or null.
    static W* xspace(W* f) {
        W* names = P(f[FP_SYMVEC]);
        for (UW k = 0; k < symveccount(names); k++)
            if (isref(names[3 + k]) && isnamed(P(names[3 + k]), u"x")) return nsderef(P(P(names[3 + k])[SYM_OWNER]));
        return nullptr;
    }
    // The namespace that owns the node that f's call localises as y, or null.
    static W* yspace(W* f) {
        W* locals = P(f[FP_TEMPLATE]);
        for (W i = 0; i < locals[LF_COUNT]; i++) {
            W node = lentry(locals, i)[LE_NODE];
            if (isref(node) && isnamed(P(node), u"y")) return nsderef(P(P(node)[SYM_OWNER]));
        }
        return nullptr;
    }
    // How many of them have code of the current token format.
    static int current() {
        int k = 0;
        for (W* f : fns()) k += f && (kindword(fncode(f)) & CPK_FORMAT) == CPK_FORMAT;
        return k;
    }
};

// A load of revision 0x0C00 or older fixes each afresh where it belongs, its stop
// kept; a later revision's load leaves them as they were.  Either way they
// run and show their lines.
TEST_F(WsOldTokens, ALoadOf0x0C00FixesEachFunctionAfreshInItsOwnSpace) {
    struct Case {
        uint16_t rev;
        bool fixed;
    };
    for (Case c : {Case{0x0B10, true}, Case{0x0C00, true}, Case{0x0C01, false}}) {
        ASSERT_EQ(runquiet(U"⎕EX 'g' 'n' 'cl' 'x' 'y'"), 0u);
        ASSERT_EQ(loadbytes(revised(c.rev)), 0) << c.rev;
        EXPECT_EQ(current(), c.fixed ? 3 : 0) << c.rev;
        W* n = spacenamed(u"n");
        W* cl = spacenamed(u"cl");
        EXPECT_EQ(xspace(fnin(n, u"h")), c.fixed ? n : rootns()) << c.rev;
        EXPECT_EQ(yspace(fnin(n, u"h")), c.fixed ? n : rootns()) << c.rev;
        EXPECT_EQ(xspace(fnin(cl, u"m")), c.fixed ? cl : rootns()) << c.rev;
        EXPECT_EQ(runquiet(U"z←÷((,1)≡⎕STOP 'g')∧(⎕NR 'g')≡'r←g y' 'r←y×2' ⋄ ⍬ ⎕STOP 'g' ⋄ z←÷4=g 2"), 0u) << c.rev;
        EXPECT_EQ(runquiet(U"z←÷('inner'≡n.h)∧'class'≡cl.m"), 0u) << c.rev;
        EXPECT_EQ(runquiet(U"z←÷(0=n.⎕NC 'y')∧'rooty'≡y"), 0u) << c.rev;
        EXPECT_EQ(runquiet(U"z←÷((n.⎕NR 'h')≡'r←h;y' 'y←x' 'r←y')∧(cl.⎕NR 'm')≡'r←m' ':Access Public Shared' 'r←x'"), 0u) << c.rev;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev;
    }
}

// A copy of that image leaves the functions as they are in the copy space;
// )COPY fixes what it brings into the workspace.
TEST_F(WsOldTokens, ACopyOf0x0C00OrOlderLeavesThemAndCopyFixesWhatItBringsIn) {
    for (uint16_t rev : {0x0B10, 0x0C00}) {
        ASSERT_EQ(runquiet(U"⎕EX 'mine'"), 0u);
        Bytes b = revised(rev);
        ImageSource src{-1, b.data(), b.size(), false};
        ASSERT_EQ(wsloadcopy(&src, b.size()), 0) << rev;
        setspace(COPYSPACE);
        std::vector<W*> copied = fns();
        int fixed = current();
        setspace(MAINSPACE);
        copyspace_free();
        EXPECT_EQ(std::count(copied.begin(), copied.end(), nullptr), 0) << rev;
        EXPECT_EQ(fixed, 0) << rev;
        ASSERT_EQ(runquiet(U"⎕EX 'g' 'n' 'cl' ⋄ mine←42"), 0u);
        ASSERT_EQ(copycmd(b, "tokensold.vws", U"g n"), 0u) << rev;
        EXPECT_EQ(runquiet(U"⍬ ⎕STOP 'g' ⋄ z←÷(mine=42)∧(4=g 2)∧('inner'≡n.h)∧(⎕NR 'g')≡'r←g y' 'r←y×2'"), 0u) << rev;
        EXPECT_EQ(current(), 2) << rev;
        W* n = spacenamed(u"n");
        EXPECT_EQ(xspace(fnin(n, u"h")), n) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
    }
}

TEST_F(WsOldTokens, FixingAllAskedWithAFlagIsANonceErrorAndChangesNothing) {
    EXPECT_EQ(caughtrun([] { fn_refixall(1); }), uint32_t(ERR_NONCE));
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(caughtrun([] { fn_refixall(0); }), 0u);
    EXPECT_EQ(current(), 3);
    W* n = spacenamed(u"n");
    EXPECT_EQ(xspace(fnin(n, u"h")), n);
    EXPECT_EQ(runquiet(U"⍬ ⎕STOP 'g' ⋄ z←÷(4=g 2)∧('inner'≡n.h)∧'class'≡cl.m"), 0u);
}

// Damaged images of that revision are refused like any other, and what a
// load of one lets through is fixed afresh without a crash.
TEST_F(WsOldTokens, EveryTruncationGivesACodeAndAClearWorkspace) {
    for (uint16_t rev : {0x0B0D, 0x0B10, 0x0C00}) {
        eachtruncation(revised(rev), SIDEBLOCKBYTES, 1600, true);
        EXPECT_EQ(loadbytes(revised(rev)), 0) << rev;
        EXPECT_EQ(current(), 3) << rev;
    }
}

// (The references are found in a load of the next revision, which keeps
// the image's records where they are.)
Bytes as0x0C00(const Bytes& b) {
    Bytes c = b;
    c[3] = 0x00;
    return c;
}
template <uint8_t minor>
Bytes as0x0B(const Bytes& b) {
    Bytes c = b;
    c[2] = 0x0B;
    c[3] = minor;
    return minor <= 0x0C ? oldsymbolbits(c) : c;
}
// The forms of an image that its tests load: the current revision, and the
// older ones whose functions the load fixes afresh.
struct OldForm {
    const char* what;
    Bytes (*convert)(const Bytes&);
};
const OldForm oldforms[] = {
    {"current", [](const Bytes& b) { return b; }},
    {"0x0C00", as0x0C00},
    {"0x0B10", as0x0B<0x10>},
    {"0x0B0D", as0x0B<0x0D>},
};

TEST_F(WsOldTokens, FlippedBitsNeverCrashTheLoaderOrTheFix) {
    flipgoverned(revised(0x0C01), as0x0C00, 0xC2B2AE3D27D4EB4Fu);
    flipgoverned(revised(0x0C01), as0x0B<0x10>, 0x9E3779B97F4A7C15u);
    flipgoverned(revised(0x0C01), as0x0B<0x0D>, 0x85EBCA77C2B2AE63u);
}
TEST_F(WsOldTokens, FlippedKindWordBitsNeverCrashTheLoaderOrTheFix) {
    flipgoverned(revised(0x0C01), as0x0C00, 0x165667B19E3779F9u, true);
    flipgoverned(revised(0x0C01), as0x0B<0x10>, 0x27D4EB2F165667C5u, true);
    flipgoverned(revised(0x0C01), as0x0B<0x0D>, 0xD6E8FEB86659FD93u, true);
    flipgoverned(revised(0x0C01), as0x0B<0x0C>, 0x94D049BB133111EBu, true);
}

// Revisions up to 0x0B0C kept bit 30 of a symbol node's kind word the other
// way round: their load gives every node (named ones, the trees' headers,
// the shared constants' nodes) the kind word of the next revision's load of
// the same workspace; bytes of the current form said to be of 0x0B0C do not.
TEST_F(WsOldTokens, SymbolNodesOfRevisionsUpTo0x0B0CGetBit30TurnedBack) {
    auto nodekinds = [] {
        std::vector<uint32_t> k;
        for (W* p = heapstart; p < heapend; p += pwords(p))
            if (*p < 0 && pkind(p) == PK_SYMBOL) k.push_back(kindword(p));
        return k;
    };
    ASSERT_EQ(loadbytes(revised(0x0B0D)), 0);
    std::vector<uint32_t> next = nodekinds();
    ASSERT_EQ(loadbytes(revised(0x0B0C)), 0);
    EXPECT_EQ(nodekinds(), next);
    EXPECT_EQ(runquiet(U"⍬ ⎕STOP 'g' ⋄ z←(⍳(4=g 2)∧('inner'≡n.h)∧('class'≡cl.m)∧9=⎕NC 'n')[1]"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
    Bytes unturned = revised(0x0B0D);
    unturned[3] = 0x0C;
    ASSERT_EQ(loadbytes(unturned), 0);
    std::vector<uint32_t> kept = nodekinds();
    ASSERT_EQ(kept.size(), next.size());
    size_t differ = 0;
    for (size_t i = 0; i < kept.size(); i++) differ += kept[i] != next[i];
    EXPECT_GT(differ, 10u);
}

// A constant whose value is made plain data (kind 14) is refused, for the
// current revision and each one upgraded.  Before, an image up to 0x0B0D
// ended the process while the fix showed its function, and a later one
// loaded and ended the session when the function ran.
TEST_F(WsOldTokens, AConstantThatHoldsNoArrayIsRefusedByEveryRevision) {
    // the kind words of the constants' values, found in the loaded image
    ASSERT_EQ(loadbytes(image), 0);
    std::vector<size_t> values;
    for (W* p = heapstart; p < heapend; p += pwords(p))
        if (*p < 0 && pwords(p) == POOLNODEWORDS && (kindword(p) & ~(3u << 25)) == POOLNODEKIND && isref(p[5]) &&
            isarray(P(p[5])))
            values.push_back(WSHEADERBYTES + SIDEBLOCKBYTES + size_t(P(p[5]) - heapstart) * 8 + 16);
    ASSERT_FALSE(values.empty());
    for (const OldForm& c : oldforms) {
        for (size_t at : values) {
            Bytes d = c.convert(image);
            d[at] = uint8_t((d[at] & 0xF0) | PK_DATA);
            ASSERT_EQ(runquiet(U"mark←1"), 0u);
            ASSERT_EQ(loadbytes(d), LC_NOTWS) << c.what << " at " << at;
            ASSERT_FALSE(defined(U"mark")) << c.what << " at " << at;
            ASSERT_EQ(runquiet(U"w←+/⍳100"), 0u) << c.what;
        }
    }
}

// Revisions up to 0x0B0D kept no ⎕AVU: a load gives the workspace and each
// namespace the default mapping, a copy the mapping in force where it
// copies to; an image of a later revision keeps its own.
TEST_F(WsUpgrade, ImagesUpTo0x0B0DTakeTheirAvuFromTheLoadOrTheWorkspaceCopiedInto) {
    struct Case {
        uint16_t rev;
        const char32_t* loaded;   // INDEX ERROR unless so after a load
        const char32_t* copied;   // and after m is copied in under 2⌽d
    };
    const Case cases[] = {
        {0x0B0D, U"z←(⍳(⎕AVU≡d)∧(m.⎕AVU≡d)∧k.⎕AVU≡d)[1]", U"z←(⍳(m.⎕AVU≡2⌽d)∧⎕AVU≡2⌽d)[1]"},
        {0x0B10, U"z←(⍳(⎕AVU≡⌽d)∧(m.⎕AVU≡1⌽d)∧k.⎕AVU≡⌽d)[1]", U"z←(⍳(m.⎕AVU≡1⌽d)∧⎕AVU≡2⌽d)[1]"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(runquiet(U"⎕EX 'm' 'k' ⋄ ⎕AVU←d←⎕AVU ⋄ w←0 ⋄ m←⎕NS '' ⋄ m.⎕AVU←1⌽d ⋄ ⎕AVU←⌽d ⋄ k←⎕NS ''"), 0u);
        Bytes b = saved(U"", c.rev);
        ASSERT_EQ(loadbytes(b), 0) << c.rev;
        EXPECT_EQ(runquiet(c.loaded), 0u) << c.rev;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev;
        ASSERT_EQ(runquiet(U"⎕EX 'm' 'k' ⋄ ⎕AVU←2⌽d"), 0u);
        ASSERT_EQ(copycmd(b, "avu.vws", U"m"), 0u) << c.rev;
        EXPECT_EQ(runquiet(c.copied), 0u) << c.rev;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev;
        ASSERT_EQ(runquiet(U"⎕AVU←d"), 0u);
    }
}

TEST_F(WsUpgrade, NamespaceFlagsThatRevision0x1001UsedAreClearedByALoadButNotByACopy) {
    for (auto [rev, cleared] : {std::pair<uint16_t, bool>{0x1001, true}, {0x1002, false}}) {
        ASSERT_EQ(runquiet(U"w←0 ⋄ m←⎕NS ''"), 0u);
        W* ns = nsderef(P(symget(nodein(rootns(), u"m"))));
        ASSERT_NE(ns, nullptr);
        ns[NS_FLAGS] |= 0x600;
        Bytes b = saved(U"", rev);
        ImageSource src{-1, b.data(), b.size(), false};
        ASSERT_EQ(wsloadcopy(&src, b.size()), 0) << rev;
        int flagged = 0;
        for (W* p = memspace[COPYSPACE].start; *p; p += pwords(p))
            if (*p < 0 && hastag(p, TAG_NAMESPACE) && (p[NS_FLAGS] & 0x600) == 0x600) flagged++;
        EXPECT_EQ(flagged, 1) << rev;
        copyspace_free();
        ASSERT_EQ(loadbytes(b), 0) << rev;
        ns = nsderef(P(symget(nodein(rootns(), u"m"))));
        ASSERT_NE(ns, nullptr);
        EXPECT_EQ(ns[NS_FLAGS] & 0x600, cleared ? 0 : 0x600) << rev;
        EXPECT_EQ(runquiet(U"m.y←2 ⋄ z←÷2=m.y"), 0u) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
    }
}

TEST_F(WsUpgrade, SystemVariablesOfRevisionsUpTo0x1000GetTheirCurrentVectorsAndNodes) {
    ASSERT_EQ(runquiet(U"w←0 ⋄ ⎕FR←1287 ⋄ ⎕DCT←1E¯20 ⋄ m←⎕NS '' ⋄ m.⎕IO←0 ⋄ k←⎕NS '' ⋄ k.⎕IO←0 ⋄ k.⎕FR←645"), 0u);
    // m lacks ⎕DCT and ⎕FR; k's vector is wrapped
    oldsysvars(u"m", 10);
    oldsysvars(u"k", 0);
    // the workspace's vector without its last two items, two nodes fewer
    W* ws = P(stateentry(SE_GLOBALVARS));
    ASSERT_EQ(pocketcount(ws), 9u);
    ws[3] = 7;
    W* nodes = P(rootarea[RW_SYSVARS]);
    kindword(nodes) = (kindword(nodes) & ~0xFFF0u) | 24u << 4;
    _relpref(&nodes[3 + 24]);
    _relpref(&nodes[3 + 25]);
    Bytes b = saved(U"", 0x1000);
    ASSERT_EQ(loadbytes(b), 0);
    EXPECT_EQ(runquiet(U"z←÷(m.⎕IO=0)∧(m.⎕FR=1287)∧(m.⎕DCT=1E¯20)∧(k.⎕IO=0)∧(k.⎕FR=645)∧(⎕FR=1287)∧⎕IO=1"), 0u);
    for (const char16_t* name : {u"m", u"k"}) {
        W* ns = nsderef(P(symget(nodein(rootns(), name))));
        EXPECT_EQ(pocketcount(P(ns[NS_SYSVARS])), 12u);
    }
    EXPECT_EQ(pocketcount(P(stateentry(SE_GLOBALVARS))), 9u);
    EXPECT_EQ((kindword(P(rootarea[RW_SYSVARS])) >> 4) & 0xFFF, 26u);
    EXPECT_TRUE(isref(P(rootarea[RW_SYSVARS])[3 + 25]));
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WsUpgrade, ASystemVariableVectorThatNoRevisionKeptIsRefused) {
    ASSERT_EQ(runquiet(U"w←0 ⋄ m←⎕NS '' ⋄ m.⎕IO←0"), 0u);
    oldsysvars(u"m", 9);
    Bytes b = saved(U"", 0x1000);
    ASSERT_EQ(runquiet(U"mark←1"), 0u);
    ImageSource src{-1, b.data(), b.size(), false};
    EXPECT_EQ(wsloadcopy(&src, b.size()), LC_CANNOTLOAD);
    EXPECT_TRUE(defined(U"mark"));
    EXPECT_EQ(loadbytes(b), LC_CANNOTLOAD);
    EXPECT_FALSE(defined(U"mark"));
    EXPECT_EQ(runquiet(U"z←÷6=+/⍳3"), 0u);
}

// Class cl and its instance i, whose instance parts (the class's own and
// the instance's) keep system-variable vectors of their own: ⎕IO 0 and ⎕CT
// 1E¯12 of cl's vector, ⎕AVU rotated, the workspace's ⎕FR 1287 and ⎕DCT
// 1E¯20.
class WsPartSysvars : public WsClasses {
protected:
    static void makeclass() {
        std::u32string none;
        cmd_clear(none.data());
        ASSERT_EQ(runquiet(U"d←⎕AVU ⋄ ⎕FR←1287 ⋄ ⎕DCT←1E¯20 ⋄ ⎕FIX ':Class cl' '∇r←io' ':Access Public' "
                           U"'r←⎕IO ⎕CT ⎕FR ⎕DCT' '∇' '∇r←av' ':Access Public' 'r←⎕AVU' '∇' "
                           U"'∇r←sio' ':Access Public Shared' 'r←⎕IO ⎕CT ⎕FR ⎕DCT' '∇' ':EndClass' ⋄ "
                           U"cl.⎕IO←0 ⋄ cl.⎕CT←1E¯12 ⋄ cl.⎕FR←1287 ⋄ cl.⎕AVU←1⌽d ⋄ i←⎕NEW cl"),
                  0u);
        ASSERT_EQ(parts(heapstart).first, 2);
    }
    // The instance parts from start: how many, and how many of them hold a
    // vector of 12 items.
    static std::pair<int, int> parts(W* start) {
        std::pair<int, int> n{0, 0};
        for (W* p = start; *p; p += pwords(p))
            if (*p < 0 && ptag(p) == TAG_INSTPART) {
                n.first++;
                W v = p[IP_SYSVARS];
                n.second += isref(v) && pkind(P(v)) == PK_NESTED && pocketcount(P(v)) == 12;
            }
        return n;
    }
    static W* part(int k) {
        for (W* p = heapstart; *p; p += pwords(p))
            if (*p < 0 && ptag(p) == TAG_INSTPART && !k--) return p;
        return nullptr;
    }
    enum Kind { ITEMS, INTEGERS, BADAVU, BADFR };
    // Every part's vector made anew of the first n items of cl's (items past
    // its 12 empty), wrapped in a one-item vector as older revisions kept it;
    // or an integer vector of n items; or cl's with a float for its ⎕AVU, or
    // its ⎕IO of 0 for its ⎕FR.
    static void partvectors(UW n, bool wrapped, Kind kind = ITEMS) {
        for (int k = 0, count = parts(heapstart).first; k < count; k++) {
            ProtectedLocal keep;
            W* v = kind == INTEGERS ? getarray(ET_INT32, 1, n) : getarray(ET_NESTED, 1, n);
            std::memset(pdata(v), 0, n * (kind == INTEGERS ? 4 : sizeof(W)));
            protpush(&keep, A(v));
            W* outer = wrapped ? getarray(ET_NESTED, 1, 1) : nullptr;   // before any address is taken
            v = P(keep.pocket);
            const W* own = static_cast<W*>(pdata(P(nsderef(P(symget(nodein(rootns(), u"cl"))))[NS_SYSVARS])));
            W* d = static_cast<W*>(pdata(v));
            for (UW j = 0; kind != INTEGERS && j < n && j < 12; j++) d[j] = isref(own[j]) ? si_ref(own[j]) : own[j];
            if (kind == BADAVU) {
                _relpref(&d[9]);
                d[9] = si_ref(own[0]);
            }
            if (kind == BADFR) {
                _relpref(&d[SV_FR]);
                d[SV_FR] = si_ref(own[SV_IO]);
            }
            if (outer) {
                static_cast<W*>(pdata(outer))[0] = keep.pocket;
                keep.pocket = A(outer);
            }
            W* p = part(k);
            _relpref(&p[IP_SYSVARS]);
            p[IP_SYSVARS] = keep.pocket;   // the reference moves
            keep.pocket = 0;
            protdrop(&keep);
        }
    }
};

// An image of any revision that kept them so loads with a vector of 12 items
// in every part, the missing ones the workspace's ⎕DCT and ⎕FR, and the
// methods run under the part's own ⎕IO and ⎕CT (its ⎕AVU the default from
// the revisions that kept none); a copy space holds them so too.
TEST_F(WsPartSysvars, OfRevisionsUpTo0x1000AreBroughtToTwelveItems) {
    struct Form {
        UW n;
        bool wrapped;
    };
    for (uint16_t rev : {0x0B0D, 0x0C02, 0x0E00, 0x1000})
        for (Form f : {Form{10, false}, Form{11, false}, Form{12, true}, Form{10, true}}) {
            std::string what = std::to_string(rev) + " " + std::to_string(f.n) + (f.wrapped ? " wrapped" : "");
            ASSERT_NO_FATAL_FAILURE(makeclass());
            partvectors(f.n, f.wrapped);
            Bytes b = saved(U"", rev);
            ASSERT_EQ(loadbytes(b), 0) << what;
            auto [all, twelve] = parts(heapstart);
            EXPECT_EQ(all, 2) << what;
            EXPECT_EQ(twelve, all) << what;
            EXPECT_EQ(runquiet(U"r←i.io ⋄ s←cl.sio ⋄ z←÷(r≡s)∧(0=r[1])∧(1E¯12=r[2])∧(1287=r[3])∧1E¯20=r[4]"), 0u) << what;
            EXPECT_EQ(runquiet(rev <= 0x0B0D ? U"z←÷(d≡i.av)" : U"z←÷((1⌽d)≡i.av)"), 0u) << what;
            EXPECT_EQ(wscheckguarded(), 0) << what;
            ImageSource src{-1, b.data(), b.size(), false};
            ASSERT_EQ(wsloadcopy(&src, b.size()), 0) << what;
            auto [copied, copiedtwelve] = parts(memspace[COPYSPACE].start);
            copyspace_free();
            EXPECT_EQ(copied, all) << what;
            EXPECT_EQ(copiedtwelve, all) << what;
        }
}

// A part's vector that no revision kept, or one of an older layout in an
// image of a later revision, is refused as a namespace's is, by a load and
// a copy, which leave nothing behind; so is a part of another count of
// slots, whose words are read by position.
TEST_F(WsPartSysvars, OfAnotherLayoutOrRevisionAreRefused) {
    struct Case {
        const char* what;
        uint16_t rev;
        UW n;
        bool wrapped;
        Kind kind;
        int code;
    };
    const Case cases[] = {
        {"13 items", 0x0C02, 13, false, ITEMS, LC_CANNOTLOAD},
        {"13 items", 0x1000, 13, false, ITEMS, LC_CANNOTLOAD},
        {"13 items wrapped", 0x1000, 13, true, ITEMS, LC_CANNOTLOAD},
        {"13 items", 0x1001, 13, false, ITEMS, LC_NOTWS},
        {"13 items", WSREVISION, 13, false, ITEMS, LC_NOTWS},
        {"9 items", 0x1000, 9, false, ITEMS, LC_CANNOTLOAD},
        {"integers", 0x0B0D, 12, false, INTEGERS, LC_CANNOTLOAD},
        {"integers", 0x1000, 12, false, INTEGERS, LC_CANNOTLOAD},
        {"integers", WSREVISION, 12, false, INTEGERS, LC_NOTWS},
        {"wrapped integers", 0x1000, 12, true, INTEGERS, LC_CANNOTLOAD},
        {"10 items", 0x1001, 10, false, ITEMS, LC_NOTWS},
        {"11 items", WSREVISION, 11, false, ITEMS, LC_NOTWS},
        {"12 items wrapped", 0x1001, 12, true, ITEMS, LC_NOTWS},
        {"a float for its ⎕AVU", 0x1000, 12, false, BADAVU, LC_NOTWS},
        {"a float for its ⎕AVU", WSREVISION, 12, false, BADAVU, LC_NOTWS},
        {"a ⎕FR of 0", 0x1000, 12, false, BADFR, LC_NOTWS},
        {"a ⎕FR of 0", WSREVISION, 12, false, BADFR, LC_NOTWS},
        {"three slots", 0x1000, 0, false, ITEMS, LC_NOTWS},
        {"three slots", WSREVISION, 0, false, ITEMS, LC_NOTWS},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.what) + " " + std::to_string(c.rev);
        ASSERT_NO_FATAL_FAILURE(makeclass());
        if (c.n) {
            partvectors(c.n, c.wrapped, c.kind);
        } else {
            // (their fourth slot, a class's list of included spaces, is empty)
            for (W* p = heapstart; *p; p += pwords(p))
                if (*p < 0 && ptag(p) == TAG_INSTPART) {
                    ASSERT_EQ(p[IP_EXTRA], 0) << what;
                    p[4] = 3;
                }
        }
        Bytes b = saved(U"", c.rev);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), c.code) << what;
        EXPECT_EQ(memspace[COPYSPACE].start, nullptr) << what;
        EXPECT_TRUE(defined(U"mark")) << what;
        EXPECT_EQ(loadbytes(b), c.code) << what;
        EXPECT_FALSE(defined(U"mark")) << what;
        EXPECT_EQ(runquiet(U"z←÷6=+/⍳3"), 0u) << what;
    }
}

TEST_F(WsUpgrade, ALinkedVectorHeldBareBy0x0F00IsLinkedAndLosesItsCachedItem) {
    for (auto [rev, linked] : {std::pair<uint16_t, bool>{0x0F00, true}, {0x0F01, false}}) {
        ASSERT_EQ(runquiet(U"w←0 ⋄ m←⎕NS '' ⋄ y←'cached'"), 0u);
        // m's class record holds the vector {1, y's value} in its link slot
        ProtectedLocal rec;
        protpush(&rec, A(newtriple()));
        W* v = getarray(ET_NESTED, 1, 2);
        W* ns = nsderef(P(symget(nodein(rootns(), u"m"))));
        W* c = P(rec.pocket);
        rec.pocket = 0;   // the namespace takes its reference
        protdrop(&rec);
        static_cast<W*>(pdata(v))[0] = si_ref(rootarea[RW_ONE]);
        static_cast<W*>(pdata(v))[1] = si_ref(symget(nodein(rootns(), u"y")));
        ASSERT_EQ(ns[NS_CLASS], 0);
        ns[NS_CLASS] = A(c);
        c[6] = A(v);
        Bytes b = saved(U"", rev);
        ASSERT_EQ(loadbytes(b), 0) << rev;
        ns = nsderef(P(symget(nodein(rootns(), u"m"))));
        W* held = P(P(ns[NS_CLASS])[6]);
        W y = symget(nodein(rootns(), u"y"));
        if (linked) {
            ASSERT_TRUE(hastag(held, TAG_LINK)) << rev;
            EXPECT_EQ(held[LR_A], 0);
            held = P(held[LR_OBJECT]);
        }
        ASSERT_EQ(pkind(held), PK_NESTED) << rev;
        EXPECT_EQ(static_cast<W*>(pdata(held))[1], linked ? rootarea[RW_ZILDE] : y) << rev;
        EXPECT_EQ(pcount(P(y)), linked ? 1 : 2) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
    }
}

struct FrameCase {
    uint16_t rev;
    uint32_t layout, after;   // the frame's layout as written, and once loaded
};
// A localisation frame of each layout, from an image of either byte order.
TEST_F(WsUpgrade, LocalisationFramesOfOlderLayoutsAreRebuiltByTheRevisionsBeforeTheirChange) {
    for (FrameCase c : {FrameCase{0x1105, 0, 2}, FrameCase{0x1107, 1, 2}, FrameCase{0x1108, 2, 2}}) {
        ASSERT_EQ(runquiet(U"w←0 ⋄ a←1"), 0u);
        // one entry (a, its saved value 1) after the words of the layout,
        // the frame held by w's only item
        W first = 5 + W(c.layout);
        W* f = getspace(first + 3);
        pcount(f) = 1;
        kindword(f) = frametag(FC_LOCALS, 0) | c.layout << 28;
        std::memset(f + 3, 0, size_t(first) * sizeof(W));
        f[LF_COUNT] = 1;
        f[first + LE_NODE] = si_ref(A(nodein(rootns(), u"a")));
        f[first + LE_SAVED] = si_ref(rootarea[RW_ONE]);
        f[first + LE_STATE] = NC_VAR;
        setwitem(f);
        Bytes b = saved(U"", c.rev);
        ASSERT_EQ(loadbytes(b), 0) << c.rev;
        // the same from the other byte order
        std::vector<W> native = liveheap();
        ASSERT_EQ(loadbytes(foreign(b)), 0) << c.rev;
        EXPECT_EQ(liveheap(), native) << c.rev;
        W* h = witem();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(kindword(h) >> 28, c.after) << c.rev;
        EXPECT_EQ(pwords(h), 10) << c.rev;
        EXPECT_EQ(lentry(h, 0)[LE_NODE], A(nodein(rootns(), u"a"))) << c.rev;
        EXPECT_EQ(lentry(h, 0)[LE_SAVED], rootarea[RW_ONE]) << c.rev;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev;
    }
}

// A dfn record of the older layout held by two names is rebuilt in the
// current layout for both, from an image of either byte order; an image of
// a later revision that holds one is refused.
TEST_F(WsUpgrade, DfnRecordsOfTheOlderLayoutAreRebuiltEverywhereAndRefusedFromRevision0x1104) {
    for (auto [rev, rebuilt] : {std::pair<uint16_t, bool>{0x0E04, true}, {0x1103, true}, {0x1104, false}}) {
        ASSERT_EQ(runquiet(U"⎕EX 'w' 'u' ⋄ w←{⍵=0:0 ⋄ ⍵×2} ⋄ u←w"), 0u);
        ASSERT_NE(dfnslot(), nullptr);
        W* d = P(*dfnslot());
        ASSERT_TRUE(hastag(d, TAG_DFN));
        // eleven locals: the ten words move by four
        for (W i = 16; i < 20; i++) ASSERT_EQ(d[i], 0) << i;
        W ten[10];
        std::memcpy(ten, d + DF_ENTRY, sizeof ten);
        ASSERT_NE(ten[DF_FLAGS - DF_ENTRY], 0);
        ASSERT_NO_FATAL_FAILURE(olddfnrecord(11, 26));
        Bytes b = saved(U"", rev);
        if (!rebuilt) {
            // no writer of a later revision leaves one: the image is damaged
            ASSERT_EQ(runquiet(U"mark←1"), 0u);
            EXPECT_EQ(loadbytes(b), LC_NOTWS) << rev;
            EXPECT_FALSE(defined(U"mark"));
            continue;
        }
        ASSERT_EQ(loadbytes(b), 0) << rev;
        // the image of the other byte order, whose flag word sits after the
        // locals too, loads as the same workspace
        std::vector<W> native = liveheap();
        ASSERT_EQ(loadbytes(foreign(b)), 0) << rev;
        EXPECT_EQ(liveheap(), native);
        ASSERT_NE(dfnslot(), nullptr);
        W* r = P(*dfnslot());
        ASSERT_NE(dfnslot(u"u"), nullptr);
        EXPECT_EQ(A(r), *dfnslot(u"u"));
        EXPECT_EQ(kindword(r) >> 28, 1u);
        EXPECT_EQ(pwords(r), DFNWORDS);
        EXPECT_EQ(r[4], 15);
        for (W i = 0; i < 10; i++) EXPECT_EQ(r[DF_ENTRY + i], ten[i]) << i;
        EXPECT_EQ(r[DF_TOKEN], 0);
        EXPECT_EQ(runquiet(U"z←÷(6=w 3)∧8=u 4"), 0u);
        EXPECT_EQ(wscheckguarded(), 0);
    }
}

TEST_F(WsUpgrade, ADfnRecordOfTheOlderLayoutWithMoreLocalsOrFewerWordsThanItsLayoutIsRefused) {
    struct Case { W n, words; };
    for (Case c : {Case{16, 31}, Case{11, 25}}) {
        ASSERT_EQ(runquiet(U"⎕EX 'w' 'u' ⋄ w←{⍵=0:0 ⋄ ⍵×2} ⋄ u←w"), 0u);
        ASSERT_NO_FATAL_FAILURE(olddfnrecord(c.n, c.words));
        Bytes b = saved(U"", 0x1103);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        EXPECT_EQ(loadbytes(b), LC_NOTWS) << c.n << " " << c.words;
        EXPECT_FALSE(defined(U"mark"));
        EXPECT_EQ(runquiet(U"z←÷6=(⍳3)+.×1 1 1"), 0u);
    }
}

// ---- space contexts of the older layout ------------------------------------------------------------

// The space contexts on the state indicator, newest first.
std::vector<W*> spacecontexts() {
    std::vector<W*> c;
    for (W f = rootarea[RW_SIHEAD]; isref(f); f = P(f)[F_LINK])
        if (hastag(P(f), TAG_SPACECTX)) c.push_back(P(f));
    return c;
}

// Each current space context on the state indicator given an older layout
// in its place: with slots 1 the six words whose one slot (word 4 = 1) holds
// the saved namespace alone, with slots 0 five words that save nothing.  How
// many there were.
int oldspacecontexts(W slots) {
    for (int n = 0;; n++) {
        W* o = getspace(5 + slots);   // before any address is taken
        W* at = &rootarea[RW_SIHEAD];
        while (isref(*at) && !(hastag(P(*at), TAG_SPACECTX) && P(*at)[4] == 2)) at = &P(*at)[F_LINK];
        if (!isref(*at)) {
            freespace(o);
            return n;
        }
        W* f = P(*at);
        EXPECT_EQ(f[CTX_INST], 0);   // (no class view: the older layout keeps none)
        pcount(o) = pcount(f);
        kindword(o) = TAG_SPACECTX;
        std::memset(o + 3, 0, size_t(2 + slots) * sizeof(W));
        o[F_LINK] = f[F_LINK];   // the references move
        o[4] = slots;
        if (slots) o[5] = f[CTX_NS];
        else _relpref(&f[CTX_NS]);
        f[F_LINK] = f[CTX_NS] = 0;
        freespace(f);
        *at = A(o);
    }
}

// A function of namespace n suspended, called from the session through
// call (n.stops by default): a space context lies under its frame.  The
// image with the contexts in an older layout (slots as oldspacecontexts
// takes it, 2 the current one), then changed by damage when given, written
// as revision rev.
class WsOldSpaceContext : public WsImage {
protected:
    Bytes suspended(uint16_t rev, W slots, const char32_t* call = U"res←n.stops 3", void (*damage)() = nullptr) {
        nostress();
        reset();
        sample();
        EXPECT_EQ(runquiet(U"n.⎕FX 'r←stops x' 'here←1' 'r←x÷d' ⋄ n.d←0 ⋄ k←⎕NS '' ⋄ k.⎕FX 'r←deep x' 'r←#.n.stops x'"),
                  0u);
        EXPECT_EQ(runquiet(call), uint32_t(ERR_DOMAIN));
        EXPECT_FALSE(spacecontexts().empty());
        if (slots < 2) {
            EXPECT_EQ(oldspacecontexts(slots), int(spacecontexts().size()));
        }
        if (damage) damage();
        std::string path = file("ctx.vws");
        EXPECT_EQ(wssave(path.c_str(), IK_WS), 0);
        Bytes b = slurp(path);
        if (b.size() > 3) {
            b[2] = uint8_t(rev >> 8);
            b[3] = uint8_t(rev);
        }
        return rev <= 0x0B0C ? oldsymbolbits(b) : b;
    }
    static void reset() {
        char32_t none[] = U"";
        EXPECT_EQ(caughtrun([&] { cmd_reset(none); }), 0u);
    }
    // What )SI shows.
    static std::u32string silines() {
        static std::u32string shown;
        shown.clear();
        charoutput = [](char32_t c) { shown += c; };
        char32_t none[] = U"";
        EXPECT_EQ(caughtrun([&] { cmd_si(none); }), 0u);
        charoutput = nullptr;
        // (from the start of a line, wherever the session stood)
        size_t at = shown.find_first_not_of(U'\r');
        return at == std::u32string::npos ? U"" : shown.substr(at);
    }
    // Which of # and the namespaces that n and k hold v is ("?" none of them,
    // empty for none at all).
    static std::u16string spacename(W v) {
        W* ns = isref(v) ? nsderef(P(v)) : nullptr;
        if (!ns) return u"";
        if (ns == rootns()) return u"#";
        for (const char16_t* name : {u"n", u"k"}) {
            W* node = nodein(rootns(), name);
            if (node && isref(symget(node)) && nsderef(P(symget(node))) == ns) return name;
        }
        return u"?";
    }
    // The names of the namespace and class view that each space context on the
    // state indicator saves, newest first.
    static std::vector<std::pair<std::u16string, std::u16string>> savedspaces() {
        std::vector<std::pair<std::u16string, std::u16string>> s;
        for (W* c : spacecontexts()) s.emplace_back(spacename(c[CTX_NS]), spacename(c[CTX_INST]));
        return s;
    }
};

struct CtxCase {
    const char* what;
    const char32_t* call;
    size_t contexts;
};
const CtxCase ctxcases[] = {
    {"a member called from the session", U"res←n.stops 3", 1},
    {"a member calling a member of another namespace", U"res←k.deep 3", 2},
    {"an execute in a namespace", U"res←n⍎'stops 3'", 1},
};

// The contexts of an image up to 0x0B0D become current ones where they
// stood, saving what the current ones of the same image save: the state
// indicator shows the same, the call resumes in its namespace and returns
// to the session's, and )RESET clears it.
class WsOldSpaceContextCall : public WsOldSpaceContext, public testing::WithParamInterface<CtxCase> {};

TEST_P(WsOldSpaceContextCall, OfRevisionsUpTo0x0B0DBecomeCurrentWhereTheyStood) {
    const CtxCase& k = GetParam();
    for (uint16_t rev : {0x0B00, 0x0B08, 0x0B0C, 0x0B0D}) {
        ASSERT_EQ(loadbytes(suspended(rev, 2, k.call)), 0) << rev;
        std::u32string si = silines();
        ASSERT_NE(si.find(U"stops[2]*"), std::u32string::npos) << rev;
        auto saved = savedspaces();
        ASSERT_EQ(saved.size(), k.contexts) << rev;
        for (const auto& [ns, view] : saved) EXPECT_TRUE((ns == u"#" || ns == u"k") && view.empty()) << rev;
        Bytes b = suspended(rev, 1, k.call);
        ASSERT_EQ(loadbytes(b), 0) << rev;
        for (W* c : spacecontexts()) {
            EXPECT_EQ(pwords(c), CTXWORDS) << rev;
            EXPECT_EQ(c[4], 2) << rev;
        }
        EXPECT_EQ(savedspaces(), saved) << rev;
        EXPECT_EQ(silines(), si) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
        EXPECT_EQ(runquiet(U"z←÷(d=0)∧0=⎕NC'#.d'"), 0u) << rev;
        // the call goes on in n and returns to the session's namespace
        EXPECT_EQ(runquiet(U"d←2 ⋄ →⎕LC"), 0u) << rev;
        EXPECT_EQ(runquiet(U"z←÷(0=≢⎕LC)∧(res=1.5)∧(n.here=1)∧(0=⎕NC'here')∧#≡⎕THIS"), 0u) << rev;
        EXPECT_TRUE(spacecontexts().empty()) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
        // )RESET
        ASSERT_EQ(loadbytes(b), 0) << rev;
        reset();
        EXPECT_TRUE(spacecontexts().empty()) << rev;
        EXPECT_EQ(runquiet(U"z←÷(0=≢⎕LC)∧(v≡⍳10)∧#≡⎕THIS"), 0u) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
        // and a copy from it
        ASSERT_EQ(runquiet(U"⎕EX 'v' 'n'"), 0u);
        EXPECT_EQ(copycmd(b, "ctxcopy.vws", U"v n"), 0u) << rev;
        EXPECT_EQ(runquiet(U"n.d←2 ⋄ z←÷(v≡⍳10)∧(1=n.here)∧1.5=n.stops 3"), 0u) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WsOldSpaceContextCall, testing::ValuesIn(ctxcases),
                         [](const testing::TestParamInfo<CtxCase>& i) { return casename(i.param.what, i.index); });

// Each context's slot w made to save v's array.
template <int w>
void savesarray() {
    W v = symget(find_symbol_in(P(rootns()[NS_TREE]), u"v", 1, ET_WCHAR16, 1));
    for (W* c : spacecontexts()) {
        if (isref(c[w])) _relpref(&c[w]);
        pcount(P(v))++;
        c[w] = v;
    }
}

struct CtxDamage {
    const char* what;
    uint16_t rev;
    W slots;
    void (*damage)();
};
const CtxDamage ctxdamages[] = {
    {"the older layout from 0x0B10", 0x0B10, 1, nullptr},
    {"the older layout from 0x0C00", 0x0C00, 1, nullptr},
    {"the older layout from the current revision", WSREVISION, 1, nullptr},
    {"a context that saves nothing from 0x0B0D", 0x0B0D, 0, nullptr},
    {"a context that saves nothing from the current revision", WSREVISION, 0, nullptr},
    {"the older layout saving an array", 0x0B0D, 1, savesarray<5>},
    {"a current context saving an array", WSREVISION, 2, savesarray<CTX_NS>},
    {"a current context saving an array as its class view", WSREVISION, 2, savesarray<CTX_INST>},
};

// Only revisions up to 0x0B0D kept the older layout, none a context that
// saves nothing, and none one that saves anything but a namespace (whose
// restoring would fail, and so the cut-back of that failure, without end):
// each is refused by a load and a copy, and a load leaves a clear workspace.
class WsOldSpaceContextDamaged : public WsOldSpaceContext, public testing::WithParamInterface<CtxDamage> {};

TEST_P(WsOldSpaceContextDamaged, IsRefused) {
    const CtxDamage& k = GetParam();
    Bytes b = suspended(k.rev, k.slots, U"res←n.stops 3", k.damage);
    ASSERT_EQ(runquiet(U"mark←1"), 0u);
    EXPECT_EQ(loadbytes(b), LC_NOTWS);
    EXPECT_FALSE(defined(U"mark"));
    EXPECT_TRUE(spacecontexts().empty());
    ImageSource src{-1, b.data(), b.size(), false};
    EXPECT_EQ(wsloadcopy(&src, b.size()), LC_NOTWS);
    EXPECT_EQ(memspace[COPYSPACE].start, nullptr);
    EXPECT_EQ(runquiet(U"z←÷6=(⍳3)+.×1 1 1"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WsOldSpaceContextDamaged, testing::ValuesIn(ctxdamages),
                         [](const testing::TestParamInfo<CtxDamage>& i) { return casename(i.param.what, i.index); });

TEST_F(WsOldSpaceContext, EveryTruncationGivesACodeAndAClearWorkspace) {
    for (uint16_t rev : {0x0B00, 0x0B0D}) {
        Bytes b = suspended(rev, 1);
        ASSERT_EQ(loadbytes(b), 0) << rev;
        eachtruncation(b, SIDEBLOCKBYTES, 1600, true);
    }
}

TEST_F(WsOldSpaceContext, FlippedBitsNeverCrashTheLoader) {
    Bytes b = suspended(0x0B0D, 1);
    flipgoverned(b, [](const Bytes& x) { return x; }, 0x4CF5AD432745937Fu);
    flipgoverned(b, [](const Bytes& x) { return x; }, 0xA0761D6478BD642Fu, true);
    b = suspended(0x0B00, 1);
    flipgoverned(b, [](const Bytes& x) { return x; }, 0xE7037ED1A0B428DBu);
    flipgoverned(b, [](const Bytes& x) { return x; }, 0x8EBC6AF09C88C6E3u, true);
}

// ---- what the names and localised names of an image say ----------------------------------------

// The byte offsets of the in-use records of image b that want takes.
template <class F>
std::vector<size_t> recordsin(const Bytes& b, F want) {
    std::vector<size_t> at;
    for (size_t i = WSHEADERBYTES + SIDEBLOCKBYTES; i + 8 < b.size();) {
        W s = W(le(b, i, 8));
        if (s < 0 && want(i)) at.push_back(i);
        i += size_t(s < 0 ? -s : s) * 8;
    }
    return at;
}

// The 16-bit name of the node whose record is at byte at of b.
std::u16string namein(const Bytes& b, size_t at) {
    std::u16string n;
    for (size_t i = at + 8 * SYM_NAME; i + 1 < b.size() && (b[i] | b[i + 1]); i += 2) n += char16_t(b[i] | b[i + 1] << 8);
    return n;
}

struct EntryCase {
    const char16_t* name;   // the localised name whose entry is changed
    uint32_t cls;           // the class that entry gives back
    bool refused;
};

// loc and ⎕IO localised on the state indicator: each entry's saved value
// must fit the class it gives back, and only a system name's entry has the
// system class.  A refusal leaves a clear workspace; a load gives the
// values back when the state indicator is cut.
TEST_F(WsUpgrade, LocalisedNamesGiveBackOnlyValuesOfTheirClass) {
    nostress();
    sample();
    ASSERT_EQ(runquiet(U"loc←'glob'"), 0u);
    si_pushlocals(2);
    ProtectedLocal k[2];   // the node and its local value
    protpushn(k, 2);
    k[0].pocket = si_ref(A(nodein(rootns(), u"loc")));
    k[1].pocket = A(mkint(7));
    si_shadowentry(0, &k[0].pocket, &k[1].pocket, NC_VAR);
    k[0].pocket = si_ref(A(sym_findtext(u"⎕IO", 3)));
    k[1].pocket = A(mkint(0));
    si_shadowentry(1, &k[0].pocket, &k[1].pocket, NC_SYS);
    protdrop(&k[0]);
    protdrop(&k[1]);
    std::string path = file("locals.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    si_cutback(1);
    UW base = le(b, 8, 8);
    // the frame on the state indicator (a template holds no namespace)
    std::vector<size_t> frames = recordsin(b, [&](size_t at) {
        uint32_t kw = uint32_t(le(b, at + 16, 4));
        return (kw & KW_KIND) == PK_FRAME && ((kw >> 12) & 0xF) == FC_LOCALS && le(b, at + 8 * LF_NS, 8);
    });
    ASSERT_EQ(frames.size(), 1u);
    std::map<std::u16string, size_t> state;   // each entry's saved class word, by name
    for (UW i = 0, n = le(b, frames[0] + 8 * LF_COUNT, 8); i < n; i++) {
        size_t e = frames[0] + 8 * (LF_ENTRIES + LE_WORDS * i);
        state[namein(b, WSHEADERBYTES + SIDEBLOCKBYTES + (le(b, e + 8 * LE_NODE, 8) - base))] = e + 8 * LE_STATE;
    }
    ASSERT_EQ(state.count(u"loc"), 1u);
    ASSERT_EQ(state.count(u"⎕IO"), 1u);
    ASSERT_EQ(b[state[u"loc"]] & LS_CLASS, NC_VAR);
    ASSERT_EQ(b[state[u"⎕IO"]] & LS_CLASS, NC_SYS);
    const EntryCase cases[] = {
        {u"loc", NC_VAR, false},  {u"loc", NC_LABEL, false}, {u"loc", NC_FN, true},  {u"loc", NC_OP, true},
        {u"loc", NC_METHOD, true}, {u"loc", NC_NS, true},     {u"loc", NC_LINK, true}, {u"loc", 5, true},
        {u"loc", NC_UNDEF, true}, {u"loc", NC_SYS, true},    {u"⎕IO", NC_SYS, false}, {u"⎕IO", NC_VAR, true},
        {u"⎕IO", NC_UNDEF, true},
    };
    for (const EntryCase& c : cases) {
        Bytes d = b;
        d[state[c.name]] = uint8_t((d[state[c.name]] & ~LS_CLASS) | c.cls);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        int code = loadbytes(d);
        std::string what = std::to_string(c.name[0]) + " " + std::to_string(c.cls);
        if (c.refused) {
            EXPECT_EQ(code, LC_NOTWS) << what;
            EXPECT_FALSE(defined(U"mark")) << what;
        } else {
            ASSERT_EQ(code, 0) << what;
            EXPECT_EQ(wscheckguarded(), 0) << what;
            si_cutback(1);
            EXPECT_EQ(runquiet(U"z←÷(loc≡'glob')∧⎕IO=1"), 0u) << what;
        }
        EXPECT_EQ(wscheckguarded(), 0) << what;
    }
}

struct OrderCase {
    uint16_t rev;
    char16_t to;   // the name v is given
    bool refused;
};

// The root tree's names f n r sq t v y with v renamed: a name in its place
// loads and is found; one out of place, or a second t, is refused, unless
// the image is of a revision whose trees the load sorts anew.
TEST_F(WsUpgrade, SymbolTreesOutOfOrderAreRefusedUnlessTheLoadSortsThem) {
    Bytes b = saved(U"", WSREVISION);
    ASSERT_EQ(nodein(rootns(), u"z"), nullptr);
    ASSERT_EQ(nodein(rootns(), u"u"), nullptr);
    std::vector<size_t> v = recordsin(b, [&](size_t at) {
        return (le(b, at + 16, 4) & (KW_KIND | SYMK_WIDE)) == (PK_SYMBOL | SYMK_WIDE) && W(le(b, at, 8)) < -6 &&
               namein(b, at) == u"v";
    });
    ASSERT_EQ(v.size(), 1u);
    const OrderCase cases[] = {
        {WSREVISION, u'u', false}, {WSREVISION, u'z', true}, {WSREVISION, u't', true},
        {0x1001, u'z', true},      {0x1000, u'z', false},    {0x0F02, u'z', false},
    };
    for (const OrderCase& c : cases) {
        Bytes d = b;
        d[2] = uint8_t(c.rev >> 8);
        d[3] = uint8_t(c.rev);
        d[v[0] + 8 * SYM_NAME] = uint8_t(c.to);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        int code = loadbytes(d);
        std::string what = std::to_string(c.rev) + " " + char(c.to);
        if (c.refused) {
            EXPECT_EQ(code, LC_NOTWS) << what;
            EXPECT_FALSE(defined(U"mark")) << what;
            continue;
        }
        ASSERT_EQ(code, 0) << what;
        std::u32string line = U"ok←÷(";
        line += char32_t(c.to);
        line += U"≡⍳10)∧(t≡'text' 'more'(1 2 3))∧9=sq 3";
        EXPECT_EQ(runquiet(line.c_str()), 0u) << what;
        EXPECT_FALSE(defined(U"v")) << what;
        EXPECT_EQ(wscheckguarded(), 0) << what;
    }
}

struct FnLayoutCase {
    const char* what;
    uint32_t version;   // bits 28-31 as written
    uint32_t flags;     // bits 21 (fix time and user) and 26 (declarations)
    W words;
    bool stamped;       // the fix time and user come along
};

// Whether image b is read whole into the copy space (then given back).
bool copyread(const Bytes& b) {
    ImageSource src{-1, b.data(), b.size(), false};
    int code = wsloadcopy(&src, b.size());
    copyspace_free();
    return code == 0;
}

// The kind word of the record at byte at of the other byte order's image f:
// its first four bytes, most significant first, the rest of the word 0.
void putotherkind(Bytes& f, size_t at, uint32_t kw) {
    for (size_t i = 0; i < 8; i++) f[at + 16 + i] = i < 4 ? uint8_t(kw >> (24 - 8 * i)) : 0;
}

// sq's record in an older layout, also held by w's item: a load makes one
// current record of it for both, with the words its layout has (a
// template made from its code where it had none), the same from an image
// of the other byte order, and so does a copy.
TEST_F(WsUpgrade, FunctionRecordsOfOlderLayoutsBecomeCurrentOnLoad) {
    constexpr uint32_t USER = FPK_HASUSER, DECLS = FPK_HASDECLS;
    const FnLayoutCase cases[] = {
        {"oldest, in 8 words", 0, USER, 8, true},
        {"first, bare", 1, 0, 6, false},
        {"first, with the fix time", 1, USER, 8, true},
        {"first, with declarations", 1, USER | DECLS, 9, true},
        {"first in 10 words, so second", 1, 0, 10, false},
        {"second", 2, USER, 10, true},
        {"third", 3, USER | DECLS, 11, true},
        {"third in 12 words", 3, 0, 12, false},
        {"current without the fix time", 4, DECLS, 12, false},
    };
    for (const FnLayoutCase& c : cases) {
        nostress();
        sample();
        ASSERT_EQ(runquiet(U"w←0"), 0u);
        W* node = nodein(rootns(), u"sq");
        W* cur = P(node[SYM_VALUE]);
        W fixtime = cur[FP_FIXTIME];
        // made in the layout its words have, its kind word as written put
        // in the image
        uint32_t has = c.version == 0 ? 1 : c.version == 1 && c.words >= 10 ? 2 : c.version;
        uint32_t kw = (kindword(cur) & 0x0FFFFFFFu & ~(USER | DECLS)) | c.flags | has << 28;
        W* old = record(kw, c.words, 2);
        cur = P(node[SYM_VALUE]);
        for (int k : {3, 4, 5}) old[k] = si_ref(cur[k]);
        if (c.flags & USER) old[FP_USER] = si_ref(cur[FP_USER]), old[FP_FIXTIME] = fixtime;
        if (c.version == 4) old[FP_FIXTIME] = 12345;   // no fix time without its flag
        if (c.version >= 2 || c.words >= 10) old[FP_TEMPLATE] = si_ref(cur[FP_TEMPLATE]);
        W prev = node[SYM_VALUE];
        node[SYM_VALUE] = A(old);
        _relpref(&prev);
        setwitem(old);
        std::string path = file("oldfn.vws");
        ASSERT_EQ(wssave(path.c_str(), IK_WS), 0) << c.what;
        Bytes b = slurp(path);
        Bytes other = foreign(b);
        if (c.version != has) {
            // the oldest layout: the lock bit at 4, the flags one bit up,
            // bits 21-26 at 16-21
            uint32_t written = c.version ? (kw & 0x0FFFFFFFu) | c.version << 28 : oldestfn(kw), f;
            ASSERT_EQ(kindlayout(written, UW(c.words)), kw) << c.what;
            std::vector<size_t> at = recordsin(b, [&](size_t i) { return le(b, i + 16, 8) == kw; });
            ASSERT_EQ(at.size(), 1u) << c.what;
            putle(b, at[0] + 16, written);
            ASSERT_TRUE(c.version == 0 || kindword_other(written, &f)) << c.what;
            putotherkind(other, at[0], c.version ? f : oldestfnother(kw));
        }
        ASSERT_EQ(runquiet(U"⎕EX 'sq' 'w'"), 0u);
        ASSERT_EQ(loadbytes(b), 0) << c.what;
        std::vector<W> native = liveheap();
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        ASSERT_EQ(loadbytes(other), 0) << c.what;
        EXPECT_EQ(liveheap(), native) << c.what;
        EXPECT_FALSE(defined(U"mark")) << c.what;
        W* f = P(symget(nodein(rootns(), u"sq")));
        ASSERT_EQ(pkind(f), PK_FUNCTION) << c.what;
        EXPECT_EQ(pwords(f), FNPOCKETWORDS) << c.what;
        EXPECT_EQ(kindword(f) >> 28, 4u) << c.what;
        EXPECT_EQ(static_cast<W*>(pdata(P(symget(nodein(rootns(), u"w")))))[0], A(f)) << c.what;
        EXPECT_EQ(pcount(f), 2) << c.what;
        EXPECT_EQ(f[FP_FIXTIME], c.stamped ? fixtime : 0) << c.what;
        EXPECT_EQ(bool(kindword(f) & USER), c.version < 4 || c.stamped) << c.what;
        EXPECT_TRUE(isref(f[FP_TEMPLATE])) << c.what;
        EXPECT_EQ(runquiet(U"z←÷(9=sq 3)∧(⎕NR 'sq')≡'r←sq y' 'r←y×y'"), 0u) << c.what;
        EXPECT_EQ(wscheckguarded(), 0) << c.what;
        for (const Bytes* image : {&b, &other}) EXPECT_TRUE(copyread(*image)) << c.what;
    }
}

// A free block of one or two words (an older writer's trims leave them)
// before a function record of the first layout does not hide the record from
// its conversion: it is made current like any other.
TEST_F(WsUpgrade, AFunctionRecordOfAnOlderLayoutAfterAFreeBlockOfOneOrTwoWordsIsMadeCurrent) {
    for (W small : {1, 2}) {
        nostress();
        sample();
        // gap, made before the record, gives up its last words to the block
        ASSERT_EQ(runquiet(U"w←0 ⋄ gap←8⍴0.5"), 0u);
        compact(0, -1);   // no hole before gap: the record comes after it
        W* cur = P(symget(nodein(rootns(), u"sq")));
        uint32_t kw = (kindword(cur) & 0x0FFFFFFFu & ~(FPK_HASUSER | FPK_HASDECLS)) | 1u << 28;
        W* old = record(kw, 6, 2);
        cur = P(symget(nodein(rootns(), u"sq")));
        for (int k : {3, 4, 5}) old[k] = si_ref(cur[k]);
        W* node = nodein(rootns(), u"sq");
        W prev = node[SYM_VALUE];
        node[SYM_VALUE] = A(old);
        _relpref(&prev);
        setwitem(old);
        std::string path = file("gap.vws");
        ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
        Bytes b = slurp(path);
        std::vector<size_t> fn = recordsin(b, [&](size_t i) { return le(b, i + 16, 8) == kw; });
        std::vector<size_t> gap = recordsin(b, [&](size_t i) {
            return (le(b, i + 16, 4) & KW_KIND) == PK_SIMPLE && le(b, i + 24, 8) == 8 && le(b, i + 32, 8) == 0x3FE0000000000000u;
        });
        ASSERT_EQ(fn.size(), 1u);
        ASSERT_EQ(gap.size(), 1u);
        ASSERT_LT(gap[0], fn[0]);
        W words = -W(le(b, gap[0], 8));
        putle(b, gap[0], uint64_t(small - words));
        putle(b, gap[0] + 24, uint64_t(8 - small));
        putle(b, gap[0] + size_t(words - small) * 8, uint64_t(small));
        ASSERT_EQ(runquiet(U"⎕EX 'sq' 'w' 'gap'"), 0u);
        ASSERT_EQ(loadbytes(b), 0) << small;
        W* f = P(symget(nodein(rootns(), u"sq")));
        EXPECT_EQ(pwords(f), FNPOCKETWORDS) << small;
        EXPECT_EQ(kindword(f) >> 28, 4u) << small;
        std::u32string check = U"z←÷(9=sq 3)∧(gap≡(8-" + std::u32string(1, U'0' + char32_t(small)) + U")⍴0.5)∧(⎕NR 'sq')≡'r←sq y' 'r←y×y'";
        EXPECT_EQ(runquiet(check.c_str()), 0u) << small;
        EXPECT_EQ(wscheckguarded(), 0) << small;
    }
}

// An external function (a subtyped record, the value of ap) whose kind word
// is of the oldest layout, in an image of either byte order: a load makes it
// a record of the current layout with its syntax and subtype, the same from
// both, that a call finds without its processor (or of a kind this build
// does not call); a copy reads both.
TEST_F(WsUpgrade, SubtypedRecordsOfTheOldestLayoutBecomeCurrentInEitherByteOrder) {
    struct Case {
        uint32_t syntax, subtype, error;   // the error of ap 1 (0: not called)
    };
    const Case cases[] = {{0x24, 0, ERR_VALUE}, {0x24, 3, ERR_NONCE}, {0x7FF, 5, 0}};
    for (const Case& c : cases) {
        nostress();
        sample();
        ASSERT_EQ(runquiet(U"ap←{⍵}"), 0u);
        uint32_t kw = PK_SUBTYPED | c.syntax << 4 | c.subtype << 20 | 1u << 28;
        W* rec = record(kw, 6);
        symset(nodein(rootns(), u"ap"), A(rec), NC_FN);
        std::string path = file("oldsub.vws");
        ASSERT_EQ(wssave(path.c_str(), IK_WS), 0) << c.subtype;
        Bytes b = slurp(path);
        Bytes other = foreign(b);
        std::vector<size_t> at = recordsin(b, [&](size_t i) { return le(b, i + 16, 8) == kw; });
        ASSERT_EQ(at.size(), 1u) << c.subtype;
        putle(b, at[0] + 16, oldestsubtyped(kw));
        putotherkind(other, at[0], oldestsubtypedother(kw));
        ASSERT_EQ(runquiet(U"⎕EX 'ap'"), 0u);
        ASSERT_EQ(loadbytes(b), 0) << c.subtype;
        W* node = nodein(rootns(), u"ap");
        ASSERT_TRUE(node && isref(symget(node))) << c.subtype;
        EXPECT_EQ(UW(P(symget(node))[2]), kw) << c.subtype;
        EXPECT_EQ(wscheckguarded(), 0) << c.subtype;
        std::vector<W> native = liveheap();
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        ASSERT_EQ(loadbytes(other), 0) << c.subtype;
        EXPECT_EQ(liveheap(), native) << c.subtype;
        EXPECT_FALSE(defined(U"mark")) << c.subtype;
        EXPECT_EQ(runquiet(U"z←÷3=⎕NC'ap'"), 0u) << c.subtype;
        if (c.error) {
            EXPECT_EQ(runquiet(U"ap 1"), c.error) << c.subtype;
        }
        EXPECT_EQ(wscheckguarded(), 0) << c.subtype;
        for (const Bytes* image : {&b, &other}) EXPECT_TRUE(copyread(*image)) << c.subtype;
    }
}

// The words an older layout lacks are not there: a record shorter than its
// layout (cut in the image, a free block after it), or of a layout not
// known, is refused.
TEST_F(WsUpgrade, AFunctionRecordShorterThanItsLayoutOrOfALaterOneIsRefused) {
    struct Cut {
        const char* what;
        uint32_t version, flags;
        W words, cut;   // as made, and in the image
    };
    const Cut cases[] = {
        {"first with the fix time in 7 words", 1, FPK_HASUSER, 8, 7},
        {"second in 9 words", 2, 0, 10, 9},
        {"third in 10 words", 3, 0, 11, 10},
        {"current in 11 words", 4, FPK_HASUSER, 12, 11},
        {"fifth", 5, FPK_HASUSER, 12, 12},
    };
    for (const Cut& c : cases) {
        nostress();
        sample();
        W* node = nodein(rootns(), u"sq");
        W* cur = P(node[SYM_VALUE]);
        uint32_t kw = (kindword(cur) & 0x0FFFFFFFu & ~FPK_HASUSER) | c.flags | std::min(c.version, 4u) << 28;
        W* old = record(kw, c.words);
        cur = P(node[SYM_VALUE]);
        for (int k : {3, 4}) old[k] = si_ref(cur[k]);
        W prev = node[SYM_VALUE];
        node[SYM_VALUE] = A(old);
        _relpref(&prev);
        std::string path = file("shortfn.vws");
        ASSERT_EQ(wssave(path.c_str(), IK_WS), 0) << c.what;
        Bytes b = slurp(path);
        std::vector<size_t> at = recordsin(b, [&](size_t i) { return le(b, i + 16, 8) == kw; });
        ASSERT_EQ(at.size(), 1u) << c.what;
        putle(b, at[0], uint64_t(-c.cut));
        if (c.cut < c.words) putle(b, at[0] + 8 * size_t(c.cut), uint64_t(c.words - c.cut));
        putle(b, at[0] + 16, (kw & 0x0FFFFFFFu) | c.version << 28);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        EXPECT_EQ(loadbytes(b), LC_NOTWS) << c.what;
        EXPECT_FALSE(defined(U"mark")) << c.what;
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), LC_NOTWS) << c.what;
        EXPECT_EQ(wscheckguarded(), 0) << c.what;
    }
}

// ---- externalised values: pocket areas after the heap ------------------------------------------

class WsAreas : public WsImage {
protected:
    Bytes image;
    Bytes sound;        // the image as saved, whatever a test does to image
    size_t areas = 0;   // byte offset of the first area record
    void SetUp() override {
        WsImage::SetUp();
        extvalue_init();
        savedsample(image, U"x1←8674⌶⍳100 ⋄ x2←8674⌶(⍳3)'ab'(2 2⍴1.5 2.5) ⋄ x3←8674⌶0J1 1J2", "a.vws");
        if (HasFatalFailure()) return;
        sound = image;
        areas = WSHEADERBYTES + SIDEBLOCKBYTES + size_t(le(image, 16, 8));
        ASSERT_LT(areas, image.size());
    }
    void expectrefused(const Bytes& b) {
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        EXPECT_EQ(loadbytes(b), LC_NOTWS);
        EXPECT_FALSE(defined(U"mark"));
        EXPECT_EQ(stateentry(XV_LIST), 0);
        EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u);
        // A copy refuses it too and lets go of the areas it read: a load
        // after it neither finds them in the way of its own (at the same
        // addresses) nor frees them again.
        Bytes copy = b;
        ImageSource src{-1, copy.data(), copy.size(), false};
        EXPECT_EQ(wsloadcopy(&src, copy.size()), LC_NOTWS);
        EXPECT_EQ(loadbytes(sound), 0);
        EXPECT_EQ(runquiet(U"z←1÷x3≡0J1 1J2"), 0u);
        EXPECT_EQ(wsloadcopy(&src, copy.size()), LC_NOTWS);
        EXPECT_EQ(loadbytes(b), LC_NOTWS);
        EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u);
    }
    // Single bits flipped in the areas of img (and their record headers):
    // each load works or is refused with nothing left of it.
    void flipareas(const Bytes& img, uint64_t seed) {
        int refused = 0;
        for (int round = 0; round < 1500; round++) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            size_t at = areas + size_t(seed >> 33) % (img.size() - areas);
            Bytes d = img;
            d[at] ^= uint8_t(1u << ((seed >> 24) & 7));
            ASSERT_EQ(runquiet(U"mark←1"), 0u);
            int code = loadbytes(d);
            if (code) {
                refused++;
                ASSERT_TRUE(code == LC_NOTWS || code == LC_TOOLARGE) << at;
                ASSERT_FALSE(defined(U"mark")) << at;
            } else {
                ASSERT_EQ(wscheckguarded(), 0) << at;
                ASSERT_NO_FATAL_FAILURE(usenames(at));
            }
            ASSERT_EQ(runquiet(U"w←+/⍳100 ⋄ ⎕EX 'x1' 'x2' 'x3'"), 0u) << at;
        }
        EXPECT_GT(refused, 0);
    }
    // The offset of area record k (0 the first).
    size_t record(int k) const {
        size_t at = areas;
        for (; k > 0; k--) at += SEGHEADERBYTES + size_t(le(image, at + 16, 8));
        return at;
    }
};

TEST_F(WsAreas, EachValueTravelsAsAnAreaAndComesBackOutsideTheHeapOnTheList) {
    EXPECT_EQ(le(image, 32, 4), 4u);   // 1 + three areas
    for (int k = 0; k < 3; k++) EXPECT_EQ(le(image, record(k) + 4, 2), uint64_t(SK_AREA));
    EXPECT_EQ(record(3), image.size());
    ASSERT_EQ(runquiet(U"⎕EX 'x1' 'x2' 'x3'"), 0u);
    ASSERT_EQ(loadbytes(image), 0);
    EXPECT_EQ(runquiet(U"z←1÷(x1≡⍳100)∧(x2≡(⍳3)'ab'(2 2⍴1.5 2.5))∧x3≡0J1 1J2"), 0u);
    int n = 0;
    for (W r = stateentry(XV_LIST); isref(r); r = P(r)[4], n++) {
        W* v = P(P(r)[3]);
        EXPECT_TRUE(v < heapstart || v >= heapend);
        EXPECT_EQ(P(r)[6], P(r)[3]);
        EXPECT_TRUE(extvalue_holds(P(r)[3]));
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(wscheckguarded(), 0);
    // erased, each block goes at once
    ASSERT_EQ(runquiet(U"⎕EX 'x1' 'x2' 'x3'"), 0u);
    EXPECT_EQ(stateentry(XV_LIST), 0);
    EXPECT_EQ(stateentry(XV_TAKEBACK), 0);
}

TEST_F(WsAreas, AValueStillHeldWhenItsReferenceGoesIsTakenBackIntoTheWorkspace) {
    ASSERT_EQ(runquiet(U"h←x2 ⋄ h2←⊂x1 ⋄ ⎕EX 'x1' 'x2'"), 0u);
    // h holds the reference itself; h2 the array fetched out of x1's block
    // x2's reference is still held by h; x1's block waits to be taken back
    ASSERT_TRUE(isref(stateentry(XV_TAKEBACK)));
    EXPECT_EQ(P(stateentry(XV_TAKEBACK))[4], 0);
    ASSERT_TRUE(extvalue_takeback());
    EXPECT_EQ(stateentry(XV_TAKEBACK), 0);
    EXPECT_EQ(wscheckguarded(), 0);
    EXPECT_EQ(runquiet(U"z←1÷((⊃h2)≡⍳100)∧h≡(⍳3)'ab'(2 2⍴1.5 2.5)"), 0u);
}

TEST_F(WsAreas, AnImageOfTheOtherByteOrderBringsItsValuesOutsideTheHeap) {
    Bytes f = foreign(image);
    ASSERT_NE(f, image);
    ASSERT_EQ(runquiet(U"⎕EX 'x1' 'x2' 'x3' ⋄ mark←1"), 0u);
    ASSERT_EQ(loadbytes(f), 0);
    EXPECT_FALSE(defined(U"mark"));
    EXPECT_EQ(runquiet(U"z←1÷(x1≡⍳100)∧(x2≡(⍳3)'ab'(2 2⍴1.5 2.5))∧x3≡0J1 1J2"), 0u);
    int n = 0;
    for (W r = stateentry(XV_LIST); isref(r); r = P(r)[4], n++) EXPECT_TRUE(extvalue_holds(P(r)[3]));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(wscheckguarded(), 0);
    // stored into, and saved again in this order
    EXPECT_EQ(runquiet(U"x2[2]←⊂'cd' ⋄ z←1÷x2≡(⍳3)'cd'(2 2⍴1.5 2.5)"), 0u);
    std::string path = file("again.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    ASSERT_EQ(loadbytes(slurp(path)), 0);
    EXPECT_EQ(runquiet(U"z←1÷(x1≡⍳100)∧(x2≡(⍳3)'cd'(2 2⍴1.5 2.5))∧x3≡0J1 1J2"), 0u);
}

TEST_F(WsAreas, EveryTruncationGivesACodeAndAClearWorkspace) {
    // Every length from a little before the areas to the end: exactly n
    // bytes, so that a read past them is a fault the sanitizer sees.
    for (size_t n = areas - 64; n < image.size(); n++) {
        Bytes cut(image.begin(), image.begin() + W(n));
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        ASSERT_EQ(loadbytes(cut), LC_NOTWS) << n;
        ASSERT_FALSE(defined(U"mark")) << n;
        ASSERT_EQ(stateentry(XV_LIST), 0) << n;
    }
    EXPECT_EQ(loadbytes(image), 0);
    EXPECT_TRUE(defined(U"x2"));
}

TEST_F(WsAreas, FlippedBitsInTheAreasNeverCrashTheLoader) { flipareas(image, 0x2545F4914F6CDD1Du); }

TEST_F(WsAreas, FlippedBitsInTheAreasOfTheOtherByteOrderNeverCrashTheLoader) {
    flipareas(foreign(image), 0x9E3779B97F4A7C15u);
}

TEST_F(WsAreas, AnAreaOfAnotherKindIsRefused) {
    image[record(1) + 4] = 49;
    expectrefused(image);
}

TEST_F(WsAreas, AnAreaWhoseAddressMeetsTheHeapIsRefused) {
    putle(image, record(0) + 24, le(image, 8, 8) + 64);
    expectrefused(image);
}

TEST_F(WsAreas, AnAreaThatNoReferenceHoldsIsRefused) {
    // the second area moved away from where its reference points
    putle(image, record(1) + 24, le(image, record(1) + 24, 8) + (uint64_t(1) << 32));
    expectrefused(image);
}

TEST_F(WsAreas, ACountOfAreasFarBeyondTheFileIsRefused) {
    for (uint32_t count : {5u, 0xFFFFFFFFu}) {
        Bytes b = image;
        for (int i = 0; i < 4; i++) b[32 + size_t(i)] = uint8_t(count >> (8 * i));
        expectrefused(b);
    }
}

TEST_F(WsAreas, AnImageWithATakeBackListIsRefused) {
    // a save takes every block back first; here the take-back slot names the
    // newest reference, its count raised so that the counts still agree
    W r = stateentry(XV_LIST);
    ASSERT_TRUE(isref(r));
    Bytes b = image;
    size_t pocket = WSHEADERBYTES + SIDEBLOCKBYTES + size_t(UW(r) - le(image, 8, 8));
    putle(b, pocket + 8, le(b, pocket + 8, 8) + 1);
    putle(b, WSHEADERBYTES + 8 * (56 + XV_TAKEBACK), UW(r));
    expectrefused(b);
    EXPECT_EQ(stateentry(XV_TAKEBACK), 0);
}

TEST_F(WsAreas, AnArrayOfAnAreaHoldingItselfIsRefused) {
    // x2's array made its own first item, its count raised so that the
    // counts still agree: taking it back would never end
    size_t at = record(1) + SEGHEADERBYTES;
    ASSERT_EQ(le(image, at + 16, 8) & KW_KIND, uint64_t(PK_NESTED));
    putle(image, at + 8, le(image, at + 8, 8) + 1);
    putle(image, at + 32, le(image, record(1) + 24, 8));
    expectrefused(image);
}

TEST_F(WsAreas, AnAreaNestedDeeperThanAValueCanBeMadeIsRefused) {
    // 9999 enclosures of a two-item vector: as deep as 8674⌶ makes
    Bytes b;
    savedsample(b, U"d←8674⌶⊂⍣9999⊢(,1)(,2)", "deep.vws");
    if (HasFatalFailure()) return;
    EXPECT_EQ(loadbytes(b), 0);
    EXPECT_EQ(runquiet(U"z←1÷(10001=≡d)∧(,2)≡2⊃⊃⍣9999⊢d"), 0u);
    // the first simple item made a nested vector of a code: one level more
    size_t rec = WSHEADERBYTES + SIDEBLOCKBYTES + size_t(le(b, 16, 8));
    size_t at = rec + SEGHEADERBYTES, end = at + size_t(le(b, rec + 16, 8)), nested = 0;
    while (at < end && (le(b, at, 8) >> 63 == 0 || (le(b, at + 16, 8) & KW_KIND) != PK_SIMPLE)) {
        W w = W(le(b, at, 8));
        if (w < 0) nested = at;
        at += size_t(w < 0 ? -w : w) * 8;
    }
    ASSERT_LT(at, end);
    ASSERT_EQ(le(b, nested + 24, 8), 2u);   // the two-item vector
    putle(b, at + 16, le(b, nested + 16, 8));
    putle(b, at + 32, 0);
    expectrefused(b);
}

TEST_F(WsAreas, ReferencesWithoutTheirAreasAreRefused) {
    // the header says no areas: the heap's references have no block
    Bytes b(image.begin(), image.begin() + W(areas));
    b[32] = 1;
    expectrefused(b);
}

TEST_F(WsAreas, AnImageReadForACopyHoldsItsBlocksUntilTheCopySpaceGoes) {
    ASSERT_EQ(runquiet(U"⎕EX 'x1' 'x2' 'x3' ⋄ mark←1"), 0u);
    ASSERT_EQ(extvalue_blocks(), 0);
    ImageSource src{-1, image.data(), image.size(), false};
    ASSERT_EQ(wsloadcopy(&src, image.size()), 0);
    EXPECT_EQ(extvalue_blocks(), 3);
    int prev = setspace(COPYSPACE);
    int n = 0;
    for (W r = stateentry(XV_LIST); isref(r); r = P(r)[4], n++) EXPECT_TRUE(extvalue_holds(P(r)[3]));
    setspace(prev);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(stateentry(XV_LIST), 0);
    copyspace_free();
    EXPECT_EQ(extvalue_blocks(), 0);
    EXPECT_TRUE(defined(U"mark"));
}

// ---- namespaces and classes of the oldest revisions -----------------------------------------------

class WsOldSpaces : public WsUpgrade {
protected:
    void TearDown() override {
        oothischeck_hook = nullptr;
        nsweakdrop_hook = nullptr;
        WsUpgrade::TearDown();
    }
    void SetUp() override {
        WsUpgrade::SetUp();
        nostress();
        classsystem();
        ASSERT_EQ(runquiet(U"'n' ⎕NS '' ⋄ n.x←'inner' ⋄ n.⎕FX 'r←h' 'r←x' ⋄ 'n.c' ⎕NS '' ⋄ n.c.y←5 ⋄ a←n ⋄ t←n n 7 ⋄ 'k' ⎕NS ''"), 0u);
        ASSERT_EQ(runquiet(U"⎕FIX ':Class cl' ':Field Public Shared sx←''class''' ':Field Public f←3' '∇r←m' ':Access Public Shared' 'r←sx' '∇' '∇r←im' ':Access Public' 'r←f+sx≡''class''' '∇' ':EndClass'"), 0u);
    }
    // What the sample shows when its namespaces and class work: 1.
    static constexpr const char32_t* SOUND =
        U"z←(⍳(n.x≡'inner')∧('inner'≡n.h)∧(5=n.c.y)∧(a≡n)∧(n≡⊃t)∧(t[1]≡t[2])∧(n.c.##≡n)∧(#≡n.##)∧(0=k.⎕NC 'x')∧('class'≡cl.m)∧('class'≡cl.sx)∧4=(⎕NEW cl).im)[1]";
    static W* space(const char16_t* name) {
        W* node = nodein(rootns(), name);
        return node && isref(symget(node)) ? nsderef(P(symget(node))) : nullptr;
    }
    // The namespace records of the heap with slots slots.
    static int records(W slots) {
        int k = 0;
        for (W* p = heapstart; *p; p += pwords(p)) k += *p < 0 && ptag(p) == TAG_NAMESPACE && p[4] == slots;
        return k;
    }
    // The records that stood for a moved one (none once a load is complete).
    static int strays() {
        int k = 0;
        for (W* p = heapstart; *p; p += pwords(p)) k += *p < 0 && ptag(p) == 0x5D45;
        return k;
    }
    // Slots that hold target.
    static int holders(W* target) {
        struct Count {
            W target;
            int n;
        } c{A(target), 0};
        walkall([](W* slot, void* d) { static_cast<Count*>(d)->n += *slot == static_cast<Count*>(d)->target; }, &c);
        return c.n;
    }
    // Namespace name given the older layout of seven slots (its flags in
    // word 12, no release chain's link), every slot that held it holding it.
    static void sevenslots(const char16_t* name) {
        W* o = getspace(NSWORDS - 1);   // before any address is taken
        W* ns = space(name);
        ASSERT_NE(ns, nullptr);
        ASSERT_EQ(ns[NS_CHAIN], 0);
        std::memcpy(o + 1, ns + 1, 4 * sizeof(W));
        o[4] = 7;
        std::memcpy(o + 5, ns + 5, 7 * sizeof(W));
        o[12] = ns[NS_FLAGS];
        struct Move {
            W from, to;
        } m{A(ns), A(o)};
        walkall([](W* slot, void* d) {
            auto* m = static_cast<Move*>(d);
            if (*slot == m->from) *slot = m->to;
        }, &m);
        std::memset(ns + 3, 0, (NSWORDS - 3) * sizeof(W));
        pcount(ns) = 0;
        freespace(ns);
    }
    // Class name's parts chain emptied, as the revisions before its own
    // part kept it.
    static void noownpart(const char16_t* name) {
        W* info = ooinfo(space(name));
        ASSERT_NE(info, nullptr);
        W* parts = static_cast<W*>(pdata(info)) + CI_PARTS;
        ASSERT_TRUE(isref(*parts));
        ASSERT_EQ(P(*parts)[IP_NEXT], 0);
        _relpref(parts);
        *parts = 0;
    }
    // The workspace saved: its image as this build writes it.
    Bytes image() {
        std::string path = file("spaces.vws");
        EXPECT_EQ(wssave(path.c_str(), IK_WS), 0);
        return slurp(path);
    }
    // Image b given revision rev, with the symbol nodes' bit 30 that rev kept.
    static Bytes asrev(const Bytes& b, uint16_t rev) {
        Bytes r = rev <= 0x0B0C ? oldsymbolbits(b) : b;
        r[2] = uint8_t(rev >> 8);
        r[3] = uint8_t(rev);
        return r;
    }
    static void expectrefused(const Bytes& b, const char* what) {
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        EXPECT_EQ(loadbytes(b), LC_NOTWS) << what;
        EXPECT_FALSE(defined(U"mark")) << what;
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), LC_NOTWS) << what;
        EXPECT_EQ(memspace[COPYSPACE].start, nullptr) << what;
        EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u) << what;
    }
};

// A namespace of seven slots held from several places becomes one current
// record that every one of them holds, its flags kept; so do its child and
// a namespace held once.  A copy takes them so too.
TEST_F(WsOldSpaces, NamespacesOfSevenSlotsBecomeCurrentWithEveryReferenceMoved) {
    W flags = space(u"n")[NS_FLAGS];
    int spaces = records(8);
    ASSERT_EQ(runquiet(U"c←n.c"), 0u);
    int held = holders(space(u"n"));
    ASSERT_GE(held, 4);
    for (const char16_t* name : {u"n", u"k", u"c"}) ASSERT_NO_FATAL_FAILURE(sevenslots(name));
    ASSERT_EQ(records(7), 3);
    ASSERT_EQ(wscheckguarded(), 0);
    Bytes b0 = image();
    for (uint16_t rev : {0x0B00, 0x0B01, 0x0B02, 0x0B05, 0x0B06}) {
        Bytes b = asrev(b0, rev);
        ASSERT_EQ(runquiet(U"⎕EX 'n' 'a' 't' 'k' 'c' 'cl'"), 0u);
        ASSERT_EQ(loadbytes(b), 0) << rev;
        EXPECT_EQ(records(7), 0) << rev;
        EXPECT_EQ(strays(), 0) << rev;
        EXPECT_EQ(records(8), spaces) << rev;
        EXPECT_EQ(holders(space(u"n")), held) << rev;
        EXPECT_EQ(space(u"n")[NS_FLAGS], flags) << rev;
        EXPECT_EQ(runquiet(SOUND), 0u) << rev;
        EXPECT_EQ(runquiet(U"z←(⍳c≡n.c)[1]"), 0u) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
        ASSERT_EQ(runquiet(U"⎕EX 'n' 'a' 't' ⋄ mine←42"), 0u);
        ASSERT_EQ(copycmd(b, "spacesold.vws", U"n a t"), 0u) << rev;
        EXPECT_EQ(runquiet(U"z←(⍳(mine=42)∧(n.x≡'inner')∧('inner'≡n.h)∧(5=n.c.y)∧(a≡n)∧n≡⊃t)[1]"), 0u) << rev;
        EXPECT_EQ(records(7), 0) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
    }
}

// A class of the revisions before its own part gets it: the part holds the
// class, its members' tree (the class's own, shared as a fix shares it)
// and its system-variable vector.  Its shared members and an instance work,
// loaded or copied.  A class that has its part is left alone.
TEST_F(WsOldSpaces, AClassWithoutItsOwnPartGetsItAndItsInstancesWork) {
    struct Case {
        uint16_t rev;
        bool old;
    };
    for (Case c : {Case{0x0B07, true}, Case{0x0B08, true}, Case{0x0B00, true}, Case{0x0B07, false}, Case{0x0B08, false}}) {
        ASSERT_EQ(runquiet(U"⎕EX 'cl' ⋄ ⎕FIX ':Class cl' ':Field Public Shared sx←''class''' ':Field Public f←3' '∇r←m' ':Access Public Shared' 'r←sx' '∇' '∇r←im' ':Access Public' 'r←f+sx≡''class''' '∇' ':EndClass'"), 0u);
        if (c.old) {
            ASSERT_NO_FATAL_FAILURE(noownpart(u"cl"));
        }
        Bytes b = asrev(image(), c.rev);
        ASSERT_EQ(runquiet(U"⎕EX 'cl'"), 0u);
        ASSERT_EQ(loadbytes(b), 0) << c.rev;
        W* cl = space(u"cl");
        W part = ooinfoitem(cl, CI_PARTS);
        ASSERT_TRUE(isref(part)) << c.rev;
        W* p = P(part);
        EXPECT_EQ(ptag(p), 0x5A55u) << c.rev;
        EXPECT_EQ(pwords(p), 9) << c.rev;
        EXPECT_EQ(p[IP_NEXT], 0) << c.rev;
        EXPECT_EQ(P(p[IP_CLASS]), cl) << c.rev;
        EXPECT_EQ(p[IP_SYSVARS], cl[NS_SYSVARS]) << c.rev;
        ASSERT_TRUE(isref(p[IP_TREE])) << c.rev;
        EXPECT_NE(find_symbol_in(P(p[IP_TREE]), u"sx", 2, ET_WCHAR16, 1), nullptr) << c.rev;
        // the namespace's tree shared, as a fix leaves it
        EXPECT_EQ(cl[NS_TREE], p[IP_TREE]) << c.rev;
        EXPECT_EQ(runquiet(SOUND), 0u) << c.rev;
        EXPECT_EQ(runquiet(U"i←⎕NEW cl ⋄ i.f←5 ⋄ z←(⍳(6=i.im)∧'class'≡i.sx)[1] ⋄ ⎕EX 'i'"), 0u) << c.rev;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev;
        // (a copy space holds it so too)
        ImageSource src{-1, b.data(), b.size(), false};
        ASSERT_EQ(wsloadcopy(&src, b.size()), 0) << c.rev;
        setspace(COPYSPACE);
        W* copied = space(u"cl");
        W own = copied ? ooinfoitem(copied, CI_PARTS) : 0;
        bool sound = isref(own) && P(P(own)[IP_CLASS]) == copied && P(own)[IP_TREE] == copied[NS_TREE];
        setspace(MAINSPACE);
        copyspace_free();
        EXPECT_TRUE(sound) << c.rev;
    }
}

// A namespace record of seven slots only in the revisions that kept them,
// any other count never, nor the record that stands for a moved one, nor a
// weak reference to an old record (it holds no count to move): each is
// refused by a load and a copy, which leave nothing behind.
TEST_F(WsOldSpaces, NamespaceRecordsOfAnotherLayoutOrRevisionAreRefused) {
    struct Case {
        const char* what;
        uint16_t rev;
        size_t word;   // of n's record, 0 for none
        uint64_t value;
    };
    const Case cases[] = {
        {"seven slots at 0x0B07", 0x0B07, 0, 0},
        {"seven slots at 0x0B0D", 0x0B0D, 0, 0},
        {"seven slots at 0x0C00", 0x0C00, 0, 0},
        {"seven slots now", WSREVISION, 0, 0},
        {"six slots", 0x0B00, 4, 6},
        {"no slots", 0x0B00, 4, 0},
        {"nine slots", 0x0B00, 4, 9},
        {"2^40 slots", 0x0B00, 4, uint64_t(1) << 40},
        {"the tag of a moved record", 0x0B00, 2, 0x5D45},
    };
    ASSERT_NO_FATAL_FAILURE(sevenslots(u"n"));
    Bytes b0 = image();
    std::vector<size_t> sevens =
        recordsin(b0, [&](size_t i) { return le(b0, i + 16, 4) == TAG_NAMESPACE && le(b0, i + 32, 8) == 7; });
    ASSERT_EQ(sevens.size(), 1u);
    size_t n = sevens[0];
    for (const Case& c : cases) {
        Bytes b = asrev(b0, c.rev);
        if (c.word) putle(b, n + 8 * c.word, c.value);
        ASSERT_NO_FATAL_FAILURE(expectrefused(b, c.what));
    }
    // the image itself is sound
    ASSERT_EQ(loadbytes(asrev(b0, 0x0B00)), 0);
    EXPECT_EQ(runquiet(SOUND), 0u);
}

TEST_F(WsOldSpaces, AWeakReferenceToANamespaceOfSevenSlotsIsRefused) {
    weakref_init();
    ProtectedLocal keep;
    protpush(&keep, nodein(rootns(), u"k")[SYM_VALUE]);
    pcount(P(keep.pocket))++;
    weakref_new(&keep.pocket);
    protdrop(&keep);
    ASSERT_NO_FATAL_FAILURE(sevenslots(u"k"));
    ASSERT_NO_FATAL_FAILURE(expectrefused(asrev(image(), 0x0B00), "a weak reference"));
}

// Revisions up to 0x0B01 kept in state entry 38 what the release chain's
// head replaced: it is released, the entries beside it left alone.  (A
// writer keeps no chain: the image is given one by hand, the array that
// entry 39 holds, counted.)
TEST_F(WsOldSpaces, StateEntry38IsReleasedByRevisionsUpTo0x0B01) {
    ASSERT_EQ(runquiet(U"e39←⍳3"), 0u);
    stateentry(SE_NSCHAIN + 1) = si_ref(symget(nodein(rootns(), u"e39")));
    ASSERT_EQ(runquiet(U"⎕EX 'e39'"), 0u);
    W inst = stateentry(SE_CURINST);
    Bytes b0 = image();
    size_t e38 = WSHEADERBYTES + 8 * size_t(56 + SE_NSCHAIN), e39 = e38 + 8;
    putle(b0, e38, le(b0, e39, 8));
    size_t array = WSHEADERBYTES + SIDEBLOCKBYTES + size_t(le(b0, e39, 8) - le(b0, 8, 8));
    ASSERT_EQ(le(b0, array + 8, 8), 1u);
    putle(b0, array + 8, 2);
    for (uint16_t rev : {0x0B00, 0x0B01}) {
        Bytes b = asrev(b0, rev);
        ASSERT_EQ(loadbytes(b), 0) << rev;
        EXPECT_EQ(stateentry(SE_NSCHAIN), 0) << rev;
        W kept = stateentry(SE_NSCHAIN + 1);
        ASSERT_TRUE(isref(kept)) << rev;
        EXPECT_EQ(pocketcount(P(kept)), 3u) << rev;
        EXPECT_EQ(pcount(P(kept)), 1u) << rev;
        EXPECT_EQ(stateentry(SE_CURINST), inst) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
        EXPECT_EQ(runquiet(SOUND), 0u) << rev;
    }
    _relpref(&stateentry(SE_NSCHAIN + 1));
}

// Damaged images of the oldest revision holding those records are refused
// like any other, and what a load lets through is converted without a crash.
class WsOldSpacesDamaged : public WsOldSpaces {
protected:
    void SetUp() override {
        WsOldSpaces::SetUp();
        ASSERT_EQ(runquiet(U"c←n.c"), 0u);
        for (const char16_t* name : {u"n", u"k", u"c"}) ASSERT_NO_FATAL_FAILURE(sevenslots(name));
        ASSERT_NO_FATAL_FAILURE(noownpart(u"cl"));
        old = asrev(image(), 0x0B00);
    }
    Bytes old;
};

TEST_F(WsOldSpacesDamaged, EveryTruncationGivesACodeAndAClearWorkspace) {
    eachtruncation(old, SIDEBLOCKBYTES, 1600, true);
    ASSERT_EQ(loadbytes(old), 0);
    EXPECT_EQ(runquiet(SOUND), 0u);
}
TEST_F(WsOldSpacesDamaged, FlippedBitsNeverCrashTheLoader) {
    flipgoverned(old, [](const Bytes& b) { return b; }, 0x7A3C1E5F90B2D468u);
}
TEST_F(WsOldSpacesDamaged, FlippedKindWordBitsNeverCrashTheLoader) {
    flipgoverned(old, [](const Bytes& b) { return b; }, 0x3D1F6B2E8C4A9071u, true);
}

// The g, n and cl of the image d (written as file name), asked for by )COPY
// and by ⎕CY, are refused: neither brings anything in, and the workspace
// goes on as it was.
void copiesrefused(const std::string& path, const Bytes& d, const std::string& what) {
    qsave_init();
    wsfromcode_init();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(d.data(), 1, d.size(), f);
    std::fclose(f);
    std::u32string name(path.begin(), path.end()), arg = name + U" g n cl";
    std::u32string cy = U"(↑'g' 'n' 'cl') ⎕CY '" + name + U"'";
    ASSERT_EQ(runquiet(U"⎕EX 'g' 'n' 'cl' ⋄ mark←1"), 0u);
    caughtrun([&] { cmd_copy(arg.data()); });
    EXPECT_NE(runquiet(cy.c_str()), 0u) << what;
    loadfromcode = LoadFromCode{};
    EXPECT_EQ(runquiet(U"z←÷(0=⎕NC 'g')∧(0=⎕NC 'n')∧(0=⎕NC 'cl')∧mark=1"), 0u) << what;
    EXPECT_EQ(memspace[COPYSPACE].start, nullptr) << what;
    EXPECT_EQ(wscheckguarded(), 0) << what;
}


// ---- revisions up to 0x0B04 ----------------------------------------------------------------------

// A workspace of what revisions up to 0x0B04 kept otherwise, made old on
// demand: class cl's property types (p, shared, and q of instance i), the
// information vectors of cl and i, sq's declared names, the current
// instance, and calls suspended in g at its division (frames of both).
class WsUpTo0x0B04 : public WsUpgrade {
protected:
    void TearDown() override {
        oothischeck_hook = nullptr;
        nsweakdrop_hook = nullptr;
        WsUpgrade::TearDown();
    }
    void SetUp() override {
        WsUpgrade::SetUp();
        nostress();
        classsystem();
        sample();
        ASSERT_EQ(runquiet(U"⎕FIX ':Class cl' ':Field Public Shared store←5' ':Property p' ':Access Public Shared' "
                           U"'∇r←Get' 'r←store×2' '∇' '∇Set a' 'store←a.NewValue' '∇' ':EndProperty' ':Property q' "
                           U"':Access Public' '∇r←Get' 'r←store+1' '∇' ':EndProperty' ':EndClass'"),
                  0u);
        ASSERT_EQ(runquiet(U"src←⎕SRC cl ⋄ cl.p←7 ⋄ i←⎕NEW cl ⋄ ⎕FX 'r←g y;a' 'a←y' 'r←a÷d' ⋄ ⎕FX 'calls x' 'b←10+g x' ⋄ d←0 ⋄ b←0"),
                  0u);
        ASSERT_EQ(runquiet(U"calls 4"), uint32_t(ERR_DOMAIN));
    }
    std::vector<std::u16string> currentprops;   // as the current image has them
    enum : unsigned { FRAMES = 1, PROPERTIES = 2, INFO = 4, DECLS = 8, INSTANCE = 16 };
    static bool callframe(W* p) { return *p < 0 && pkind(p) == PK_FRAME && pclass(p) == FC_FUNCTION; }
    static W* spacenamed(const char16_t* name) {
        W* node = nodein(rootns(), name);
        return node && isref(symget(node)) ? nsderef(P(symget(node))) : nullptr;
    }
    static W* sqrecord() { return P(symget(nodein(rootns(), u"sq"))); }
    // The namespaces whose information vector has n items.
    static std::vector<W*> infoof(UW n) {
        std::vector<W*> r;
        for (W* p = heapstart; *p; p += pwords(p))
            if (*p < 0 && hastag(p, TAG_NAMESPACE) && ooinfo(p) && pocketcount(ooinfo(p)) == n) r.push_back(p);
        return r;
    }
    // The property types that names hold: each name, and whether it and the
    // name its property type keeps (if any) belong to an instance.
    static std::vector<std::u16string> properties() {
        std::vector<std::u16string> r;
        auto where = [](W* node) { return std::u16string(isref(node[SYM_OWNER]) && (nsderef(P(node[SYM_OWNER]))[NS_FLAGS] & OOF_INSTANCE) ? u" instance" : u" class"); };
        for (W* p = heapstart; *p; p += pwords(p)) {
            if (*p > 0 || pkind(p) != PK_SYMBOL || pwords(p) <= POOLNODEWORDS || !isresource(p[SYM_VALUE], SUB_PROPTYPE)) continue;
            W kept = P(p[SYM_VALUE])[PT_SYMBOL];
            r.push_back(symname(p) + where(p) + (isref(kept) ? std::u16string(symname(P(kept))) + where(P(kept)) : u"none"));
        }
        std::sort(r.begin(), r.end());
        return r;
    }
    // Every call frame cut to 24 words: the caller's token offset, a number,
    // goes.
    static void oldframes() {
        for (W* p = heapstart; *p; p += pwords(p))
            if (callframe(p) && pwords(p) == FNFRAMEWORDS) splitoff(p, FNFRAMEWORDS - 1);
    }
    // Every property type a name holds without its name (a shared one's is
    // held by the instance's name too).
    static void oldproperties() {
        for (W* p = heapstart; *p; p += pwords(p))
            if (*p < 0 && pkind(p) == PK_SYMBOL && pwords(p) > POOLNODEWORDS && isresource(p[SYM_VALUE], SUB_PROPTYPE))
                si_drop(&P(p[SYM_VALUE])[PT_SYMBOL]);
    }
    // Every information vector cut to its first n items (the last, the
    // source file, is empty in these).
    static void shortinfo(UW n) {
        for (std::vector<W*> all = infoof(CI_ITEMS); !all.empty(); all = infoof(CI_ITEMS)) {
            ASSERT_EQ(ooinfoitem(all[0], CI_FILE), 0);
            W* v = getarray(ET_NESTED, 1, n);
            W* ns = infoof(CI_ITEMS)[0];   // after the allocation
            for (UW k = 0; k < n; k++) static_cast<W*>(pdata(v))[k] = si_ref(static_cast<W*>(pdata(ooinfo(ns)))[k]);
            W old = ns[NS_CLASS];
            ns[NS_CLASS] = A(v);
            _relpref(&old);
        }
    }
    // The workspace with the records olds names in their old forms (sq's
    // declared names held by a vector, the value of decls), saved as rev
    // (with the symbol bits of that revision).
    Bytes oldimage(unsigned olds, uint16_t rev, UW info = CI_ITEMS - 1, const char16_t* decls = u"t") {
        if (olds & FRAMES) oldframes();
        if (olds & PROPERTIES) oldproperties();
        if (olds & INFO) shortinfo(info);
        if (olds & DECLS) sqrecord()[FP_DECLS] = si_ref(symget(nodein(rootns(), decls)));
        if (olds & INSTANCE) stateentry(SE_CURINST) = si_ref(A(spacenamed(u"cl")));
        std::string path = file("upto0b04.vws");
        EXPECT_EQ(wssave(path.c_str(), IK_WS), 0);
        Bytes b = slurp(path);
        b[2] = uint8_t(rev >> 8);
        b[3] = uint8_t(rev);
        return rev <= 0x0B0C ? oldsymbolbits(b) : b;
    }
    // What the loaded workspace holds is current, and the suspended calls,
    // the class, its instance and sq work as before.
    void loadedcurrent(const char* what) const {
        for (W* p = heapstart; *p; p += pwords(p))
            if (callframe(p)) EXPECT_EQ(pwords(p), FNFRAMEWORDS) << what;
        EXPECT_EQ(properties(), currentprops) << what;
        EXPECT_EQ(infoof(CI_ITEMS).size(), 2u) << what;
        EXPECT_EQ(sqrecord()[FP_DECLS], 0) << what;
        EXPECT_EQ(wscheckguarded(), 0) << what;
        EXPECT_EQ(runquiet(U"z←(⍳(⎕LC≡2 1)∧(src≡⎕SRC cl)∧(14=cl.p)∧(8=i.q)∧(9=sq 3)∧(⎕NR 'sq')≡'r←sq y' 'r←y×y')[1]"), 0u) << what;
        EXPECT_EQ(runquiet(U"cl.p←3 ⋄ z←(⍳(6=cl.p)∧4=i.q)[1]"), 0u) << what;
        ASSERT_EQ(runquiet(U"d←2"), 0u);
        ASSERT_EQ(runquiet(U"→⎕LC"), 0u) << what;
        EXPECT_EQ(runquiet(U"z←(⍳(0=≢⎕LC)∧b=12)[1]"), 0u) << what;
        EXPECT_EQ(wscheckguarded(), 0) << what;
    }
};

// An image of 0x0B03 with every old record, and one of 0x0B04 with those it
// may hold, load as the current workspace: each suspended call resumes in a
// frame of the current size, each property type knows its name again, the
// information vectors have their 11 items and the declared names are let go;
// 0x0B03 lets go of the current instance; the class keeps its source.  A
// )COPY from them works too.
TEST_F(WsUpTo0x0B04, AnImageWithTheOldRecordsLoadsAndCopiesAsTheCurrentOne) {
    struct Case {
        uint16_t rev;
        unsigned olds;
    };
    const Case cases[] = {
        {0x0B03, FRAMES | PROPERTIES | INFO | DECLS | INSTANCE},
        {0x0B04, INFO | DECLS | INSTANCE},
        {0x0B03, FRAMES},
        {0x0B04, 0},
    };
    Bytes current = oldimage(0, WSREVISION);
    currentprops = properties();
    // p and q of the class, p and q of the instance, each keeping its name
    ASSERT_EQ(currentprops, (std::vector<std::u16string>{u"p classp class", u"p instancep class", u"q classq class",
                                                         u"q instanceq instance"}));
    W tcount = pcount(P(symget(nodein(rootns(), u"t"))));
    for (const Case& c : cases) {
        std::string what = std::to_string(c.rev) + "/" + std::to_string(c.olds);
        ASSERT_EQ(loadbytes(current), 0);
        Bytes b = oldimage(c.olds, c.rev);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        ASSERT_EQ(loadbytes(b), 0) << what;
        EXPECT_FALSE(defined(U"mark")) << what;
        // the instance is let go by 0x0B03 only
        W* cl = spacenamed(u"cl");
        EXPECT_EQ(stateentry(SE_CURINST), c.rev > 0x0B03 && (c.olds & INSTANCE) ? A(cl) : 0) << what;
        si_drop(&stateentry(SE_CURINST));
        EXPECT_EQ(pcount(P(symget(nodein(rootns(), u"t")))), tcount) << what;
        loadedcurrent(what.c_str());
        // a copy of the functions
        ASSERT_EQ(runquiet(U"⎕EX 'g' 'sq' 'cl' ⋄ mine←42 ⋄ d←4"), 0u);
        ASSERT_EQ(copycmd(b, "copied.vws", U"sq g cl"), 0u) << what;
        EXPECT_EQ(runquiet(U"z←(⍳(mine=42)∧(9=sq 3)∧(2=g 8)∧(14=cl.p)∧(src≡⎕SRC cl)∧(⎕NR 'sq')≡'r←sq y' 'r←y×y')[1]"), 0u) << what;
        EXPECT_EQ(wscheckguarded(), 0) << what;
    }
}

// Each old record in an image of a revision that cannot hold it, and one
// outside its old form, is refused by a load (a clear workspace) and by a
// copy (the workspace as it was).
TEST_F(WsUpTo0x0B04, AnOldRecordOfALaterRevisionOrOfAnotherFormIsRefused) {
    struct Case {
        const char* what;
        unsigned olds;
        uint16_t rev;
        UW info = CI_ITEMS - 1;
        const char16_t* decls = u"t";
    };
    const Case cases[] = {
        {"a call frame of 24 words", FRAMES, 0x0B04},
        {"a call frame of 24 words", FRAMES, WSREVISION},
        {"a property type without its name", PROPERTIES, 0x0B04},
        {"a property type without its name", PROPERTIES, 0x0B0D},
        {"an information vector without its last item", INFO, 0x0B0D},
        {"an information vector without its last item", INFO, WSREVISION},
        {"an information vector of nine items", INFO, 0x0B04, CI_ITEMS - 2},
        {"an information vector of nine items", INFO, 0x0B03, CI_ITEMS - 2},
        {"declared names", DECLS, 0x0B10},
        {"declared names", DECLS, WSREVISION},
        {"declared names in a simple vector", DECLS, 0x0B04, CI_ITEMS - 1, u"v"},
    };
    Bytes current = oldimage(0, WSREVISION);
    for (const Case& c : cases) {
        std::string what = std::string(c.what) + " of " + std::to_string(c.rev);
        ASSERT_EQ(loadbytes(current), 0);
        Bytes b = oldimage(c.olds, c.rev, c.info, c.decls);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), LC_NOTWS) << what;
        EXPECT_EQ(memspace[COPYSPACE].start, nullptr) << what;
        EXPECT_TRUE(defined(U"mark")) << what;
        EXPECT_EQ(loadbytes(b), LC_NOTWS) << what;
        EXPECT_FALSE(defined(U"mark") || defined(U"v")) << what;
        EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u) << what;
    }
}

// Damaged images of 0x0B03 holding every old record give a code and a clear
// workspace, and what a load of one lets through never crashes.
TEST_F(WsUpTo0x0B04, EveryTruncationGivesACodeAndAClearWorkspace) {
    eachtruncation(oldimage(FRAMES | PROPERTIES | INFO | DECLS | INSTANCE, 0x0B03), SIDEBLOCKBYTES, 1600, true);
}
TEST_F(WsUpTo0x0B04, FlippedBitsNeverCrashTheLoader) {
    Bytes b = oldimage(FRAMES | PROPERTIES | INFO | DECLS | INSTANCE, 0x0B03);
    flipgoverned(b, [](const Bytes& i) { return i; }, 0x3C6EF372FE94F82Bu);
}
TEST_F(WsUpTo0x0B04, FlippedKindWordBitsNeverCrashTheLoader) {
    Bytes b = oldimage(FRAMES | PROPERTIES | INFO | DECLS | INSTANCE, 0x0B03);
    flipgoverned(b, [](const Bytes& i) { return i; }, 0xA54FF53A5F1D36F1u, true);
}

// ---- fields and name owners that revisions 0x0B09 to 0x0B0B kept otherwise ------------------------

class WsOldMembers : public WsClasses {
protected:
    void SetUp() override {
        WsClasses::SetUp();
        sample();
        ASSERT_EQ(runquiet(U"⎕FIX ':Class cl' ':Field Public f←5' ':Field Public Shared s←''sh''' '∇r←get' ':Access Public' 'r←f' '∇' ':EndClass'"), 0u);
        ASSERT_EQ(runquiet(U"i←⎕NEW cl ⋄ i.f←7 ⋄ m←⎕NS '' ⋄ m.y←'why' ⋄ m.⎕FX 'r←k' 'r←y' ⋄ n.s←⎕NS '' ⋄ n.s.z←3 ⋄ w←0"), 0u);
    }
    static W* spacenamed(const char16_t* name) {
        W* node = nodein(rootns(), name);
        return node && isref(symget(node)) ? nsderef(P(symget(node))) : nullptr;
    }
    // The record that name's node in namespace ns holds.
    static W* valuein(W* ns, const char16_t* name) {
        W* node = nodein(ns, name);
        return node && isref(node[SYM_VALUE]) ? P(node[SYM_VALUE]) : nullptr;
    }
    // The node of name in instance i's part of class cl.
    static W* instnode(const char16_t* name) {
        W* inst = spacenamed(u"i");
        for (W p = ooinfoitem(inst, CI_PARTS); isref(p); p = P(p)[IP_NEXT])
            if (isref(P(p)[IP_TREE]))
                if (W* n = find_symbol_in(P(P(p)[IP_TREE]), name, std::char_traits<char16_t>::length(name), ET_WCHAR16, 1))
                    return n;
        return nullptr;
    }
    // w: cl's shared field record s (its second holder) and a field record
    // that no name holds, of value 'lone'.
    static void fieldsinw() {
        ASSERT_EQ(runquiet(U"w←'lone'"), 0u);
        W* r = getspace(FIELDWORDS);
        pcount(r) = 1;
        kindword(r) = PK_RESOURCE | SUB_FIELD << 4;
        std::memset(r + 3, 0, (FIELDWORDS - 3) * sizeof(W));
        r[FLD_VALUE] = si_ref(symget(nodein(rootns(), u"w")));
        r[FLD_ATTR] = FA_PUBLIC;
        ProtectedLocal keep;
        protpush(&keep, A(r));
        W* v = getarray(ET_NESTED, 1, 2);
        W* d = static_cast<W*>(pdata(v));
        d[0] = si_ref(A(valuein(spacenamed(u"cl"), u"s")));
        d[1] = keep.pocket;
        keep.pocket = 0;
        protdrop(&keep);
        setw(v);
    }
    // Every field record of the workspace in the older layout: sub-kind 11
    // in eight words, its words 3-6 and attributes, no symbol of its own;
    // every slot that held the record holds the old one.
    static void oldfields(W words = 8) {
        std::vector<W*> fields;
        for (W* p = heapstart; p < heapend; p += pwords(p))
            if (*p < 0 && pkind(p) == PK_RESOURCE && vrefkind(p) == SUB_FIELD) fields.push_back(p);
        wsreserve(W(fields.size()) * 9);
        for (W* f : fields) {
            W* o = getspace(words);
            pcount(o) = 0;
            kindword(o) = PK_RESOURCE | 11u << 4;
            for (int i = 3; i <= 6; i++) o[i] = f[i], f[i] = 0;
            if (words > 7) o[7] = f[FLD_ATTR];
            W move[2] = {A(f), A(o)};
            walkall([](W* slot, void* d) {
                W* m = static_cast<W*>(d);
                if (*slot != m[0]) return;
                *slot = m[1];
                pcount(P(m[1]))++;
                pcount(P(m[0]))--;
            }, move);
            EXPECT_EQ(pcount(f), 0u);
            if (isref(f[FLD_SYMBOL])) _relpref(&f[FLD_SYMBOL]);
            freespace(f);
        }
        wsreserveend();
    }
    // The owner word of every name made where member was made, wrapped in
    // one 6-word node of no class holding that namespace reference.
    static void wrapowners(W* (*member)()) {
        W* w = getspace(POOLNODEWORDS);   // before any address is taken
        W owner = member()[SYM_OWNER];
        ASSERT_TRUE(isref(owner) && hastag(P(owner), TAG_NSREF));
        pcount(w) = 0;
        kindword(w) = PK_SYMBOL;
        w[3] = w[4] = 0;
        w[5] = si_ref(owner);
        for (W* p = heapstart; p < heapend; p += pwords(p)) {
            if (*p > 0 || pkind(p) != PK_SYMBOL || !(kindword(p) & SYMK_OWNED) || p[SYM_OWNER] != owner) continue;
            p[SYM_OWNER] = A(w);
            pcount(w)++;
            pcount(P(owner))--;
        }
        EXPECT_GE(pcount(w), 1u);
    }
    // Those of n, n.s, m and cl.
    static void wrapall() {
        wrapowners([] { return nodein(spacenamed(u"n"), u"x"); });
        wrapowners([] { return nodein(nsderef(P(symget(nodein(spacenamed(u"n"), u"s")))), u"z"); });
        wrapowners([] { return nodein(spacenamed(u"m"), u"y"); });
        wrapowners([] { return nodein(spacenamed(u"cl"), u"s"); });
    }
    // The workspace saved.
    Bytes native() {
        std::string path = file("members.vws");
        EXPECT_EQ(wssave(path.c_str(), IK_WS), 0);
        return slurp(path);
    }
    // Native image b as revision rev wrote it.
    static Bytes as(const Bytes& b, uint16_t rev) {
        Bytes c = b;
        c[2] = uint8_t(rev >> 8);
        c[3] = uint8_t(rev);
        return rev <= 0x0B0C ? oldsymbolbits(c) : c;
    }
    Bytes savedas(uint16_t rev) { return as(native(), rev); }
    // Whether a heap record of kind-10 sub-kind sub is left.
    static bool anyofsub(uint32_t sub) {
        for (W* p = heapstart; p < heapend; p += pwords(p))
            if (*p < 0 && pkind(p) == PK_RESOURCE && vrefkind(p) == sub) return true;
        return false;
    }
    // Whether every owner word is a namespace reference, no wrapper left.
    static bool ownerscurrent() {
        for (W* p = heapstart; p < heapend; p += pwords(p)) {
            if (*p > 0 || pkind(p) != PK_SYMBOL) continue;
            if (pwords(p) == POOLNODEWORDS && kindword(p) == PK_SYMBOL) return false;
            if (kindword(p) & SYMK_OWNED && isref(p[SYM_OWNER]) && !hastag(P(p[SYM_OWNER]), TAG_NSREF)) return false;
        }
        return true;
    }
};

// Revisions 0x0B09 and 0x0B0A kept fields in the older layout: each slot
// that holds one gets a field record of its own naming the symbol whose
// value the old one was, or none when no name holds it; a later revision's
// image of current fields loads them as they are.  The fields read and
// assign as before, the workspace is sound, and a )COPY brings them too.
TEST_F(WsOldMembers, FieldsOfTheOlderLayoutBecomeFieldRecordsNamingTheirSymbol) {
    struct Case {
        uint16_t rev;
        bool old;
    };
    fieldsinw();
    W* cl = spacenamed(u"cl");
    const W attrf = valuein(cl, u"f")[FLD_ATTR], attrs = valuein(cl, u"s")[FLD_ATTR];
    ASSERT_NE(instnode(u"f"), nullptr);
    const W attri = P(instnode(u"f")[SYM_VALUE])[FLD_ATTR];
    Bytes current = native();
    oldfields();
    ASSERT_FALSE(anyofsub(SUB_FIELD));
    Bytes old = native();
    for (Case c : {Case{0x0B09, true}, Case{0x0B0A, true}, Case{0x0B09, false}, Case{0x0B0B, false}}) {
        Bytes b = as(c.old ? old : current, c.rev);
        ASSERT_EQ(loadbytes(b), 0) << c.rev << c.old;
        EXPECT_FALSE(anyofsub(11)) << c.rev << c.old;
        cl = spacenamed(u"cl");
        struct Held {
            W* rec;
            W* symbol;
            W attr;
        };
        W* w = static_cast<W*>(pdata(P(symget(nodein(rootns(), u"w")))));
        for (Held h : {Held{valuein(cl, u"f"), nodein(cl, u"f"), attrf}, Held{valuein(cl, u"s"), nodein(cl, u"s"), attrs},
                       Held{P(instnode(u"f")[SYM_VALUE]), instnode(u"f"), attri}, Held{P(w[0]), nodein(cl, u"s"), attrs},
                       Held{P(w[1]), nullptr, FA_PUBLIC}}) {
            ASSERT_TRUE(h.rec && pkind(h.rec) == PK_RESOURCE && vrefkind(h.rec) == SUB_FIELD) << c.rev << c.old;
            EXPECT_EQ(pwords(h.rec), FIELDWORDS) << c.rev << c.old;
            EXPECT_EQ(kindword(h.rec), PK_RESOURCE | SUB_FIELD << 4) << c.rev << c.old;
            EXPECT_EQ(h.rec[FLD_ATTR], h.attr) << c.rev << c.old;
            EXPECT_EQ(h.rec[FLD_SYMBOL], h.symbol ? A(h.symbol) : 0) << c.rev << c.old;
        }
        // the two holders of s have a record each, of the one value
        EXPECT_EQ(P(w[0]) != valuein(cl, u"s"), c.old) << c.rev;
        EXPECT_EQ(P(w[0])[FLD_VALUE], valuein(cl, u"s")[FLD_VALUE]) << c.rev;
        W* lone = P(P(w[1])[FLD_VALUE]);
        EXPECT_TRUE(pkind(lone) == PK_SIMPLE && pocketcount(lone) == 4) << c.rev;
        EXPECT_EQ(runquiet(U"z←(⍳(i.f≡7)∧(i.get≡7)∧(cl.s≡'sh')∧((,2)≡⍴w)∧5≡(⎕NEW cl).f)[1]"), 0u) << c.rev << c.old;
        EXPECT_EQ(runquiet(U"i.f←8 ⋄ cl.s←'new' ⋄ z←(⍳(i.get≡8)∧(cl.s≡'new')∧7≡(⎕NEW cl).f←7)[1]"), 0u) << c.rev << c.old;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev << c.old;
        ASSERT_EQ(runquiet(U"⎕EX 'w' 'cl' 'i' ⋄ mine←42"), 0u);
        ASSERT_EQ(copycmd(b, "fields.vws", U"w cl"), 0u) << c.rev << c.old;
        EXPECT_EQ(runquiet(U"i←⎕NEW cl ⋄ i.f←7 ⋄ z←(⍳(mine=42)∧((,2)≡⍴w)∧('sh'≡cl.s)∧(7≡i.get)∧5≡(⎕NEW cl).f)[1] ⋄ z←⊃w"), 0u) << c.rev << c.old;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev << c.old;
    }
}

// An old field of seven words, which has no attribute word, gets none: the
// word after it is another record's.
TEST_F(WsOldMembers, AnOldFieldWithoutItsAttributeWordGetsNone) {
    oldfields(7);
    ASSERT_EQ(loadbytes(savedas(0x0B09)), 0);
    for (const char16_t* name : {u"f", u"s"}) {
        W* r = valuein(spacenamed(u"cl"), name);
        ASSERT_TRUE(r && pkind(r) == PK_RESOURCE && vrefkind(r) == SUB_FIELD);
        EXPECT_EQ(r[FLD_ATTR], 0);
        EXPECT_EQ(r[FLD_SYMBOL], A(nodein(spacenamed(u"cl"), name)));
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

// An old field whose value or trigger list is an old field (itself or
// another) is refused, for a load and a copy, the workspace left clear.
TEST_F(WsOldMembers, AnOldFieldHoldingAnOldFieldIsRefused) {
    for (int word : {FLD_VALUE, FLD_TRIGGERS}) {
        for (bool itself : {false, true}) {
            ASSERT_EQ(runquiet(U"⎕EX 'cl' 'i' 'w' ⋄ ⎕FIX ':Class cl' ':Field Public a←1' ':Field Public b←2' ':EndClass'"), 0u);
            oldfields();
            W* cl = spacenamed(u"cl");
            W* a = valuein(cl, u"a");
            W* into = itself ? a : valuein(cl, u"b");
            W held = into[word];
            into[word] = si_ref(A(a));
            if (isref(held)) _relpref(&held);
            Bytes b = savedas(0x0B09);
            ASSERT_EQ(runquiet(U"mark←1"), 0u);
            EXPECT_EQ(loadbytes(b), LC_NOTWS) << word << itself;
            EXPECT_FALSE(defined(U"mark")) << word << itself;
            ImageSource src{-1, b.data(), b.size(), false};
            EXPECT_EQ(wsloadcopy(&src, b.size()), LC_NOTWS) << word << itself;
            EXPECT_EQ(memspace[COPYSPACE].start, nullptr) << word << itself;
            EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u) << word << itself;
        }
    }
}

// Revisions 0x0B09 to 0x0B0B could keep the owner of a name wrapped in a
// node of its own: each owner is the namespace reference again, for a load
// and a copy alike, the wrappers go, and the names run where they belong.
// Any other revision's image that holds one is refused, nothing loaded.
TEST_F(WsOldMembers, WrappedOwnersAreUnwrappedOnlyByTheRevisionsThatKeptThem) {
    struct Case {
        uint16_t rev;
        int code;
    };
    wrapall();
    Bytes wrapped = native();
    for (Case c : {Case{0x0B09, 0}, Case{0x0B0A, 0}, Case{0x0B0B, 0}, Case{0x0B0C, LC_NOTWS}, Case{0x0B10, LC_NOTWS},
                   Case{0x0C00, LC_NOTWS}, Case{WSREVISION, LC_NOTWS}}) {
        Bytes b = as(wrapped, c.rev);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        ASSERT_EQ(loadbytes(b), c.code) << c.rev;
        EXPECT_EQ(defined(U"mark"), false) << c.rev;
        if (c.code) {
            EXPECT_FALSE(defined(U"n")) << c.rev;
            ImageSource src{-1, b.data(), b.size(), false};
            EXPECT_EQ(wsloadcopy(&src, b.size()), c.code) << c.rev;
            EXPECT_EQ(memspace[COPYSPACE].start, nullptr) << c.rev;
            continue;
        }
        EXPECT_TRUE(ownerscurrent()) << c.rev;
        EXPECT_EQ(runquiet(U"z←(⍳(n.x≡⊂'inner')∧(3≡n.s.z)∧('why'≡m.k)∧('sh'≡cl.s)∧(7≡i.get)∧(1 1⍴'x')≡n.⎕NL 2)[1]"), 0u) << c.rev;
        EXPECT_EQ(runquiet(U"m.⎕FX 'r←j' 'r←y,''!''' ⋄ n.s.z←4 ⋄ z←(⍳('why!'≡m.j)∧4≡n.s.z)[1]"), 0u) << c.rev;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev;
        ASSERT_EQ(runquiet(U"⎕EX 'n' 'm' ⋄ mine←42"), 0u);
        ASSERT_EQ(copycmd(b, "owners.vws", U"n m"), 0u) << c.rev;
        EXPECT_EQ(runquiet(U"z←(⍳(mine=42)∧(n.x≡⊂'inner')∧(3≡n.s.z)∧'why'≡m.k)[1]"), 0u) << c.rev;
        EXPECT_TRUE(ownerscurrent()) << c.rev;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev;
    }
}

// A wrapper that is not one (its value no namespace reference, or a node of
// a name) leaves an owner that is none: the image is refused and the
// workspace left clear.
TEST_F(WsOldMembers, AnOwnerWrappingSomethingElseIsRefused) {
    struct Case {
        const char* what;
        void (*damage)(W* wrapper);
    };
    const Case cases[] = {
        {"an array", [](W* w) { std::swap(w[SYM_VALUE], *symvalslot(nodein(spacenamed(u"n"), u"x"))); }},
        {"nothing", [](W* w) {
             W ref = w[SYM_VALUE];
             w[SYM_VALUE] = 0;
             _relpref(&ref);
         }},
        {"a class", [](W* w) { kindword(w) |= NC_VAR << 12; }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(runquiet(U"⎕EX 'n' ⋄ n←⎕NS '' ⋄ n.x←1 2"), 0u);
        wrapowners([] { return nodein(spacenamed(u"n"), u"x"); });
        W* w = P(nodein(spacenamed(u"n"), u"x")[SYM_OWNER]);
        c.damage(w);
        Bytes b = savedas(0x0B09);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        EXPECT_EQ(loadbytes(b), LC_NOTWS) << c.what;
        EXPECT_FALSE(defined(U"mark")) << c.what;
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), LC_NOTWS) << c.what;
        EXPECT_EQ(memspace[COPYSPACE].start, nullptr) << c.what;
        EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u) << c.what;
    }
}

// Damaged images of the oldest of these revisions, holding old fields and
// wrapped owners, are refused like any other and never crash the loader.
TEST_F(WsOldMembers, EveryTruncationGivesACodeAndAClearWorkspace) {
    fieldsinw();
    oldfields();
    wrapall();
    Bytes b = savedas(0x0B09);
    eachtruncation(b, SIDEBLOCKBYTES, 1600, true);
    ASSERT_EQ(loadbytes(b), 0);
    EXPECT_TRUE(ownerscurrent());
    EXPECT_FALSE(anyofsub(11));
}
TEST_F(WsOldMembers, FlippedBitsNeverCrashTheLoader) {
    fieldsinw();
    oldfields();
    wrapall();
    Bytes b = savedas(0x0B09);
    flipgoverned(b, [](const Bytes& d) { return d; }, 0x8CB92BA72F3D8DD7u);
    flipgoverned(b, [](const Bytes& d) { return d; }, 0x5851F42D4C957F2Du, true);
}
// A class of an image up to 0x0F00 keeps its script's source, which the
// step that links the vectors held bare by class records took for one: it
// shows its source and )COPY brings it.
TEST_F(WsOldMembers, AClassOfRevisionsUpTo0x0F00KeepsItsSourceAndIsCopied) {
    Bytes b = native();
    for (uint16_t rev : {0x0B09, 0x0B0B, 0x0F00, 0x0F01}) {
        ASSERT_EQ(loadbytes(as(b, rev)), 0) << rev;
        EXPECT_EQ(runquiet(U"z←(⍳(':Class cl'≡⊃⎕SRC cl)∧7≡i.get)[1]"), 0u) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
        ASSERT_EQ(runquiet(U"⎕EX 'cl' 'i'"), 0u);
        ASSERT_EQ(copycmd(as(b, rev), "class.vws", U"cl"), 0u) << rev;
        EXPECT_EQ(runquiet(U"z←(⍳(':Class cl'≡⊃⎕SRC cl)∧5≡(⎕NEW cl).get)[1]"), 0u) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
    }
}
TEST_F(WsOldTokens, AConstantThatHoldsNoArrayIsRefusedByEveryCopy) {
    ASSERT_EQ(loadbytes(image), 0);
    W* fn = fnin(rootns(), u"g");
    ASSERT_NE(fn, nullptr);
    // the constant 2 of g's r←y×2, through the shared constants' tree
    W* two = nullptr;
    for (W* p = heapstart; p < heapend; p += pwords(p))
        if (*p < 0 && pwords(p) == POOLNODEWORDS && (kindword(p) & ~(3u << 25)) == POOLNODEKIND && isref(p[5]) &&
            isarray(P(p[5])) && ptype(P(p[5])) == ET_INT8 && prank(P(p[5])) == 0 && *static_cast<int8_t*>(pdata(P(p[5]))) == 2)
            two = P(p[5]);
    ASSERT_NE(two, nullptr);
    size_t at = WSHEADERBYTES + SIDEBLOCKBYTES + size_t(two - heapstart) * 8 + 16;
    for (const OldForm& c : oldforms) {
        Bytes d = c.convert(image);
        d[at] = uint8_t((d[at] & 0xF0) | PK_DATA);
        ASSERT_NO_FATAL_FAILURE(copiesrefused(file("noarray.vws"), d, c.what));
    }
}

// Damage found by running what images with one bit flipped held: each load
// passed the checks on its records, then the workspace check failed, a
// release ended in a fatal error, or a call read what was not there.  The
// damage is done to one record's kind word, found in the loaded image.
struct KindDamage {
    const char* what;
    W* (*record)();                  // the record damaged
    uint32_t (*kind)(uint32_t kw);   // its kind word made this
    bool refused;                    // else it loads, and the workspace is sound
};
class WsKindDamage : public WsOldTokens {
public:
    // The value of z, a vector of 16 int8 numbers: 6 words.
    static W* zvalue() {
        W* n = nodein(rootns(), u"z");
        return n && isref(symget(n)) ? P(symget(n)) : nullptr;
    }
    static W* nspace() { return spacenamed(u"n"); }
};
const KindDamage kinddamages[] = {
    {"a namespace made another frame", WsKindDamage::nspace,
     [](uint32_t kw) { return kw ^ 0x10u; }, true},
    {"a six-word array made a symbol node, which a release takes for a shared constant's", WsKindDamage::zvalue,
     [](uint32_t) { return uint32_t(PK_SYMBOL); }, true},
    {"an item of the small-integer cache made another type",
     [] { return P(static_cast<W*>(pdata(P(rootarea[RW_INTCACHE])))[10]); }, [](uint32_t kw) { return kw ^ 0x200u; },
     true},
    {"the value of the trap list made no array", [] { return P(*quadvarslot_try(SV_QTRAP)); },
     [](uint32_t kw) { return kw ^ 1u; }, true},
    {"an array flagged as held by a register", WsKindDamage::zvalue, [](uint32_t kw) { return kw | KW_REGHELD; }, false},
    {"an array flagged narrowest that a narrower type holds",
     [] {
         for (W* p = heapstart; p < heapend; p += pwords(p))
             if (*p < 0 && pkind(p) == PK_SIMPLE && !(kindword(p) & KW_NARROWEST) && pocketcount(p) > 1 &&
                 narrowest(ptype(p), pdata(p), pocketcount(p)) != ptype(p))
                 return p;
         return static_cast<W*>(nullptr);
     },
     [](uint32_t kw) { return kw | KW_NARROWEST; }, false},
};

// Each, at every revision: refused with a clear workspace and by a copy, or
// loaded sound, its functions run and its names shown.
TEST_F(WsKindDamage, ThatOnlyRunningFindsIsRefusedOrMadeSound) {
    ASSERT_EQ(runquiet(U"z←16↑2"), 0u);
    std::string path = file("kinds.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    Bytes b = slurp(path);
    for (const KindDamage& k : kinddamages) {
        ASSERT_EQ(loadbytes(b), 0);
        W* r = k.record();
        ASSERT_TRUE(r && r >= heapstart && r < heapend) << k.what;
        size_t at = WSHEADERBYTES + SIDEBLOCKBYTES + size_t(r - heapstart) * 8 + 16;
        uint32_t kw = k.kind(kindword(r));
        for (const OldForm& c : oldforms) {
            Bytes d = c.convert(b);
            for (int i = 0; i < 4; i++) d[at + size_t(i)] = uint8_t(kw >> (8 * i));
            ASSERT_EQ(runquiet(U"mark←1"), 0u);
            int code = loadbytes(d);
            if (k.refused) {
                EXPECT_EQ(code, LC_NOTWS) << k.what << " " << c.what;
                EXPECT_FALSE(defined(U"mark")) << k.what << " " << c.what;
                EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u) << k.what << " " << c.what;
                ASSERT_NO_FATAL_FAILURE(copiesrefused(file("damaged.vws"), d, std::string(k.what) + " " + c.what));
            } else {
                ASSERT_EQ(code, 0) << k.what << " " << c.what;
                EXPECT_EQ(wscheckguarded(), 0) << k.what << " " << c.what;
                EXPECT_EQ(runquiet(U"⍬ ⎕STOP 'g' ⋄ z←÷(4=g 2)∧('inner'≡n.h)∧('class'≡cl.m)∧z≡16↑2"), 0u) << k.what << " " << c.what;
                ASSERT_NO_FATAL_FAILURE(useloaded(d, at)) << k.what << " " << c.what;
            }
        }
    }
}


// ---- ⎕TRAP values and diagnostic records that running code takes as it finds them ---------------

// A workspace where each place that keeps a ⎕TRAP value or a diagnostic
// record holds one: the global trap list (an E and an N item) kept, packed
// with the record of an earlier error, by the header of h, which localises
// ⎕TRAP; h's own list and that record kept by the :Trap of g, called from h;
// that :Trap's entry current, g suspended inside it at x[5] for want of x.
// The record of g's VALUE ERROR is the thread's.
class WsKept : public WsImage {
protected:
    Bytes image;
    void SetUp() override {
        WsImage::SetUp();
        nostress();
        // dfns and the :Trap continuation
        dfn_init();
        callfn_init();
        ASSERT_EQ(runquiet(U"⎕TRAP←(11 'E' 'hit←⎕EN')(2 'N') ⋄ hit←0"), 0u);
        ASSERT_EQ(runquiet(U"1 2+1 2 3"), uint32_t(ERR_LENGTH));
        ASSERT_EQ(holds(U"(,'h')≡⎕FX 'h;⎕TRAP' '⎕TRAP←⊂5 ''S''' 'g'"), 0u);
        ASSERT_EQ(holds(U"(,'g')≡⎕FX 'g' ':Trap 3' 'z←x[5]' ':Else' 'caught←⎕DMX.EN' ':EndTrap'"), 0u);
        ASSERT_EQ(runquiet(U"h"), uint32_t(ERR_VALUE));
        std::string path = file("kept.vws");
        ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
        image = slurp(path);
    }

public:
    using WsImage::putle;
    // 0 when condition cond holds, else INDEX ERROR, which no trap here takes.
    static uint32_t holds(const char32_t* cond) {
        std::u32string line = std::u32string(U"z←(,1)[2-") + cond + U"]";
        return runquiet(line.c_str());
    }
    // The words that the localisations of system variable sv keep its values
    // in, newest first.
    static std::vector<W*> keptin(int sv) {
        W node = P(rootarea[RW_SYSVARS])[3 + sv];
        std::vector<W*> v;
        for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
            if (pclass(f) == FC_LOCALS)
                for (W i = 0; i < f[LF_COUNT]; i++)
                    if (lentry(f, i)[LE_NODE] == node) v.push_back(&lentry(f, i)[LE_SAVED]);
        EXPECT_FALSE(v.empty());
        return v;
    }
    static W part(W v, UW i) { return static_cast<W*>(pdata(P(v)))[i]; }
    // The pair that h's header keeps for ⎕TRAP, and the global list in it.
    static W* globalpair() { return P(*keptin(QV_TRAP).back()); }
    static W globalitem(UW i) { return part(part(A(globalpair()), 0), i); }
    static W* codes() { return P(part(globalitem(0), 0)); }
    static W* eaction() { return P(part(globalitem(0), 1)); }
    static W* naction() { return P(part(globalitem(1), 1)); }
    static W* expression() { return P(part(globalitem(0), 2)); }
    static W* place() { return P(part(part(*quadvarslot_try(SV_QTRAP), 0), 2)); }
    static W* threadrecord() { return P(runningthread()[TR_DMX]); }
    static W* keptrecord() { return P(*keptin(QV_DMX).back()); }
    static W* threadbuffer() { return P(threadrecord()[DX_MSG]); }
    static W* keptbuffer() { return P(keptrecord()[DX_MSG]); }

    // Where pocket p lies in the image, and how the image refers to it.
    static size_t at(W* p) { return WSHEADERBYTES + SIDEBLOCKBYTES + size_t(p - heapstart) * 8; }
    static uint64_t ref(W* p) { return 0x200 + uint64_t(p - heapstart) * 8; }
    static void setkind(Bytes& d, W* p, uint32_t kw) {
        for (int i = 0; i < 4; i++) d[at(p) + 16 + size_t(i)] = uint8_t(kw >> (8 * i));
    }
    static void settype(Bytes& d, W* p, uint32_t t) { setkind(d, p, (kindword(p) & ~0xF00u) | t << 8); }
    // The number type of the same width as the characters of p.
    static void asnumbers(Bytes& d, W* p) {
        uint32_t t = ptype(p);
        settype(d, p, t == ET_WCHAR8 ? ET_INT8 : t == ET_WCHAR16 ? ET_INT16 : ET_INT32);
    }
    static void setshape(Bytes& d, W* p, uint64_t n) { putle(d, at(p) + 24, n); }
    static void setfirstchar(Bytes& d, W* p, char c) {
        ASSERT_EQ(ptype(p), uint32_t(ET_WCHAR8));
        d[at(p) + 8 * (3 + prank(p))] = uint8_t(c);
    }
    // Heap word w refers to pocket to instead, the counts following.
    static void referat(Bytes& d, W* w, W* to) {
        if (isref(*w)) putle(d, at(P(*w)) + 8, pcount(P(*w)) - 1);
        putle(d, WSHEADERBYTES + SIDEBLOCKBYTES + size_t(w - heapstart) * 8, ref(to));
        putle(d, at(to) + 8, pcount(to) + 1);
    }
    static void refer(Bytes& d, W* holder, int k, W* to) { referat(d, holder + k, to); }
};

// What reaches each place after a load: the suspension cleared, so that h's
// header gives the global list and the earlier record back, and errors that
// its items take; g resumed, so that its :Trap takes the error; the
// thread's record read and filled again.
const std::vector<const char32_t*> useglobal = {U"→", U"1÷0", U"z←0", U"⍎')'", U"z←⎕TRAP", U"z←⎕DMX.Message"};
const std::vector<const char32_t*> usecolon = {U"x←1 2", U"→⎕LC", U"z←caught"};
const std::vector<const char32_t*> usethread = {U"z←⎕DMX.Message", U"z←⎕DMX.DM", U"z←⎕DMX.EM", U"1÷0",
                                                U"z←⎕DMX.Message"};

struct KeptDamage {
    const char* what;
    void (*damage)(Bytes& d);   // found in the image loaded as it was saved
    const std::vector<const char32_t*>* use;
};
const KeptDamage keptdamages[] = {
    {"trap error numbers held as characters", [](Bytes& d) { WsKept::settype(d, WsKept::codes(), ET_WCHAR16); },
     &useglobal},
    {"a trap error number below 0",
     [](Bytes& d) { WsKept::putle(d, WsKept::at(WsKept::codes()) + 32, uint64_t(0xFFFF)); }, &useglobal},
    {"a trap action that is a number", [](Bytes& d) { WsKept::asnumbers(d, WsKept::eaction()); }, &useglobal},
    {"a trap action that is an empty vector",
     [](Bytes& d) {
         W* a = WsKept::eaction();
         WsKept::setkind(d, a, (kindword(a) & ~0xF0u) | 1u << 4);
         WsKept::setshape(d, a, 0);
     },
     &useglobal},
    {"a trap action that is none", [](Bytes& d) { WsKept::setfirstchar(d, WsKept::eaction(), 'X'); }, &useglobal},
    {"an N item made an E item, its expression read past it",
     [](Bytes& d) { WsKept::setfirstchar(d, WsKept::naction(), 'E'); }, &useglobal},
    {"an E item made an N item of three parts", [](Bytes& d) { WsKept::setfirstchar(d, WsKept::eaction(), 'N'); },
     &useglobal},
    {"a trap expression of numbers", [](Bytes& d) { WsKept::asnumbers(d, WsKept::expression()); }, &useglobal},
    {"a trap expression that is a scalar",
     [](Bytes& d) { WsKept::setkind(d, WsKept::expression(), kindword(WsKept::expression()) & ~0xF0u); },
     &useglobal},
    {"a :Trap place below 0", [](Bytes& d) { WsKept::putle(d, WsKept::at(WsKept::place()) + 32, 0xFFFFFFF0u); },
     &usecolon},
    {"a :Trap place of one number", [](Bytes& d) { WsKept::setshape(d, WsKept::place(), 1); }, &usecolon},
    {"a packed trap value whose record is an array",
     [](Bytes& d) { WsKept::refer(d, WsKept::globalpair(), 6, WsKept::codes()); }, &useglobal},
    {"a kept diagnostic record that is an array",
     [](Bytes& d) { WsKept::referat(d, WsKept::keptin(QV_DMX).back(), WsKept::codes()); },
     &useglobal},
    {"a kept record with more sharers than references",
     [](Bytes& d) { WsKept::putle(d, WsKept::at(WsKept::keptrecord()) + 8 * DMX_SHARECOUNT, pcount(WsKept::keptrecord()) + 1); },
     &useglobal},
    {"a kept record with fewer sharers than none",
     [](Bytes& d) { WsKept::putle(d, WsKept::at(WsKept::keptrecord()) + 8 * DMX_SHARECOUNT, uint64_t(-1)); },
     &useglobal},
    {"a kept record whose message buffer is empty", [](Bytes& d) { WsKept::setshape(d, WsKept::keptbuffer(), 0); },
     &useglobal},
    {"a thread's record that is an array",
     [](Bytes& d) { WsKept::refer(d, runningthread(), TR_DMX, WsKept::codes()); }, &usethread},
    {"a thread's record whose message buffer holds 1-byte characters",
     [](Bytes& d) { WsKept::settype(d, WsKept::threadbuffer(), ET_WCHAR8); }, &usethread},
    {"a thread's record whose message buffer is empty",
     [](Bytes& d) { WsKept::setshape(d, WsKept::threadbuffer(), 0); }, &usethread},
    {"a thread's record whose message has no end",
     [](Bytes& d) {
         W* b = WsKept::threadbuffer();
         for (size_t i = 0; i < 2 * pocketcount(b); i += 2) d[WsKept::at(b) + 32 + i] = 'A', d[WsKept::at(b) + 33 + i] = 0;
     },
     &usethread},
    {"a thread's record whose source buffer is short",
     [](Bytes& d) { WsKept::setshape(d, P(WsKept::threadrecord()[DX_SRC]), 8); }, &usethread},
    {"a thread's record whose message text is a number",
     [](Bytes& d) { WsKept::refer(d, WsKept::threadrecord(), DX_EM, WsKept::codes()); }, &usethread},
    {"a thread's record whose error location is an array",
     [](Bytes& d) { WsKept::refer(d, WsKept::threadrecord(), DX_LOC, WsKept::codes()); }, &usethread},
    {"a thread's record whose namespace is an array",
     [](Bytes& d) { WsKept::refer(d, WsKept::threadrecord(), DX_NS, WsKept::codes()); }, &usethread},
};

class WsKeptDamage : public WsKept, public testing::WithParamInterface<KeptDamage> {};

// Each damage passes the checks of the records themselves: before the load
// looked at what they hold, errors and ⎕DMX then read past pockets, wrote
// into arrays and ran numbers as lines.  Now the load refuses the image and
// leaves a clear workspace.
TEST_P(WsKeptDamage, IsRefusedBeforeRunningCodeTakesIt) {
    const KeptDamage& c = GetParam();
    ASSERT_EQ(loadbytes(image), 0);
    Bytes d = image;
    ASSERT_NO_FATAL_FAILURE(c.damage(d));
    ASSERT_EQ(runquiet(U"mark←1"), 0u);
    int code = loadbytes(d);
    if (code == 0) {
        for (const char32_t* u : *c.use) runquiet(u);
        EXPECT_EQ(wscheckguarded(), 0);
    }
    EXPECT_EQ(code, LC_NOTWS);
    EXPECT_FALSE(defined(U"mark"));
    EXPECT_EQ(runquiet(U"w←+/⍳100"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WsKeptDamage, testing::ValuesIn(keptdamages),
                         [](const testing::TestParamInfo<KeptDamage>& i) { return casename(i.param.what, i.index); });

// The undamaged image loads, saves again byte for byte, and each place
// gives what it kept: g's :Trap takes the error once g goes on, h's header
// gives the global list and the earlier record back, and that list's items
// take their errors.
TEST_F(WsKept, LoadsAndEachKeptValueIsTakenAsItWasLeft) {
    ASSERT_EQ(loadbytes(image), 0);
    std::string path = file("again.vws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    EXPECT_EQ(slurp(path), image);
    EXPECT_EQ(prank(globalpair()), 2u);
    EXPECT_EQ(holds(U"(0=hit)∧(2 2≡⎕LC)∧6=⎕DMX.EN"), 0u);
    ASSERT_EQ(runquiet(U"x←1 2"), 0u);
    ASSERT_EQ(runquiet(U"→⎕LC"), 0u);
    EXPECT_EQ(holds(U"(caught=3)∧(0=≢⎕LC)∧((,11)≡⊃⊃⎕TRAP)∧5=⎕DMX.EN"), 0u);
    runquiet(U"1÷0");
    runquiet(U"z←0");
    EXPECT_EQ(holds(U"(hit=11)∧11=⎕DMX.EN"), 0u);
    EXPECT_EQ(runquiet(U"⍎')'"), uint32_t(ERR_SYNTAX));
    EXPECT_EQ(wscheckguarded(), 0);
}

// ---- one image of the oldest revision holding every older form at once -------------------------

// The older forms as each step's fixture makes them, reached from here.
struct SpaceForms : WsOldSpaces {
    using WsOldSpaces::asrev;
    using WsOldSpaces::noownpart;
    using WsOldSpaces::sevenslots;
};
struct RecordForms : WsUpTo0x0B04 {
    using WsUpTo0x0B04::oldframes;
    using WsUpTo0x0B04::oldproperties;
    using WsUpTo0x0B04::shortinfo;
    using WsUpTo0x0B04::sqrecord;
};
struct MemberForms : WsOldMembers {
    using WsOldMembers::fieldsinw;
    using WsOldMembers::oldfields;
    using WsOldMembers::wrapowners;
};
struct ContextForms : WsOldSpaceContext {
    using WsOldSpaceContext::silines;
};

// A workspace of what the revisions from 0x0B00 on kept otherwise: namespace
// n held from several places (its child c and k too), class cl with fields,
// a shared property p, an instance property q and an instance i, sq, the
// call n.stops suspended (its frames and the space context under them) and
// w holding cl's shared field s and a field no name holds.  Saved as this
// build writes it, and with the older forms olds takes, as revision rev.
class WsOldest : public WsClasses {
protected:
    void TearDown() override {
        nsweakdrop_hook = nullptr;
        disphooks = DispHooks{};
        WsClasses::TearDown();
    }
    void SetUp() override {
        WsClasses::SetUp();
        qioinit();   // for ⍕
        sample();
        ASSERT_EQ(runquiet(U"'n.c' ⎕NS '' ⋄ n.c.y←5 ⋄ n.⎕FX 'r←h' 'r←x' ⋄ a←n ⋄ u←n n 7 ⋄ 'k' ⎕NS '' ⋄ k.z←'kay'"), 0u);
        ASSERT_EQ(runquiet(U"⎕FIX ':Class cl' ':Field Public Shared s←''sh''' ':Field Public f←5' ':Field Public Shared store←5' "
                           U"':Property p' ':Access Public Shared' '∇r←Get' 'r←store×2' '∇' '∇Set a' 'store←a.NewValue' '∇' "
                           U"':EndProperty' ':Property q' ':Access Public' '∇r←Get' 'r←store+1' '∇' ':EndProperty' "
                           U"'∇r←get' ':Access Public' 'r←f' '∇' ':EndClass'"),
                  0u);
        ASSERT_EQ(runquiet(U"src←⎕SRC cl ⋄ cl.p←7 ⋄ i←⎕NEW cl ⋄ i.f←9 ⋄ c←n.c"), 0u);
        ASSERT_NO_FATAL_FAILURE(MemberForms::fieldsinw());
        ASSERT_EQ(runquiet(U"n.⎕FX 'r←stops x' 'here←1' 'r←x÷d' ⋄ n.d←0"), 0u);
        ASSERT_EQ(runquiet(U"res←n.stops 3"), uint32_t(ERR_DOMAIN));
        current = saved(0, WSREVISION);
    }
    enum : unsigned {
        SPACES = 1,      // n, c and k of seven slots
        OWNPART = 2,     // cl without its own part
        INFO = 4,        // information vectors of 10 items
        DECLS = 8,       // sq's declared names in its word 8 (t)
        PROPS = 16,      // property types without their name
        FRAMES = 32,     // call frames of 24 words
        CONTEXTS = 64,   // space contexts of one slot
        FIELDS = 128,    // fields of the older layout
        INSTANCE = 256,  // a current instance on the state indicator
        WRAPPED = 512,   // name owners of n and cl wrapped
        OLDEST = 511,    // what an image of 0x0B00 holds
    };
    Bytes current;
    // The workspace as it stands with the older forms olds, saved as
    // revision rev.
    Bytes saved(unsigned olds, uint16_t rev) {
        if (olds & OWNPART) SpaceForms::noownpart(u"cl");
        if (olds & INFO) RecordForms::shortinfo(CI_ITEMS - 1);
        if (olds & DECLS) RecordForms::sqrecord()[FP_DECLS] = si_ref(symget(nodein(rootns(), u"t")));
        if (olds & PROPS) RecordForms::oldproperties();
        if (olds & FRAMES) RecordForms::oldframes();
        if (olds & CONTEXTS) EXPECT_EQ(oldspacecontexts(1), 1);
        if (olds & INSTANCE) stateentry(SE_CURINST) = si_ref(symget(nodein(rootns(), u"cl")));
        if (olds & WRAPPED) {
            MemberForms::wrapowners([] { return nodein(nsderef(P(symget(nodein(rootns(), u"n")))), u"x"); });
            MemberForms::wrapowners([] { return nodein(nsderef(P(symget(nodein(rootns(), u"cl")))), u"s"); });
        }
        if (olds & FIELDS) MemberForms::oldfields();
        if (olds & SPACES)
            for (const char16_t* name : {u"n", u"c", u"k"}) SpaceForms::sevenslots(name);
        std::string path = file("oldest.vws");
        EXPECT_EQ(wssave(path.c_str(), IK_WS), 0);
        return SpaceForms::asrev(slurp(path), rev);
    }
    // The image of the workspace with every form an image of 0x0B00 holds.
    Bytes oldest(uint16_t rev = 0x0B00) {
        EXPECT_EQ(loadbytes(current), 0);
        return saved(OLDEST, rev);
    }
    // What expr gives, formatted, and the error it gives (0 none).
    static std::u32string shown(const char32_t* expr) {
        std::u32string line = std::u32string(U"probe←⍕") + expr, r;
        uint32_t e = runquiet(line.c_str());
        W* node = nodein(curns(), u"probe");
        if (!e && node && isref(symget(node))) {
            W* v = P(symget(node));
            for (UW k = 0; k < pocketcount(v); k++) switch (ptype(v)) {
                case ET_WCHAR8: r += static_cast<uint8_t*>(pdata(v))[k]; break;
                case ET_WCHAR16: r += static_cast<char16_t*>(pdata(v))[k]; break;
                case ET_WCHAR32: r += static_cast<char32_t*>(pdata(v))[k]; break;
                default: r += U'?';
            }
            runquiet(U"⎕EX 'probe'");
        }
        std::string code = std::to_string(e);
        return r + U" ⍝ " + std::u32string(code.begin(), code.end()) + U"\n";
    }
    // What the workspace of image b shows loaded: its values, functions,
    // class, instances and state indicator; the suspended call resumed; and
    // what a )COPY of it brings into another workspace.  Each part with the
    // workspace's soundness.
    std::u32string outcome(const Bytes& b) {
        std::u32string r;
        auto sound = [&] { r += wscheckguarded() == 0 ? U"sound\n" : U"UNSOUND\n"; };
        if (loadbytes(b) != 0) return U"not loaded";
        sound();
        r += ContextForms::silines();
        r += shown(U"⎕LC,(⎕NC¨'x' 'd' 'stops'),⎕THIS≡#.n");
        for (const char32_t* e : {U"#⍎'v t f n.x n.h n.c.y (a≡n) (u[1]≡u[2]) (n≡⊃u) (c≡n.c) (n.c.##≡n) (#≡n.##) k.z'",
                                  U"#⍎'cl.p i.q i.f i.get cl.s'", U"#⍎'⍴w'", U"#⍎'⊃w'", U"#⍎'2⊃w'", U"#⍎'src≡⎕SRC cl'",
                                  U"#⍎'⎕NR ''sq'''", U"#⍎'sq 3'",
                                  U"#⍎'j←⎕NEW cl ⋄ j.f←2 ⋄ cl.p←4 ⋄ j.get j.q i.q cl.p cl.store i.s'"})
            r += shown(e);
        sound();
        r += runquiet(U"d←2 ⋄ →⎕LC") ? U"not resumed\n" : U"";
        r += shown(U"res n.here (≢⎕LC) (#≡⎕THIS) (⎕NC 'here')");
        r += ContextForms::silines();
        sound();
        // a )COPY into the workspace as it was, its copied names gone
        EXPECT_EQ(loadbytes(current), 0);
        char32_t none[] = U"";
        r += caughtrun([&] { cmd_reset(none); }) ? U"reset failed\n" : U"";
        r += runquiet(U"⎕EX 'n' 'a' 'sq' 'cl' 'w' 'i' ⋄ mine←42") ? U"not erased\n" : U"";
        r += copycmd(b, "oldestcopy.vws", U"n a sq cl w") ? U"copy failed\n" : U"";
        for (const char32_t* e : {U"mine n.x n.h n.c.y (a≡n) (sq 3) cl.p", U"src≡⎕SRC cl", U"⍴w", U"⊃w", U"(⎕NEW cl).get",
                                  U"n.d←2 ⋄ n.stops 4"})
            r += shown(e);
        sound();
        return r;
    }
};

// An image of revision 0x0B00 holding every older form at once loads, and
// is copied from, exactly as the current image of the same workspace: the
// steps of each revision after it run in their order over what the earlier
// ones made.  So do those of 0x0B01 to 0x0B03, which could hold them all,
// and those of 0x0B09 to 0x0B0B with the forms they kept (wrapped owners
// among them).
TEST_F(WsOldest, AnImageOf0x0B00WithEveryOlderFormLoadsAndCopiesAsTheCurrentOne) {
    std::u32string want = outcome(current);
    // (the current image itself shows its workspace working)
    for (const char32_t* part : {U"stops[2]*", U"sound\n", U"1.5 1 0 1  0"}) EXPECT_NE(want.find(part), std::u32string::npos);
    EXPECT_EQ(want.find(U"UNSOUND"), std::u32string::npos);
    EXPECT_EQ(want.find(U"failed"), std::u32string::npos);
    struct Case {
        uint16_t rev;
        unsigned olds;
    };
    for (Case c : {Case{0x0B00, OLDEST}, Case{0x0B01, OLDEST}, Case{0x0B02, OLDEST}, Case{0x0B03, OLDEST},
                   Case{0x0B09, FIELDS | WRAPPED | CONTEXTS}, Case{0x0B0A, FIELDS | WRAPPED | CONTEXTS},
                   Case{0x0B0B, WRAPPED | CONTEXTS}}) {
        ASSERT_EQ(loadbytes(current), 0);
        EXPECT_EQ(outcome(saved(c.olds, c.rev)), want) << c.rev;
    }
}

// The same image said to be of a later revision, which cannot hold some of
// those forms, is refused by a load (a clear workspace) and a copy; so is
// one of 0x0B00 whose name owners are wrapped, which only 0x0B09 to 0x0B0B
// wrote.
TEST_F(WsOldest, TheSameImageOfALaterRevisionIsRefused) {
    struct Case {
        uint16_t rev;
        unsigned olds;
    };
    const Case cases[] = {{0x0B04, OLDEST}, {0x0B05, OLDEST}, {0x0B06, OLDEST}, {0x0B07, OLDEST}, {0x0B08, OLDEST},
                          {0x0B09, OLDEST}, {0x0B0A, OLDEST}, {0x0B0B, OLDEST}, {0x0B0C, OLDEST}, {0x0B0D, OLDEST},
                          {0x0B10, OLDEST}, {0x0C00, OLDEST}, {WSREVISION, OLDEST}, {0x0B00, OLDEST | WRAPPED}};
    for (const Case& c : cases) {
        ASSERT_EQ(loadbytes(current), 0);
        Bytes b = saved(c.olds, c.rev);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), LC_NOTWS) << c.rev;
        EXPECT_EQ(memspace[COPYSPACE].start, nullptr) << c.rev;
        EXPECT_TRUE(defined(U"mark")) << c.rev;
        EXPECT_EQ(loadbytes(b), LC_NOTWS) << c.rev;
        EXPECT_FALSE(defined(U"mark")) << c.rev;
        EXPECT_EQ(runquiet(U"z←÷6=(⍳3)+.×1 1 1"), 0u) << c.rev;
        EXPECT_EQ(wscheckguarded(), 0) << c.rev;
    }
}

TEST_F(WsOldest, EveryTruncationGivesACodeAndAClearWorkspace) { eachtruncation(oldest(), SIDEBLOCKBYTES, 1600, true); }
TEST_F(WsOldest, FlippedBitsNeverCrashTheLoader) {
    flipgoverned(oldest(), [](const Bytes& x) { return x; }, 0x6A09E667F3BCC909u);
}
TEST_F(WsOldest, FlippedKindWordBitsNeverCrashTheLoader) {
    flipgoverned(oldest(), [](const Bytes& x) { return x; }, 0xBB67AE8584CAA73Bu, true);
}

// Written by an interpreter of the other byte order, or of 4-byte words of
// either order, it loads and copies as the current image too.
TEST_F(WsOldest, AnImageOf0x0B00OfTheOtherByteOrderOrOf4ByteWordsLoadsAsTheCurrentOne) {
    std::u32string want = outcome(current);
    Bytes b = oldest();
    EXPECT_EQ(outcome(foreign(b)), want);
    for (bool other : {false, true}) EXPECT_EQ(outcome(Narrow(b, other).image()), want) << other;
}


// A shared field of the older layout, held by its class's node and its
// instance's, stays one record for both: an assignment through either is
// seen through the other and through a new instance.
TEST_F(WsOldMembers, ASharedFieldOfTheOlderLayoutStaysOneRecordForItsClassAndInstances) {
    ASSERT_NO_FATAL_FAILURE(oldfields());
    ASSERT_EQ(loadbytes(savedas(0x0B09)), 0);
    W* inst = instnode(u"s");
    W* cls = nodein(spacenamed(u"cl"), u"s");
    ASSERT_TRUE(inst && cls);
    EXPECT_EQ(inst[SYM_VALUE], cls[SYM_VALUE]);
    EXPECT_EQ(P(P(cls[SYM_VALUE])[FLD_SYMBOL]), cls);
    EXPECT_EQ(runquiet(U"cl.s←'new' ⋄ z←÷(i.s≡'new')∧'new'≡(⎕NEW cl).s"), 0u);
    EXPECT_EQ(runquiet(U"i.s←'two' ⋄ z←÷'two'≡cl.s"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

// ---- the values of the system variables in an image ---------------------------------------------

// A fresh scalar (or, with rank 1, one-item vector) of type t whose element
// is the n bytes at data.
W madeitem(uint32_t t, const void* data, size_t n, uint32_t rank = 0) {
    W* p = getarray(t, rank, 1);
    std::memcpy(pdata(p), data, n);
    return A(p);
}
template <uint32_t t, auto v, uint32_t rank = 0>
W itemof() {
    auto x = v;
    return madeitem(t, &x, sizeof x, rank);
}
W boolone() { return madeitem(ET_BOOL, "\x80", 1); }
W decimalone() {
    BID_UINT128 d = bid128_from_int32(1);
    return madeitem(ET_DECF_BID, &d, sizeof d);
}

// Where a damaged value goes: the workspace's record (state entry 5), the
// system-variable vector of # or that of namespace n.
enum SvRecord { SV_WSRECORD, SV_ROOT, SV_INN };

struct SvDamage {
    const char* what;
    SvRecord record;
    int item;
    W (*value)();
};
const SvDamage svdamages[] = {
    {"a boolean FR", SV_ROOT, SV_FR, boolone},
    {"an FR out of range in a namespace", SV_INN, SV_FR, itemof<ET_INT32, int32_t(999)>},
    {"a float FR", SV_ROOT, SV_FR, itemof<ET_FLOAT, 645.5>},
    {"an IO of 2", SV_ROOT, SV_IO, itemof<ET_INT32, int32_t(2)>},
    {"a character IO in a namespace", SV_INN, SV_IO, itemof<ET_WCHAR8, uint8_t('1')>},
    {"a CT out of range in a namespace", SV_INN, SV_CT, itemof<ET_FLOAT, 0.5>},
    {"a character CT", SV_ROOT, SV_CT, itemof<ET_WCHAR8, uint8_t('0')>},
    {"a float DCT", SV_ROOT, SV_DCT, itemof<ET_FLOAT, 1e-30>},
    {"a DCT out of range in a namespace", SV_INN, SV_DCT, decimalone},
    {"a PP of 0", SV_ROOT, 4, itemof<ET_INT32, int32_t(0)>},
    {"a PP of 35 in a namespace", SV_INN, 4, itemof<ET_INT32, int32_t(35)>},
    {"a PP with a fraction", SV_ROOT, 4, itemof<ET_FLOAT, 10.5>},
    {"an ML of 4", SV_ROOT, 3, itemof<ET_INT32, int32_t(4)>},
    {"an ML vector in a namespace", SV_INN, 3, itemof<ET_INT32, int32_t(1), 1>},
    {"the workspace's FR out of range", SV_WSRECORD, 5, itemof<ET_INT32, int32_t(999)>},
    {"the workspace's float DCT", SV_WSRECORD, 6, itemof<ET_FLOAT, 1e-30>},
};

// A workspace whose namespace n has a system-variable vector of its own
// (set by line), changed by damage when given, written as revision rev.
class WsSysVarValues : public WsImage {
protected:
    Bytes image(uint16_t rev, const SvDamage* damage, const char32_t* line = U"n.⎕PP←12") {
        nostress();
        sample();
        EXPECT_EQ(runquiet(line), 0u);
        W* root = rootns();
        W* node = nodein(root, u"n");
        W nvec = node ? nsderef(P(symget(node)))[NS_SYSVARS] : 0;
        EXPECT_TRUE(isref(nvec) && nvec != root[NS_SYSVARS] && root[NS_SYSVARS] == stateentry(SE_SYSVARS));
        if (damage && isref(nvec)) {
            W vec = damage->record == SV_WSRECORD ? stateentry(SE_GLOBALVARS)
                    : damage->record == SV_ROOT   ? stateentry(SE_SYSVARS)
                                                  : nvec;
            W* slot = &static_cast<W*>(pdata(P(vec)))[damage->item];
            if (isref(*slot)) _relpref(slot);
            *slot = damage->value();
        }
        std::string path = file("sv.vws");
        EXPECT_EQ(wssave(path.c_str(), IK_WS), 0);
        Bytes b = slurp(path);
        if (b.size() > 3) {
            b[2] = uint8_t(rev >> 8);
            b[3] = uint8_t(rev);
        }
        return rev <= 0x0B0C ? oldsymbolbits(b) : b;
    }
};

const uint16_t svrevisions[] = {0x0B00, 0x0B0D, 0x0B10, 0x0C00, 0x1000, WSREVISION};

// The running code reads these values unchecked (a boolean ⎕FR made every
// sum a DOMAIN ERROR): a value that no assignment could have left is
// refused, by a load and a copy, from every revision.
class WsSysVarValuesDamaged : public WsSysVarValues, public testing::WithParamInterface<SvDamage> {};

TEST_P(WsSysVarValuesDamaged, IsRefusedFromEveryRevision) {
    const SvDamage& k = GetParam();
    for (uint16_t rev : svrevisions) {
        Bytes b = image(rev, &k);
        ASSERT_EQ(runquiet(U"mark←1"), 0u);
        EXPECT_EQ(loadbytes(b), LC_NOTWS) << rev;
        EXPECT_FALSE(defined(U"mark")) << rev;
        EXPECT_EQ(runquiet(U"z←÷(5050=+/⍳100)∧(1=⎕IO)∧645=⎕FR"), 0u) << rev;
        ImageSource src{-1, b.data(), b.size(), false};
        EXPECT_EQ(wsloadcopy(&src, b.size()), LC_NOTWS) << rev;
        EXPECT_EQ(memspace[COPYSPACE].start, nullptr) << rev;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WsSysVarValuesDamaged, testing::ValuesIn(svdamages),
                         [](const testing::TestParamInfo<SvDamage>& i) { return casename(i.param.what, i.index); });

// The values at the ends of each range load from every revision, and the
// session runs under them.
TEST_F(WsSysVarValues, TheEndsOfEachRangeLoadFromEveryRevision) {
    for (uint16_t rev : svrevisions) {
        ASSERT_EQ(runquiet(U"⎕IO←0 ⋄ ⎕PP←34 ⋄ ⎕ML←0 ⋄ ⎕CT←0 ⋄ ⎕DCT←0"), 0u);
        Bytes b = image(rev, nullptr,
                        U"n.⎕FR←1287 ⋄ n.⎕PP←1 ⋄ n.⎕ML←3 ⋄ n.⎕CT←2.3283064365386963E¯10 ⋄ "
                        U"n⍎'⎕DCT←÷4294967296'");
        ASSERT_EQ(runquiet(U"⎕IO←1 ⋄ ⎕PP←10 ⋄ ⎕ML←1 ⋄ ⎕CT←1E¯14 ⋄ ⎕DCT←1E¯28"), 0u);
        ASSERT_EQ(loadbytes(b), 0) << rev;
        EXPECT_EQ(runquiet(U"z←÷(0 34 0 0 0 645≡⎕IO ⎕PP ⎕ML ⎕CT ⎕DCT ⎕FR)∧4950=+/⍳100"), 0u) << rev;
        EXPECT_EQ(wscheckguarded(), 0) << rev;
    }
}

}  // namespace
