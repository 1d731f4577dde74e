#pragma once
// The data folder in the browser: IndexedDB under the file system the game writes (IDBFS).
//
// kemet-pre.js mounts it and reads it back before the game starts, and notes every file written,
// renamed or removed under it. Flush() then writes what changed to IndexedDB, at most one write at a
// time: a change made while one is under way is written after it. Called after each wake of the loop
// and when the page is hidden, it costs nothing while nothing changed.
namespace engine {

class BrowserStorage {
  public:
    // False when the browser refused IndexedDB (a private window, storage blocked): the game plays, and
    // its progress lasts as long as the page.
    static bool Persistent();
    static void Flush();
};

}  // namespace engine
