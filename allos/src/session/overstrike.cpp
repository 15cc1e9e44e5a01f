// The overstrike pairs and their lookup.
#include "session/overstrike.h"

#include <algorithm>
#include <cstdint>

namespace {

struct OverstrikePair {
    char32_t result;
    char16_t first, second;
};

// The pairs; then Ⓐ … Ⓩ as "_" with A … Z.
constexpr OverstrikePair pairs[] = {
    {U'!', u'\'', u'.'},   {U'⍞', u'\'', u'⎕'},  {U'⍠', u':', u'⎕'},  {U'⌸', u'⎕', u'='},  {U'⍤', u'∘', u'¨'},
    {U'⍸', u'_', u'⍳'},    {U'⊆', u'_', u'⊂'},   {U'⌺', u'⎕', u'⋄'},  {U'⍶', u'_', u'⍺'},  {U'⍹', u'_', u'⍵'},
    {U'⍫', u'~', u'∇'},    {U'⍢', u'¨', u'∇'},   {U'⍙', u'_', u'∆'},  {U'≡', u'_', u'='},  {U'≢', u'_', u'≠'},
    {U'⍷', u'_', u'∊'},    {U'⍬', u'0', u'~'},   {U'£', u'L', u'-'},  {U'$', u'S', u'|'},  {U'⍋', u'∆', u'|'},
    {U'⍨', u'¨', u'~'},    {U'⍣', u'¨', u'*'},   {U'{', u'[', u'∘'},  {U'⌷', u'[', u']'},  {U'⌿', u'/', u'-'},
    {U'⍀', u'\\', u'-'},   {U'⍉', u'\\', u'○'},  {U'⋄', u'<', u'>'},  {U'⋄', u'∨', u'∧'},  {U'⍱', u'∨', u'~'},
    {U'⍲', u'∧', u'~'},    {U'⊖', u'-', u'○'},   {U'ɫ', u'-', u'|'},  {U'⍪', u'-', u','},  {U'⊢', u'-', u'('},
    {U'⊣', u'-', u')'},    {U'€', u'-', u'E'},   {U'⌹', u'÷', u'⎕'},  {U'⍟', u'○', u'*'},  {U'⌽', u'○', u'|'},
    {U'⍒', u'∇', u'|'},    {U'⍝', u'∘', u'∩'},   {U'⍎', u'∘', u'⊥'},  {U'⍕', u'∘', u'⊤'},  {U'}', u'∘', u']'},
    {U'¢', u'⊂', u'|'},    {U'⌶', u'⊥', u'⊤'},
};
constexpr int NPAIRS = int(sizeof pairs / sizeof *pairs) + 26;

uint32_t keyof(char32_t a, char32_t b) { return uint32_t(a) << 16 | uint32_t(b); }

struct Keyed {
    uint32_t key;
    char32_t result;
};

// The table sorted by key, made at the first lookup.
const Keyed* sorted() {
    static Keyed table[NPAIRS];
    static bool made;
    if (!made) {
        int k = 0;
        for (const OverstrikePair& p : pairs) table[k++] = {keyof(p.first, p.second), p.result};
        for (char32_t c = U'A'; c <= U'Z'; c++) table[k++] = {keyof(U'_', c), U'Ⓐ' + (c - U'A')};
        std::sort(table, table + NPAIRS, [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        made = true;
    }
    return table;
}

}  // namespace

char32_t overstrikepair(char32_t first, char32_t second) {
    if (first > 0xFFFF || second > 0xFFFF) return 0;
    const Keyed* t = sorted();
    uint32_t k = keyof(first, second);
    const Keyed* e = std::lower_bound(t, t + NPAIRS, k, [](const Keyed& a, uint32_t v) { return a.key < v; });
    return e != t + NPAIRS && e->key == k ? e->result : 0;
}

char32_t overstrike2(char32_t a, char32_t b) {
    if (a == b || b == U' ') return a;
    if (a == U' ') return b;
    char32_t lo = a < b ? a : b, hi = a < b ? b : a;
    if (char32_t o = overstrikepair(lo, hi)) return o;
    return overstrikepair(hi, lo);
}
