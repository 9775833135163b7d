/*
 * Stores and reads message elements in a fixed inline array, where size_ marks how many slots are
 * in use. Elements enter through Add, and reads check the index against size_, so an unused slot
 * is not handed out.
 */
#include "core/Payload.h"

namespace Tovu {

Payload::Payload(std::initializer_list<PayloadValue> values) {
    for (const PayloadValue& v : values)
        Add(v);
}

const Payload& Payload::Empty() {
    static const Payload empty;
    return empty;
}

void Payload::Add(PayloadValue value) {
    if (size_ == kCapacity)
        throw std::length_error(fmt::format("a payload holds at most {} elements", kCapacity));
    values_[size_++] = std::move(value);
}

const PayloadValue& Payload::At(std::size_t i) const {
    if (i >= size_)
        throw PayloadError(fmt::format("element {} is missing (the payload has {})", i, size_));
    return values_[i];
}

// An index past the end counts as null here, whereas At throws for it.
bool Payload::IsNull(std::size_t i) const {
    return i >= size_ || std::holds_alternative<std::monostate>(values_[i]);
}

std::string_view Payload::KindName(std::size_t variantIndex) {
    // Case numbers follow the order of the alternatives in PayloadValue; reordering the variant
    // means reordering these.
    switch (variantIndex) {
        case 0:
            return "null";
        case 1:
            return "a bool";
        case 2:
            return "an int";
        case 3:
            return "a string";
        case 4:
            return "a position";
        case 5:
            return "a callback";
    }
    return "unknown";
}

}  // namespace Tovu
