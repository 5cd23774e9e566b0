#include "dtm/tree_visibility_hook.h"

#include <utility>

namespace dtm {

namespace {

TreeVisibilityHook& Hook() {
    static TreeVisibilityHook hook;
    return hook;
}

}  // namespace

void SetTreeVisibilityHook(TreeVisibilityHook hook) {
    Hook() = std::move(hook);
}

void ApplyTreeVisibilityHook(framework::DTMContext& DTMContext, platform::XmlDocument& TreeDoc) {
    if (Hook()) Hook()(DTMContext, TreeDoc);
}

}  // namespace dtm
