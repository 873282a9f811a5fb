// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The inputs' shapes as the host reports them (array_shape) and the checks
// that both gateways make, with each module's identifiers and texts held as
// data (input_refusals). A gateway checks in this fixed
// order, its own checks where the order puts them:
//   1. at least 3 inputs                       (nargin)
//   2. at most 1 output                        (nargout)
//   3. inputs 1, 2, 3 real, full double arrays (inputType)
//   4. the edge vector's shape                 (edgeShape)
//   -  the module's own checks of inputs 2 to 4
//   5. no dimension of inputs 1, 2, 3 at 2^31 or more (tooLarge)
// Steps 1 to 3 are check_counts_and_classes, 4 check_edge_shape and 5
// check_extents. The first failing check raises the host error; as for
// refusal_text.hpp, nothing here needs a destructor.

#include "host_api.hpp"
#include "refusal_text.hpp"

#include <cstdint>

namespace blend {

// Dimensions of 2^31 and beyond do not fit the kernels' 32-bit counts.
constexpr mx_size count_limit = mx_size{1} << 31;

// The low 32 bits of a 64-bit dimension, as a kernel count.
inline std::int32_t low_count(mx_size extent)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(extent)));
}

inline mx_size larger(mx_size a, mx_size b) { return a > b ? a : b; }

// One array's shape as the host reports it, read without copying.
struct array_shape {
    const mx_size* dims;
    mx_size ndims;

    explicit array_shape(const mx_handle* array)
        : dims(MXGETDIMENSIONS730(array)), ndims(MXGETNUMBEROFDIMENSIONS730(array))
    {
    }

    // Element count, exact below count_limit and saturated at count_limit
    // from there on, so that no product overflows: product * d stays below
    // the limit exactly when product <= (count_limit - 1) / d.
    mx_size elements() const
    {
        mx_size product = 1;
        for (mx_size i = 0; i < ndims; ++i) {
            if (dims[i] <= 0) return 0;
        }
        for (mx_size i = 0; i < ndims; ++i) {
            product = product > (count_limit - 1) / dims[i] ? count_limit : product * dims[i];
        }
        return product;
    }
    // Two dimensions and at most one of them above 1: a row, a column, or empty.
    bool is_vector() const { return ndims == 2 && (dims[0] <= 1 || dims[1] <= 1); }
    mx_size extents_above_one() const
    {
        mx_size count = 0;
        for (mx_size i = 0; i < ndims; ++i) count += dims[i] > 1 ? 1 : 0;
        return count;
    }
    bool has_huge_extent() const
    {
        for (mx_size i = 0; i < ndims; ++i) {
            if (dims[i] >= count_limit) return true;
        }
        return false;
    }
};

inline bool is_real_full_double(const mx_handle* array)
{
    return MXISDOUBLE(array) != 0 && MXISCOMPLEX(array) == 0 && MXISSPARSE(array) == 0;
}

// One of the three array inputs as refusals name it.
struct input_role {
    literal label;     // "Input 1 (edge vector)"
    literal variable;  // "X", its name in the help
};

// A module's identifiers and fixed texts for the shared checks.
struct input_refusals {
    literal nargin_id, nargin_text;
    literal nargout_id, nargout_text;
    literal input_type_id;
    literal edge_shape_id;
    literal too_large_id;
    input_role inputs[3];  // edges, values, queries
};

// Steps 1 to 3: the counts of inputs and outputs, then the class of each of
// the three array inputs. (The host would hand out the result and then fail
// on a second output, after the caller's first variable was assigned.)
inline void check_counts_and_classes(const input_refusals& r, mx_int nlhs, mx_int nrhs,
                                     const mx_handle* prhs)
{
    if (nrhs < 3) raise_error(r.nargin_id, r.nargin_text);
    if (nlhs > 1) raise_error(r.nargout_id, r.nargout_text);
    for (int i = 0; i < 3; ++i) {
        if (!is_real_full_double(&prhs[i])) {
            raise_type_error(r.input_type_id, r.inputs[i].label, r.inputs[i].variable, &prhs[i]);
        }
    }
}

// Step 4: the edge vector is a row or a column of at least 2 values.
inline void check_edge_shape(const input_refusals& r, const array_shape& edges)
{
    if (!edges.is_vector() || edges.elements() < 2) {
        refusal_text message;
        message.add(r.inputs[0].label)
            .add(" must be a row or column vector of at least 2 values: it is ")
            .add_size(edges.dims, edges.ndims)
            .add(".");
        raise_error(r.edge_shape_id, message);
    }
}

// Step 5: no dimension of the three array inputs, in their order, reaches
// 2^31, which the kernels' 32-bit counts cannot hold.
inline void check_extents(const input_refusals& r, const array_shape& edges,
                          const array_shape& values, const array_shape& queries)
{
    const array_shape* const shapes[3] = {&edges, &values, &queries};
    for (int i = 0; i < 3; ++i) {
        if (shapes[i]->has_huge_extent()) {
            refusal_text message;
            message.add(r.inputs[i].label).add(" has a dimension of 2^31 or more.");
            raise_error(r.too_large_id, message);
        }
    }
}

}  // namespace blend
