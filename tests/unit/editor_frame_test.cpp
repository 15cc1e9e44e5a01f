// The editor frame's rules for its children's show state.
#include <gtest/gtest.h>

#include "editor/editframe.h"

namespace {

struct MaxCase {
    const char* name;
    int32_t active, children, last, setting;
    bool maximised;
};
std::ostream& operator<<(std::ostream& o, const MaxCase& c) { return o << c.name; }

const MaxCase maxcases[] = {
    {"FirstChildWithEditorStateThree", -1, 0, 1, 3, true},
    {"FirstChildWithEditorStateOne", -1, 0, 1, 1, false},
    {"MaximisedActiveChild", 3, 2, 1, 1, true},
    {"NormalActiveChildOverridesTheSetting", 1, 1, 3, 3, false},
    {"MinimisedActiveChild", 2, 1, 3, 3, false},
    {"NoActiveChildButLastStateMaximised", -1, 2, 3, 1, true},
    {"ChildrenWithoutAnActiveOneLeaveTheSettingOut", -1, 2, 1, 3, false},
};

class EditorFrameRule : public testing::TestWithParam<MaxCase> {};

TEST_P(EditorFrameRule, NewChildMaximised) {
    const MaxCase& c = GetParam();
    EXPECT_EQ(editor_newmaximised(c.active, c.children, c.last, c.setting), c.maximised);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorFrameRule, testing::ValuesIn(maxcases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditorFrameState, AClosingChildLeavesMaximisedOrNormal) {
    EXPECT_EQ(editor_closedstate(3, 1), EF_MAXIMISED);
    EXPECT_EQ(editor_closedstate(1, 3), EF_NORMAL);
    EXPECT_EQ(editor_closedstate(2, 3), EF_NORMAL) << "a minimised child counts as normal";
    EXPECT_EQ(editor_closedstate(-1, 3), EF_MAXIMISED) << "no active child keeps the last state";
}

}  // namespace
