// In a browser the store's folder is a copy in memory of what IndexedDB keeps: the page fills it
// before the game starts and copies it back on its own after each committed write (one copy at a
// time, the next one queued behind it) and when the page is hidden. Natively the file system
// keeps every write by itself, so this does nothing there.
#pragma once

namespace platform {

// A write to the store's folder was committed.
void WrittenToStore();

}  // namespace platform
