// A workspace saved by ⎕SAVE from running code goes on there once loaded.
// The run loop's place in the saving line (the line, the read offset, the
// pending item, the executor's flags) lives in native words, which no image
// holds: while the image is written a frame at the head of the state
// indicator keeps it, so that the loaded workspace resumes the saving
// statement with 0 as ⎕SAVE's result.
#pragma once

// Before ⎕SAVE writes the workspace: the place frame, when the run loop is
// in running code that can be resumed from its frames alone.  true when
// pushed; saveplace_pop then takes it off again.
bool saveplace_push();
void saveplace_pop();
// After a load: whether the image's newest frame is a sound place frame over
// frames that resume without native callers.  When so it stays and the top
// level resumes there (saveplace_resume); otherwise false and nothing changed.
bool saveplace_loaded();
// At the top level: when a loaded place waits, the run loop goes on there
// (no return); otherwise nothing.
void saveplace_resume();
// Whether a loaded place waits for the top level.
bool saveplace_waiting();
