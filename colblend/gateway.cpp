// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// colblend(x, y, xi [, method]): interpolates every column of the value table
// y, given at the edges x, at the queries xi. The host calls MEXFUNCTION; the
// inputs are checked in a fixed order (counts of inputs and outputs, classes,
// shapes and sizes, then the edges) before the result is created, and the
// error exit ends the call. Nothing here has a destructor, since the error
// exit never returns.

#include "../shared/rules/edges.hpp"
#include "../shared/gateway/host_api.hpp"
#include "../shared/gateway/input_checks.hpp"
#include "../shared/gateway/refusal_text.hpp"
#include "blend_columns.hpp"

#include <cstring>

namespace {

// Module-wide working storage: zero at load, written by every call before it
// is read.
mx_size vector_dims[2];
mx_size table_dims[3];

using blend::array_shape;
using blend::refusal_text;
using blend::raise_error;

// The shared checks' identifiers and texts (input_checks.hpp). Messages
// leave out the function's name: the host puts it in front.
constexpr blend::input_refusals refusals = {
    "MATLAB:colblend:nargin",
    "At least 3 inputs are needed: edge vector, value table and query vector.",
    "MATLAB:colblend:nargout",
    "At most 1 output can be requested: the result table.",
    "MATLAB:colblend:inputType",
    "MATLAB:colblend:edgeShape",
    "MATLAB:colblend:tooLarge",
    {{"Input 1 (edge vector)", "X"}, {"Input 2 (value table)", "Y"}, {"Input 3 (query vector)", "XI"}},
};

// The order of the checks is input_checks.hpp's; this module's own, of the
// table, the queries and the method code, come after the edge vector's shape.
void check_inputs(mx_int nlhs, mx_int nrhs, const mx_handle* prhs)
{
    blend::check_counts_and_classes(refusals, nlhs, nrhs, prhs);
    const array_shape edges(&prhs[0]);
    const array_shape table(&prhs[1]);
    const array_shape queries(&prhs[2]);
    blend::check_edge_shape(refusals, edges);
    const mx_size n = blend::larger(edges.dims[0], edges.dims[1]);
    if (table.ndims > 3 || table.dims[0] != n) {
        refusal_text message;
        message.add("Input 2 (value table) must have at most 3 dimensions and one row per edge: it is ")
            .add_size(table.dims, table.ndims, table.ndims > 3);
        if (table.ndims > 3) message.add(", ").add_count(table.ndims, "dimension", "dimensions");
        if (table.dims[0] != n) {
            if (table.ndims > 3) message.add(" and ");
            else message.add(", ");
            message.add_count(table.dims[0], "row", "rows").add(" for ").add_count(n, "edge", "edges");
        }
        message.add(".");
        // A table given the wrong way round, such as a row of n values.
        if (table.ndims == 2 && table.dims[1] == n) message.add(" Its transpose (Y.') would fit.");
        raise_error("MATLAB:colblend:tableShape", message);
    }
    if (!queries.is_vector()) {
        refusal_text message;
        message.add("Input 3 (query vector) must be a row or column vector: it is ")
            .add_size(queries.dims, queries.ndims)
            .add(".");
        raise_error("MATLAB:colblend:queryShape", message);
    }
    if (nrhs >= 4) {
        const array_shape method(&prhs[3]);
        if (MXISCHAR(&prhs[3]) != 0) {
            raise_error("MATLAB:colblend:methodType",
                        "Input 4 (method code) must be an int32 array, not a text: method texts "
                        "such as 'equi' belong to vecblend; use int32(1) for the uniform grid, "
                        "or leave it out.");
        }
        const mx_size elements = method.elements();
        if (MXISINT32(&prhs[3]) == 0 || MXISCOMPLEX(&prhs[3]) != 0 || elements < 1) {
            // An empty array converts to nothing that holds a code.
            const blend::input_class given(&prhs[3]);
            refusal_text message;
            message.add("Input 4 (method code) must be an int32 array with at least one element: it is ");
            given.add_to(message, elements);
            if (elements > 0) given.add_conversion(message, "int32", "METHOD");
            message.add("; use int32(1) for the uniform grid, or leave it out.");
            raise_error("MATLAB:colblend:methodType", message);
        }
    }
    blend::check_extents(refusals, edges, table, queries);
}

}  // namespace

extern "C" HOST_API void MEXFUNCTION(const mx_int* nlhs, mx_handle* plhs, const mx_int* nrhs,
                                     const mx_handle* prhs)
{
    check_inputs(*nlhs, *nrhs, prhs);

    // Edge vector: n is the larger of its two dimensions.
    const mx_size* dims = MXGETDIMENSIONS730(&prhs[0]);
    mx_size ndims = MXGETNUMBEROFDIMENSIONS730(&prhs[0]);
    MXCOPYPTRTOPTRARRAY730(&dims, vector_dims, &ndims);
    const std::int32_t n = blend::low_count(blend::larger(vector_dims[0], vector_dims[1]));

    // Value table: a missing third dimension counts as 1.
    const mx_size table_ndims = MXGETNUMBEROFDIMENSIONS730(&prhs[1]);
    dims = MXGETDIMENSIONS730(&prhs[1]);
    MXCOPYPTRTOPTRARRAY730(&dims, table_dims, &table_ndims);
    if (table_ndims == 2) table_dims[2] = 1;

    // Query vector: m is the larger dimension, or 0 when the array is empty.
    dims = MXGETDIMENSIONS730(&prhs[2]);
    ndims = MXGETNUMBEROFDIMENSIONS730(&prhs[2]);
    MXCOPYPTRTOPTRARRAY730(&dims, vector_dims, &ndims);
    const bool no_queries = vector_dims[0] == 0 || vector_dims[1] == 0;
    const std::int32_t m =
        no_queries ? 0 : blend::low_count(blend::larger(vector_dims[0], vector_dims[1]));

    // The result has the table's shape with m rows.
    table_dims[0] = m;
    const mx_class double_class = MXCLASSIDFROMCLASSNAME("double", 6);
    const mx_int real = 0;

    const double* x = MXGETPR(&prhs[0]);
    const double* y = MXGETPR(&prhs[1]);
    const double* xi = MXGETPR(&prhs[2]);
    const void* method_data = *nrhs >= 4 ? static_cast<const void*>(MXGETPR(&prhs[3])) : nullptr;

    if (!blend::edges_monotonic(x, n)) {
        raise_error("MATLAB:colblend:monotonicity",
                    "Edge vector must be monotonically non-decreasing");
    }

    plhs[0] = MXCREATENUMERICARRAY730(&table_ndims, table_dims, &double_class, &real);
    double* yi = MXGETPR(&plhs[0]);

    const std::int32_t d2 = blend::low_count(table_dims[1]);
    const std::int32_t d3 = blend::low_count(table_dims[2]);

    // Three inputs mean the search method; otherwise input 4's first int32.
    std::int32_t method = 0;
    if (method_data != nullptr) std::memcpy(&method, method_data, sizeof method);

    blend::blend_columns(n, x, m, d2, d3, y, xi, yi, method);
}
