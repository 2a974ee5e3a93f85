/*
 * Reads a recipe file into numbered lines of positional words and key=value options, and reports
 * errors with the file, line number and message. Numbers are parsed strictly, so callers get a
 * single error style for bad input.
 */
#include "Recipe.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Kalder {

double ParseNumber(const std::string& text, const std::string& where) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        // The whole word must be a number: "3x" stops early and fails, and stod's own throws on
        // empty or out-of-range text become the same error.
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(where + ": \"" + text + "\" is not a number");
}

double RecipeLine::Number(const std::string& key, double fallback) const {
    auto it = options.find(key);
    // A missing key gives the fallback; a present but bad value fails, naming the line and the
    // key.
    return it == options.end() ? fallback : ParseNumber(it->second, "line " + std::to_string(number) + " " + key);
}

std::string RecipeLine::Text(const std::string& key, const std::string& fallback) const {
    auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
}

Recipe::Recipe(const std::string& path) : path_(path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before empty lines are dropped, so errors cite the file's real line numbers.
        ++number;
        // "#" starts a comment at the start of a word, so f#4 stays a note.
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
                text.erase(i);
                break;
            }
        std::istringstream words(text);
        RecipeLine line;
        line.number = number;
        std::string word;
        while (words >> word) {
            size_t eq = word.find('=');
            // A word becomes an option only after the verb and only when its = is not the first
            // character, so the verb and "=x" stay positional; a repeated key keeps its last
            // value.
            if (eq != std::string::npos && eq > 0 && !line.words.empty())
                line.options[word.substr(0, eq)] = word.substr(eq + 1);
            else
                line.words.push_back(word);
        }
        // Blank and comment-only lines are dropped, so every kept line has a verb.
        if (!line.words.empty()) lines_.push_back(std::move(line));
    }
}

void Recipe::Fail(const RecipeLine& line, const std::string& message) const {
    throw std::runtime_error(path_ + ":" + std::to_string(line.number) + ": " + message);
}

}  // namespace Kalder
