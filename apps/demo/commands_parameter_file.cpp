#include "commands_parameter_file.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "commands.h"
#include "platform/atomic_file.h"
#include "platform/property_bag.h"
#include "session.h"

namespace demo {

namespace {

// The text of a file read as instance files are read: only a regular file of at most
// PropertyBag::kMaxFileSize bytes (a device or FIFO would be read without end); false with the
// reason in error.
bool ReadDocumentFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    std::error_code ec;
    // Checked before the file is opened: opening a FIFO waits for a writer.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        error = path.string() + " does not exist";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = path.string() + " is not a regular file";
        return false;
    }
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > platform::PropertyBag::kMaxFileSize) {
        error = ec ? path.string() + " cannot be read"
                   : fmt::format("{} is larger than {} bytes", path.string(),
                                 platform::PropertyBag::kMaxFileSize);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in) {
        error = path.string() + " cannot be read";
        return false;
    }
    text = content.str();
    return true;
}

}  // namespace

void DeclareParameterFile(CLI::App& app, CommandArgs& args) {
    app.add_option("file", args.Value, "the file of the parameter document")->required();
}

bool RunExport(Session& s, const CommandArgs& a) {
    if (!s.EnsureOpen()) return false;
    const std::string document = s.Frame().ParameterDocument(s.Tag());
    if (document.empty()) return s.Error("the DTM gave no parameter document");
    std::string error;
    if (!platform::WriteFileAtomically(a.Value, document, error)) return s.Error(error);
    s.Out() << fmt::format("  parameter document written to {} ({} bytes)\n", a.Value,
                           document.size());
    // The document carries no value the project holds no valid value for: each one left out
    // is named, and one a download would refuse fails the command, so a script does not take
    // the document for the whole data set. One a download leaves out too fails nothing.
    bool whole = true;
    for (const frame::LeftOutParameter& parameter : s.Frame().ParametersLeftOut(s.Tag())) {
        if (!parameter.Refused) {
            s.Err() << "  (left out as a download leaves it out, of a record the configuration "
                       "does not use or no page shows: "
                    << parameter.Line << ")\n";
            continue;
        }
        std::string named = parameter.Name;
        if (!parameter.Label.empty()) named += " (\"" + parameter.Label + "\")";
        s.Error("left out, the project holds no valid value for it: " + named);
        whole = false;
    }
    return whole;
}

bool RunImport(Session& s, const CommandArgs& a) {
    std::string document;
    std::string error;
    if (!ReadDocumentFile(a.Value, document, error)) return s.Error(error);
    if (!s.EnsureOpen()) return false;
    const auto import = s.Frame().ImportParameterDocument(s.Tag(), document);
    if (!import) return s.Error(s.Frame().LastError());
    s.Out() << fmt::format("  import of {}: {}\n", a.Value, import->Taken ? "True" : "False");
    s.Out() << fmt::format("  {} element{} changed\n", import->Changed.size(),
                           import->Changed.size() == 1 ? "" : "s");
    for (const std::string& path : import->Changed) s.Out() << "    " << path << "\n";
    // The save the DTM asked for after the import failed: the values stay, not saved, and the
    // next close saves them again (as after a failed save).
    const bool saved =
        import->SaveFailure.empty() ||
        s.Error(fmt::format("the import of {} was not saved: {} (its values stay; the next "
                            "close saves them again)",
                            a.Value, import->SaveFailure));
    // A value a running trim holds as its own is left out; one the document gives otherwise
    // than the trim's end would leave is named, and refused.
    for (const frame::LeftOutParameter& parameter : import->HeldByRun) {
        std::string named = parameter.Name;
        if (!parameter.Label.empty()) named += " (\"" + parameter.Label + "\")";
        s.Error("left out, the running trim holds it: " + named);
    }
    if (import->Taken) return saved;
    if (frame::ParseParameterDocument(document).empty()) {
        return s.Error(a.Value +
                       " holds no parameter document the DTM could read (damaged or of another "
                       "kind): it answered False");
    }
    s.Out() << fmt::format("  {} variable{} of the document read otherwise after the import:\n",
                           import->Differing.size(), import->Differing.size() == 1 ? "" : "s");
    // What the row holds; beside an open run whose end would leave another value, that too.
    for (const frame::DifferingValue& value : import->Differing) {
        s.Out() << fmt::format(
            "    {}: offered {}, holds {}{}{}\n", value.Name,
            value.Offered.empty() ? "\"\"" : value.Offered,
            value.Held.empty() ? "\"\"" : value.Held,
            value.AtEnd.empty() ? "" : ", the open run's end leaves " + value.AtEnd,
            value.Reason.empty() ? "" : " (" + value.Reason + ")");
    }
    return s.Error(
        "the DTM answered False: it refused a value of the document (the others are taken)");
}

}  // namespace demo
