#pragma once
// What the host environment provides to the component: message boxes, the common file
// dialogs, opening a document with its associated program, and loading pictures.
// Code reaches it through Host(); tests install a ScriptedHost with SetHost.
// Single-threaded like the rest of the user-interface code.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/picture.h"

namespace platform {

// MsgBox answers.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// MsgBox buttons: one button group plus an icon plus a default button.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

// The answer of pressing Enter on a message box with these buttons: the default button
// of the group (the first unless vbDefaultButton2/3 picks another that exists).
int DefaultMsgBoxAnswer(int buttons);

class HostServices {
  public:
    virtual ~HostServices() = default;

    // Shows a modal message box; returns the answer code of the pressed button.
    virtual int MsgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
    // Common file dialogs; nullopt when cancelled. filter is in "Text|*.txt|All|*.*" form.
    virtual std::optional<std::string> GetOpenFileName(const std::string& title,
                                                       const std::string& filter,
                                                       const std::string& initialFile) = 0;
    virtual std::optional<std::string> GetSaveFileName(const std::string& title,
                                                       const std::string& filter,
                                                       const std::string& initialFile) = 0;
    // Opens a document with the program associated with it; true on success.
    virtual bool ShellOpen(const std::string& file) = 0;
    virtual PictureInfo LoadPicture(const std::filesystem::path& file) = 0;
};

// Host without a user: message boxes go to stderr and take the default button, file
// dialogs are cancelled, ShellOpen only checks that the file exists (launches nothing).
class ConsoleHost : public HostServices {
  public:
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::optional<std::string> GetOpenFileName(const std::string& title, const std::string& filter,
                                               const std::string& initialFile) override;
    std::optional<std::string> GetSaveFileName(const std::string& title, const std::string& filter,
                                               const std::string& initialFile) override;
    bool ShellOpen(const std::string& file) override;
    PictureInfo LoadPicture(const std::filesystem::path& file) override;
};

// The current host; a ConsoleHost until SetHost installs another.
HostServices& Host();
// Installs a host; nullptr goes back to a fresh ConsoleHost.
void SetHost(std::shared_ptr<HostServices> host);

}  // namespace platform
