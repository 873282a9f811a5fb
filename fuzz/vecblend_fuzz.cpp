// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// Fuzzes the vecblend gateway through the substitute host. Every call must
// either be refused with an identifier whose condition holds for its inputs,
// leaving no output and no array behind, or return a result with exactly the
// query array's dimension list whose every value is the one-query rule's. A
// refusal must leave the module fit for the next call, and the kernel gives
// the same values when called directly on every path it has: the search
// method and each uniform-grid build that this processor runs.

#include "fuzz_call.hpp"
#include "shared/rules/edges.hpp"
#include "tests/support/exact_doubles.hpp"
#include "vecblend/blend_vector.hpp"
#include "shared/kernels/kernel_sets.hpp"

namespace {

using namespace blendfuzz;
using subhost::array;
using subhost::array_class;

const subhost::module& vecblend()
{
    static const subhost::module m(subhost::module_file(BLEND_MODULE_DIR, "vecblend"));
    return m;
}

// A call that passed every shape check, in the kernel's terms.
struct vector_call {
    std::int32_t n = 0, m = 0;
    bool uniform = false;
    std::vector<double> x, y, xi;  // aligned copies for the one-query rule
    const double* x_data = nullptr;
    const double* y_data = nullptr;
    const double* xi_data = nullptr;
};

// "equi", and nothing but blanks after it, selects the uniform grid.
bool names_uniform_method(const array* text)
{
    std::string s(static_cast<const char*>(subhost::data_of(const_cast<array*>(text))), subhost::element_count(text));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s == "equi";
}

// interp1's names of other interpolations, in any case, after any blanks
// and stars and before blanks, in a text of at most 64 characters without
// its trailing blanks.
bool names_other_interpolation(const array* text)
{
    std::string s(static_cast<const char*>(subhost::data_of(const_cast<array*>(text))), subhost::element_count(text));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (s.size() > 64) return false;
    s.erase(0, std::min(s.find_first_not_of(" *"), s.size()));
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (const char* name : {"nearest", "previous", "next", "pchip", "cubic", "v5cubic", "spline", "makima"}) {
        if (s == name) return true;
    }
    return false;
}

expectation expect(const std::vector<array*>& in, vector_call& call)
{
    expectation e;
    auto allow = [&](const char* id) { e.allowed_errors.emplace_back(id); };
    if (in.size() < 3) {
        allow("MATLAB:vecblend:nargin");
        return e;
    }
    if (!is_real_double(in[0]) || !is_real_double(in[1]) || !is_real_double(in[2])) {
        allow("MATLAB:vecblend:inputType");
    }
    const std::vector<mx_size>& edges = subhost::dims_of(in[0]);
    const std::vector<mx_size>& values = subhost::dims_of(in[1]);
    const std::vector<mx_size>& queries = subhost::dims_of(in[2]);
    if (!is_vector(edges) || claimed_elements(edges) < 2) allow("MATLAB:vecblend:edgeShape");
    std::size_t values_above_one = 0;
    for (mx_size d : values) values_above_one += d > 1 ? 1 : 0;
    if (values_above_one > 1) allow("MATLAB:vecblend:valueShape");
    const mx_size n = std::max(edges[0], edges[1]);
    const auto held_values = std::min<std::size_t>(claimed_elements(values), count_limit);
    if (held_values < static_cast<std::size_t>(std::min(n, count_limit))) allow("MATLAB:vecblend:valueCount");
    if (in.size() == 4 && subhost::class_of(in[3]) != array_class::char_text) allow("MATLAB:vecblend:methodType");
    if (in.size() >= 4 && subhost::class_of(in[3]) == array_class::char_text && names_other_interpolation(in[3])) {
        allow("MATLAB:vecblend:unsupportedMethod");
    }
    if (has_huge_extent(edges) || has_huge_extent(values) || has_huge_extent(queries) ||
        claimed_elements(queries) >= static_cast<std::size_t>(count_limit)) {
        allow("MATLAB:vecblend:tooLarge");
    }
    if (!e.allowed_errors.empty()) return e;

    // Every shape is valid: only the edge check stands between the call and its result.
    call.n = static_cast<std::int32_t>(n);
    call.m = static_cast<std::int32_t>(claimed_elements(queries));
    call.uniform = in.size() == 4 && names_uniform_method(in[3]);
    call.x = doubles(in[0], static_cast<std::size_t>(call.n));
    call.y = doubles(in[1], static_cast<std::size_t>(call.n));
    call.xi = doubles(in[2], static_cast<std::size_t>(call.m));
    call.x_data = subhost::doubles_of(in[0]);
    call.y_data = subhost::doubles_of(in[1]);
    call.xi_data = subhost::doubles_of(in[2]);

    if (!edges_pass(call.x, call.n)) {
        allow("MATLAB:colblend:monotonicity");
        return e;
    }
    e.result_dims = queries;
    return e;
}

// The one-query rule of a method for every query.
std::vector<double> one_query_rule(const vector_call& c, bool uniform)
{
    std::vector<double> out(static_cast<std::size_t>(c.m));
    for (std::int32_t j = 0; j < c.m; ++j)
        out[j] = blend::test::one_query(c.x.data(), c.n, c.y.data(), c.xi[j], uniform ? 1 : 0);
    return out;
}

// Runs one path of the kernel on the host's own data and placements, with the
// result placed as the decoded call asks, and checks it against its rule.
template <class Run>
void check_path(const std::string& name, const vector_call& c, bool uniform, std::size_t offset, Run run)
{
    const std::vector<double> want = one_query_rule(c, uniform);
    guarded_buffer yi(want.size(), offset);
    run(yi.values());
    if (!yi.guards_intact()) fail(name + ": kernel wrote outside its result");
    compare(name, want, buffer_value, &yi);
}

// A valid call with its exact result, made after every refusal: on these
// unequally spaced edges the uniform grid puts 3 into the segment from 5 to
// 6 (-30), where the search gives 20.
void check_fixed_call()
{
    const owned_arrays fixed{{
        subhost::double_row({0, 1, 5, 6}),
        subhost::double_row({0, 10, 30, 60}),
        subhost::double_row({3.0, 0.5, -1.0}),
        subhost::text_array("equi"),
    }};
    const std::vector<double> want = {-30.0, 5.0, -10.0};
    check_exact_call(vecblend(), fixed.list, {1, 3}, want, "fixed call after a refusal");
}

// What the gateway must give: the rule of the method the call asked for.
std::vector<double> gateway_rule(const vector_call& c) { return one_query_rule(c, c.uniform); }

// Both kernels of every path this processor runs.
void check_kernels(const vector_call& c, std::size_t result_offset)
{
    for (const blend::kernel_set& path : blend::kernel_sets()) {
        if (!path.supported()) continue;
        check_path(std::string("search, ") + path.name, c, false, result_offset,
                   [&](double* yi) { path.search(c.n, c.x_data, c.m, 1, c.y_data, c.xi_data, yi); });
        check_path(std::string("uniform grid, ") + path.name, c, true, result_offset,
                   [&](double* yi) { path.uniform(c.n, c.x_data, c.m, 1, c.y_data, c.xi_data, yi); });
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return initialize(vecblend); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_one_call<vector_call>(data, size, vecblend(), expect, gateway_rule,
                                      check_fixed_call, check_kernels);
}
