#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Kalder {

// One value of a font descriptor statement: a single token or a parenthesised list of values.
class DataElement {
public:
    explicit DataElement(bool list) : isList(list) {}
    virtual ~DataElement() = default;
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

    bool isList;
};

// A token exactly as written; quotes stay until a conversion removes them.
class SingleDataElement : public DataElement {
public:
    SingleDataElement() : DataElement(false) {}
    explicit SingleDataElement(std::string v) : DataElement(false), value(std::move(v)) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    std::string value;
};

// An ordered list of owned values; copies are deep.
class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    std::unique_ptr<DataElement> Duplicate() const override;

    std::vector<std::unique_ptr<DataElement>> elements;
};

// "(a, (b, c))" for lists, the value itself for a single element.
std::string DataElementToString(const DataElement& element);

} // namespace Kalder
