/*
 * Deep-copies trees of data elements through the virtual Duplicate, so a copied list owns new
 * copies of every child. Also renders a tree as text.
 */
#include "fonts/DataElement.h"

namespace Kalder {

std::unique_ptr<DataElement> SingleDataElement::Duplicate() const {
    return std::make_unique<SingleDataElement>(value);
}

// Each child is copied through Duplicate rather than shared, so the two lists own separate trees.
ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true) {
    for (const auto& e : other.elements) elements.push_back(e->Duplicate());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other) {
    // Without this guard, clear would destroy the children before they were copied.
    if (this == &other) return *this;
    elements.clear();
    for (const auto& e : other.elements) elements.push_back(e->Duplicate());
    return *this;
}

std::unique_ptr<DataElement> ListDataElement::Duplicate() const {
    return std::make_unique<ListDataElement>(*this);
}

std::string DataElementToString(const DataElement& element) {
    // isList picks the cast. A single element prints its value, a list holding a and b prints "(a,
    // b)", and an empty list prints "()".
    if (!element.isList) return static_cast<const SingleDataElement&>(element).value;
    const auto& list = static_cast<const ListDataElement&>(element);
    std::string text = "(";
    for (size_t i = 0; i < list.elements.size(); ++i) {
        if (i > 0) text += ", ";
        text += DataElementToString(*list.elements[i]);
    }
    return text + ")";
}

} // namespace Kalder
