// The HTML renderer library seen from the program, against a stand-in
// library of plain functions that records what it is asked: the version
// check, the sub-process entry, the work pump, requests posted by the
// library becoming events whose callbacks answer them, the texts and
// records the program hands over, and the HTMLRenderer object's
// properties and methods.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/msgbox.h"
#include "controls/htmlrender.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"
#include "guiobj/guiqueue.h"
#include "memory/fatal.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/symtab.h"
#include "guiobj/guinames.h"

namespace {

// ---- the stand-in library ----------------------------------------------------------------------
struct Fake {
    int32_t version[3] = {17, 1, 31806};
    int binds = 0, unbinds = 0, works = 0, subs = 0, starts = 0, notified = 0, frees = 0;
    std::vector<std::string> calls;   // what the pump and the windows were asked, in order
    std::vector<void*> sent;          // WebSocketSend records
    void* renderer = reinterpret_cast<void*>(0x1000);
    bool reenter = false;             // do_work asks for work while it runs
    bool subfails = false;            // the sub-process entry meets a fatal error
};
Fake fake;

void* falloc(size_t n) { return std::calloc(1, n ? n : 1); }
void ffree(void* p) {
    fake.frees++;
    std::free(p);
}
int32_t fversion(int32_t* a, int32_t* b, int32_t* c) {
    *a = fake.version[0], *b = fake.version[1], *c = fake.version[2];
    return 1;
}
void fdowork() {
    fake.works++;
    fake.calls.push_back("do_work");
    if (fake.reenter) htmllib_dowork();
}
void fsub(void*, void*) {
    fake.subs++;
    if (fake.subfails) syserror(42, "code: %i ", 0);
}
void fstart(int32_t, const char16_t**, void*, void*) { fake.starts++; }
void fnotify(void* r, int64_t, int64_t, int64_t) {
    fake.notified++;
    (void)r;
}
void fwssend(void*, void* rec) { fake.sent.push_back(rec); }
// Two certificates, each a subject, an issuer, serial bytes and DER bytes.
int certreleases;
int32_t fcertlist(void* r, void* out) {
    if (!r) return certreleases++, 0;
    static const char* text = "choose";
    int32_t code = 42;
    int64_t count = 2;
    std::memcpy(out, &code, 4);
    static_cast<uint8_t*>(out)[4] = 1;
    std::memcpy(static_cast<uint8_t*>(out) + 8, &text, 8);
    std::memcpy(static_cast<uint8_t*>(out) + 16, &count, 8);
    return 1;
}
void fcert(void* r, int64_t i, void* out) {
    if (!r) return void(certreleases++);
    static const char* names[2][6] = {{"Issuer A", "IA", "DE", "Subject A", "SA", "FR"},
                                      {"Issuer B", "IB", "GB", "Subject \xC3\xA9", "SB", "IT"}};
    static const uint8_t serial[2][3] = {{1, 2, 255}, {9, 8, 7}};
    static const uint8_t der[4] = {48, 130, 1, 10};
    uint8_t* c = static_cast<uint8_t*>(out);
    for (int k = 0; k < 6; k++) std::memcpy(c + 8 * k, &names[i][k], 8);
    const uint8_t* s = serial[i];
    const uint8_t* d = der;
    int64_t ns = 3, nd = 4;
    std::memcpy(c + 48, &s, 8);
    std::memcpy(c + 56, &ns, 8);
    std::memcpy(c + 80, &d, 8);
    std::memcpy(c + 88, &nd, 8);
}
std::string pdfname;
uint8_t pdfsettings[112];
int32_t fpdf(void*, const char* file, void* settings) {
    pdfname = file;
    std::memcpy(pdfsettings, settings, sizeof pdfsettings);
    return 7;
}

bool fbind(HtmlEntries* e) {
    fake.binds++;
    *e = HtmlEntries{};
    e->get_version = fversion;
    e->http_alloc = falloc;
    e->http_free = ffree;
    e->do_work = fdowork;
    e->start_sub_process = fsub;
    e->start_process = fstart;
    e->callback_notify = fnotify;
    e->websocket_send = fwssend;
    e->PrintToPdf = fpdf;
    e->get_certificate_list_info = fcertlist;
    e->get_certificate_info = fcert;
    return true;
}
void funbind() { fake.unbinds++; }
void* fcallback() { return reinterpret_cast<void*>(0x2000); }
void fsettimer(uint32_t ms) { fake.calls.push_back("timer " + std::to_string(ms)); }
void fkilltimer() { fake.calls.push_back("kill"); }
void fpostwork(int64_t d) { fake.calls.push_back("post " + std::to_string(d)); }
bool fopen(int32_t, bool) { return true; }
void* frenderer(int32_t) { return fake.renderer; }
int32_t fcefversion(int32_t i) { return 90 + i; }
const char* fcefhash(int32_t i) { return i == 2 ? "0123456789abcdef" : i == 0 ? "aa" : nullptr; }
bool fcefload(int32_t (**v)(int32_t), const char* (**h)(int32_t)) {
    *v = fcefversion;
    *h = fcefhash;
    return true;
}

void usefake() {
    htmllib_forget();
    fake = Fake{};
    htmlwin = HtmlWindowSide{fbind, funbind, fcallback, fsettimer, fkilltimer, fpostwork, fopen, frenderer, nullptr, nullptr};
}

class HtmlLib : public testing::Test {
protected:
    void SetUp() override { usefake(); }
    void TearDown() override {
        htmllib_forget();
        htmlwin = HtmlWindowSide{};
    }
};

// ---- version -----------------------------------------------------------------------------------------
struct VersionCase {
    int32_t major, minor, build;
    bool accepted;
};
class HtmlVersion : public HtmlLib, public testing::WithParamInterface<VersionCase> {};

TEST_P(HtmlVersion, IsAcceptedOnlyAt17Point1FromBuild31806AndTheRefusalIsReportedOnce) {
    const VersionCase& c = GetParam();
    fake.version[0] = c.major, fake.version[1] = c.minor, fake.version[2] = c.build;
    uint64_t before = statuslines;
    EXPECT_EQ(htmllib_load(), c.accepted);
    EXPECT_EQ(htmllib_load(), c.accepted);   // decided once
    EXPECT_EQ(fake.binds, 1);
    EXPECT_EQ(fake.unbinds, c.accepted ? 0 : 1);
    EXPECT_EQ(statuslines, before + (c.accepted ? 0 : 1));
    EXPECT_EQ(htmllib.do_work != nullptr, c.accepted) << "a refused library leaves no entry point";
}
INSTANTIATE_TEST_SUITE_P(Versions, HtmlVersion,
                         testing::Values(VersionCase{17, 1, 31806, true}, VersionCase{17, 1, 40000, true},
                                         VersionCase{17, 1, 31805, false}, VersionCase{18, 0, 0, false},
                                         VersionCase{17, 2, 0, false}, VersionCase{16, 9, 99999, false}),
                         [](const auto& i) {
                             return std::to_string(i.param.major) + "_" + std::to_string(i.param.minor) + "_" +
                                    std::to_string(i.param.build);
                         });

TEST(HtmlVersionText, NamesTheVersionFoundAndTheOneNeeded) {
    char msg[200];
    ASSERT_FALSE(htmlversion_accepted(17, 1, 31805, msg, sizeof msg));
    EXPECT_STREQ(msg,
                 "The http library is of a lower version than required. Version 17.1.31805 was found but version "
                 "17.1.31806 or greater is needed.");
}

TEST_F(HtmlLib, ALibraryThatCannotReportItsVersionIsRefused) {
    htmlwin.bind = [](HtmlEntries* e) {
        fbind(e);
        e->get_version = [](int32_t*, int32_t*, int32_t*) { return 0; };
        return true;
    };
    EXPECT_FALSE(htmllib_load());
    EXPECT_FALSE(htmllib_start());
    EXPECT_EQ(fake.starts, 0);
}

// ---- the sub-process entry -------------------------------------------------------------------------
TEST_F(HtmlLib, ACommandLineWithTypeStartsASubProcess) {
    const char16_t* sub[] = {u"quorel", u"--type=renderer", u"--lang=en"};
    const char16_t* plain[] = {u"quorel", u"MAXWS=64M", u"-cef", u"--disable-gpu"};
    EXPECT_TRUE(htmllib_issubprocess(3, sub));
    EXPECT_FALSE(htmllib_issubprocess(4, plain));
    EXPECT_EQ(htmllib_subprocess(), 0);
    EXPECT_EQ(fake.subs, 1);
    EXPECT_EQ(fake.starts, 0) << "only the sub-process entry runs";
    EXPECT_EQ(fake.works, 0);
    crashhook = nullptr;
}

TEST_F(HtmlLib, AFatalErrorInTheSubProcessEndsItWithCode10) {
    fake.subfails = true;
    EXPECT_EXIT(htmllib_subprocess(), testing::ExitedWithCode(10), "");
}

TEST_F(HtmlLib, TheBrowserProcessStartsOnce) {
    EXPECT_TRUE(htmllib_start());
    EXPECT_TRUE(htmllib_start());
    EXPECT_EQ(fake.starts, 1);
}

// ---- the work pump -----------------------------------------------------------------------------------
struct PumpCase {
    const char* name;
    std::vector<int64_t> delays;      // 1132s in turn
    std::vector<std::string> calls;   // what the pump asks
};
class HtmlPump : public HtmlLib, public testing::WithParamInterface<PumpCase> {};

TEST_P(HtmlPump, RunsDoWorkAtMost33MsApart) {
    ASSERT_TRUE(htmllib_load());
    for (int64_t d : GetParam().delays) htmlcb_message(HTMLMSG_WORK, intptr_t(d));
    EXPECT_EQ(fake.calls, GetParam().calls);
}
INSTANTIATE_TEST_SUITE_P(
    Delays, HtmlPump,
    testing::Values(PumpCase{"Delay500ArmsA33MsTimer", {500}, {"timer 33"}},
                    PumpCase{"Delay10ArmsA10MsTimer", {10}, {"timer 10"}},
                    PumpCase{"Delay0RunsDoWorkAtOnce", {0}, {"do_work", "post 2147483647"}},
                    PumpCase{"TheUsualIntervalIs33Ms", {2147483647}, {"timer 33"}},
                    PumpCase{"TheUsualIntervalLeavesAPendingTimer", {500, 2147483647}, {"timer 33"}},
                    PumpCase{"AnUrgentRequestKillsThePendingTimer", {500, 0}, {"timer 33", "kill", "do_work", "post 2147483647"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(HtmlLib, DoWorkIsNeverReenteredAndARequestWhileItRunsIsPosted) {
    ASSERT_TRUE(htmllib_load());
    fake.reenter = true;
    htmlcb_message(HTMLMSG_WORK, 0);
    EXPECT_EQ(fake.works, 1);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"do_work", "post 0"}));
    fake.calls.clear();
    fake.reenter = false;
    htmlcb_timer();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"kill", "do_work", "post 2147483647"}));
}

// ---- the object ------------------------------------------------------------------------------------------
void madeform(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }

// A request record of the library's layout, its details and its response.
struct Request {
    uint8_t rec[96] = {};
    uint8_t details[80] = {};
    uint8_t response[40] = {};
    std::string text, t1, t2, t3, t4, body, enc;
    Request(int32_t event, int32_t object) {
        std::memcpy(rec, &event, 4);
        std::memcpy(rec + 64, &object, 4);
        void* d = details;
        void* r = response;
        std::memcpy(rec + 24, &d, 8);
        std::memcpy(rec + 32, &r, 8);
    }
    void fill() {
        auto setp = [](uint8_t* at, const std::string& s) {
            const char* p = s.c_str();
            std::memcpy(at, &p, 8);
        };
        setp(rec + 8, text);
        setp(details + 0, t1);
        setp(details + 8, t2);
        setp(details + 16, t3);
        setp(details + 24, body);
        setp(details + 32, t4);
        setp(details + 48, enc);
        int64_t len = int64_t(body.size());
        std::memcpy(details + 72, &len, 8);
    }
    int32_t result() const {
        int32_t v;
        std::memcpy(&v, rec + 16, 4);
        return v;
    }
    template <class T>
    T resp(int off) const {
        T v;
        std::memcpy(&v, response + off, sizeof v);
        return v;
    }
};

class HtmlObject : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        usefake();
        saved = guisvc;
        guisvc.create[GC_FORM] = madeform;
        guisvc.create[GC_HTMLRENDERER] = html_create;
    }
    void TearDown() override {
        guisvc = saved;
        htmllib_forget();
        htmlwin = HtmlWindowSide{};
        GuiFixture::TearDown();
    }
    GuiServices saved;
};

TEST_F(HtmlObject, CreationNeedsTheLibraryAndAParentWindowForAsChild) {
    struct Case {
        const char32_t* line;
        uint32_t error;
    };
    const Case cases[] = {
        {U"'H'⎕WC'HTMLRenderer'('URL' 'http://localhost/')", 0},
        {U"'H2'⎕WC'HTMLRenderer'('AsChild' 1)", ERR_DOMAIN},   // error 11: the Root is no window to be a child of
        {U"'F'⎕WC'Form' ⋄ 'F.H'⎕WC'HTMLRenderer'('AsChild' 1)", 0},
        {U"'H3'⎕WC'HTMLRenderer'('AsChild' 2)", ERR_DOMAIN},
        {U"'H3'⎕WC'HTMLRenderer'('URL' 'http://ex.com/⍳')", ERR_DOMAIN},   // above U+00FF: no byte for it
        {U"'H3'⎕WC'HTMLRenderer'('HTML' 'café')", 0},
        {U"'H4'⎕WC'HTMLRenderer'('InterceptedURLs' (1 3⍴'a' 1 0))", ERR_LENGTH},
        {U"'H4'⎕WC'HTMLRenderer'('InterceptedURLs' (1 2⍴'a' 2))", ERR_LIMIT},
        {U"'H4'⎕WC'HTMLRenderer'('InterceptedURLs' (1 2⍴1 1))", ERR_DOMAIN},   // not nested
        {U"'H4'⎕WC'HTMLRenderer'('InterceptedURLs' (1 2⍴1 'a'))", ERR_LIMIT},
        {U"'H4'⎕WC'HTMLRenderer'('InterceptedURLs' (2⍴'a' 1))", ERR_RANK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runquiet(c.line), c.error) << std::u32string(c.line).size() << " " << c.error;
    EXPECT_TRUE(truth(U"(H.URL≡'http://localhost/')∧(F.H.AsChild≡1)∧(H.AsChild≡0)∧(H3.HTML≡'café')"));
    EXPECT_TRUE(truth(U"0 2≡⍴H.InterceptedURLs"));
    // what the library is told of the window: always 1 and 4, 2 inside a form (which sizes it), the frame's switches
    EXPECT_EQ(html_pairflags(objectnamed("H"), false), 1u | 4 | 8 | 16 | 32 | 64 | 128);
    EXPECT_EQ(html_pairflags(objectnamed("F.H"), true), 1u | 2 | 4 | 8 | 16 | 32 | 128);
    run(U"'H5'⎕WC'HTMLRenderer'('MaxButton' 0)('SysMenu' 0)('Moveable' 0)");
    EXPECT_EQ(html_pairflags(objectnamed("H5"), false), 1u | 4 | 8 | 64);
    run(U"H.URL←'http://other/'");
    EXPECT_TRUE(truth(U"H.URL≡'http://other/'"));
    EXPECT_EQ(runquiet(U"H.URL←'⍳'"), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(truth(U"H.URL≡'http://other/'")) << "a refused URL leaves the old one";
}

TEST_F(HtmlObject, ARefusedLibraryMakesCreationFailWithError10) {
    fake.version[0] = 18, fake.version[1] = 0, fake.version[2] = 0;
    EXPECT_EQ(runquiet(U"'H'⎕WC'HTMLRenderer'"), uint32_t(ERR_LIMIT));
    EXPECT_EQ(runquiet(U"'H'⎕WC'HTMLRenderer'"), uint32_t(ERR_LIMIT));
}

TEST_F(HtmlObject, CEFVersionNeedsLibcef) {
    run(U"'H'⎕WC'HTMLRenderer'");
    EXPECT_EQ(runquiet(U"H.CEFVersion"), uint32_t(ERR_NONCE));
    htmlwin.cefload = fcefload;
    EXPECT_TRUE(truth(U"('90.94.91.g0123456' 90 91 92 93 94 95 'aa' '' '0123456789abcdef')≡H.CEFVersion"));
}

// The requests of the library: each callback's answer, and the request answered once its value is gone.
struct AnswerCase {
    const char* name;
    const char32_t* answer;   // the callback's result from its message m
    uint32_t error;
};
class HtmlAnswers : public HtmlObject, public testing::WithParamInterface<AnswerCase> {};

TEST_P(HtmlAnswers, AnHTTPRequestCallbackAnswersTheRequest) {
    run(U"'H'⎕WC'HTMLRenderer'('Event' 'HTTPRequest' 'cb')");
    run(std::u32string(U"M←⍬ ⋄ cb←{M,←⊂⍵ ⋄ ⎕NQ'H' 'Close' ⋄ ") + GetParam().answer + U"}");
    int32_t n = objectnamed("H");
    Request q(840, n);
    q.text = "GET", q.t1 = "http://in/x", q.t2 = "mime", q.t3 = "hdrs", q.body = "a=1";
    q.fill();
    htmlcb_message(HTMLMSG_REQUEST, reinterpret_cast<intptr_t>(q.rec));
    EXPECT_EQ(htmlreq_open(), 1);
    EXPECT_EQ(runquiet(U"⎕DQ'H'"), GetParam().error);
    EXPECT_TRUE(truth(U"(1↓⊃M)≡'HTTPRequest' 'GET' 0 0 '' '' 'http://in/x' 'hdrs' 'a=1' 'mime'"));
    run(U"⎕EX'M'");
    EXPECT_EQ(htmlreq_open(), 0);
    EXPECT_EQ(fake.notified, 1) << "the request is answered once, when its value goes";
    if (GetParam().error) return;
    EXPECT_EQ(q.result(), 1);
    EXPECT_EQ(q.resp<int32_t>(0), 200);
    EXPECT_EQ(q.resp<int32_t>(4), 4);
    EXPECT_STREQ(q.resp<const char*>(8), "OK");
    EXPECT_STREQ(q.resp<const char*>(24), "text/html");
    EXPECT_EQ(std::string(q.resp<const char*>(32), 4), "<p>\xE9") << "one byte per character";
    for (int off : {8, 16, 24, 32}) std::free(q.resp<void*>(off));
}
INSTANTIATE_TEST_SUITE_P(
    Answers, HtmlAnswers,
    testing::Values(AnswerCase{"TenItems", U"(3↑⍵),1 200 'OK' 'hdr' '' 'text/html' (⎕UCS 60 112 62 233)", 0},
                    AnswerCase{"NineItemsAreALengthError", U"9↑⍵", ERR_LENGTH},
                    AnswerCase{"AStatusBelowZeroIsADomainError", U"(3↑⍵),1 ¯1 'OK' 'hdr' '' 'text/html' 'b'", ERR_DOMAIN},
                    AnswerCase{"ANumberForATextIsADomainError", U"(3↑⍵),1 200 'OK' 'hdr' 7 'text/html' 'b'", ERR_DOMAIN},
                    AnswerCase{"AMatrixIsARankError", U"2 5⍴(3↑⍵),1 200 'OK' 'hdr' '' 'text/html' 'b'", ERR_RANK}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(HtmlObject, ARequestForAnObjectThatIsGoneIsAnsweredAtOnceAndNoneIsReadWithoutARenderer) {
    run(U"'H'⎕WC'HTMLRenderer'");
    Request q(840, 99);
    q.fill();
    htmlcb_message(HTMLMSG_REQUEST, reinterpret_cast<intptr_t>(q.rec));
    EXPECT_EQ(fake.notified, 1);
    EXPECT_EQ(htmlreq_open(), 0);
    // the library's threads post what they like: with no renderer alive nothing is read
    run(U"⎕EX'H'");
    htmlcb_message(HTMLMSG_REQUEST, reinterpret_cast<intptr_t>(q.rec));
    EXPECT_FALSE(htmlcb_message(HTMLMSG_POPUP, reinterpret_cast<intptr_t>(q.rec)));
    EXPECT_EQ(fake.notified, 1);
}

TEST_F(HtmlObject, RequestsBeyondTheOpenOnesAreAnsweredAtOnceAndARenderersGoWithIt) {
    run(U"'H'⎕WC'HTMLRenderer'('Event' 'HTTPRequest' 'cb')");
    int32_t n = objectnamed("H");
    std::vector<Request> qs;
    qs.reserve(300);
    for (int i = 0; i < 300; i++) {
        qs.emplace_back(840, n);
        qs.back().fill();
        htmlcb_message(HTMLMSG_REQUEST, reinterpret_cast<intptr_t>(qs.back().rec));
    }
    EXPECT_EQ(htmlreq_open(), 256);
    EXPECT_EQ(fake.notified, 300 - 256);
    run(U"⎕EX'H'");
    EXPECT_EQ(htmlreq_open(), 0) << "the queued events went with their object";
    EXPECT_EQ(fake.notified, 300);
}

TEST_F(HtmlObject, AWebSocketReceiveGivesTextOrBytesByItsEncoding) {
    run(U"'H'⎕WC'HTMLRenderer'('Event' 'WebSocketReceive' 'cb')");
    run(U"cb←{M,←⊂2↓⍵ ⋄ 2>≢M:6↑⍵ ⋄ ⎕NQ'H' 'Close' ⋄ 6↑⍵}");
    run(U"M←⍬");
    int32_t n = objectnamed("H");
    Request text(842, n), bin(842, n);
    text.t4 = bin.t4 = "sock1";
    text.enc = "utf8", text.body = "h\xC3\xA9";
    bin.enc = "base64", bin.body = "AP8=";
    text.fill();
    bin.fill();
    htmlcb_message(HTMLMSG_REQUEST, reinterpret_cast<intptr_t>(text.rec));
    htmlcb_message(HTMLMSG_REQUEST, reinterpret_cast<intptr_t>(bin.rec));
    ASSERT_EQ(runquiet(U"⎕DQ'H'"), 0u);
    EXPECT_TRUE(truth(U"M≡('sock1' 'hé' 1 1)('sock1' (0 ¯1) 1 2)"));
    EXPECT_EQ(text.result(), 1);
    EXPECT_EQ(bin.result(), 1);
    run(U"⎕EX'M'");
    EXPECT_EQ(fake.notified, 2);
}

TEST_F(HtmlObject, WebSocketSendChecksItsPayloadAndSendsBase64) {
    run(U"'H'⎕WC'HTMLRenderer'");
    struct Case {
        const char32_t* line;
        uint32_t error;
        const char* base64;   // what is sent, null when nothing is
        int32_t kind, length;
    };
    const Case cases[] = {
        {U"2⎕NQ'H' 'WebSocketSend' 's1' 'hé'", 0, "aMOp", 1, 5},
        {U"2⎕NQ'H' 'WebSocketSend' 's1' (1 2 3)", 0, "AQID", 2, 5},
        {U"2⎕NQ'H' 'WebSocketSend' 's1' (¯128 127) 0", 0, "gH8=", 2, 5},
        {U"2⎕NQ'H' 'WebSocketSend' 's1' (1 2) 1 1", ERR_DOMAIN, nullptr, 0, 0},
        {U"2⎕NQ'H' 'WebSocketSend' 's1' (0 255)", ERR_DOMAIN, nullptr, 0, 0},
        {U"2⎕NQ'H' 'WebSocketSend' 's1' 'hi' 1 0", ERR_DOMAIN, nullptr, 0, 0},
        {U"2⎕NQ'H' 'WebSocketSend' 's1' (2 2⍴'ab')", ERR_RANK, nullptr, 0, 0},
        {U"2⎕NQ'H' 'WebSocketSend' 's1' ('a' 1)", ERR_DOMAIN, nullptr, 0, 0},
        {U"2⎕NQ'H' 'WebSocketSend' 's1'", ERR_LENGTH, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        fake.sent.clear();
        EXPECT_EQ(runquiet(c.line), c.error) << (c.base64 ? c.base64 : "refused");
        ASSERT_EQ(fake.sent.size(), c.base64 ? 1u : 0u);
        if (!c.base64) continue;
        uint8_t* rec = static_cast<uint8_t*>(fake.sent[0]);
        char *sock, *text;
        int32_t kind, length;
        std::memcpy(&sock, rec + 8, 8);
        std::memcpy(&text, rec + 16, 8);
        std::memcpy(&kind, rec + 24, 4);
        std::memcpy(&length, rec + 32, 4);
        EXPECT_STREQ(sock, "s1");
        EXPECT_STREQ(text, c.base64);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(rec[28], std::u32string(c.line).find(U") 0") == std::u32string::npos ? 1 : 0);
        std::free(sock);
        std::free(text);
        std::free(rec);
    }
}

TEST_F(HtmlObject, PrintToPDFFillsTheSettingsOfTheArgumentsGiven) {
    run(U"'H'⎕WC'HTMLRenderer'");
    struct Case {
        const char32_t* line;
        uint32_t error;
        std::vector<std::pair<int, int>> bytes;   // the settings' non-zero bytes that are not floats
        std::vector<std::pair<int, double>> floats;
    };
    const Case cases[] = {
        {U"R←2⎕NQ'H' 'PrintToPDF' 'out.pdf'", 0, {{109, 1}}, {}},
        {U"R←2⎕NQ'H' 'PrintToPDF' 'out.pdf' 'a' 'b' 10 300 1.5 2.5 3.5 4.5 3 1 0 1", 0,
         {{60, 10}, {64, 44}, {65, 1}, {104, 3}, {108, 1}, {110, 1}},
         {{96, 1.5}, {72, 2.5}, {80, 3.5}, {88, 4.5}}},
        {U"R←2⎕NQ'H' 'PrintToPDF' 'out.pdf' 'a' 'b' 10 300 1.5 2.5 3.5 4.5 3 1 0 1 9", ERR_LENGTH, {}, {}},
        {U"R←2⎕NQ'H' 'PrintToPDF' 'out.pdf' 'a' 'b' 10 300 1.5 2.5 3.5 4.5 4", ERR_DOMAIN, {}, {}},
        {U"R←2⎕NQ'H' 'PrintToPDF' 'out.pdf' 'a' 'b' 1.5", ERR_DOMAIN, {}, {}},
        {U"R←2⎕NQ'H' 'PrintToPDF' 'out.pdf' 5", ERR_DOMAIN, {}, {}},
        {U"R←2⎕NQ'H' 'PrintToPDF' 'out.pdf' 'a' 'b' 1 1 ¯1", ERR_DOMAIN, {}, {}},
        {U"R←2⎕NQ'H' 'PrintToPDF' 'out.pdf' 'a' 'b' 1 1 1 1 1 1 0 2", ERR_DOMAIN, {}, {}},
        {U"R←2⎕NQ'H' 'PrintToPDF' 'out⍳.pdf'", ERR_DOMAIN, {}, {}},
    };
    for (const Case& c : cases) {
        pdfname.clear();
        std::memset(pdfsettings, 0xEE, sizeof pdfsettings);
        std::string what(c.line, c.line + std::u32string(c.line).size());
        EXPECT_EQ(runquiet(c.line), c.error) << what;
        if (c.error) {
            EXPECT_TRUE(pdfname.empty()) << what;
            continue;
        }
        EXPECT_EQ(pdfname, "out.pdf");
        EXPECT_TRUE(truth(U"R≡7")) << "the library's result";
        uint8_t want[112] = {};
        for (auto [off, v] : c.bytes) want[off] = uint8_t(v);
        for (auto [off, v] : c.floats) std::memcpy(want + off, &v, 8);
        EXPECT_EQ(std::memcmp(pdfsettings, want, sizeof want), 0) << what;
    }
}

TEST_F(HtmlObject, ADoPopupCarriesItsPopupRecordsFieldsAndGivesTheRecordBack) {
    // a window of 800 by 600 pixels, whose units are pixels: the points keep their numbers
    guisvc.clientsize = [](int32_t, int32_t* w, int32_t* h) {
        *w = 800, *h = 600;
        return true;
    };
    run(U"'H'⎕WC'HTMLRenderer'('Coord' 'Pixel')('Event' 'DoPopup' 'cb')");
    run(U"M←⍬ ⋄ cb←{M,←⊂2↓⍵ ⋄ ⎕NQ'H' 'Close' ⋄ 0}");
    int32_t n = objectnamed("H");
    // the popup record: text, the integers, the pairs and the words that say which of them are there
    auto* popup = static_cast<uint8_t*>(std::calloc(1, 96));
    const char* text = "http://in/new";
    std::memcpy(popup + 8, &text, 8);
    const std::pair<int, int32_t> fields[] = {{0, 3}, {24, 4}, {28, 5}, {32, 6}, {36, 7}, {56, 120}, {60, 1},
                                              {48, 80}, {52, 1}, {16, 640}, {20, 1}, {40, 480}, {44, 0}};
    for (auto [off, v] : fields) std::memcpy(popup + off, &v, 4);
    auto* rec = static_cast<uint8_t*>(std::calloc(1, 96));
    std::memcpy(rec + 64, &n, 4);
    std::memcpy(rec + 80, &popup, 8);
    int frees = fake.frees;
    htmlcb_message(HTMLMSG_POPUP, reinterpret_cast<intptr_t>(rec));
    EXPECT_EQ(fake.frees, frees + 1) << "the message's own record goes at once";
    ASSERT_EQ(runquiet(U"⎕DQ'H'"), 0u);
    ASSERT_TRUE(truth(U"(1=≢M)∧2=≢⊃M"));
    EXPECT_TRUE(truth(U"'http://in/new'≡⊃⊃M"));
    EXPECT_TRUE(truth(U"(7=≢2⊃⊃M)∧3 4 5 6 7≡2↓2⊃⊃M"));
    EXPECT_TRUE(truth(U"∧/120 80=⊃2⊃⊃M")) << "the first pair, both parts there";
    EXPECT_TRUE(truth(U"(640=⊃2⊃2⊃⊃M)∧⎕NULL≡2⊃2⊃2⊃⊃M")) << "the second pair, its second part absent";
    run(U"⎕EX'M'");
    EXPECT_EQ(fake.frees, frees + 2) << "the popup record goes back with the event's value";
}

// A namespace's display form as text ("" for none).
std::string dftext(W* ns) {
    W df = ns[NS_DF];
    if (!isref(df)) return "";
    std::string s;
    for (UW i = 0; i < pocketcount(P(df)); i++) s += char(gui_charat(P(df), i));
    return s;
}

TEST_F(HtmlObject, SelectCertificateGivesANamespacePerCertificateAndItsCallbackChooses) {
    run(U"'H'⎕WC'HTMLRenderer'('Event' 'SelectCertificate' 'cb')");
    run(U"M←⍬ ⋄ cb←{M,←⊂2↓⍵ ⋄ ⎕NQ'H' 'Close' ⋄ (2↑⍵),1}");
    Request q(0, objectnamed("H"));
    q.fill();
    certreleases = 0;
    htmlcb_message(HTMLMSG_CERT, reinterpret_cast<intptr_t>(q.rec));
    EXPECT_EQ(q.result(), -1) << "a callback will answer";
    ASSERT_EQ(runquiet(U"⎕DQ'H'"), 0u);
    EXPECT_EQ(certreleases, 2) << "the certificate data released once the arguments were made";
    EXPECT_TRUE(truth(U"(1=≢M)∧5=≢⊃M"));
    EXPECT_TRUE(truth(U"(0 'choose' 42 1)≡4↑⊃M"));
    run(U"C←5⊃⊃M");
    EXPECT_TRUE(truth(U"2=≢C"));
    // the display forms, as the namespaces keep them
    char16_t c = u'C';
    W certs = find_symbol(&c, 1, ET_WCHAR16, nullptr, nullptr)[SYM_VALUE];
    ASSERT_TRUE(isref(certs) && pkind(P(certs)) == PK_NESTED);
    for (UW i = 0; i < 2; i++) {
        W* ns = nsderef(P(static_cast<W*>(pdata(P(certs)))[i]));
        ASSERT_NE(ns, nullptr);
        EXPECT_EQ(dftext(ns), "[Certificate]");
    }
    EXPECT_TRUE(truth(U"(1 2 255)(9 8 7)≡C.serialNumber"));
    EXPECT_TRUE(truth(U"(48 130 1 10)≡2⊃C.DER"));
    EXPECT_TRUE(truth(U"('Subject A' 'SA' 'FR')≡(1⊃C).Subject.(CommonName DisplayName CountryName)"));
    EXPECT_TRUE(truth(U"'Subject é'≡(2⊃C).Subject.CommonName")) << "decoded from UTF-8";
    EXPECT_TRUE(truth(U"('Issuer B' 'GB')≡(2⊃C).Issuer.(CommonName CountryName)"));
    EXPECT_EQ(q.result(), 1) << "the certificate the callback chose";
    run(U"⎕EX'M' 'C'");
    EXPECT_EQ(fake.notified, 1);
}

TEST_F(HtmlObject, TheLibraryClosingARendererClosesTheObject) {
    run(U"'H'⎕WC'HTMLRenderer'");
    int32_t n = objectnamed("H");
    auto* rec = static_cast<uint8_t*>(std::calloc(1, 96));
    std::memcpy(rec + 64, &n, 4);
    EXPECT_TRUE(htmlcb_message(HTMLMSG_CLOSED, reinterpret_cast<intptr_t>(rec)));
    EXPECT_EQ(objectnamed("H"), 0);
}

}  // namespace
