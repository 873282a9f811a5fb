#pragma once
// What the vector-kernel suites share: doubles placed at a chosen offset from
// a 16-byte boundary, and the one-query rule that every result must equal.

#include "shared/locate.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace blendtest {

// `count` doubles starting `offset` bytes past a 16-byte boundary, with 32
// bytes of a fill pattern on each side so that a stray write shows. Elements
// are read and written through memcpy, as the offset may be 4.
class placed_doubles {
public:
    static constexpr unsigned char pattern = 0xC3;

    placed_doubles(std::size_t count, std::size_t offset)
        : count_(count), storage_(count * sizeof(double) + 96, pattern)
    {
        const auto base = reinterpret_cast<std::uintptr_t>(storage_.data());
        const std::uintptr_t start = (base + 15) / 16 * 16 + 32 + offset;
        data_ = reinterpret_cast<double*>(start);
    }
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

// The one-query rule of a method: locate, clamp, weight, blend.
inline double one_query(const std::vector<double>& x, const std::vector<double>& y, double q,
                        std::int32_t method)
{
    const auto n = static_cast<std::int32_t>(x.size());
    const std::int32_t k = method == 1 ? interp::uniform_grid(x.data(), n).segment(q)
                                       : interp::search_segment(x.data(), n, q);
    return interp::blend(y[k - 1], y[k], interp::segment_weight(x.data(), k, q));
}

// Equal bits, or NaN on both sides (which NaN is not part of the contract).
inline bool same_double(double a, double b)
{
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace blendtest
