#pragma once
// A program's command line, read with CLI11 in the form every Kemet program keeps:
// - the options are declared once, and that table both reads the line and writes the help;
// - a refusal is one line that names the option and quotes what was typed:
//   `--seed needs a non-negative whole number, got "x"`, `--seed needs a value`, `unknown option "--fly"`;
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

namespace engine {

class CommandLine {
  public:
    // Checks a value and keeps it. Returns "" when taken, else what is wrong: either "needs …" (what
    // the value must be), read after the option's name, or a reason, which follows it after a colon
    // (`--score-server: it names no host, got "https://"`).
    using Take = std::function<std::string(const std::string& value)>;

    // `synopsis`: the help's first lines, each ending in '\n'; the descriptions start at `column`.
    CommandLine(const std::string& synopsis, std::size_t column);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // `names`: "--headless", or with a short form, "--help,-h". A flag takes no value.
    void Flag(const std::string& names, std::function<void()> given, const std::string& help);
    void Flag(const std::string& names, bool& on, const std::string& help);
    // An option with one value, shown as `valueName` in the help. `help` may run over several lines.
    void Value(const std::string& name, const std::string& valueName, const std::string& help, Take take);
    // A value kept as typed (a path, a URL checked later).
    template <class T>
    void Text(const std::string& name, const std::string& valueName, T& out, const std::string& help) {
        Value(name, valueName, help, [&out](const std::string& value) {
            out = value;
            return std::string();
        });
    }
    // Lines printed after the options.
    void Footer(const std::string& text);

    // "" when the whole line was understood, else the refusal. `args` leaves out the program's name.
    std::string Parse(const std::vector<std::string>& args);
    std::string Help() const;

    // The line a program prints on stderr when its command line is refused.
    static std::string RefusalLine(const std::string& program, const std::string& refusal);

  private:
    [[noreturn]] void Refuse(const std::string& text) const;

    std::unique_ptr<CLI::App> app_;
};

// All of `text` as a whole number of T: no space, no '+', no sign at all for an unsigned T.
template <class T>
bool ReadWholeNumber(const std::string& text, T& out) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace engine
