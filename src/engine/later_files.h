#pragma once
// Files that come after the first screen. The browser build fetches the pictures the loading
// screen and the menu do not draw once the game runs (web/pre.js); until they are in, a
// picture whose file is not there yet is waited for rather than replaced, and a scene that
// needs them waits on the loading screen with the progress shown. Elsewhere nothing comes later.
namespace eng {

struct LaterFiles {
    bool coming = false;    // some files are still on their way
    bool failed = false;    // the last try failed; it is tried again by itself
    float fraction = 1;     // of their bytes arrived, 0 to 1
};

// Where the later files are now (asked each time: cheap).
LaterFiles laterFiles();

// For tests: answers `laterFiles()` with `state` until cleared with `clearLaterFilesForTest`.
void setLaterFilesForTest(LaterFiles state);
void clearLaterFilesForTest();

}  // namespace eng
