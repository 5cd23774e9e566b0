#pragma once
// The look-up the DTM object installs as dtm::SetReadingPagesHook: the captions of the shown
// navigation nodes whose page (a page with a read) has a row of the element or of another
// member of its record, whose read brings the whole record.

#include <string>
#include <vector>

namespace framework {
class DTMContext;
}

namespace dtm {

// In tree order, each caption once, as the navigation shows it; none when the instance has no
// navigation tree or the element is not in the data set.
std::vector<std::string> NodesWhosePageReads(framework::DTMContext& DTMContext,
                                             const std::string& path);

}  // namespace dtm
