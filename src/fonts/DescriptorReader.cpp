/*
 * Turns descriptor text into commands. Load cuts the file into ';'-ended statements, and
 * ExecuteCommand splits each one into a nested ListDataElement with ParseToList, then dispatches
 * it by its first token to a registered handler. Handlers read their arguments through the Get*
 * conversions and Dereference, which resolve names against `defines`; Define and
 * CreateHorzSpanRectList fill that table. Errors travel two ways: ReportError shows a message and
 * marks the statement failed, while handlers set parameterTypeError or sizeMismatchError, which
 * ExecuteCommand turns into one message afterwards. The first failing statement ends Load and
 * leaves `loaded` false.
 */
#include "fonts/DescriptorReader.h"


#include "fonts/DescriptorText.h"
#include "fonts/FontErrorHook.h"
#include "platform/Files.h"

namespace Kalder {

namespace {

// Carriage returns are not separators because Load drops every '\r' before a statement reaches the
// parser.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == ','; }

// Command names match without regard to ASCII case, so "define" and "DEFINE" both run Define.
bool SameName(const std::string& a, const std::string& b) { return DescriptorUpper(a) == DescriptorUpper(b); }

// Unchecked downcasts: callers must test isList first, since the wrong cast reads the wrong
// object.
const SingleDataElement& Single(const DataElement& e) { return static_cast<const SingleDataElement&>(e); }
const ListDataElement& List(const DataElement& e) { return static_cast<const ListDataElement&>(e); }

} // namespace

// The element count of a command includes its name, so Define's 3 means a name and two arguments.
// These two are registered first, so they are matched before any command a derived class adds.
DescriptorReader::DescriptorReader() {
    AddCommand("Define", 3, [this](ListDataElement& a) { return Define(a); });
    AddCommand("CreateHorzSpanRectList", 4, [this](ListDataElement& a) { return CreateHorzSpanRectList(a); });
}

// Duplicates are not rejected; ExecuteCommand stops at the first registered command whose name
// matches, so a later one with the same name never runs.
void DescriptorReader::AddCommand(const char* name, int elements, Handler handler) {
    commands_.push_back({name, elements, std::move(handler)});
}

// Only the first message is kept in `problem`; later ones are still shown. Passing false shows the
// message but lets the statement go on and succeed.
void DescriptorReader::ReportError(const std::string& message, bool failsStatement) {
    if (failsStatement) statementFailed_ = true;
    std::string text = errorHeader + message;
    if (!currentStatement.empty()) text += " on " + currentStatement;
    if (problem.empty()) problem = message;
    ShowFontError(text);
}

bool DescriptorReader::Load(const std::string& fileName) {
    // A reader loads at most one file; `loaded` is set only when every statement succeeded.
    if (loaded) return false;
    errorHeader = "Font Descriptor Error in " + fileName + "\r\n";
    currentStatement.clear();
    // The header is set before reading so that every message from this load names the file.
    const platform::FileRead file = platform::ReadFile(fileName, kMaxFileBytes);
    if (!file.Ok()) {
        problem = file.status == platform::FileRead::Status::Missing ? "the file is missing" : file.problem;
        return false;
    }
    sourceFile = fileName;
    const std::string data = file.Text();

    int line = 0;
    size_t pos = 0;
    bool ok = true;
    // Each pass of the outer loop collects one statement. `single` and `dbl` track open quotes so
    // that a ';' inside quotes does not end it, and `line` counts every newline passed, comments
    // included.
    while (ok && pos < data.size()) {
        std::string statement;
        bool lineStart = true;
        bool single = false, dbl = false;
        while (pos < data.size()) {
            char c = data[pos++];
            // '\r' is dropped everywhere, inside quotes too, so CRLF and LF files read alike.
            if (c == '\r') continue;
            // Whitespace at the start of a line is dropped. A '#' counts as a comment only when it
            // is the first visible character of a line; elsewhere it is an ordinary character.
            if (lineStart) {
                if (c == ' ' || c == '\t' || c == '\n') {
                    if (c == '\n') ++line;
                    continue;
                }
                if (c == '#') {
                    // A comment runs to the end of its line, whatever quotes it holds.
                    while (pos < data.size() && data[pos] != '\n') ++pos;
                    if (pos < data.size()) {
                        ++pos;
                        ++line;
                    }
                    continue;
                }
                lineStart = false;
            }
            if (c == '\n') {
                ++line;
                lineStart = true;
            } else if (c == '\'' && !dbl) {
                single = !single;
            } else if (c == '"' && !single) {
                dbl = !dbl;
            } else if (c == ';' && !single && !dbl) {
                // The ';' itself is not kept. Text after the last ';' still forms a statement, and
                // it runs when the data ends.
                break;
            }
            statement += c;
        }
        // Runs of ';' or comment-only tails give empty statements, which are skipped without a
        // message.
        if (statement.empty()) continue;
        currentStatement = "Line " + std::to_string(line + 1) + ":\r\n\r\n" + statement;
        ok = ExecuteCommand(statement);
    }
    loaded = ok;
    return ok;
}

// Fills `out` with the tokens of `text` from `pos` onward. `pos` is shared by reference, so a
// nested call advances its parent's cursor past the ')' it consumed. With inList, a ')' ends the
// call successfully; at the top level, it is an error. For example, "Define P (1, 'a b')" gives
// "Define", "P" and a list of "1" and "'a b'", with quotes kept.
bool DescriptorReader::ParseToList(const std::string& text, ListDataElement& out, bool inList, size_t& pos,
                                   int depth) {
    bool single = false, dbl = false, escaped = false;
    SingleDataElement* token = nullptr;
    // `token` points at the token being built; it is created lazily on its first character and
    // cleared at each separator, so runs of separators yield no empty tokens.
    auto append = [&](char c) {
        if (!token) {
            out.elements.push_back(std::make_unique<SingleDataElement>());
            token = static_cast<SingleDataElement*>(out.elements.back().get());
        }
        token->value += c;
    };
    while (pos < text.size()) {
        char c = text[pos++];
        // A backslash is dropped, and the next character is added literally, so "\," or "\("
        // becomes part of the token.
        if (escaped) {
            escaped = false;
            append(c);
            continue;
        }
        if (c == '\\') {
            escaped = true;
            continue;
        }
        if (c == '\'' && !dbl) {
            single = !single;
            append(c);
            continue;
        }
        if (c == '"' && !single) {
            dbl = !dbl;
            append(c);
            continue;
        }
        if (single || dbl) {
            append(c);
            continue;
        }
        if (c == ')') {
            if (inList) return true;
            ReportError("Unexpected List End");
            return false;
        }
        if (c == '(') {
            // A '(' directly after token text, as in "a(b)", is rejected; it must follow a
            // separator, the start of the text or another list.
            if (token) {
                ReportError("Unexpected List Start");
                return false;
            }
            // Nesting is read recursively; a limit keeps a hostile file from exhausting the stack.
            if (depth >= kMaxListDepth) {
                ReportError("List Nesting Too Deep");
                return false;
            }
            out.elements.push_back(std::make_unique<ListDataElement>());
            auto* child = static_cast<ListDataElement*>(out.elements.back().get());
            // `token` stays null after a nested list, so text right after ')' starts a new token.
            if (!ParseToList(text, *child, true, pos, depth + 1)) return false;
            continue;
        }
        if (IsSeparator(c)) {
            token = nullptr;
            continue;
        }
        append(c);
    }
    if (single) {
        ReportError("Unterminated Single Quotes");
        return false;
    }
    if (dbl) {
        ReportError("Unterminated Double Quotes");
        return false;
    }
    // Reaching the end of the text inside a list means its ')' never came.
    if (inList) {
        ReportError("Unterminated List");
        return false;
    }
    return true;
}

// Returns true for a statement that holds only separators. Otherwise the first element names the
// command, and the count is checked before the handler runs.
bool DescriptorReader::ExecuteCommand(const std::string& statement) {
    ListDataElement args;
    size_t pos = 0;
    if (!ParseToList(statement, args, false, pos, 0)) return false;
    if (args.elements.empty()) return true;
    if (args.elements[0]->isList) {
        ReportError("Missing Command");
        return false;
    }
    const std::string& name = Single(*args.elements[0]).value;
    for (auto& command : commands_) {
        if (!SameName(command.name, name)) continue;
        if (int(args.elements.size()) != command.elements) {
            ReportError("Invalid Number of Parameters");
            return false;
        }
        // The flags are cleared per statement so that errors from an earlier statement cannot fail
        // this one.
        parameterTypeError = false;
        sizeMismatchError = false;
        statementFailed_ = false;
        // A command that showed its own message has failed already; one message per statement.
        if (!command.handler(args) || statementFailed_) return false;
        // A type error is reported before a size mismatch when a handler set both.
        if (parameterTypeError) {
            ReportError("Invalid Paramater Type");
            return false;
        }
        if (sizeMismatchError) {
            ReportError("List Size Mismatch");
            return false;
        }
        return true;
    }
    ReportError("Unknown Command");
    return false;
}

// Builds a copy of `in` in which quoted tokens lose their quotes, immediates stay as written, and
// any other token is replaced by a duplicate of the define it names (looked up in upper case).
// Nested lists are resolved recursively into new lists.
bool DescriptorReader::Dereference(const ListDataElement& in, ListDataElement& out) {
    for (const auto& element : in.elements) {
        if (element->isList) {
            out.elements.push_back(std::make_unique<ListDataElement>());
            if (!Dereference(List(*element), static_cast<ListDataElement&>(*out.elements.back()))) return false;
            continue;
        }
        const std::string& value = Single(*element).value;
        if (value.empty()) continue;
        if (value[0] == '\'' || value[0] == '"') {
            out.elements.push_back(std::make_unique<SingleDataElement>(DescriptorUnquote(value)));
        } else if (DescriptorIsImmediate(value)) {
            out.elements.push_back(std::make_unique<SingleDataElement>(value));
        } else {
            auto it = defines.find(DescriptorUpper(value));
            if (it == defines.end()) {
                // An unknown name shows a message, so the caller's statement fails, not merely
                // reports a type error.
                ReportError("Unable to Dereference \"" + value + "\"");
                return false;
            }
            out.elements.push_back(it->second->Duplicate());
        }
    }
    return true;
}

// A single token that names a define yields that define's text unquoted, and a list define fails.
// A token that names nothing is taken as the string itself, quoted or not.
bool DescriptorReader::GetString(const DataElement& arg, std::string& out) {
    if (arg.isList) return false;
    const std::string& value = Single(arg).value;
    auto it = defines.find(DescriptorUpper(value));
    if (it == defines.end()) {
        out = DescriptorUnquote(value);
        return true;
    }
    if (it->second->isList) return false;
    out = DescriptorUnquote(Single(*it->second).value);
    return true;
}

// Unlike GetStringList, a name that is not defined, or that names a single value, fails without a
// message. The copy from a define is deep, through ListDataElement's copy assignment.
bool DescriptorReader::GetValues(const DataElement& arg, ListDataElement& out) {
    out.elements.clear();
    if (arg.isList) return Dereference(List(arg), out);
    auto it = defines.find(DescriptorUpper(Single(arg).value));
    if (it == defines.end() || !it->second->isList) return false;
    out = List(*it->second);
    return true;
}

// A named list is copied as stored; Define already dereferenced it, so its values are unquoted.
// Any nested list among the values makes the result fail and leaves `out` empty.
bool DescriptorReader::GetStringList(const DataElement& arg, std::vector<std::string>& out) {
    out.clear();
    ListDataElement resolved;
    if (arg.isList) {
        if (!Dereference(List(arg), resolved)) return false;
    } else {
        const std::string& value = Single(arg).value;
        auto it = defines.find(DescriptorUpper(value));
        if (it == defines.end()) {
            ReportError("Unable to Dereference \"" + value + "\"");
            return false;
        }
        if (!it->second->isList) return false;
        resolved = List(*it->second);
    }
    for (const auto& element : resolved.elements) {
        if (element->isList) {
            out.clear();
            return false;
        }
        out.push_back(Single(*element).value);
    }
    return true;
}

// All or nothing: one bad number clears the whole output, so a false result never leaves a partial
// list.
bool DescriptorReader::GetIntList(const DataElement& arg, std::vector<int>& out) {
    out.clear();
    std::vector<std::string> texts;
    if (!GetStringList(arg, texts)) return false;
    for (const auto& text : texts) {
        int value;
        if (!DescriptorToInt(text, value)) {
            out.clear();
            return false;
        }
        out.push_back(value);
    }
    return true;
}

bool DescriptorReader::GetDoubleList(const DataElement& arg, std::vector<double>& out) {
    out.clear();
    std::vector<std::string> texts;
    if (!GetStringList(arg, texts)) return false;
    for (const auto& text : texts) {
        double value;
        if (!DescriptorToDouble(text, value)) {
            out.clear();
            return false;
        }
        out.push_back(value);
    }
    return true;
}

bool DescriptorReader::GetInt(const DataElement& arg, int& out) {
    out = 0;
    if (arg.isList) return false;
    return DescriptorToInt(Single(arg).value, out);
}

// The name must be a single token that is not an immediate; otherwise this is a type error with
// nothing stored. Names are kept in upper case.
bool DescriptorReader::Define(ListDataElement& args) {
    const DataElement& nameArg = *args.elements[1];
    if (nameArg.isList || DescriptorIsImmediate(Single(nameArg).value)) {
        parameterTypeError = true;
        return true;
    }
    const std::string name = DescriptorUpper(Single(nameArg).value);
    // The old value is erased first. A new value that mentions the same name no longer finds it: a
    // list then fails to dereference (and the name stays undefined), and a single token is stored
    // as written.
    defines.erase(name);
    const DataElement& value = *args.elements[2];
    // A list is resolved now, so later changes to the defines it mentions do not change it.
    if (value.isList) {
        auto resolved = std::make_unique<ListDataElement>();
        if (!Dereference(List(value), *resolved)) return false;
        defines[name] = std::move(resolved);
        return true;
    }
    auto it = defines.find(DescriptorUpper(Single(value).value));
    // A single token that names a define copies that define's current value; otherwise the token
    // is stored with its quotes.
    defines[name] = it != defines.end() ? it->second->Duplicate() : value.Duplicate();
    return true;
}

// Defines a list of rectangles laid side by side. Only x, y and height come from the 4-value
// rectangle; each width comes from the list. For rect (10, 20, 0, 8) and widths (3, 5), the result
// is ((10,20,3,8), (13,20,5,8)).
bool DescriptorReader::CreateHorzSpanRectList(ListDataElement& args) {
    const DataElement& nameArg = *args.elements[1];
    std::vector<int> rect, widths;
    // Messages shown by a failed look-up end the statement; a silent failure is a type error.
    if (nameArg.isList || !GetIntList(*args.elements[2], rect) || rect.size() != 4 ||
        !GetIntList(*args.elements[3], widths)) {
        parameterTypeError = true;
        return true;
    }
    auto list = std::make_unique<ListDataElement>();
    int x = rect[0];
    for (int w : widths) {
        auto cell = std::make_unique<ListDataElement>();
        for (int v : {x, rect[1], w, rect[3]})
            cell->elements.push_back(std::make_unique<SingleDataElement>(std::to_string(v)));
        list->elements.push_back(std::move(cell));
        // The running x is added in unsigned arithmetic, so huge widths wrap around instead of
        // overflowing a signed int.
        x = int(unsigned(x) + unsigned(w));
    }
    // The name is not checked against immediates here, and any earlier define of that name is
    // replaced.
    const std::string name = DescriptorUpper(Single(nameArg).value);
    defines[name] = std::move(list);
    return true;
}

} // namespace Kalder
