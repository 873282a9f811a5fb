// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

// A refusal that outgrows its buffer ends with a mark inside it, so that a
// reader can tell the text was cut; one that fits is left as it is.

#include "shared/gateway/refusal_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::size_t capacity = 320;

std::string text_of(std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

TEST(RefusalText, ATextThatDoesNotFitEndsWithAMark)
{
    struct length_case {
        std::size_t length;
        bool cut;
    };
    for (const length_case c : {length_case{319, false}, {320, false}, {321, true}, {1000, true}}) {
        const std::string full = text_of(c.length);
        blend::refusal_text message;
        for (char ch : full) message.add_char(ch);
        const std::string got(message.data(), static_cast<std::size_t>(message.length()));
        const std::string want = c.cut ? full.substr(0, capacity - 3) + "..." : full;
        EXPECT_EQ(got, want) << c.length << " characters";
    }
}

// The parts after the cut are dropped whole, whatever their kind.
TEST(RefusalText, NothingIsAddedAfterTheMark)
{
    blend::refusal_text message;
    message.add_count(5, "row", "rows");
    for (int i = 0; i < 400; ++i) message.add_char('x');
    message.add(" the end.").add_number(12345);
    const std::string got(message.data(), static_cast<std::size_t>(message.length()));
    ASSERT_EQ(got.size(), capacity);
    EXPECT_EQ(got.substr(0, 6), "5 rows");
    EXPECT_EQ(got.substr(capacity - 4), "x...");
}

}  // namespace
