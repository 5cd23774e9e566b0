#pragma once
// Writing a file so that a failure never leaves it half written: the text goes into a new
// temporary file in the same folder, which is flushed to the disk, closed and then renamed over
// the old file. Until the rename the old file stays whole; a failed write removes the
// temporary file again. Every file the frame and its pages write goes through here.
//
// Only a regular file is ever replaced: a target that exists as anything else (a device node,
// a FIFO, a folder, a link to one of them) is refused, since the rename would put a regular
// file in its place. Temporary files that an interrupted save left behind
// (".NAME.tmp-XXXXXX" beside the file) are removed by the next save of the same file.
//
// Tests run as any user (root writes everywhere), so a failure cannot always be provoked
// through access rights: a fault can be injected at each step instead.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class WriteStep { Create, Write, Flush, Close, Rename };

// The step's name as error texts give it ("create", "write", ...).
const char* WriteStepName(WriteStep step);

// The name of the file whose save a temporary file of that name belongs to (".NAME.tmp-" and
// six characters gives NAME); "" for a name of no temporary file.
std::string TargetOfTemporaryFile(std::string_view name);

// Writes text to path as described above. On failure error holds the file, the step and the
// system's reason (or that the target is not a regular file), and the file at path is as it
// was. failAt makes that step fail (EIO).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string& error, std::optional<WriteStep> failAt = std::nullopt);

}  // namespace platform
