// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Refusal messages that say what the caller gave: literal parts, counts and
// sizes ("1-by-4-by-2") appended in order into a fixed buffer that lives on
// the gateway's stack. Nothing here allocates, and everything is trivially
// destructible, since the host's error exit never returns. The text goes to
// the host whole, with its length, and is never used as a format.

#include "gateway_support.hpp"
#include "host_api.hpp"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace interp {

class refusal_text {
public:
    // A literal part.
    refusal_text& add(literal part)
    {
        append(part.text, static_cast<std::size_t>(part.length));
        return *this;
    }

    // A count in decimal, then the noun: "1 row", "4 rows".
    template <std::size_t OneSize, std::size_t ManySize>
    refusal_text& add_count(mx_size count, const char (&one)[OneSize], const char (&many)[ManySize])
    {
        add_number(count);
        append(" ", 1);
        if (count == 1) append(one, OneSize - 1);
        else append(many, ManySize - 1);
        return *this;
    }

    // One character, as the host gave it.
    refusal_text& add_char(char c)
    {
        append(&c, 1);
        return *this;
    }

    // A number in decimal.
    refusal_text& add_number(mx_size value)
    {
        char digits[24];
        std::size_t count = 0;
        std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) digits[count++] = '-';
        while (count > 0) append(&digits[--count], 1);
        return *this;
    }

    // An array's size as the host reports it: "2-by-2", "1-by-4-by-2".
    refusal_text& add_size(const array_shape& shape)
    {
        for (mx_size i = 0; i < shape.ndims; ++i) {
            if (i > 0) append("-by-", 4);
            add_number(shape.dims[i]);
        }
        return *this;
    }

    const char* data() const { return text_; }
    mx_textlen length() const { return static_cast<mx_textlen>(length_); }

private:
    // A message that outgrows the buffer is cut at its end.
    void append(const char* part, std::size_t count)
    {
        for (std::size_t i = 0; i < count && length_ < sizeof text_; ++i) text_[length_++] = part[i];
    }

    char text_[320];
    std::size_t length_ = 0;
};

static_assert(std::is_trivially_destructible<refusal_text>::value,
              "the error exit never returns: nothing on a gateway's stack may need a destructor");

// Raises the host error with a literal identifier and a built message.
[[noreturn]] inline void raise_error(literal id, const refusal_text& message)
{
    MEXERRMSGIDANDTXT(id.text, message.data(), id.length, message.length());
}

namespace message_detail {

template <std::size_t Size>
bool names(const char* text, mx_int length, const char (&word)[Size])
{
    if (length != static_cast<mx_int>(Size - 1)) return false;
    for (std::size_t i = 0; i + 1 < Size; ++i) {
        if (text[i] != word[i]) return false;
    }
    return true;
}

// Classes that double() turns into the same values: the other numbers and
// logical.
inline bool converts_to_double(const char* name, mx_int length)
{
    return names(name, length, "single") || names(name, length, "logical") ||
           names(name, length, "int8") || names(name, length, "uint8") ||
           names(name, length, "int16") || names(name, length, "uint16") ||
           names(name, length, "int32") || names(name, length, "uint32") ||
           names(name, length, "int64") || names(name, length, "uint64");
}

}  // namespace message_detail

// Refuses an input that is not a real, full double array, saying what it is
// and the conversion that makes one of it: "Input 1 (edge vector) must be a
// real, full double array: it is a sparse double array; full(X) converts it."
// `input` is the input's number and role, `variable` its name in the help.
[[noreturn]] inline void raise_type_error(literal id, literal input, literal variable,
                                          const mx_handle* array)
{
    char name[64];
    const mx_int length = MXGETCLASSNAME(array, name, sizeof name);
    const bool sparse = MXISSPARSE(array) != 0;
    const bool complex = MXISCOMPLEX(array) != 0;
    const bool is_double = MXISDOUBLE(array) != 0;
    const bool numeric = message_detail::converts_to_double(name, length);

    const bool text = message_detail::names(name, length, "char");
    const bool cell = message_detail::names(name, length, "cell");
    const bool array_class = is_double || numeric || text || cell ||
                             message_detail::names(name, length, "struct");

    refusal_text message;
    message.add(input).add(" must be a real, full double array: it is ");
    if (array_class) {
        // "an int32 array", "a uint8 array", "a sparse double array".
        const bool vowel = !sparse && !complex && length > 0 && name[0] == 'i';
        if (vowel) message.add("an ");
        else message.add("a ");
        if (sparse) message.add("sparse ");
        if (complex) message.add("complex ");
        for (mx_int i = 0; i < length; ++i) message.add_char(name[i]);
        message.add(" array");
    } else {
        // A function handle, an object: no array of numbers at all.
        message.add("of class ");
        for (mx_int i = 0; i < length; ++i) message.add_char(name[i]);
    }
    if (is_double || numeric) {
        // Innermost first: real() keeps the class and sparsity, full() the
        // class, and double() comes last.
        message.add("; ");
        if (numeric) message.add("double(");
        if (sparse) message.add("full(");
        if (complex) message.add("real(");
        message.add(variable);
        if (complex) message.add(")");
        if (sparse) message.add(")");
        if (numeric) message.add(")");
        message.add(" converts it");
        if (complex) message.add(" if its imaginary part is zero");
    } else if (text) {
        message.add(" (a text); str2double(").add(variable).add(") reads the number in it");
    } else if (cell) {
        message.add("; cell2mat(").add(variable).add(") converts a cell of numbers");
    }
    message.add(".");
    raise_error(id, message);
}

}  // namespace interp
