/*
 * Keeps the program's one PageLink and exports its address for the page to find.
 */
#include "web/page_link.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE
#endif

namespace {
PageLink shared;
}

PageLink& pageLink() { return shared; }

extern "C" EMSCRIPTEN_KEEPALIVE PageLink* kokmelo_page_link() { return &pageLink(); }
