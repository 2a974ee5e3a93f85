#pragma once
#include <string>

namespace Kalder {

// The small text rules of the font descriptor language, shared by the reader and its tests.

// An optional '-', then decimal digits, or "0x"/"0X" and hexadecimal digits. Empty text, '+' and any
// other character fail; the result then is 0. Values wrap at 32 bits instead of overflowing.
bool DescriptorToInt(const std::string& text, int& out);
// An optional '-', decimal digits, optionally '.' and more digits.
bool DescriptorToDouble(const std::string& text, double& out);
// Removes the quote character the text starts with; a doubled quote stands for one.
std::string DescriptorUnquote(const std::string& text);
std::string DescriptorUpper(std::string text);
// A token that starts with a digit, '-' or '+' is taken as written, never looked up as a name.
bool DescriptorIsImmediate(const std::string& text);

} // namespace Kalder
