// The player's folder in a web page lives in the browser's IndexedDB, through a file system in memory that is
// written back on request. The game saves its highscores as on the desktop (a new file, then a rename over the
// old one): every rename is followed at once by a write-back, so a closed tab keeps the scores. The page's link
// wraps the C library's rename (-Wl,--wrap=rename) and says so with KOKMELO_WRAP_RENAME.
#if defined(__EMSCRIPTEN__) && defined(KOKMELO_WRAP_RENAME)
#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

extern "C" int __real_rename(const char* from, const char* to);

extern "C" int __wrap_rename(const char* from, const char* to) {
    const int result = __real_rename(from, to);
    // The file system's write-back runs on the page's thread; the page says once if it cannot store.
    if (result == 0) MAIN_THREAD_EM_ASM({ if (Module.kokmeloSaved) Module.kokmeloSaved(UTF8ToString($0)); }, to);
    return result;
}
#endif
