#pragma once

#include <cstring>

namespace toolkit {

// A value's bytes as one word, as std::bit_cast gives them, which the page's C++ library lacks.
template <typename Word, typename Value>
Word bits_of(const Value& value) {
    static_assert(sizeof(Word) == sizeof(Value), "a value is read as a word of its own size");
    Word word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

}  // namespace toolkit
