// A small auxiliary processor for the tests: it reads its start text (up to
// the first carriage return), announces a list of functions chosen by that
// text, then answers calls: the function's number, then its arguments, each
// in the arrays-only serialised form (8-byte units), and its result, if any,
// in the same form.
//
// Start texts: "fns" (the functions below), "wide" (the same names as 2-byte
// characters), "none" (no functions), "blank" (a name with a blank inside
// after a good one), "operand" (a syntax with an operand bit).
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using W = int64_t;

bool readbytes(void* p, size_t n) { return std::fread(p, 1, n, stdin) == n; }
W readw() {
    W w;
    if (!readbytes(&w, 8)) std::exit(0);
    return w;
}
void putw(std::string& out, W w) { out.append(reinterpret_cast<const char*>(&w), 8); }
void flush(const std::string& out) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

// One record and its items, copied as read.
void copyvalue(std::string& out) {
    W n = readw();
    putw(out, n);
    if (n == 0) return;
    W kw = readw();
    putw(out, kw);
    int rank = int(kw >> 4 & 15);
    if ((kw & 15) != 7) {
        for (W i = 3; i < n; i++) putw(out, readw());
        return;
    }
    W count = 1;
    for (int i = 0; i < rank; i++) {
        W d = readw();
        putw(out, d);
        count *= d;
    }
    for (W i = 0; i < (count ? count : 1); i++) copyvalue(out);
}

void skipvalue() {
    std::string s;
    copyvalue(s);
}

// An int8 scalar.
void putint(std::string& out, int v) {
    putw(out, 4);
    putw(out, 2 * 256 + 15);
    putw(out, v);
}

struct Fn {
    const char* name;
    W syntax, number;
};
// Echo ⍵; ⍺ Pair ⍵; Tick (niladic, 42); Sink ⍵ (no result); Quit ⍵ (ends
// without answering); Junk ⍵ (a record of kind 3); Inf (a float infinity);
// Fail ⍵ (an error record for DOMAIN ERROR); Deep (nested 2000 deep);
// Opt ⍵ or ⍺ Opt ⍵ (⍺ when given, else 0); Deaf ⍵ (closes its input,
// answers 0 and stays until it is ended).
const Fn fns[] = {
    {"Echo", 0x24, 1}, {"Pair", 0x2C, 2}, {"Tick", 0x20, 3}, {"Sink", 0x04, 4},  {"Quit", 0x24, 5},
    {"Junk", 0x24, 6}, {"Inf", 0x20, 7},  {"Fail", 0x24, 8}, {"Deep", 0x20, 9}, {"Opt", 0x3C, 10},
    {"Deaf", 0x24, 11},
};

void announce(const std::string& mode) {
    std::string out;
    if (mode == "none") {
        putw(out, 0);
    } else if (mode == "blank" || mode == "operand") {
        putw(out, 2);
        putw(out, 4);
        out += "Echo";
        putw(out, 0x24);
        putw(out, 1);
        putw(out, 3);
        out += mode == "blank" ? "a b" : "Odd";
        putw(out, mode == "blank" ? 0x24 : 0x25);
        putw(out, 2);
    } else {
        bool wide = mode == "wide";
        if (wide) putw(out, -1);
        putw(out, W(sizeof fns / sizeof *fns));
        for (const Fn& f : fns) {
            putw(out, W(std::strlen(f.name)));
            for (const char* c = f.name; *c; c++) {
                out += *c;
                if (wide) out += '\0';
            }
            putw(out, f.syntax);
            putw(out, f.number);
        }
    }
    flush(out);
}

void answer(W number) {
    std::string out;
    switch (number) {
    case 1: copyvalue(out); break;
    case 2:
        putw(out, 6);
        putw(out, 6 * 256 + 16 + 7);
        putw(out, 2);
        copyvalue(out);
        copyvalue(out);
        break;
    case 3: putint(out, 42); break;
    case 4: skipvalue(); return;
    case 5: std::exit(0);
    case 6:
        skipvalue();
        putw(out, 6);
        putw(out, 3);
        break;
    case 7: {
        putw(out, 4);
        putw(out, 5 * 256 + 15);
        double d = HUGE_VAL;
        out.append(reinterpret_cast<const char*>(&d), 8);
        break;
    }
    case 8:
        skipvalue();
        putw(out, -11);
        break;
    case 9:
        for (int i = 0; i < 2000; i++) {
            putw(out, 4);
            putw(out, 6 * 256 + 7);
        }
        putint(out, 1);
        break;
    case 10: {
        std::string left;
        copyvalue(left);
        std::string right;
        copyvalue(right);
        if (left == std::string(8, '\0')) putint(out, 0);
        else out += left;
        break;
    }
    case 11:
        skipvalue();
        std::fclose(stdin);
        putint(out, 0);
        flush(out);
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    default: std::exit(1);
    }
    flush(out);
}

}  // namespace

int main() {
#ifdef _WIN32
    // The bytes pass as sent: a carriage return is not held back to see
    // whether a line feed follows, nor is a Ctrl-Z the end.
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
#endif
    std::string mode;
    for (int c; (c = std::getchar()) != EOF && c != '\r';) mode += char(c);
    announce(mode);
    for (;;) answer(readw());
}
