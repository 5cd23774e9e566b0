#pragma once
// The command "sample": pictures of the own controls on their own, for a person to look at.

#include <CLI/CLI.hpp>

#include "commands.h"

namespace demo {

void DeclareSample(CLI::App& app, CommandArgs& args);
bool RunSample(Session& s, const CommandArgs& args);

}  // namespace demo
