// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// What the two Octave bindings (over the C MEX API, and native over Octave's
// C++ API) do alike with texts and class names, so that a gateway sees the
// same host through either: identifiers and messages cut to the same bounds,
// the same class identifiers, the same text copy into a blank-padded field.
//
// Include it after a header that declares mxClassID (mex.h, or Octave's
// mxtypes.h). Nothing here allocates.

#include "../shared/gateway/host_api.hpp"

#include <cstddef>
#include <cstring>

namespace host_texts {

// Identifiers and messages are short literals; longer ones are cut, not
// overrun.
constexpr std::size_t id_capacity = 128;
constexpr std::size_t message_capacity = 1024;

// Copies at most capacity - 1 characters of a text of the given length and
// terminates the copy.
inline void copy_terminated(const char* text, mx_textlen length, char* buffer, std::size_t capacity)
{
    std::size_t count = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (count > capacity - 1) count = capacity - 1;
    if (count > 0) std::memcpy(buffer, text, count);
    buffer[count] = '\0';
}

struct class_entry {
    const char* name;
    std::size_t length;
    mxClassID id;
};

// MATLAB's class names (Octave 7 has no mxClassIDFromClassName).
constexpr class_entry class_names[] = {
    {"double", 6, mxDOUBLE_CLASS},   {"single", 6, mxSINGLE_CLASS},
    {"int8", 4, mxINT8_CLASS},       {"uint8", 5, mxUINT8_CLASS},
    {"int16", 5, mxINT16_CLASS},     {"uint16", 6, mxUINT16_CLASS},
    {"int32", 5, mxINT32_CLASS},     {"uint32", 6, mxUINT32_CLASS},
    {"int64", 5, mxINT64_CLASS},     {"uint64", 6, mxUINT64_CLASS},
    {"char", 4, mxCHAR_CLASS},       {"logical", 7, mxLOGICAL_CLASS},
    {"cell", 4, mxCELL_CLASS},       {"struct", 6, mxSTRUCT_CLASS},
    {"function_handle", 15, mxFUNCTION_CLASS},
};

// The class identifier of the exact name, or mxUNKNOWN_CLASS.
inline mx_class class_from_name(const char* name, mx_textlen name_len)
{
    for (const class_entry& entry : class_names) {
        if (name_len == static_cast<mx_textlen>(entry.length) &&
            std::memcmp(name, entry.name, entry.length) == 0) {
            return static_cast<mx_class>(entry.id);
        }
    }
    return static_cast<mx_class>(mxUNKNOWN_CLASS);
}

// MXGETSTRING730 on a text of `length` characters (chars may be null when
// length is 0; is_text false for an array that is no text): the field gets
// at most min(max_chars, field_len) of them, narrowed to bytes, then blanks.
// The status is 0 when the text, trailing blanks aside, fits, else 1.
template <typename Char, typename Narrow>
mx_int copy_text_field(bool is_text, const Char* chars, mx_size length, char* field,
                       mx_size max_chars, mx_textlen field_len, Narrow narrow)
{
    if (!is_text) length = 0;
    mx_size room = max_chars < field_len ? max_chars : field_len;
    if (room < 0) room = 0;
    const mx_size copied = length < room ? length : room;
    for (mx_size i = 0; i < copied; ++i) field[i] = narrow(chars[i]);
    for (mx_size i = copied; i < field_len; ++i) field[i] = ' ';

    if (!is_text) return 1;
    for (mx_size i = copied; i < length; ++i) {
        if (narrow(chars[i]) != ' ') return 1;
    }
    return 0;
}

// MXGETCLASSNAME: the first field_len characters of the host's class name.
inline mx_int copy_class_name(const char* name, char* field, mx_textlen field_len)
{
    const std::size_t length = name != nullptr ? std::strlen(name) : 0;
    std::size_t count = field_len > 0 ? static_cast<std::size_t>(field_len) : 0;
    if (count > length) count = length;
    if (count > 0) std::memcpy(field, name, count);
    return static_cast<mx_int>(count);
}

}  // namespace host_texts
