// The class the session gives a displayed value.
#include <gtest/gtest.h>

#include "format/display.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/minitoken.h"
#include "state/space.h"
#include "state/stack.h"
#include "wsfixture.h"

namespace {

class ValueClass : public FreshWs {};

TEST_F(ValueClass, NamespacesDfnsNumbersAndCharacters) {
    ProtectedLocal keep[5];
    protpushn(keep, 5);
    keep[0].pocket = A(nsnew());
    keep[1].pocket = A(mkint(70000));
    keep[2].pocket = A(mkcstr8("ab"));
    keep[3].pocket = A(getarray(ET_NESTED, 1, 1));
    static_cast<W*>(pdata(P(keep[3].pocket)))[0] = 0;
    W item = A(mkcstr8("ab"));   // the vector may have moved
    static_cast<W*>(pdata(P(keep[3].pocket)))[0] = item;
    keep[4].pocket = A(record(TAG_DFN, 8));
    EXPECT_EQ(dispattr(keep[0].pocket), MINI_SPACE);
    EXPECT_EQ(dispattr(keep[1].pocket), MINI_NC);
    EXPECT_EQ(dispattr(keep[2].pocket), MINI_CC);
    EXPECT_EQ(dispattr(keep[3].pocket), 0);
    EXPECT_EQ(dispattr(keep[4].pocket), MINI_PRIMITIVE);
    EXPECT_EQ(dispattr(0), 0);
    for (int k = 0; k < 5; k++) protdrop(&keep[k]);
}

}  // namespace
