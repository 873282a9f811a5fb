// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
#include "host_api.hpp"

namespace blend {

// Prints a message at the start of a new line of the host console: a line
// feed, then the text with its leading blanks moved behind it and its trailing
// blanks removed. Only the blank (code 32) counts; tabs and every other
// character stay where they are. No line feed follows, so the next output
// continues on the message's line. A text of length 0 or of blanks only prints
// the line feed and then 0 characters.
void show_message(const char* text, mx_textlen length);

}  // namespace blend
