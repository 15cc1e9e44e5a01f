// Overstrike composition: a character struck over another with a backspace
// between them makes the pair's symbol, where the pair has one.
#pragma once

// The symbol of the pair (first, second) exactly as given; 0 when none.
char32_t overstrikepair(char32_t first, char32_t second);
// What a and b make together: a when they are equal or b is a blank, b when
// a is a blank, else the pair's symbol taken either way round; 0 when none.
char32_t overstrike2(char32_t a, char32_t b);
