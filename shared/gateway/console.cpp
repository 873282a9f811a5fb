// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "console.hpp"

namespace blend {

void show_message(const char* text, mx_textlen length)
{
    static const char line_feed = '\n';
    MEXPRINTF(&line_feed, 1);

    // Left-adjusting and then trimming leaves the characters from the first
    // non-blank to the last non-blank, so they are printed in place rather
    // than from scratch copies.
    mx_textlen first = 0;
    while (first < length && text[first] == ' ') ++first;
    mx_textlen end = length;
    while (end > first && text[end - 1] == ' ') --end;
    MEXPRINTF(text + first, end - first);
}

}  // namespace blend
