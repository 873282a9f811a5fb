// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Refusals and raising them. A message says what the caller gave: literal
// parts, counts and sizes ("1-by-4-by-2") appended in order into a fixed
// buffer that lives on the gateway's stack. Nothing here allocates, and
// everything is trivially destructible, since the host's error exit never
// returns and no destructor would run. Identifier and message go to the host
// whole, each with its length, and are never used as a format.

#include "host_api.hpp"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace blend {

// A text written in the source, with its length: what identifiers and fixed
// messages are passed as, so that a table can hold them.
struct literal {
    const char* text;
    mx_textlen length;

    template <std::size_t Size>
    constexpr literal(const char (&s)[Size]) : text(s), length(Size - 1)
    {
    }
};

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

    // An array's size, its dimension list as the host reports it: "2-by-2", "1-by-4-by-2". A
    // list longer than size_budget characters keeps its first and last
    // size_ends dimensions and says how many there are, "1-by-0-by-1-by-...
    // -by-1-by-1-by-7 (123 dimensions)", so that what the message says after
    // it still fits; `count_said` leaves the count to a message that gives
    // it anyway.
    refusal_text& add_size(const mx_size* dims, mx_size ndims, bool count_said = false)
    {
        const bool shortened = ndims > 2 * size_ends && size_length(dims, ndims) > size_budget;
        for (mx_size i = 0; i < ndims; ++i) {
            if (shortened && i == size_ends) {
                append("-by-...", 7);
                i = ndims - size_ends;
            }
            if (i > 0) append("-by-", 4);
            add_number(dims[i]);
        }
        if (shortened && !count_said) {
            append(" (", 2);
            add_count(ndims, "dimension", "dimensions");
            append(")", 1);
        }
        return *this;
    }

    const char* data() const { return text_; }
    mx_textlen length() const { return static_cast<mx_textlen>(length_); }

private:
    static constexpr std::size_t capacity = 320;
    static constexpr mx_size size_ends = 3;
    static constexpr mx_size size_budget = 100;
    static constexpr char cut_mark[] = "...";

    static mx_size digits_of(mx_size value)
    {
        mx_size count = value < 0 ? 2 : 1;
        for (std::uint64_t rest = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
             rest >= 10; rest /= 10) {
            ++count;
        }
        return count;
    }

    // The characters that add_size writes for the whole list.
    static mx_size size_length(const mx_size* dims, mx_size ndims)
    {
        mx_size length = ndims > 0 ? 4 * (ndims - 1) : 0;
        for (mx_size i = 0; i < ndims; ++i) length += digits_of(dims[i]);
        return length;
    }

    // A message that outgrows the buffer ends with cut_mark, inside it, so
    // that the reader sees that the rest is missing.
    void append(const char* part, std::size_t count)
    {
        for (std::size_t i = 0; i < count && !cut_; ++i) {
            if (length_ == capacity) {
                cut_ = true;
                for (std::size_t j = 0; j < sizeof cut_mark - 1; ++j) {
                    text_[capacity - (sizeof cut_mark - 1) + j] = cut_mark[j];
                }
                break;
            }
            text_[length_++] = part[i];
        }
    }

    char text_[capacity];
    std::size_t length_ = 0;
    bool cut_ = false;
};

static_assert(std::is_trivially_destructible<refusal_text>::value,
              "the error exit never returns: nothing on a gateway's stack may need a destructor");

// Raises the host error with a literal identifier and a fixed or a built
// message.
[[noreturn]] inline void raise_error(literal id, literal message)
{
    MEXERRMSGIDANDTXT(id.text, message.text, id.length, message.length);
}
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

// Classes that double() and int32() turn into numbers: the numbers and
// logical.
inline bool converts_to_number(const char* name, mx_int length)
{
    return names(name, length, "double") || names(name, length, "single") ||
           names(name, length, "logical") || names(name, length, "int8") ||
           names(name, length, "uint8") || names(name, length, "int16") ||
           names(name, length, "uint16") || names(name, length, "int32") ||
           names(name, length, "uint32") || names(name, length, "int64") ||
           names(name, length, "uint64");
}

}  // namespace message_detail

// An input as a refusal names it: its class, sparse or complex.
class input_class {
public:
    explicit input_class(const mx_handle* array)
        : length_(MXGETCLASSNAME(array, name_, sizeof name_)),
          sparse_(MXISSPARSE(array) != 0),
          complex_(MXISCOMPLEX(array) != 0)
    {
    }

    template <std::size_t Size>
    bool is(const char (&word)[Size]) const
    {
        return message_detail::names(name_, length_, word);
    }
    bool is_number() const { return message_detail::converts_to_number(name_, length_); }

    // "an int32 array", "a sparse complex double array", "a struct array",
    // or, for no array of numbers at all (a function handle, an object),
    // "of class function_handle". Given the element count, an empty array
    // and a single number are told apart: "an empty int32 array", "a double
    // scalar".
    void add_to(refusal_text& message, mx_size elements = -1) const
    {
        const bool array_class = is_number() || is("char") || is("cell") || is("struct");
        if (!array_class) {
            message.add("of class ");
            add_name(message);
            return;
        }
        const bool empty = elements == 0;
        const bool vowel = empty || (!sparse_ && !complex_ && length_ > 0 && name_[0] == 'i');
        message.add(vowel ? literal("an ") : literal("a "));
        if (empty) message.add("empty ");
        if (sparse_) message.add("sparse ");
        if (complex_) message.add("complex ");
        add_name(message);
        message.add(elements == 1 && is_number() ? literal(" scalar") : literal(" array"));
    }

    // The call that makes a number of this class one of class `target`,
    // innermost first: real() keeps the class and sparsity, full() the
    // class, and the class's own conversion comes last: "; double(X)
    // converts it", "; int32(full(real(METHOD))) converts it if its
    // imaginary part is zero". Nothing for a class of no numbers.
    template <std::size_t Size>
    void add_conversion(refusal_text& message, const char (&target)[Size], literal variable) const
    {
        if (!is_number()) return;
        const bool cast = !is(target);
        message.add("; ");
        if (cast) message.add(target).add("(");
        if (sparse_) message.add("full(");
        if (complex_) message.add("real(");
        message.add(variable);
        if (complex_) message.add(")");
        if (sparse_) message.add(")");
        if (cast) message.add(")");
        message.add(" converts it");
        if (complex_) message.add(" if its imaginary part is zero");
    }

private:
    void add_name(refusal_text& message) const
    {
        for (mx_int i = 0; i < length_; ++i) message.add_char(name_[i]);
    }

    char name_[64];
    mx_int length_;
    bool sparse_;
    bool complex_;
};

// Refuses an input that is not a real, full double array, saying what it is
// and the conversion that makes one of it: "Input 1 (edge vector) must be a
// real, full double array: it is a sparse double array; full(X) converts it."
// `input` is the input's number and role, `variable` its name in the help.
[[noreturn]] inline void raise_type_error(literal id, literal input, literal variable,
                                          const mx_handle* array)
{
    const input_class given(array);
    refusal_text message;
    message.add(input).add(" must be a real, full double array: it is ");
    given.add_to(message);
    given.add_conversion(message, "double", variable);
    if (given.is("char")) {
        message.add(" (a text); str2double(").add(variable).add(") reads the number in it");
    } else if (given.is("cell")) {
        message.add("; cell2mat(").add(variable).add(") converts a cell of numbers");
    }
    message.add(".");
    raise_error(id, message);
}

}  // namespace blend
