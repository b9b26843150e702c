#include "platform/io/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace platform {

void WrittenToStore() {
#ifdef __EMSCRIPTEN__
    // The page's storage script: queues a copy back to IndexedDB.
    EM_ASM({
        if (Module.storeWritten) Module.storeWritten();
    });
#endif
}

}  // namespace platform
