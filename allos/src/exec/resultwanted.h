// Whether the expression uses the value of the function being applied: a
// shy result is dropped when not.
#pragma once

bool resultwanted();
