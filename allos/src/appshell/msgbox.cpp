// Message boxes written to standard error.
#include "appshell/msgbox.h"

#include <cstdarg>
#include <cstdio>

static void showbox(const char* caption, const char* fmt, va_list ap) {
    char text[4096];
    std::vsnprintf(text, sizeof text, fmt, ap);
    if (caption) std::fprintf(stderr, "%s: %s\n", caption, text);
    else std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

void msgbox_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    showbox(nullptr, fmt, ap);
    va_end(ap);
}

void msgbox_warning(const char* caption, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    showbox(caption, fmt, ap);
    va_end(ap);
}

void statusprintf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    showbox(nullptr, fmt, ap);
    va_end(ap);
}
