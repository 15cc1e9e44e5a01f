// Isolates: namespaces marked as standing for a space that lives elsewhere.
#pragma once

// I-beam 700: whether the namespace ⍵ carries the isolate mark; with ⍺ 0 or
// 1 the mark is then cleared or set (the result is the mark before).
void ibeam700();
