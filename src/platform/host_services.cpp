/*
 * Supplies the host that works without a user and the slot holding the current host. Host fills an
 * empty slot on demand, so SetHost with null merely empties it and the next Host call builds a
 * ConsoleHost. Message boxes are answered from their button flags alone.
 */
#include "platform/host_services.h"

#include <iostream>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::vector<int> ButtonAnswers(int buttons) {
    // The mask removes the icon and default-button flags. Each list is in button order, because
    // DefaultMsgBoxAnswer indexes into it.
    switch (buttons & 0x0F) {
        case vbOKCancel:
            return {vbOK, vbCancel};
        case vbAbortRetryIgnore:
            return {vbAbort, vbRetry, vbIgnore};
        case vbYesNoCancel:
            return {vbYes, vbNo, vbCancel};
        case vbYesNo:
            return {vbYes, vbNo};
        case vbRetryCancel:
            return {vbRetry, vbCancel};
        default:
            return {vbOK};
    }
}

std::shared_ptr<HostServices>& CurrentHost() {
    static std::shared_ptr<HostServices> host;
    return host;
}

}  // namespace

int DefaultMsgBoxAnswer(int buttons) {
    const std::vector<int> answers = ButtonAnswers(buttons);
    // Example: vbYesNo + vbQuestion + vbDefaultButton2 is 292; the masked 256 shifts down to index
    // 1, giving vbNo. With vbOKCancel + vbDefaultButton3 the index is 2, beyond the two answers,
    // so vbOK is returned.
    const size_t index = static_cast<size_t>((buttons & 0x0F00) >> 8);
    return index < answers.size() ? answers[index] : answers.front();
}

int ConsoleHost::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    const int answer = DefaultMsgBoxAnswer(buttons);
    std::cerr << "[MsgBox] " << title << ": " << prompt << " (buttons " << buttons << ", answer "
              << answer << ")\n";
    return answer;
}

std::optional<std::string> ConsoleHost::GetOpenFileName(const std::string&, const std::string&,
                                                        const std::string&) {
    return std::nullopt;
}

std::optional<std::string> ConsoleHost::GetSaveFileName(const std::string&, const std::string&,
                                                        const std::string&) {
    return std::nullopt;
}

bool ConsoleHost::ShellOpen(const std::string& file) {
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    return !file.empty() && std::filesystem::exists(file, ec);
}

PictureInfo ConsoleHost::LoadPicture(const std::filesystem::path& file) {
    return LoadPictureFile(file);
}

HostServices& Host() {
    auto& host = CurrentHost();
    if (!host) host = std::make_shared<ConsoleHost>();
    return *host;
}

void SetHost(std::shared_ptr<HostServices> host) {
    CurrentHost() = std::move(host);
}

}  // namespace platform
