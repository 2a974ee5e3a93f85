/*
 * Text rules of the descriptor language: number parsing, quote removal, ASCII upper-casing and the
 * test that tells literal tokens from names.
 */
#include "fonts/DescriptorText.h"

#include <cstdint>

namespace Kalder {

// Digits accumulate in 32-bit unsigned arithmetic. "-12" gives 12, then 0u - 12, which reads back
// as -12; "4294967295" reads back as -1.
bool DescriptorToInt(const std::string& text, int& out) {
    out = 0;
    if (text.empty()) return false;
    uint32_t value = 0;
    uint32_t radix = 10;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            value = value * radix + uint32_t(c - '0');
        } else if (radix == 16 && c >= 'A' && c <= 'F') {
            value = value * 16 + uint32_t(c - 'A' + 10);
        } else if (radix == 16 && c >= 'a' && c <= 'f') {
            value = value * 16 + uint32_t(c - 'a' + 10);
        } else if ((c == 'x' || c == 'X') && i == 1 && value == 0 && radix == 10) {
            radix = 16;
        } else {
            return false;
        }
    }
    if (negative) value = 0u - value;
    out = int32_t(value);
    return true;
}

bool DescriptorToDouble(const std::string& text, double& out) {
    out = 0;
    if (text.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    double value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        } else if (c == '.') {
            // The '.' is skipped here, because break bypasses the loop's increment. "3.25" then
            // adds 2 × 0.1 and 5 × 0.01 to 3.
            ++i;
            break;
        } else {
            return false;
        }
    }
    double scale = 0.1;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        value += (c - '0') * scale;
        scale /= 10;
    }
    out = negative ? -value : value;
    return true;
}

// Every quote character is dropped except the second of a pair. "'a''b'" becomes "a'b", and the
// closing quote is removed too.
std::string DescriptorUnquote(const std::string& text) {
    if (text.empty() || (text[0] != '\'' && text[0] != '"')) return text;
    char q = text[0];
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == q && !(i > 0 && text[i - 1] == q)) continue;
        result += text[i];
    }
    return result;
}

std::string DescriptorUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

bool DescriptorIsImmediate(const std::string& text) {
    return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-' || text[0] == '+');
}

} // namespace Kalder
