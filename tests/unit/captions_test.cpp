// Caption templates from the settings and the caption fields.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/captions.h"
#include "appshell/w3task.h"
#include "platform/penv.h"
#include "runline.h"
#include "state/spacefns.h"
#include "wsfixture.h"

namespace {

std::u16string ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class Captions : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        runline_init();
        spacefns_init();
        clear();
    }
    void TearDown() override {
        clear();
        runline_reset();
        WsFixture::TearDown();
    }
    // The settings come from the command line, where an empty value is a value.
    std::vector<std::u16string> given;
    void set(const std::u16string& name, const std::string& value) {
        given.push_back(u"Captions\\" + name + u"=" + ascii(value));
        std::vector<const char16_t*> items;
        for (const std::u16string& g : given) items.push_back(g.c_str());
        setcmditems(int(items.size()), items.data());
    }
    void clear() {
        given.clear();
        setcmditems(0, nullptr);
    }
    // The caption of window name with default template def and title t.
    static std::u16string caption(const char16_t* name, const char16_t* def, const char16_t* t = PRODUCTTITLE) {
        char16_t tmpl[CAPTIONTEMPLATECAP], out[512];
        captiontemplate(name, def, tmpl);
        captionexpand(tmpl, t, out, 512);
        return out;
    }
};

TEST_F(Captions, TemplatesComeFromTheWindowsOwnValueThenTheDefaultKeyThenTheCaller) {
    const std::string pid = std::to_string(penv_pid()), big(2000, 'x');
    struct Case {
        const char* what;
        const char* box;       // CAPTIONS_MESSAGEBOX, null when unset
        const char* fallback;  // CAPTIONS_DEFAULT
        const char16_t* name;
        const char16_t* def;
        std::u16string want;
    };
    const Case cases[] = {
        {"nothing configured", nullptr, nullptr, u"MESSAGEBOX", u"{TITLE}", u"Quorel Vessa-64"},
        {"the window's own value", "{PRODUCT} ({PID})", nullptr, u"MESSAGEBOX", u"{TITLE}",
         u"Quorel Vessa-64 (" + ascii(pid) + u")"},
        {"own value too long", big.c_str(), "fallback", u"MESSAGEBOX", u"{TITLE}", u""},
        {"the default key", nullptr, "{VER_A}.{VER_B}.{VER_C}/{BITS}/{CHARS}/{SCHARS}", u"SESSION", u"x",
         u"17.1.37353/64/Unicode/U"},
        {"an empty default key", nullptr, "", u"SESSION", u"{PRODUCT}", u""},
        {"IBEAM skips the default key", nullptr, "fallback", u"IBEAM", u"{TITLE}!", u"Quorel Vessa-64!"},
        {"unknown fields and a brace before a brace", "{NOPE}a{{b}{c", nullptr, u"MESSAGEBOX", u"", u"a{{c"},
    };
    for (const Case& c : cases) {
        clear();
        if (c.box) set(u"MESSAGEBOX", c.box);
        if (c.fallback) set(u"default", c.fallback);
        EXPECT_EQ(caption(c.name, c.def), c.want) << c.what;
    }
    // IBEAM's own value too long: the caller's template.
    set(u"IBEAM", big);
    EXPECT_EQ(caption(u"IBEAM", u"{TITLE}"), u"Quorel Vessa-64");
}

TEST_F(Captions, NamespaceFieldsNameTheCurrentSpace) {
    EXPECT_EQ(caption(u"X", u"[{NSID}][{SNSID}]"), u"[(#)][]");
    ASSERT_EQ(runsession(U"'A.B' ⎕NS ''"), 0u);
    ASSERT_EQ(runsession(U"⎕CS 'A.B'"), 0u);
    EXPECT_EQ(caption(u"X", u"{NSID} {SNSID}"), u"(#.A.B) (A.B)");
    // Cut to the room left: the parentheses need more than two units.
    char16_t out[4];
    captionexpand(u"{NSID}", nullptr, out, 3);
    EXPECT_EQ(std::u16string(out), u"");
    captionexpand(u"{NSID}", nullptr, out, 4);
    EXPECT_EQ(std::u16string(out), u"(#)");
}

}  // namespace
