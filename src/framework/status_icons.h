#pragma once
// The status icons of the parameter controls: one picture per state a parameter link can show
// beside a control, under the keys the links choose them by. The parameter site hands the same
// collection to every link it binds; links compare pictures by identity (the two "Dynamic"
// pictures alternate), so the collection is made once per process and never changed.

#include <array>
#include <memory>
#include <string_view>

#include "platform/collection.h"
#include "widgets/picture.h"

namespace framework {

using StatusImages = platform::Collection<widgets::PicturePtr>;

// The 14 keys, in the order of the links' choice table, "Blank" last.
inline constexpr std::array<std::string_view, 14> kStatusIconKeys = {
    "CommErr",  "AnyErr",        "RangeErr", "InputErr", "Needed",      "Changed",    "Dynamic1",
    "Dynamic2", "OptionalParam", "Locked",   "Initial",  "OnlineValue", "SavedValue", "Blank"};

// The process-wide status icons: a 16 x 16 picture under each key of kStatusIconKeys.
std::shared_ptr<const StatusImages> StatusIcons();

// A new collection with a picture of its own under each key (for callers that need pictures
// distinct from the shared ones).
std::shared_ptr<StatusImages> CreateStatusIcons();

}  // namespace framework
