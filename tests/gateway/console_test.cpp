// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "shared/gateway/console.hpp"
#include "host/loader.hpp"
#include "shared/gateway/host_api.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct message_case {
    const char* name;
    std::string_view text;  // the whole text; no terminator is read
    std::string_view printed;
};

using namespace std::string_view_literals;

constexpr message_case message_cases[] = {
    // leading blanks move behind the text, trailing ones go
    {"blanks around", "  abc  ", "abc"},
    {"blanks inside stay", " a  b ", "a  b"},
    {"no blanks", "abc", "abc"},
    {"one character", "x", "x"},
    // nothing left to print
    {"blanks only", "   ", ""},
    {"length 0", ""sv, ""},
    // only the blank counts as one
    {"leading tab stays", "\tabc ", "\tabc"},
    {"blank before a tab", " \t x", "\t x"},
    {"trailing tab stays", "a\t ", "a\t"},
    // the length bounds the text
    {"shorter than its buffer", std::string_view("ab  cd", 4), "ab"},
};

TEST(ShowMessage, Table)
{
    for (const message_case& c : message_cases) {
        subhost::clear_console();
        // A non-null address even for length 0.
        const char* text = c.text.empty() ? "" : c.text.data();
        blend::show_message(text, static_cast<mx_textlen>(c.text.size()));
        EXPECT_EQ(subhost::console_text(), "\n" + std::string(c.printed)) << c.name;
    }
}

TEST(ShowMessage, NextOutputContinuesOnTheMessageLine)
{
    subhost::clear_console();
    blend::show_message(" first ", 7);
    MEXPRINTF("more", 4);
    blend::show_message("second", 6);
    EXPECT_EQ(subhost::console_text(), "\nfirstmore\nsecond");
}

}  // namespace
