#pragma once
#include <map>
#include <string>
#include <vector>

namespace Kalder {

// The plain text all recipes are written in: one statement a line, words split on blanks, "#"
// starts a comment, "key=value" words become named options. Errors name the file and line.
struct RecipeLine {
    int number = 0;
    std::vector<std::string> words;              // the positional words, the first being the verb
    std::map<std::string, std::string> options;  // key=value words

    const std::string& Verb() const { return words.front(); }
    bool Has(const std::string& key) const { return options.count(key) != 0; }
    double Number(const std::string& key, double fallback) const;
    std::string Text(const std::string& key, const std::string& fallback) const;
};

class Recipe {
public:
    explicit Recipe(const std::string& path);
    const std::string& Path() const { return path_; }
    const std::vector<RecipeLine>& Lines() const { return lines_; }
    [[noreturn]] void Fail(const RecipeLine& line, const std::string& message) const;

private:
    std::string path_;
    std::vector<RecipeLine> lines_;
};

double ParseNumber(const std::string& text, const std::string& where);

}  // namespace Kalder
