// Finding and running the external choosers (`zenity`, else `kdialog`) as
// child processes with an argument vector, never through a shell, so no
// character of a text handed over is ever read by one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::detail {

enum class Chooser { Zenity, Kdialog };

struct ChooserProgram {
    std::string path;
    Chooser kind = Chooser::Zenity;
};

// The chooser on PATH (absolute folders only), zenity first; none when
// neither is installed.
std::optional<ChooserProgram> findChooser();

// Runs the program and collects what it writes to standard output; false
// when it cannot start, exits other than with 0 or writes too much.
bool runProgram(const std::string& program, std::vector<std::string> args, std::string& output);

} // namespace platform::detail
