// The handler tables of the owners of system functions: one row per code,
// installed by one call at start-up.
#pragma once

#include <cstddef>

#include "exec/apply.h"

// A code and its two handlers (null leaves the handler that is there).
struct HandlerRow {
    int code;
    Handler monadic, dyadic;
};

// Install every row of an owner's table.
template <size_t N>
void sethandlers(const HandlerRow (&rows)[N]) {
    for (const HandlerRow& r : rows) sethandler(r.code, r.monadic, r.dyadic);
}
