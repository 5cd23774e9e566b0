#include "dtm/tree_visibility_hook.h"

#include <utility>

namespace dtm {

namespace {

// Never destroyed: a DTM released during the process's exit (from a static object) may still
// build its tree.
TreeVisibilityHook& Hook() {
    static TreeVisibilityHook* const hook = new TreeVisibilityHook();
    return *hook;
}

}  // namespace

void SetTreeVisibilityHook(TreeVisibilityHook hook) {
    Hook() = std::move(hook);
}

void ApplyTreeVisibilityHook(framework::DTMContext& DTMContext, platform::XmlDocument& TreeDoc) {
    if (Hook()) Hook()(DTMContext, TreeDoc);
}

}  // namespace dtm
