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
    // the same record taken for each kind that shows nothing
    uint8_t* r = guirec(objectnamed("T"));
    const uint8_t kind = r[RB_KIND], cls = r[RB_CLASS];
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
        r[RB_KIND] = uint8_t(c.kind), r[RB_CLASS] = uint8_t(c.cls);
        EXPECT_EQ(gui_hasimage(objectnamed("T")), 0) << c.what;
    }
    r[RB_KIND] = kind, r[RB_CLASS] = cls;
}

}  // namespace
