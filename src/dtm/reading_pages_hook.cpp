#include "dtm/reading_pages_hook.h"

#include <utility>

namespace dtm {

namespace {

// Never destroyed: a DTM released during the process's exit may still build a refusal.
ReadingPagesHook& Hook() {
    static ReadingPagesHook* const hook = new ReadingPagesHook();
    return *hook;
}

}  // namespace

void SetReadingPagesHook(ReadingPagesHook hook) {
    Hook() = std::move(hook);
}

std::vector<std::string> ReadingPages(framework::DTMContext& DTMContext, const std::string& path) {
    return Hook() ? Hook()(DTMContext, path) : std::vector<std::string>{};
}

}  // namespace dtm
