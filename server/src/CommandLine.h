#pragma once
// The command line of the server's programs, read with CLI11 in the form the game's programs keep too
// (the server shares no code with the game, so it has its own copy of these few lines):
// - the options are declared once, and that table both reads the line and writes the help;
// - a refusal is one line that names the option and quotes what was typed:
//   `--threads needs a whole number of at least 1, got "0"`, `--db needs a value`,
//   `unknown option "--verbose"`;
// - options are taken in the order typed, the last of a repeated one wins, and the first problem on the
//   line is the one named.
#include <charconv>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace kemet::scores {

class CommandLine {
  public:
    // Checks a value and keeps it. Returns "" when taken, else what is wrong: either "needs …" (what
    // the value must be), read after the option's name, or a reason, which follows it after a colon.
    using Take = std::function<std::string(const std::string& value)>;

    // `synopsis`: the help's first lines, each ending in '\n'; the descriptions start at `column`.
    CommandLine(const std::string& synopsis, std::size_t column);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // `names`: "--quiet", or with a short form, "--help,-h". A flag takes no value.
    void flag(const std::string& names, bool& on, const std::string& help);
    // An option with one value, shown as `valueName` in the help. `help` may run over several lines.
    void value(const std::string& name, const std::string& valueName, const std::string& help, Take take);
    // Lines printed after the options.
    void footer(const std::string& text);

    // "" when the whole line was understood, else the refusal. `args` leaves out the program's name.
    std::string parse(const std::vector<std::string>& args);
    std::string help() const;

    // The line a program prints on stderr when its command line is refused.
    static std::string refusalLine(const std::string& program, const std::string& refusal);

  private:
    [[noreturn]] void refuse(const std::string& text) const;

    std::unique_ptr<CLI::App> app_;
};

// All of `text` as a whole number or a number of T: no space, no '+', no sign for an unsigned T.
template <class T>
bool readNumber(const std::string& text, T& out) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

}  // namespace kemet::scores
