#pragma once
// The data folder in the browser: IndexedDB under the file system the game writes (IDBFS).
//
// kemet-pre.js mounts it and reads it back before the game starts, and notes every file written,
// renamed or removed under it. Flush() writes the files that changed to IndexedDB in one transaction,
// opened at once, so one opened as the page is hidden or left is still carried out. Called after each
// wake of the loop (a settings write, a committed transaction, a save: whatever the frame wrote goes
// together) and when the page is hidden; it costs nothing while nothing changed.
namespace engine {

class BrowserStorage {
  public:
    // False when the browser refused IndexedDB (a private window, storage blocked): the game plays, and
    // its progress lasts as long as the page.
    static bool Persistent();
    static void Flush();
    // The same as the page is hidden or left: what it writes is kept even if the page goes before
    // IndexedDB has it.
    static void FlushLeaving();
};

}  // namespace engine
