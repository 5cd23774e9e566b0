#pragma once
// Writing a file so that a failure never leaves it half written: the text goes into a new
// temporary file in the same folder, which is flushed to the disk, closed and then renamed over
// the old file. Until the rename the old file stays whole; a failed write removes the
// temporary file again.
//
// Tests run as any user (root writes everywhere), so a failure cannot always be provoked
// through access rights: a fault can be injected at each step instead.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace frame {

enum class WriteStep { Create, Write, Flush, Close, Rename };

// The step's name as error texts give it ("create", "write", ...).
const char* WriteStepName(WriteStep step);

// Writes text to path as described above. On failure error holds the file, the step and the
// system's reason, and the file at path is as it was. failAt makes that step fail (EIO).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string& error, std::optional<WriteStep> failAt = std::nullopt);

}  // namespace frame
