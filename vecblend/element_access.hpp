#pragma once
// The query and result vectors may start at any 4-byte boundary: the
// substitute host places arrays 4 bytes off on purpose, and nothing in the
// interface promises more. Their elements are therefore moved with memcpy,
// which is defined at any address and compiles to the same single 8-byte load
// or store as a plain access.

#include <cstdint>
#include <cstring>

namespace interp {

inline double read_element(const double* v, std::int32_t j)
{
    double d;
    std::memcpy(&d, reinterpret_cast<const unsigned char*>(v) + std::size_t(j) * sizeof d, sizeof d);
    return d;
}

inline void write_element(double* v, std::int32_t j, double d)
{
    std::memcpy(reinterpret_cast<unsigned char*>(v) + std::size_t(j) * sizeof d, &d, sizeof d);
}

}  // namespace interp
