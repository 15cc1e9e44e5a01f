// ⎕XML: XML text to and from a matrix of (level tag data attributes type) rows.
#pragma once

void xml_init();
