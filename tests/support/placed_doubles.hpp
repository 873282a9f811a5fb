// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Doubles placed at a chosen offset from a 64-byte boundary, as a host may
// place them: 4 bytes off leaves every plain double access undefined, which
// the sanitizer build reports.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace blend::test {

// `count` doubles starting `offset` bytes past a 64-byte boundary (and so
// offset % 32 past a 32-byte one), with 64 bytes of a fill pattern on each
// side so that a stray write shows. Elements are read and written through
// memcpy, as the offset may be 4.
class placed_doubles {
public:
    static constexpr unsigned char pattern = 0xC3;

    placed_doubles(std::size_t count, std::size_t offset)
        : count_(count), storage_(count * sizeof(double) + offset + 192, pattern)
    {
        const auto base = reinterpret_cast<std::uintptr_t>(storage_.data());
        const std::uintptr_t start = (base + 63) / 64 * 64 + 64 + offset;
        data_ = reinterpret_cast<double*>(start);
    }
    // A placed copy of `values`.
    placed_doubles(const std::vector<double>& values, std::size_t offset)
        : placed_doubles(values.size(), offset)
    {
        assign(values);
    }
    // data_ points into storage_: a copy would point into the original.
    placed_doubles(const placed_doubles&) = delete;
    placed_doubles& operator=(const placed_doubles&) = delete;
    placed_doubles(placed_doubles&&) = default;

    double* data() { return data_; }
    const double* data() const { return data_; }
    double get(std::size_t j) const
    {
        double v;
        std::memcpy(&v, bytes() + j * sizeof(double), sizeof v);
        return v;
    }
    void set(std::size_t j, double v) { std::memcpy(bytes() + j * sizeof(double), &v, sizeof v); }
    void assign(const std::vector<double>& values)
    {
        for (std::size_t j = 0; j < values.size(); ++j) set(j, values[j]);
    }
    // True when no byte outside elements [0, written) differs from the pattern.
    bool untouched_outside(std::size_t written) const
    {
        const unsigned char* begin = storage_.data();
        const unsigned char* first = bytes();
        const unsigned char* last = first + written * sizeof(double);
        for (const unsigned char* b = begin; b < storage_.data() + storage_.size(); ++b) {
            if ((b < first || b >= last) && *b != pattern) return false;
        }
        return true;
    }

private:
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(data_); }
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(data_); }

    std::size_t count_;
    std::vector<unsigned char> storage_;
    double* data_;
};

}  // namespace blend::test
