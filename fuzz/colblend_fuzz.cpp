// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// Fuzzes the colblend gateway through the substitute host. Every call must
// either be refused with an identifier whose condition holds for its inputs,
// leaving no output and no array behind, or return a result of exactly the
// table's shape with m rows whose every value is the one-query rule's. A
// refusal must leave the module fit for the next call, and the kernel gives
// the same values when called directly on every path it has.

#include "colblend/blend_columns.hpp"
#include "fuzz_call.hpp"
#include "shared/rules/edges.hpp"
#include "shared/kernels/kernel_sets.hpp"
#include "tests/support/exact_doubles.hpp"

namespace {

using namespace blendfuzz;
using subhost::array;
using subhost::array_class;

const subhost::module& colblend()
{
    static const subhost::module m(subhost::module_file(BLEND_MODULE_DIR, "colblend"));
    return m;
}

// A call that passed every shape check, in the kernel's terms.
struct column_call {
    std::int32_t n = 0, m = 0, d2 = 0, d3 = 0, method = 0;
    std::vector<double> x, y, xi;  // aligned copies for the one-query rule
    const double* x_data = nullptr;
    const double* y_data = nullptr;
    const double* xi_data = nullptr;
    std::size_t values() const { return static_cast<std::size_t>(m) * d2 * d3; }
};

expectation expect(const std::vector<array*>& in, column_call& call)
{
    expectation e;
    auto allow = [&](const char* id) { e.allowed_errors.emplace_back(id); };
    if (in.size() < 3) {
        allow("MATLAB:colblend:nargin");
        return e;
    }
    if (!is_real_double(in[0]) || !is_real_double(in[1]) || !is_real_double(in[2])) {
        allow("MATLAB:colblend:inputType");
    }
    const std::vector<mx_size>& edges = subhost::dims_of(in[0]);
    const std::vector<mx_size>& table = subhost::dims_of(in[1]);
    const std::vector<mx_size>& queries = subhost::dims_of(in[2]);
    if (!is_vector(edges) || claimed_elements(edges) < 2) allow("MATLAB:colblend:edgeShape");
    const mx_size n = std::max(edges[0], edges[1]);
    if (table.size() > 3 || table[0] != n) allow("MATLAB:colblend:tableShape");
    if (!is_vector(queries)) allow("MATLAB:colblend:queryShape");
    if (in.size() >= 4) {
        const array* method = in[3];
        if (subhost::class_of(method) != array_class::int32_integer || subhost::is_complex(method) ||
            claimed_elements(subhost::dims_of(method)) < 1) {
            allow("MATLAB:colblend:methodType");
        }
    }
    if (has_huge_extent(edges) || has_huge_extent(table) || has_huge_extent(queries)) {
        allow("MATLAB:colblend:tooLarge");
    }
    if (!e.allowed_errors.empty()) return e;

    // Every shape is valid: only the edge check stands between the call and its result.
    call.n = static_cast<std::int32_t>(n);
    call.m = queries[0] == 0 || queries[1] == 0 ? 0 : static_cast<std::int32_t>(std::max(queries[0], queries[1]));
    call.d2 = static_cast<std::int32_t>(table[1]);
    call.d3 = table.size() == 3 ? static_cast<std::int32_t>(table[2]) : 1;
    call.method = in.size() >= 4 ? element<std::int32_t>(in[3], 0) : 0;
    call.x = doubles(in[0], static_cast<std::size_t>(call.n));
    call.y = doubles(in[1], static_cast<std::size_t>(call.n) * call.d2 * call.d3);
    call.xi = doubles(in[2], static_cast<std::size_t>(call.m));
    call.x_data = subhost::doubles_of(in[0]);
    call.y_data = subhost::doubles_of(in[1]);
    call.xi_data = subhost::doubles_of(in[2]);

    if (!edges_pass(call.x, call.n)) {
        allow("MATLAB:colblend:monotonicity");
        return e;
    }
    e.result_dims = {call.m, table[1]};
    if (table.size() == 3) e.result_dims.push_back(table[2]);
    return e;
}

// The one-query rule for every query and column.
std::vector<double> one_query_rule(const column_call& c, std::int32_t method)
{
    std::vector<double> out(c.values());
    const std::int64_t columns = std::int64_t{c.d2} * c.d3;
    for (std::int32_t i = 0; i < c.m; ++i) {
        for (std::int64_t col = 0; col < columns; ++col) {
            out[col * c.m + i] =
                blend::test::one_query(c.x.data(), c.n, c.y.data() + col * c.n, c.xi[i], method);
        }
    }
    return out;
}

// Both methods, each with the method code that selects it, called on every
// kernel path with the host's own data and placements whatever method the
// call asked for.
struct method_code {
    const char* name;
    std::int32_t method;
};

constexpr method_code methods[] = {
    {"uniform grid", 1},
    {"search", 0},
};

// A valid call with its exact result, made after every refusal: edges 0..3,
// the table y(i, c) = 10c + i^2, three queries, the uniform grid.
void check_fixed_call()
{
    const owned_arrays fixed{{
        subhost::double_row({0, 1, 2, 3}),
        subhost::double_array({4, 3}, {11, 14, 19, 26, 21, 24, 29, 36, 31, 34, 39, 46}),
        subhost::double_row({-0.5, 1.25, 3.5}),
        subhost::int32_scalar(1),
    }};
    const std::vector<double> want = {9.5, 15.25, 29.5, 19.5, 25.25, 39.5, 29.5, 35.25, 49.5};
    check_exact_call(colblend(), fixed.list, {3, 3}, want, "fixed call after a refusal");
}

// What the gateway must give: the rule of the method the call asked for.
std::vector<double> gateway_rule(const column_call& c)
{
    return one_query_rule(c, c.method == 1 ? 1 : 0);
}

// blend_columns on every path, with both method codes, on the host's own
// data and placements whatever method the call asked for.
void check_kernels(const column_call& c, std::size_t result_offset)
{
    for (const blend::kernel_set& path : blend::kernel_sets()) {
        const blend::forced_kernel_set forced(path);
        if (!forced.forced()) continue;
        for (const method_code& k : methods) {
            const std::string name = std::string(k.name) + ", " + path.name;
            const std::vector<double> want = one_query_rule(c, k.method);
            guarded_buffer yi(want.size(), result_offset);
            blend::blend_columns(c.n, c.x_data, c.m, c.d2, c.d3, c.y_data, c.xi_data, yi.values(),
                                  k.method);
            if (!yi.guards_intact()) fail(name + ": kernel wrote outside its result");
            compare(name, want, buffer_value, &yi);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return initialize(colblend); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_one_call<column_call>(data, size, colblend(), expect, gateway_rule,
                                      check_fixed_call, check_kernels);
}
