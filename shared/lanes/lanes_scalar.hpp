// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// A pair of plain doubles per "operation": the lane type of processors with
// no packed set, and the reference that the packed lane types are tested
// against. Each operation is the scalar rule itself, lane by lane; the pair
// lets the schedules run with the widths of SSE2 and NEON. The operations
// and their meaning are listed in lanes.hpp.

#include "isa_namespace.hpp"
#include "element_access.hpp"

#include <cstdint>
#include <cstring>

namespace blend {
inline namespace BLEND_ISA {

struct scalar_pair_lanes {
    static constexpr int width = 2;
    struct vec {
        double lane[width];
    };
    struct index {
        std::int32_t lane[width];
    };
    struct mask {
        bool lane[width];
    };

    static vec broadcast(double d) { return {{d, d}}; }
    static vec load(const double* p) { return {{read_element(p, 0), read_element(p, 1)}}; }
    static void store(double* p, vec v)
    {
        write_element(p, 0, v.lane[0]);
        write_element(p, 1, v.lane[1]);
    }
    static vec load_aligned(const double* p) { return load(p); }
    static void store_aligned(double* p, vec v) { store(p, v); }
    static void store_lanes(double* p, vec v) { store(p, v); }

    static vec add(vec a, vec b) { return {{a.lane[0] + b.lane[0], a.lane[1] + b.lane[1]}}; }
    static vec sub(vec a, vec b) { return {{a.lane[0] - b.lane[0], a.lane[1] - b.lane[1]}}; }
    static vec mul(vec a, vec b) { return {{a.lane[0] * b.lane[0], a.lane[1] * b.lane[1]}}; }
    static vec div(vec a, vec b) { return {{a.lane[0] / b.lane[0], a.lane[1] / b.lane[1]}}; }
    static vec max(vec a, vec b)
    {
        return {{a.lane[0] > b.lane[0] ? a.lane[0] : b.lane[0],
                 a.lane[1] > b.lane[1] ? a.lane[1] : b.lane[1]}};
    }
    static vec min(vec a, vec b)
    {
        return {{a.lane[0] < b.lane[0] ? a.lane[0] : b.lane[0],
                 a.lane[1] < b.lane[1] ? a.lane[1] : b.lane[1]}};
    }

    static index truncate(vec v)
    {
        return {{static_cast<std::int32_t>(v.lane[0]), static_cast<std::int32_t>(v.lane[1])}};
    }
    static void store_index(std::int32_t* p, index i) { std::memcpy(p, i.lane, sizeof i.lane); }

    static void neighbours(const double* base, index i, vec& left, vec& right)
    {
        neighbours(base, i.lane, left, right);
    }
    // The same, from indices kept in memory one by one.
    static void neighbours(const double* base, const std::int32_t* i, vec& left, vec& right)
    {
        left = {{read_element(base, i[0]), read_element(base, i[1])}};
        right = {{read_element(base, i[0] + 1), read_element(base, i[1] + 1)}};
    }

    static vec gather(const double* base, index i)
    {
        return {{read_element(base, i.lane[0]), read_element(base, i.lane[1])}};
    }
    static void load_bracket(const double* base, index i, vec& first, vec& second)
    {
        const std::int32_t twice[width] = {2 * i.lane[0], 2 * i.lane[1]};
        neighbours(base, twice, first, second);
    }

    static mask less(vec a, vec b) { return {{a.lane[0] < b.lane[0], a.lane[1] < b.lane[1]}}; }
    static mask not_less(vec a, vec b)
    {
        return {{!(a.lane[0] < b.lane[0]), !(a.lane[1] < b.lane[1])}};
    }
    static mask less_equal(vec a, vec b)
    {
        return {{a.lane[0] <= b.lane[0], a.lane[1] <= b.lane[1]}};
    }
    static vec select(mask k, vec a, vec b)
    {
        return {{k.lane[0] ? a.lane[0] : b.lane[0], k.lane[1] ? a.lane[1] : b.lane[1]}};
    }

    static mask unordered(vec a, vec b)
    {
        return {{a.lane[0] != a.lane[0] || b.lane[0] != b.lane[0],
                 a.lane[1] != a.lane[1] || b.lane[1] != b.lane[1]}};
    }
    static mask either(mask a, mask b) { return {{a.lane[0] || b.lane[0], a.lane[1] || b.lane[1]}}; }
    static mask none() { return {{false, false}}; }
    static bool any(mask k) { return k.lane[0] || k.lane[1]; }
};

}  // namespace BLEND_ISA
}  // namespace blend
