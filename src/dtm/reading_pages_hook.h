#pragma once
// The captions of the navigation nodes whose page reads an element: a row of the page shows it
// or another member of its record, whose read brings the whole record. A refusal names them
// as the reads that give a value only the converter gives. The pages and the tree lie above
// the data model, so the DTM object installs the look-up here.

#include <functional>
#include <string>
#include <vector>

namespace framework {
class DTMContext;
}

namespace dtm {

using ReadingPagesHook = std::function<std::vector<std::string>(framework::DTMContext& DTMContext,
                                                                const std::string& path)>;

// Installs the look-up for the whole process; an empty one restores the default, which finds
// no page.
void SetReadingPagesHook(ReadingPagesHook hook);

// The captions of the shown nodes whose page reads the element, in tree order, each once;
// none without a look-up.
std::vector<std::string> ReadingPages(framework::DTMContext& DTMContext, const std::string& path);

}  // namespace dtm
