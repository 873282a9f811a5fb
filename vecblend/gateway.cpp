// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// vecblend(x, y, xi [, method]): interpolates the value vector y, given at the
// edges x, at every element of the query array xi; the text "equi" as the
// fourth of exactly four inputs selects the uniform-grid method, and interp1's
// names of other interpolations ('spline', 'nearest', ...) are refused as the
// fourth input however many follow. The host calls MEXFUNCTION; the inputs
// are checked in a fixed order (counts of inputs and outputs, classes, shapes
// and sizes, then the edges) before the result is created, and the error exit
// ends the call. Nothing here has a destructor, since the error exit never
// returns.

#include "../shared/rules/edges.hpp"
#include "../shared/gateway/host_api.hpp"
#include "../shared/gateway/input_checks.hpp"
#include "../shared/gateway/refusal_text.hpp"
#include "blend_vector.hpp"

namespace {

// Module-wide working storage: zero at load, written by every call before it
// is read. vector_dims serves twice in a call: first it holds the edge
// vector's two dimensions (for n), then the queries' two dimensions, the
// result's dimension list when the queries are two-dimensional.
mx_size vector_dims[2];
char method_field[10];

using blend::array_shape;
using blend::refusal_text;
using blend::raise_error;

// The shared checks' identifiers and texts (input_checks.hpp). Messages
// leave out the function's name: the host puts it in front.
constexpr blend::input_refusals refusals = {
    "MATLAB:vecblend:nargin",
    "At least 3 inputs are needed: edge vector, value vector and query array.",
    "MATLAB:vecblend:nargout",
    "At most 1 output can be requested: the result array.",
    "MATLAB:vecblend:inputType",
    "MATLAB:vecblend:edgeShape",
    "MATLAB:vecblend:tooLarge",
    {{"Input 1 (edge vector)", "X"}, {"Input 2 (value vector)", "Y"}, {"Input 3 (query array)", "XI"}},
};

// The order of the checks is input_checks.hpp's; this module's own, of the
// values and the method text, come after the edge vector's shape, and the
// count of query elements after every dimension.
void check_inputs(mx_int nlhs, mx_int nrhs, const mx_handle* prhs)
{
    blend::check_counts_and_classes(refusals, nlhs, nrhs, prhs);
    const array_shape edges(&prhs[0]);
    const array_shape values(&prhs[1]);
    const array_shape queries(&prhs[2]);
    blend::check_edge_shape(refusals, edges);
    // A matrix would be read in storage order as if it were one vector, which
    // gives values that belong to no column. Any number of dimensions of 1
    // and at most one longer: a row, a column, or one of those in N-D.
    if (values.extents_above_one() > 1) {
        refusal_text message;
        message.add("Input 2 (value vector) must have at most one dimension above 1: it is ")
            .add_size(values.dims, values.ndims)
            .add("; for a table of values use colblend.");
        raise_error("MATLAB:vecblend:valueShape", message);
    }
    // Element counts saturate at count_limit, so an edge vector of 2^31 values
    // or more is left to tooLarge rather than reported here.
    const mx_size n = blend::larger(edges.dims[0], edges.dims[1]);
    const mx_size needed = n < blend::count_limit ? n : blend::count_limit;
    if (values.elements() < needed) {
        refusal_text message;
        message.add("Input 2 (value vector) must hold at least one value per edge: it holds ")
            .add_count(values.elements(), "value", "values")
            .add(" for ")
            .add_count(n, "edge", "edges")
            .add(".");
        raise_error("MATLAB:vecblend:valueCount", message);
    }
    // With a fifth input the fourth selects no method and may be of any class;
    // a text there is still read for another interpolation's name.
    if (nrhs == 4 && MXISCHAR(&prhs[3]) == 0) {
        const blend::input_class given(&prhs[3]);
        refusal_text message;
        message.add("Input 4 (method) must be a text: it is ");
        given.add_to(message, array_shape(&prhs[3]).elements());
        if (given.is("cell")) message.add("; char(METHOD) converts a cell of texts");
        else if (given.is("string")) message.add("; char(METHOD) converts it");
        message.add("; use 'equi' for the uniform grid, or leave it out.");
        raise_error("MATLAB:vecblend:methodType", message);
    }
    blend::check_extents(refusals, edges, values, queries);
    // The query count is one 32-bit number however the elements are arranged.
    if (queries.elements() >= blend::count_limit) {
        raise_error("MATLAB:vecblend:tooLarge",
                    "Input 3 (query array) has 2^31 or more elements.");
    }
}

// The field and "equi" compared as texts of unequal length: the shorter is
// extended with blanks. So "equi" followed by blanks matches; capitals, a
// leading blank or a character of code 0 do not.
bool names_uniform_method(const char (&field)[sizeof method_field])
{
    constexpr char word[] = "equi";
    for (std::size_t i = 0; i < sizeof field; ++i) {
        const char expected = i < sizeof word - 1 ? word[i] : ' ';
        if (field[i] != expected) return false;
    }
    return true;
}

// Whether text[start..length) holds the name, in any case, then blanks.
bool names_from(const char* text, std::size_t length, std::size_t start, const char* name)
{
    std::size_t j = 0;
    for (std::size_t i = start; i < length; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const char expected = name[j] != '\0' ? name[j++] : ' ';
        if (c != expected) return false;
    }
    return name[j] == '\0';
}

// interp1's names of the interpolations other than the linear one
// ('v5cubic' is MATLAB's), which interp1 takes in any case and after a '*'
// (its equally spaced form). Each would give a linear result here under
// another's name, so a text that is one of them after any blanks and stars,
// then blanks, is refused rather than read as the search. Returns where the
// name starts, or `length` for any other text.
std::size_t other_interpolation_at(const char* text, std::size_t length)
{
    static constexpr const char* other_methods[] = {"nearest", "previous", "next",    "pchip",
                                                    "cubic",   "v5cubic",  "spline", "makima"};
    std::size_t start = 0;
    while (start < length && (text[start] == ' ' || text[start] == '*')) ++start;
    for (const char* name : other_methods) {
        if (names_from(text, length, start, name)) return start;
    }
    return length;
}

// The text as given, trailing blanks aside, and the interp1 call in
// interp1's own spelling of the name: a '*' if the text has any, then the
// name.
[[noreturn]] void refuse_other_interpolation(const char* text, std::size_t length, std::size_t start)
{
    while (length > start && text[length - 1] == ' ') --length;
    bool star = false;
    for (std::size_t i = 0; i < start; ++i) star = star || text[i] == '*';
    refusal_text message;
    message.add("Input 4 names the interpolation '");
    for (std::size_t i = 0; i < length; ++i) message.add_char(text[i]);
    message.add("', which vecblend does not do: it interpolates linearly and extrapolates "
                "linearly. Leave input 4 out (or give 'equi' for exactly equally spaced edges), "
                "or call interp1 (X, Y, XI, '");
    if (star) message.add_char('*');
    for (std::size_t i = start; i < length; ++i) message.add_char(text[i]);
    message.add("').");
    raise_error("MATLAB:vecblend:unsupportedMethod", message);
}

// The method text in the field, as MXGETSTRING730 left it with `status`.
// A text that outgrows the field, such as a name after many blanks or
// stars, is read again into a wider one; longer texts name nothing.
void check_interpolation_name(const mx_handle* method, mx_int status)
{
    if (status == 0) {
        const std::size_t at = other_interpolation_at(method_field, sizeof method_field);
        if (at < sizeof method_field) refuse_other_interpolation(method_field, sizeof method_field, at);
        return;
    }
    char wide[64];
    const mx_size room = sizeof wide;
    if (MXGETSTRING730(method, wide, &room, sizeof wide) != 0) return;
    const std::size_t at = other_interpolation_at(wide, sizeof wide);
    if (at < sizeof wide) refuse_other_interpolation(wide, sizeof wide, at);
}

}  // namespace

extern "C" HOST_API void MEXFUNCTION(const mx_int* nlhs, mx_handle* plhs, const mx_int* nrhs,
                                     const mx_handle* prhs)
{
    const mx_int inputs = *nrhs;
    check_inputs(*nlhs, inputs, prhs);

    // Edge vector, a row or a column: n is the larger of its two dimensions.
    const mx_size* dims = MXGETDIMENSIONS730(&prhs[0]);
    const mx_size ndims = MXGETNUMBEROFDIMENSIONS730(&prhs[0]);
    MXCOPYPTRTOPTRARRAY730(&dims, vector_dims, &ndims);
    const std::int32_t n = blend::low_count(blend::larger(vector_dims[0], vector_dims[1]));

    // Query array of any shape, taken element by element: m is its element
    // count (0 when a dimension is 0) and the result has its dimension list.
    // vector_dims holds two dimensions; a longer list is passed on from the
    // host's own copy rather than written past the end of it.
    const array_shape queries(&prhs[2]);
    const mx_size* result_dims = queries.dims;
    if (queries.ndims == 2) {
        MXCOPYPTRTOPTRARRAY730(&queries.dims, vector_dims, &queries.ndims);
        result_dims = vector_dims;
    }
    const std::int32_t m = blend::low_count(queries.elements());

    const mx_class double_class = MXCLASSIDFROMCLASSNAME("double", 6);
    const mx_int real = 0;

    const double* x = MXGETPR(&prhs[0]);
    const double* y = MXGETPR(&prhs[1]);
    const double* xi = MXGETPR(&prhs[2]);

    // A nonzero status means the text, trailing blanks aside, is longer than
    // the field: only its first ten characters were copied, so the field
    // cannot tell "equi      x" from "equi". Such a text is not "equi".
    // Another interpolation's name is refused whatever the number of inputs:
    // interp1's five-input form (..., 'spline', 'extrap') must not pass for
    // the search.
    mx_int text_status = 1;
    if (inputs >= 4 && MXISCHAR(&prhs[3]) != 0) {
        const mx_size room = sizeof method_field;
        text_status = MXGETSTRING730(&prhs[3], method_field, &room, sizeof method_field);
        check_interpolation_name(&prhs[3], text_status);
    }

    if (!blend::edges_monotonic(x, n)) {
        raise_error("MATLAB:colblend:monotonicity",
                    "Edge vector must be monotonically non-decreasing");
    }

    plhs[0] = MXCREATENUMERICARRAY730(&queries.ndims, result_dims, &double_class, &real);
    double* yi = MXGETPR(&plhs[0]);

    const bool uniform = inputs == 4 && text_status == 0 && names_uniform_method(method_field);
    blend::blend_vector(n, x, m, y, xi, yi, uniform ? 1 : 0);
}
