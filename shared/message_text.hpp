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

class message_text {
public:
    // A literal part.
    template <std::size_t Size>
    message_text& add(const char (&literal)[Size])
    {
        append(literal, Size - 1);
        return *this;
    }

    // A count in decimal, then the noun: "1 row", "4 rows".
    template <std::size_t OneSize, std::size_t ManySize>
    message_text& add_count(mx_size count, const char (&one)[OneSize], const char (&many)[ManySize])
    {
        add_number(count);
        append(" ", 1);
        if (count == 1) append(one, OneSize - 1);
        else append(many, ManySize - 1);
        return *this;
    }

    // A number in decimal.
    message_text& add_number(mx_size value)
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
    message_text& add_size(const array_shape& shape)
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

static_assert(std::is_trivially_destructible<message_text>::value,
              "the error exit never returns: nothing on a gateway's stack may need a destructor");

// Raises the host error with a literal identifier and a built message.
template <std::size_t IdSize>
[[noreturn]] inline void raise_error(const char (&id)[IdSize], const message_text& message)
{
    MEXERRMSGIDANDTXT(id, message.data(), IdSize - 1, message.length());
}

}  // namespace interp
