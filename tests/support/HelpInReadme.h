#pragma once
// For the programs' option tests: the options a --help text lists, and which of them a README section
// leaves out, so the help and the README cannot drift apart.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kemet::testsupport {

// The option of each help line that starts with "  --", as "--name".
inline std::vector<std::string> OptionsInHelp(const std::string& help) {
    std::vector<std::string> names;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  --", 0) == 0) names.push_back(line.substr(2, line.find(' ', 2) - 2));
    return names;
}

// The text under `heading` (a whole line, "## Balance") up to the next heading of its level or above;
// empty when the file has no such heading.
inline std::string MarkdownSection(const std::filesystem::path& file, const std::string& heading) {
    std::ifstream in(file);
    const std::string level = heading.substr(0, heading.find(' ') + 1);  // "## "
    std::string section, line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (inside && line.rfind("#", 0) == 0) {
            const std::string hashes = line.substr(0, line.find(' ') + 1);
            if (hashes.find_first_not_of('#') == hashes.size() - 1 && hashes.size() <= level.size()) break;
        }
        if (line == heading) inside = true;
        if (inside) section += line + "\n";
    }
    return section;
}

// The options of `help` that `text` never names as a whole word ("--score-server-ca" does not name
// "--score-server").
inline std::vector<std::string> UnnamedOptions(const std::string& help, const std::string& text) {
    std::vector<std::string> missing;
    for (const std::string& name : OptionsInHelp(help)) {
        bool named = false;
        for (size_t at = text.find(name); at != std::string::npos && !named; at = text.find(name, at + 1)) {
            const size_t end = at + name.size();
            named = end == text.size() ||
                    !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-');
        }
        if (!named) missing.push_back(name);
    }
    return missing;
}

}  // namespace kemet::testsupport
