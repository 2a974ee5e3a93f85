#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fonts/DataElement.h"

namespace Kalder {

// Reads a font descriptor: statements ended by ';' with '#' comment lines and quotes, each split into
// nested lists of tokens and run as a command. The reader knows the naming commands (Define,
// CreateHorzSpanRectList), the conversions of arguments and the error reporting; the commands that
// build something are registered by the derived class in the order they are matched.
class DescriptorReader {
public:
    DescriptorReader();
    virtual ~DescriptorReader() = default;
    DescriptorReader(const DescriptorReader&) = delete;
    DescriptorReader& operator=(const DescriptorReader&) = delete;

    // Reads the whole file once; a second call on a loaded reader refuses. Stops at the first
    // failing statement. False without a message when the file cannot be read (missing, not a
    // regular file, over kMaxFileBytes); `problem` says why in either case.
    bool Load(const std::string& fileName);
    bool ExecuteCommand(const std::string& statement);

    // Argument conversions. A false result without a shown message sets the parameter-type error in
    // the commands that use them.
    bool GetString(const DataElement& arg, std::string& out);
    bool GetStringList(const DataElement& arg, std::vector<std::string>& out);
    bool GetIntList(const DataElement& arg, std::vector<int>& out);
    bool GetDoubleList(const DataElement& arg, std::vector<double>& out);
    bool GetValues(const DataElement& arg, ListDataElement& out);
    // A single token converted as written: defined names are not looked up.
    bool GetInt(const DataElement& arg, int& out);
    bool Dereference(const ListDataElement& in, ListDataElement& out);

    // Shows errorHeader + message (+ " on " + currentStatement) as a fatal error; unless told
    // otherwise the statement being run then fails.
    void ReportError(const std::string& message, bool failsStatement = true);

    static constexpr int kMaxListDepth = 200;
    // A descriptor is a few kB; anything far larger is not one.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    bool loaded = false;
    std::map<std::string, std::unique_ptr<DataElement>> defines;
    std::string errorHeader;
    std::string currentStatement;
    std::string sourceFile;
    // Why the file could not be read, or the first error it showed; empty while all is well.
    std::string problem;

protected:
    // A command gets the whole statement (its name is element 0). It returns false when it showed
    // a message that fails the statement; wrong arguments set the flags below instead.
    using Handler = std::function<bool(ListDataElement& args)>;
    void AddCommand(const char* name, int elements, Handler handler);

    bool parameterTypeError = false;
    bool sizeMismatchError = false;

private:
    struct Command {
        std::string name;
        int elements;
        Handler handler;
    };

    bool ParseToList(const std::string& text, ListDataElement& out, bool inList, size_t& pos, int depth);
    bool Define(ListDataElement& args);
    bool CreateHorzSpanRectList(ListDataElement& args);

    std::vector<Command> commands_;
    bool statementFailed_ = false;
};

} // namespace Kalder
