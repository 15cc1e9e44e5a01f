// Which GUI objects the object view can show an image of: every object but
// the class objects and the controls that are not hosted live.
#include <gtest/gtest.h>

#include "grid/objimage.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"

namespace {

class ObjectImageKinds : public GuiStandinFixture {};

TEST_F(ObjectImageKinds, EveryObjectButClassesAndUnhostedControlsHasAnImage) {
    plainclasses({u"Form", u"Button", u"Font", u"Timer", u"ImageList"});
    run(U"'F.B'⎕WC'Button' ⋄ 'fnt'⎕WC'Font' ⋄ 'T'⎕WC'Timer' ⋄ 'IL'⎕WC'ImageList'");
    for (const char* name : {"F", "F.B", "fnt", "T", "IL"}) {
        ASSERT_GT(objectnamed(name), 1) << name;
        EXPECT_EQ(gui_hasimage(objectnamed(name)), 1) << name;
    }
    EXPECT_EQ(gui_hasimage(0), 0) << "no object";
    EXPECT_EQ(gui_hasimage(int32_t(guiobj_count()) + 5), 0) << "a number no object has";
    // the same record taken for each kind that shows nothing (fetched again
    // after every call: a lookup by name may move the heap)
    const int32_t t = objectnamed("T");
    const uint8_t kind = guirec(t)[RB_KIND], cls = guirec(t)[RB_CLASS];
    const struct {
        const char* what;
        int kind, cls;
    } none[] = {
        {"Class", GC_CLASS, GC_CLASS},
        {"OCXClass", GC_OCXCLASS, GC_OCXCLASS},
        {"VBXControl", GC_VBXCONTROL, GC_BUTTON},
        {"OCXControl", GC_OCXCONTROL, GC_BUTTON},
    };
    for (const auto& c : none) {
        guirec(t)[RB_KIND] = uint8_t(c.kind), guirec(t)[RB_CLASS] = uint8_t(c.cls);
        EXPECT_EQ(gui_hasimage(t), 0) << c.what;
    }
    guirec(t)[RB_KIND] = kind, guirec(t)[RB_CLASS] = cls;
}

}  // namespace
