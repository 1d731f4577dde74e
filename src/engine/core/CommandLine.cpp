#include "engine/core/CommandLine.h"

#include <CLI/CLI.hpp>

namespace engine {

namespace {

// Thrown from an option's callback; CLI11 passes it through untouched, where it would wrap its own
// ValidationError in "--name: ".
class Refusal : public CLI::ParseError {
  public:
    explicit Refusal(const std::string& text)
        : CLI::ParseError("Refusal", text, CLI::ExitCodes::ValidationError) {}
};

std::string Unknown(const std::string& arg) {
    return "unknown option \"" + arg + "\"";
}

// One line an option: its name and value name, the description from `column` on (after two spaces
// where the name runs longer), its further lines under the first.
class HelpLayout : public CLI::Formatter {
  public:
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
        std::string out = app->get_description();
        for (const CLI::Option* option : app->get_options())
            out += make_option(option, false);
        return out + app->get_footer();
    }

    std::string make_option(const CLI::Option* option, bool) const override {
        std::string line = "  " + option->get_name();
        if (!option->get_option_text().empty()) line += " " + option->get_option_text();
        line += line.size() + 2 <= column_width_ ? std::string(column_width_ - line.size(), ' ') : "  ";
        for (char c : option->get_description()) {
            line += c;
            if (c == '\n') line += std::string(column_width_, ' ');
        }
        return line + "\n";
    }
};

}  // namespace

CommandLine::CommandLine(const std::string& synopsis, std::size_t column)
    : app_(std::make_unique<CLI::App>(synopsis)) {
    app_->set_help_flag();  // each program declares its own --help, which parses like any flag
    app_->allow_extras();   // unknown words are named by Parse, in the order typed
    auto layout = std::make_shared<HelpLayout>();
    layout->column_width(column);
    app_->formatter(layout);
}

CommandLine::~CommandLine() = default;

void CommandLine::Refuse(const std::string& text) const {
    // An unknown word earlier on the line is the first problem.
    const std::vector<std::string> unknown = app_->remaining();
    throw Refusal(unknown.empty() ? text : Unknown(unknown.front()));
}

void CommandLine::Flag(const std::string& names, std::function<void()> given, const std::string& help) {
    CLI::Option* option = app_->add_flag(names, help);
    const std::string name = option->get_name();
    // A bare flag reads as "true"; `--flag=x` hands over the x.
    option->each([this, name, given = std::move(given)](const std::string& value) {
        if (value != "true") Refuse(name + " takes no value, got \"" + value + "\"");
        given();
    });
    option->trigger_on_parse();
}

void CommandLine::Flag(const std::string& names, bool& on, const std::string& help) {
    Flag(
        names, [&on] { on = true; }, help);
}

void CommandLine::Value(const std::string& name, const std::string& valueName, const std::string& help,
                        Take take) {
    CLI::Option* option = app_->add_option_function<std::string>(
        name,
        [this, name, take = std::move(take)](const std::string& value) {
            const std::string why = take(value);
            if (why.empty()) return;
            const bool needs = why.rfind("needs ", 0) == 0;
            Refuse(name + (needs ? " " : ": ") + why + ", got \"" + value + "\"");
        },
        help);
    option->option_text(valueName);
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    option->trigger_on_parse();
}

void CommandLine::Footer(const std::string& text) {
    app_->footer(text);
}

std::string CommandLine::Parse(const std::vector<std::string>& args) {
    try {
        app_->parse(std::vector<std::string>(args.rbegin(), args.rend()));  // CLI11 reads from the back
    } catch (const Refusal& e) {
        return e.what();
    } catch (const CLI::ArgumentMismatch& e) {
        // The line ended where a value was due: "--seed: 1 required TEXT missing".
        const std::vector<std::string> unknown = app_->remaining();
        if (!unknown.empty()) return Unknown(unknown.front());
        const std::string what = e.what();
        return what.substr(0, what.find(':')) + " needs a value";
    } catch (const CLI::ParseError& e) {
        return e.what();
    }
    const std::vector<std::string> unknown = app_->remaining();
    return unknown.empty() ? std::string() : Unknown(unknown.front());
}

std::string CommandLine::Help() const {
    return app_->help();
}

std::string CommandLine::RefusalLine(const std::string& program, const std::string& refusal) {
    return program + ": " + refusal + " (see --help)\n";
}

}  // namespace engine
