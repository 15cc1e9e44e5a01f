// The palette a metafile plays with on a palette display: black, then the
// colours of its pens and brushes in the order they are made, each once,
// 256 at most.
#pragma once

#include <cstddef>
#include <cstdint>

struct MetaPalette {
    uint32_t colour[256];   // COLORREFs (red in the low byte)
    int count;
};

// A palette holding black alone.
void metapalette_start(MetaPalette* p);
// Take the colour of one metafile record (n bytes) that makes a pen or a
// brush; any other record, or one too short for its colour, adds nothing.
void metapalette_record(MetaPalette* p, const uint8_t* rec, size_t n);
