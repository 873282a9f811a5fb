// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// colblend through the substitute host's loader, with real arrays: shapes,
// bits, methods, and every refusal with its identifier.

#include "float_check.hpp"
#include "host_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using blend::test::inputs;
using blend::test::nan;
using subhost::array;
using subhost::array_class;
using subhost::double_array;
using subhost::double_column;
using subhost::double_row;
using subhost::text_array;

// Array builders

array* with_values(array* a, const void* values, std::size_t bytes)
{
    // An empty vector's data() may be null, and memcpy must not be given a null pointer even for
    // zero bytes, so the copy is left out for arrays such as 0-by-0.
    if (bytes != 0) std::memcpy(subhost::data_of(a), values, bytes);
    return a;
}

// The copy takes its size from values, 4 bytes each, and is not compared with dims: the caller
// must list as many codes as the extents multiply to. offset shifts the data away from a 16-byte
// boundary, as the layout cases need.
array* int32_array(const std::vector<mx_size>& dims, const std::vector<std::int32_t>& values,
                   std::size_t offset = 0)
{
    subhost::array_options options;
    options.cls = array_class::int32_integer;
    options.offset = offset;
    return with_values(subhost::create_array(dims, options), values.data(), values.size() * 4);
}

// Sets no element values, so it serves for arrays that a call must refuse or ignore, never for one
// whose contents reach an expected result. complex comes before sparse, which is why a real sparse
// array passes false first.
array* typed_array(const std::vector<mx_size>& dims, array_class cls, bool complex = false,
                   bool sparse = false)
{
    subhost::array_options options;
    options.cls = cls;
    options.complex = complex;
    options.sparse = sparse;
    return subhost::create_array(dims, options);
}

array* single_array(const std::vector<mx_size>& dims)
{
    return typed_array(dims, array_class::single_real);
}
array* complex_single(const std::vector<mx_size>& dims)
{
    return typed_array(dims, array_class::single_real, true);
}
array* complex_double(const std::vector<mx_size>& dims)
{
    return typed_array(dims, array_class::double_real, true);
}
array* sparse_double(const std::vector<mx_size>& dims)
{
    return typed_array(dims, array_class::double_real, false, true);
}

// An array claiming dims but holding only its first values.
array* unbacked_double(const std::vector<mx_size>& dims, const std::vector<double>& values)
{
    // Tests of huge extents need an array whose dimensions are claimed without the memory behind
    // them. backed and the copy below use the same count, so the copy stays within the elements
    // that exist; an empty list backs none.
    subhost::array_options options;
    options.backed = static_cast<std::int64_t>(values.size());
    return with_values(subhost::create_array(dims, options), values.data(), values.size() * 8);
}

// x = (0, 1, 2, 3), column c holding 10c + k at edge k: the value at q is
// 10c + 1 + q exactly, by either method.
std::vector<double> line_table(mx_size columns)
{
    // Stored column by column: 3 columns give 11, 12, 13, 14, 21, ..., 34. No columns give an
    // empty vector, which fits a 4-by-0 table. At q = 1.25 in column 1 the weight is 0.75, and
    // 12*0.75 + 13*0.25 = 12.25 = 10 + 1 + 1.25.
    std::vector<double> y;
    for (mx_size c = 1; c <= columns; ++c) {
        for (int k = 1; k <= 4; ++k) y.push_back(10.0 * static_cast<double>(c) + k);
    }
    return y;
}
// Three queries between the edges, then one below and one above them, where the end segments are
// extended: q = 4 has weight -1 in segment 3, and 13*(-1) + 14*2 = 15. All are exact in binary, so
// the expected values carry no rounding.
constexpr double line_queries[5] = {0.5, 1.25, 2.75, -1, 4};

// Answers the first m entries of line_queries, so m must not exceed 5. For m = 2 and 3 columns it
// gives 11.5, 12.25, 21.5, 22.25, 31.5, 32.25, in the storage order of the result.
std::vector<double> line_result(mx_size m, mx_size columns)
{
    std::vector<double> v;
    for (mx_size c = 1; c <= columns; ++c) {
        for (mx_size i = 0; i < m; ++i) v.push_back(10.0 * static_cast<double>(c) + 1 + line_queries[i]);
    }
    return v;
}

// Hands the arrays to in, in order.
void fill(inputs& in, std::initializer_list<array*> arrays)
{
    // A braced list is evaluated from left to right, so the arrays are created in the order of the
    // inputs as well as added in it.
    for (array* a : arrays) in.add(a);
}

// This and the next three functions make a set of inputs that is accepted: 4 edges, a table with 4
// rows and 3 columns, 2 queries and a method code. A refusal case that swaps one of them for a bad
// input leaves nothing else to refuse.
array* edges()
{
    return double_column({0, 1, 2, 3});
}
array* table()
{
    return double_array({4, 3}, line_table(3));
}
// The first two entries of line_queries, so that a call with edges() and table() must return
// line_result(2, 3). Change these values and line_queries together.
array* queries()
{
    return double_column({0.5, 1.25});
}
array* code(std::int32_t c)
{
    return subhost::int32_scalar(c);
}

// The smallest extent that an int32 count cannot hold; two_31 - 1 is the largest that it can. The
// shift is done in mx_size because 1 << 31 does not fit a 32-bit int.
constexpr mx_size two_31 = mx_size{1} << 31;

// Each test loads nothing new and leaks nothing; the fill byte goes back to 0.
class ColblendGateway : public ::testing::Test {
protected:
    // One loaded module serves the whole suite, so whatever the library keeps between calls
    // carries over from one call, and one test, to the next.
    static void SetUpTestSuite() { module_ = new subhost::module(blend::test::module_path("colblend")); }
    static void TearDownTestSuite()
    {
        delete module_;
        module_ = nullptr;
    }
    // The count is taken before the test body builds any array. Inputs and results are locals of
    // the body and are gone when TearDown runs, so the two counts must agree.
    void SetUp() override { live_at_start_ = subhost::live_arrays(); }
    void TearDown() override
    {
        // The fill byte and the result limit belong to the host, not to one test. Putting them
        // back here, rather than at the end of the tests that change them, also covers a body that
        // returns early.
        subhost::set_fill_byte(0);
        subhost::set_result_limit(SIZE_MAX);
        EXPECT_EQ(subhost::live_arrays(), live_at_start_) << "arrays leaked";
    }

    // nlhs is the number of outputs requested, which the gateway checks too. The host's own result
    // is the member r of the returned wrapper, hence r.r in the checks.
    static blend::test::result call(const inputs& in, int nlhs = 1)
    {
        return blend::test::result(module_->call(in.list(), nlhs));
    }

    // A successful call with exactly this result; its guard bytes intact.
    static void expect_output(const blend::test::result& r, const std::vector<mx_size>& dims,
                              const std::vector<double>& values)
    {
        // A failed ASSERT returns from this helper alone, not from the test that called it; it
        // keeps the lines below from reading an output that was never made. Such assertions need a
        // function returning void.
        ASSERT_FALSE(r.r.raised) << r.r.error_id << ": " << r.r.error_message;
        ASSERT_NE(r.r.output, nullptr);
        // The result is the one array a call may create: a temporary array made through the host
        // would raise this count even if it were freed again.
        EXPECT_EQ(r.r.arrays_created, 1u);
        EXPECT_EQ(subhost::class_of(r.r.output), array_class::double_real);
        EXPECT_FALSE(subhost::is_complex(r.r.output));
        // The lists are compared whole, so their lengths count too: {5, 3} and {5, 3, 1} are
        // different results here.
        EXPECT_EQ(subhost::dims_of(r.r.output), dims);
        const std::vector<double> got = subhost::values_of(r.r.output);
        // Fatal, because the loop below uses one index for both vectors.
        ASSERT_EQ(got.size(), values.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_SAME_DOUBLE(got[i], values[i]) << "element " << i;
        EXPECT_TRUE(subhost::guards_intact(r.r.output));
    }

    // A call ended by the host error before anything was created.
    static void expect_error(const blend::test::result& r, const std::string& id)
    {
        // Stops here if the call succeeded, as there is then no identifier or message to compare.
        ASSERT_TRUE(r.r.raised) << "no error";
        EXPECT_EQ(r.r.error_id, id);
        EXPECT_EQ(r.r.output, nullptr);
        // This holds for the host's own memory error as well: a creation that the host turns down
        // must not be counted.
        EXPECT_EQ(r.r.arrays_created, 0u);
    }

    // GoogleTest makes a new fixture object for each test, so the module has to be static to
    // outlive them, while live_at_start_ belongs to one test.
    static subhost::module* module_;
    std::size_t live_at_start_ = 0;
};

subhost::module* ColblendGateway::module_ = nullptr;

// Row or column, any placement: the same n, m and bits.

struct layout_case {
    const char* name;
    // Whether the vector is 1-by-n rather than n-by-1. The expected result has one row per query
    // either way.
    bool edges_row, queries_row;
    std::size_t offset;       // of the doubles: 0 or 8 keeps them 8-byte aligned
    std::size_t code_offset;  // of the int32 method code
};

// The first four rows pair row and column vectors in every way with no offset. The others move the
// data: 8 bytes past a 16-byte boundary still aligns a double to its own size, 4 bytes past does
// not, and the one-query rule allows any 4-byte boundary.
constexpr layout_case layout_cases[] = {
    {"column edges, column queries", false, false, 0, 0},
    {"row edges, column queries", true, false, 0, 0},
    {"column edges, row queries", false, true, 0, 0},
    {"row edges, row queries", true, true, 0, 0},
    {"data 8 bytes past 16", false, true, 8, 8},
    {"doubles 8 and code 4 bytes past 16", true, false, 8, 4},
    {"every input 4 bytes past 16", false, true, 4, 4},
    {"row edges, doubles 4 bytes past 16", true, false, 4, 0},
    {"code 12 bytes past 16", false, false, 0, 12},
};

TEST_F(ColblendGateway, WorkedExampleInEveryLayout)
{
    // y(i, c) = 10c + i^2 is curved, unlike the line table, so a query placed in the wrong segment
    // changes the value.
    std::vector<double> y;
    for (int c = 1; c <= 3; ++c) {
        for (int i = 1; i <= 4; ++i) y.push_back(10.0 * c + i * i);
    }
    // Column 1 holds 11, 14, 19, 26. q = -0.5 has weight 1.5 in segment 1: 11*1.5 - 14*0.5 = 9.5.
    // q = 1.25 has weight 0.75 in segment 2: 14*0.75 + 19*0.25 = 15.25. q = 3.5 has weight -0.5 in
    // segment 3: -19*0.5 + 26*1.5 = 29.5. Each further column adds 10.
    const std::vector<double> expected = {9.5, 15.25, 29.5, 19.5, 25.25, 39.5, 29.5, 35.25, 49.5};
    for (const layout_case& c : layout_cases) {
        // The edges are evenly spaced, so the grid and the search pick the same segment and one
        // list of expected values serves both.
        for (std::int32_t method : {1, 0}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", method " << method);
            const std::vector<double> x = {0, 1, 2, 3}, xi = {-0.5, 1.25, 3.5};
            inputs in;
            in.add(c.edges_row ? double_row(x, c.offset) : double_column(x, c.offset))
                .add(double_array({4, 3}, y, c.offset))
                .add(c.queries_row ? double_row(xi, c.offset) : double_column(xi, c.offset))
                .add(int32_array({1, 1}, {method}, c.code_offset));
            expect_output(call(in), {3, 3}, expected);
        }
    }
}

// The result has the table's dimensions with m rows.

struct shape_case {
    const char* name;
    // How many entries of table count. A two-dimensional row leaves table[2] at zero, which is not
    // an extent and must not enter the column count.
    int table_ndims;
    mx_size table[3];
    mx_size query[2];
};

// The first extent of each table is 4, to match edges(), and the query extents multiply to at most
// 5, the length of line_queries.
constexpr shape_case shape_cases[] = {
    // two dimensions
    {"n-by-1", 2, {4, 1}, {5, 1}},
    {"n-by-4", 2, {4, 4}, {5, 1}},
    {"n-by-4, row queries", 2, {4, 4}, {1, 5}},
    {"one query", 2, {4, 2}, {1, 1}},
    // three dimensions
    {"n-by-2-by-3", 3, {4, 2, 3}, {5, 1}},
    {"n-by-3-by-1", 3, {4, 3, 1}, {1, 5}},
    {"n-by-1-by-3", 3, {4, 1, 3}, {5, 1}},
    // no columns
    {"n-by-0", 2, {4, 0}, {5, 1}},
    {"n-by-0-by-3", 3, {4, 0, 3}, {5, 1}},
    {"n-by-2-by-0", 3, {4, 2, 0}, {1, 5}},
    // no queries: any zero extent gives m = 0
    {"0-by-0 queries", 2, {4, 3}, {0, 0}},
    {"0-by-0 queries, 3-D table", 3, {4, 2, 3}, {0, 0}},
    {"0-by-5 queries", 2, {4, 3}, {0, 5}},
    {"5-by-0 queries", 3, {4, 2, 3}, {5, 0}},
    {"1-by-0 queries", 2, {4, 3}, {1, 0}},
    {"0-by-1 queries", 2, {4, 3}, {0, 1}},
};

TEST_F(ColblendGateway, ResultShape)
{
    for (const shape_case& c : shape_cases) {
        // Copies the extents in use and no more, so that a two-dimensional table is created from a
        // list of two and not as 4-by-3-by-0.
        const std::vector<mx_size> table_dims(c.table, c.table + c.table_ndims);
        const mx_size columns = c.table[1] * (c.table_ndims == 3 ? c.table[2] : 1);
        const mx_size m = c.query[0] * c.query[1];  // a vector's one extent, or 0
        std::vector<mx_size> result_dims = table_dims;
        // A 4-by-2-by-3 table with 5 queries gives 5-by-2-by-3, that is 30 values; with 0-by-0
        // queries it gives 0-by-2-by-3.
        result_dims[0] = m;
        for (std::int32_t method : {1, 0}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", method " << method);
            inputs in;
            in.add(edges())
                .add(double_array(table_dims, line_table(columns)))
                .add(double_array({c.query[0], c.query[1]},
                                  std::vector<double>(line_queries, line_queries + m)))
                .add(code(method));
            // Without rows or columns line_result is empty, and the test is then that an array of
            // exactly these dimensions is still created: having nothing to compute is not an
            // error.
            expect_output(call(in), result_dims, line_result(m, columns));
        }
    }
}

// The stale third dimension of an earlier 3-D call must not widen a 2-D
// result: exactly 3m values are written, none left at the fill pattern.
TEST_F(ColblendGateway, TwoDimensionalTableAfterThreeDimensional)
{
    // A double whose bytes are all 0xFF is a NaN, which equals none of the expected values, so an
    // element the module failed to write shows up in the comparison.
    subhost::set_fill_byte(0xFF);
    {
        inputs in;
        in.add(edges())
            .add(double_array({4, 2, 3}, line_table(6)))
            .add(double_column({0.5, 1.25, 2.75, -1, 4}))
            .add(code(0));
        // This call has to succeed, since it is what puts 3 in the third dimension before the next
        // one.
        expect_output(call(in), {5, 2, 3}, line_result(5, 6));
    }
    // The second table has 3 columns. A third extent of 3 left over from the first call would make
    // 9, and 45 values would be written where 15 belong; expect_output then finds the guard bytes
    // changed.
    inputs in;
    in.add(edges())
        .add(double_array({4, 3}, line_table(3)))
        .add(double_column({0.5, 1.25, 2.75, -1, 4}))
        .add(code(0));
    expect_output(call(in), {5, 3}, line_result(5, 3));
}

// Method codes: on x = (0, 1, 5, 6) the grid puts q = 2 in segment 3 (value
// 0) and the search in segment 2 (value 1.5).

struct method_case {
    const char* name;
    int count;  // elements of input 4; -1 leaves it out
    // The first count entries are used; a shorter list leaves the rest at zero.
    std::int32_t codes[3];
    double value;
};

// The grid has x1 = 0 and h = 1, so q = 2 gives quotient 2 and segment 3, between edges 5 and 6:
// the weight is 4, and 3*4 + 4*(1 - 4) = 0. The search finds segment 2, between edges 1 and 5: the
// weight is 0.75, and 1*0.75 + 3*0.25 = 1.5.
constexpr method_case method_cases[] = {
    {"three inputs: search", -1, {}, 1.5},
    {"int32 1: grid", 1, {1}, 0},
    {"int32 0: search", 1, {0}, 1.5},
    {"int32 2: search", 1, {2}, 1.5},
    {"int32 -1: search", 1, {-1}, 1.5},
    // only the first element counts
    {"int32 [1 0 0]: grid", 3, {1, 0, 0}, 0},
    {"int32 [0 1]: search", 2, {0, 1}, 1.5},
};

TEST_F(ColblendGateway, MethodCodes)
{
    for (const method_case& c : method_cases) {
        SCOPED_TRACE(c.name);
        inputs in;
        in.add(double_column({0, 1, 5, 6})).add(double_column({0, 1, 3, 4})).add(double_column({2}));
        // Leaving the input out and passing an empty one are different things: the first means the
        // search, the second is refused.
        if (c.count >= 0)
            in.add(int32_array({1, c.count}, std::vector<std::int32_t>(c.codes, c.codes + c.count)));
        expect_output(call(in), {1, 1}, {c.value});
    }
}

// Inputs after the fourth are never looked at, whatever they are.
TEST_F(ColblendGateway, InputsAfterTheFourthAreIgnored)
{
    for (int extra : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << extra << " extra inputs");
        inputs in;
        in.add(double_column({0, 1, 5, 6}))
            .add(double_column({0, 1, 3, 4}))
            .add(double_column({2}))
            .add(code(1));
        // A 2-by-2-by-2 complex single array would be refused in any of the four named places, so
        // a check that reached it would end the call. The value 0 also shows that code 1 in input
        // 4 still selects the grid.
        for (int i = 0; i < extra; ++i) in.add(complex_single({2, 2, 2}));
        expect_output(call(in), {1, 1}, {0});
    }
}

// A statement that assigns nothing requests 0 outputs, and MATLAB still takes the first slot as
// ans. The gateway must therefore fill it for 0 as it does for 1.
TEST_F(ColblendGateway, ZeroOutputsStillFillsSlotOne)
{
    inputs in;
    in.add(edges()).add(table()).add(queries()).add(code(1));
    expect_output(call(in, 0), {2, 3}, line_result(2, 3));
}

// The monotonicity error

TEST_F(ColblendGateway, MonotonicityErrorCreatesNothing)
{
    // What is tested is the sign of each difference, with zero and NaN counted as rising. In (3,
    // 2, 2, 1) the second difference is 0 and so differs in sign from the first, -1. A rising
    // vector with the same repeat after its first pair would pass.
    const std::vector<std::vector<double>> refused = {
        {0, 1, 0.5, 2},  // rising, then down
        {1, 1, 2, 3},    // equal first pair
        {3, 2, 2, 1},    // falling with a repeat
        {3, 2, nan, 0},  // falling into NaN
    };
    for (const std::vector<double>& x : refused) {
        SCOPED_TRACE(::testing::Message() << "x = " << blend::test::hex_list(x.data(), x.size()));
        inputs in;
        // The table and the other inputs are acceptable, so the call gets through all the earlier
        // checks and fails on the edges alone.
        in.add(double_row(x)).add(double_array({4, 2, 3}, line_table(6))).add(queries()).add(code(0));
        // Counted after the inputs exist and before the call, so that a difference below can come
        // from the call and nothing else.
        const std::size_t live = subhost::live_arrays();
        const blend::test::result r = call(in);
        expect_error(r, "MATLAB:colblend:monotonicity");
        EXPECT_EQ(r.r.error_message, "Edge vector must be monotonically non-decreasing");
        EXPECT_EQ(subhost::live_arrays(), live);
    }
}

TEST_F(ColblendGateway, FallingEdgesAreAccepted)
{
    for (std::int32_t method : {1, 0}) {
        SCOPED_TRACE(::testing::Message() << "method " << method);
        inputs in;
        // The table holds 10 times its edge, so the value at q is 10q. For q = 2.5 both methods
        // give segment 1 with weight 0.5, the grid from (2.5 - 3) / -1 = 0.5, and 30*0.5 + 20*0.5
        // = 25. q = -1 and q = 4 extend the last and the first segment.
        in.add(double_row({3, 2, 1, 0}))
            .add(double_column({30, 20, 10, 0}))
            .add(double_column({2.5, -1, 4}))
            .add(code(method));
        expect_output(call(in), {3, 1}, {25, -10, 40});
    }
}

// The edges and the value table end at a page that cannot be read: no
// locator, window or uniform step of the module's path reads x(n+1) or past
// the table.
TEST_F(ColblendGateway, EdgesEndingAtAnUnreadablePage)
{
    for (const blend::test::page_end_case& c : blend::test::page_end_cases()) {
        const mx_size n = static_cast<mx_size>(c.x.size());
        const mx_size m = static_cast<mx_size>(c.queries);
        // The table holds the edges' own values, so the line through them returns the query itself
        // and c.value is also the expected result. Both objects are declared outside the method
        // loop because the inputs refer to their memory and must not outlive it.
        const blend::test::doubles_at_page_end x(c.x), y(c.x);
        for (std::int32_t method : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "colblend" << c.name << ", method " << method);
            inputs in;
            in.add(blend::test::borrowed_doubles({1, n}, x.data()))
                .add(blend::test::borrowed_doubles({n, 1}, y.data()))
                .add(double_row(std::vector<double>(c.queries, c.value)))
                .add(code(method));
            expect_output(call(in), {m, 1}, std::vector<double>(c.queries, c.value));
        }
    }
}

// Refusals: each ends the call with its identifier, and a message that names
// the input or says what to do, before anything is created. The checks run
// in a fixed order: counts, classes, shapes and sizes, then the edges.

using builder = void (*)(inputs&);

// One bad call: make adds the inputs, outputs is the number requested, and the call must fail with
// id and a message containing mentions. The fragment must not be empty, as the test looks at its
// last character.
struct refusal_case {
    const char* name;
    const char* id;
    const char* mentions;  // in the message
    // A plain function pointer, which a lambda without captures converts to, so the table can be
    // constexpr. The arrays are created when make runs inside the test, not when the table is set
    // up.
    builder make;
    int outputs = 1;  // requested
};

// Ends with a full stop, so a case that uses it also requires the message to end with this hint.
constexpr char method_hint[] = "use int32(1) for the uniform grid, or leave it out.";

// Rows with two faults fix the order of the checks: the identifier expected is that of the check
// that comes first, such as nargin for two inputs with two outputs requested. Moving a check in
// the gateway shows up in these rows.
constexpr refusal_case refusal_cases[] = {
    // the number of inputs
    {"no inputs", "MATLAB:colblend:nargin", "3 inputs", [](inputs&) {}},
    {"one input", "MATLAB:colblend:nargin", "3 inputs", [](inputs& in) { fill(in, {edges()}); }},
    {"two inputs", "MATLAB:colblend:nargin", "3 inputs",
     [](inputs& in) {
         fill(in, {edges(), table()});
     }},
    {"two inputs, two outputs", "MATLAB:colblend:nargin", "3 inputs",
     [](inputs& in) { fill(in, {edges(), table()}); }, 2},
    // the number of outputs, before anything about the inputs
    {"two outputs", "MATLAB:colblend:nargout",
     "At most 1 output can be requested: the result table.",
     [](inputs& in) { fill(in, {edges(), table(), queries(), code(1)}); }, 2},
    {"three outputs", "MATLAB:colblend:nargout", "At most 1 output",
     [](inputs& in) { fill(in, {edges(), table(), queries()}); }, 3},
    {"two outputs, int32 edges", "MATLAB:colblend:nargout", "At most 1 output",
     [](inputs& in) { fill(in, {int32_array({4, 1}, {0, 1, 2, 3}), table(), queries()}); }, 2},
    {"two outputs, edges rise then fall", "MATLAB:colblend:nargout", "At most 1 output",
     [](inputs& in) { fill(in, {double_column({0, 1, 0.5, 2}), table(), queries()}); }, 2},
    // classes of inputs 1 to 3
    {"int32 edges", "MATLAB:colblend:inputType",
     "Input 1 (edge vector) must be a real, full double array: it is an int32 array; double(X) converts it.",
     [](inputs& in) {
         // The values would make good edges; the class alone is the reason for the refusal.
         fill(in, {int32_array({4, 1}, {0, 1, 2, 3}), table(), queries()});
     }},
    {"sparse edges", "MATLAB:colblend:inputType",
     "Input 1 (edge vector) must be a real, full double array: it is a sparse double array; full(X) converts it.",
     [](inputs& in) {
         fill(in, {sparse_double({4, 1}), table(), queries()});
     }},
    {"sparse complex edges: full() of real()", "MATLAB:colblend:inputType",
     "Input 1 (edge vector) must be a real, full double array: it is a sparse complex double array; "
     "full(real(X)) converts it if its imaginary part is zero.",
     [](inputs& in) {
         // Two edges and two table rows agree, so the call fails on the class of input 1 and not
         // on a shape.
         fill(in, {typed_array({1, 2}, array_class::double_real, true, true), double_column({0, 1}),
                   double_column({0.5})});
     }},
    {"single table", "MATLAB:colblend:inputType",
     "Input 2 (value table) must be a real, full double array: it is a single array; double(Y) converts it.",
     [](inputs& in) {
         fill(in, {edges(), single_array({4, 3}), queries()});
     }},
    {"complex table", "MATLAB:colblend:inputType",
     "Input 2 (value table) must be a real, full double array: it is a complex double array; real(Y) converts it "
     "if its imaginary part is zero.",
     [](inputs& in) {
         fill(in, {edges(), complex_double({4, 3}), queries()});
     }},
    {"complex queries", "MATLAB:colblend:inputType", "Input 3 (query vector) must be a real, full double array: it is a complex",
     [](inputs& in) {
         fill(in, {edges(), table(), complex_double({2, 1})});
     }},
    {"text queries", "MATLAB:colblend:inputType",
     "Input 3 (query vector) must be a real, full double array: it is a char array (a text); str2double(XI) "
     "reads the number in it.",
     [](inputs& in) {
         fill(in, {edges(), table(), text_array("ab")});
     }},
    // edge vector shape
    {"one edge", "MATLAB:colblend:edgeShape",
     "Input 1 (edge vector) must be a row or column vector of at least 2 values: it is 1-by-1.",
     [](inputs& in) {
         // The table has one row for the one edge, so the length of the edge vector is what is
         // wrong. The next two cases match their tables to the edges' first extent in the same
         // way.
         fill(in, {double_column({0}), double_array({1, 3}, {1, 2, 3}), queries()});
     }},
    {"0-by-0 edges", "MATLAB:colblend:edgeShape", "values: it is 0-by-0.",
     [](inputs& in) {
         fill(in, {double_array({0, 0}, {}), double_array({0, 3}, {}), queries()});
     }},
    {"2-by-2 edges", "MATLAB:colblend:edgeShape", "values: it is 2-by-2.",
     [](inputs& in) {
         fill(in, {double_array({2, 2}, {0, 1, 2, 3}), double_array({2, 1}, {0, 1}), queries()});
     }},
    {"1-by-4-by-2 edges", "MATLAB:colblend:edgeShape", "values: it is 1-by-4-by-2.",
     [](inputs& in) {
         // The first two extents look like a row of 4 edges, and the table has 4 rows; the third
         // extent alone makes this no vector.
         fill(in, {double_array({1, 4, 2}, {0, 1, 2, 3, 4, 5, 6, 7}), table(), queries()});
     }},
    // value table shape
    {"table with n + 1 rows", "MATLAB:colblend:tableShape",
     "Input 2 (value table) must have at most 3 dimensions and one row per edge: it is 5-by-1, "
     "5 rows for 4 edges.",
     [](inputs& in) {
         fill(in, {edges(), double_array({5, 1}, {0, 1, 2, 3, 4}), queries()});
     }},
    {"table with n - 1 rows", "MATLAB:colblend:tableShape", "edge: it is 3-by-2, 3 rows for 4 edges.",
     [](inputs& in) {
         // The second extent is 2, not 4, so a transpose would not fit either. The full stop that
         // ends the expected text makes sure none is suggested.
         fill(in, {edges(), double_array({3, 2}, {0, 1, 2, 3, 4, 5}), queries()});
     }},
    {"table given as a row", "MATLAB:colblend:tableShape",
     "edge: it is 1-by-4, 1 row for 4 edges. Its transpose (Y.') would fit.",
     [](inputs& in) {
         fill(in, {edges(), double_row({0, 1, 2, 3}), queries()});
     }},
    {"4-D table", "MATLAB:colblend:tableShape", "edge: it is 4-by-1-by-1-by-2, 4 dimensions.",
     [](inputs& in) {
         // The row count is right here, so the message names the number of dimensions alone; the
         // case with a row short has to name both.
         fill(in, {edges(), double_array({4, 1, 1, 2}, line_table(2)), queries()});
     }},
    {"table given the wrong way round", "MATLAB:colblend:tableShape",
     "edge: it is 3-by-4, 3 rows for 4 edges. Its transpose (Y.') would fit.",
     [](inputs& in) {
         fill(in, {edges(), double_array({3, 4}, line_table(3)), queries()});
     }},
    {"4-D table with a row short", "MATLAB:colblend:tableShape",
     "edge: it is 3-by-1-by-1-by-2, 4 dimensions and 3 rows for 4 edges.",
     [](inputs& in) {
         fill(in, {edges(), double_array({3, 1, 1, 2}, {0, 1, 2, 3, 4, 5}), queries()});
     }},
    {"3-D table with a page per edge: no transpose fits", "MATLAB:colblend:tableShape",
     "edge: it is 2-by-4-by-2, 2 rows for 4 edges.",
     [](inputs& in) {
         // The second extent does equal the number of edges, but a transpose is defined for two
         // dimensions only, so the message must end without suggesting it.
         fill(in, {edges(), double_array({2, 4, 2}, line_table(4)), queries()});
     }},
    // query vector shape
    {"2-by-2 queries", "MATLAB:colblend:queryShape",
     "Input 3 (query vector) must be a row or column vector: it is 2-by-2.",
     [](inputs& in) {
         fill(in, {edges(), table(), double_array({2, 2}, {0, 1, 2, 3})});
     }},
    {"1-by-2-by-2 queries", "MATLAB:colblend:queryShape", "vector: it is 1-by-2-by-2.",
     [](inputs& in) {
         fill(in, {edges(), table(), double_array({1, 2, 2}, {0, 1, 2, 3})});
     }},
    // the table's shape is checked before the queries'
    {"table with n + 1 rows and 2-by-2 queries", "MATLAB:colblend:tableShape", "Input 2",
     [](inputs& in) {
         fill(in, {edges(), double_array({5, 1}, {0, 1, 2, 3, 4}), double_array({2, 2}, {0, 1, 2, 3})});
     }},
    // the method input
    {"double 1 as method", "MATLAB:colblend:methodType",
     "Input 4 (method code) must be an int32 array with at least one element: it is a double scalar; "
     "int32(METHOD) converts it; use int32(1) for the uniform grid, or leave it out.",
     [](inputs& in) {
         // The value is that of the grid code, but the class decides: a double is refused and not
         // converted.
         fill(in, {edges(), table(), queries(), double_column({1})});
     }},
    {"single method", "MATLAB:colblend:methodType", method_hint,
     [](inputs& in) {
         fill(in, {edges(), table(), queries(), single_array({1, 1})});
     }},
    {"0-by-0 int32 method", "MATLAB:colblend:methodType", method_hint,
     [](inputs& in) {
         // The class is right, but there is no first element to read a code from.
         fill(in, {edges(), table(), queries(), int32_array({0, 0}, {})});
     }},
    {"1-by-0 int32 method", "MATLAB:colblend:methodType", method_hint,
     [](inputs& in) {
         fill(in, {edges(), table(), queries(), int32_array({1, 0}, {})});
     }},
    // a text: the method texts are vecblend's
    {"text 'equi' as method", "MATLAB:colblend:methodType",
     "Input 4 (method code) must be an int32 array, not a text: method texts such as 'equi' "
     "belong to vecblend; use int32(1) for the uniform grid, or leave it out.",
     [](inputs& in) {
         fill(in, {edges(), table(), queries(), text_array("equi")});
     }},
    {"text '1' as method", "MATLAB:colblend:methodType", "belong to vecblend",
     [](inputs& in) {
         // The character 1 is not read as a number: a text is refused as a text whatever it holds.
         fill(in, {edges(), table(), queries(), text_array("1")});
     }},
    {"empty text as method", "MATLAB:colblend:methodType", "belong to vecblend",
     [](inputs& in) {
         // An empty text gets the answer for texts, not the one for empty arrays, so the test for
         // text has to come before the test for elements.
         fill(in, {edges(), table(), queries(), text_array("")});
     }},
    // dimensions beyond the 32-bit counts
    {"2^32 + 2 edges, whose low bits say 2", "MATLAB:colblend:tooLarge",
     "Input 1 (edge vector) has a dimension of 2^31 or more.",
     [](inputs& in) {
         // Cut to 32 bits, 2^32 + 2 becomes 2, exactly the number of values backed. Narrowing the
         // extent before checking it would therefore let this call through as a small valid one.
         // The table claims the same number of rows, so its shape gives no other reason to refuse.
         fill(in, {unbacked_double({(mx_size{1} << 32) + 2, 1}, {0, 1}),
                   unbacked_double({(mx_size{1} << 32) + 2, 1}, {0, 1}), queries()});
     }},
    {"2^31 table columns", "MATLAB:colblend:tooLarge",
     "Input 2 (value table) has a dimension of 2^31 or more.",
     [](inputs& in) {
         fill(in, {edges(), unbacked_double({4, two_31}, {0, 1, 2, 3}), queries()});
     }},
    {"2^31 in the table's third dimension", "MATLAB:colblend:tooLarge", "Input 2",
     [](inputs& in) {
         fill(in, {edges(), unbacked_double({4, 1, two_31}, {0, 1, 2, 3}), queries()});
     }},
    {"1-by-2^31 queries", "MATLAB:colblend:tooLarge",
     "Input 3 (query vector) has a dimension of 2^31 or more.",
     [](inputs& in) {
         fill(in, {edges(), table(), unbacked_double({1, two_31}, {0.5}), code(1)});
     }},
    {"0-by-2^31 queries", "MATLAB:colblend:tooLarge", "Input 3",
     [](inputs& in) {
         // The array has no elements at all, so a check on the element count would let it pass;
         // each extent has to be checked on its own.
         fill(in, {edges(), table(), unbacked_double({0, two_31}, {})});
     }},
};

TEST_F(ColblendGateway, Refusals)
{
    for (const refusal_case& c : refusal_cases) {
        SCOPED_TRACE(c.name);
        inputs in;
        c.make(in);
        const std::size_t live = subhost::live_arrays();
        const blend::test::result r = call(in, c.outputs);
        expect_error(r, c.id);
        EXPECT_NE(r.r.error_message.find(c.mentions), std::string::npos) << r.r.error_message;
        // A mention that ends with a full stop ends the message: no hint follows it.
        const std::string mentions = c.mentions;
        if (mentions.back() == '.') {
            // rfind finds the last occurrence, which must start exactly the fragment's length
            // before the end: in a message of 100 characters, a fragment of 20 has to start at
            // position 80.
            EXPECT_EQ(r.r.error_message.rfind(mentions), r.r.error_message.size() - mentions.size())
                << r.r.error_message;
        }
        // The host puts the function's name in front of the message.
        EXPECT_EQ(r.r.error_message.find("colblend"), std::string::npos) << r.r.error_message;
        EXPECT_EQ(subhost::live_arrays(), live);
    }
}

// Input 4's refusal says what it is and, for a number, the conversion to
// an int32 code; an empty array converts to no code at all.
TEST_F(ColblendGateway, MethodCodeRefusalsNameTheClass)
{
    // Hides the struct of the same name at namespace scope inside this test.
    struct method_case {
        const char* what;  // the message's account of input 4
        std::function<array*()> make;
    };
    // Each conversion is named only where it is needed: real for complex, full for sparse, int32
    // for another class. A complex int32 array thus needs real alone, and the condition on the
    // imaginary part appears only with complex arrays.
    const method_case cases[] = {
        // numbers of another class
        {"a double scalar; int32(METHOD) converts it", [] { return double_column({1}); }},
        {"a double array; int32(METHOD) converts it", [] { return double_row({1, 0, 2}); }},
        {"a single scalar; int32(METHOD) converts it", [] { return single_array({1, 1}); }},
        // complex and sparse, the conversions innermost first
        {"a complex double scalar; int32(real(METHOD)) converts it if its imaginary part is zero",
         [] { return complex_double({1, 1}); }},
        {"a complex single array; int32(real(METHOD)) converts it if its imaginary part is zero",
         [] { return complex_single({2, 1}); }},
        {"a sparse double scalar; int32(full(METHOD)) converts it", [] { return sparse_double({1, 1}); }},
        {"a sparse complex double scalar; int32(full(real(METHOD))) converts it if its imaginary part is zero",
         [] { return typed_array({1, 1}, array_class::double_real, true, true); }},
        {"a complex int32 scalar; real(METHOD) converts it if its imaginary part is zero",
         [] { return typed_array({1, 1}, array_class::int32_integer, true); }},
        // empty: no conversion gives a code
        {"an empty int32 array", [] { return int32_array({0, 0}, {}); }},
        {"an empty int32 array", [] { return int32_array({1, 0}, {}); }},
        {"an empty double array", [] { return double_array({0, 3}, {}); }},
        // no array of numbers
        {"of class unknown", [] { return typed_array({1, 1}, array_class::unknown); }},
    };
    for (const method_case& c : cases) {
        SCOPED_TRACE(c.what);
        inputs in;
        fill(in, {edges(), table(), queries(), c.make()});
        const std::size_t live = subhost::live_arrays();
        const blend::test::result r = call(in);
        expect_error(r, "MATLAB:colblend:methodType");
        // The whole message is compared, so the hint must follow every account of the input, the
        // empty ones included.
        EXPECT_EQ(r.r.error_message,
                  std::string("Input 4 (method code) must be an int32 array with at least one element: it is ") +
                      c.what + "; use int32(1) for the uniform grid, or leave it out.");
        EXPECT_EQ(subhost::live_arrays(), live);
    }
}

// A dimension list too long for a message keeps its first and last three
// dimensions and says how many there are, so that the message ends as
// written; a list of up to 100 characters, or of up to six dimensions,
// appears whole.
TEST_F(ColblendGateway, LongDimensionListsAreShortenedInTheMiddle)
{
    const std::string edge_refusal =
        "Input 1 (edge vector) must be a row or column vector of at least 2 values: it is ";
    const mx_size big = mx_size{1} << 62;  // 19 digits
    struct long_case {
        const char* name;
        std::vector<mx_size> dims;
        std::string size;  // as the message gives it
    };
    // 1, 0, then 120 ones and a 7 make 123 dimensions. The zero among the first three must survive
    // the shortening.
    std::vector<mx_size> issue_dims{1, 0};
    issue_dims.insert(issue_dims.end(), 120, 1);
    issue_dims.push_back(7);
    // Nineteen times "1-by-" is 95 characters, so a last extent of 5 digits makes exactly 100 and
    // one of 6 digits makes 101, either side of the limit. Six extents of 19 digits take 134
    // characters but stay whole, because the first and last three are already all of them.
    const long_case cases[] = {
        {"1-by-0-by-120 ones-by-7", issue_dims, "1-by-0-by-1-by-...-by-1-by-1-by-7 (123 dimensions)"},
        {"100 characters", std::vector<mx_size>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 22222},
         "1-by-1-by-1-by-1-by-1-by-1-by-1-by-1-by-1-by-1-by-1-by-1-by-1-by-1-by-1-by-1-by-1-by-1-by-1-by-22222"},
        {"101 characters", std::vector<mx_size>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 222222},
         "1-by-1-by-1-by-...-by-1-by-1-by-222222 (20 dimensions)"},
        {"six dimensions of 19 digits", std::vector<mx_size>(6, big),
         "4611686018427387904-by-4611686018427387904-by-4611686018427387904-by-4611686018427387904-by-"
         "4611686018427387904-by-4611686018427387904"},
        {"seven dimensions of 19 digits", std::vector<mx_size>(7, big),
         "4611686018427387904-by-4611686018427387904-by-4611686018427387904-by-...-by-4611686018427387904-by-"
         "4611686018427387904-by-4611686018427387904 (7 dimensions)"},
    };
    for (const long_case& c : cases) {
        SCOPED_TRACE(c.name);
        inputs in;
        fill(in, {unbacked_double(c.dims, {}), table(), queries(), code(1)});
        const blend::test::result r = call(in);
        // The extents of 2^62 are also beyond the 32-bit counts, yet the shape is what gets
        // reported: for this input that check comes before the one on size.
        expect_error(r, "MATLAB:colblend:edgeShape");
        EXPECT_EQ(r.r.error_message, edge_refusal + c.size + ".");
    }
    // The table's refusal counts the dimensions itself.
    std::vector<mx_size> table_dims(30, 1);
    // Four rows match the four edges, so the number of dimensions is the one thing to report. The
    // message gives it once, after the list, without the count in brackets that a shortened list
    // has elsewhere.
    table_dims.front() = 4;
    table_dims.back() = 2;
    inputs in;
    fill(in, {edges(), unbacked_double(table_dims, {}), queries()});
    const blend::test::result r = call(in);
    expect_error(r, "MATLAB:colblend:tableShape");
    EXPECT_EQ(r.r.error_message,
              "Input 2 (value table) must have at most 3 dimensions and one row per edge: it is "
              "4-by-1-by-1-by-...-by-1-by-1-by-2, 30 dimensions.");
}

// Extents just below 2^31 pass every check: the host, allowed results of
// 1 MB at most, stops the call when the gateway creates the result, which
// must have exactly the elements named.
TEST_F(ColblendGateway, ExtentsJustBelowTheLimitAreAccepted)
{
    struct below_case {
        const char* name;
        std::function<void(inputs&)> make;
        const char* count;
    };
    // With one column the result has as many elements as queries, and with one query as many as
    // table columns. 3 * 715827882 = 2147483646 is the largest multiple of 3 below 2^31, so the
    // last case checks the product of two extents and not just each one.
    const below_case cases[] = {
        {"1-by-(2^31 - 1) queries",
         [](inputs& in) { fill(in, {edges(), double_column({0, 1, 2, 3}), unbacked_double({1, two_31 - 1}, {0.5})}); },
         "2147483647"},
        {"(2^31 - 1)-by-1 queries, method code",
         [](inputs& in) {
             fill(in, {edges(), double_column({0, 1, 2, 3}), unbacked_double({two_31 - 1, 1}, {0.5}), code(1)});
         },
         "2147483647"},
        {"2^31 - 1 table columns",
         [](inputs& in) { fill(in, {edges(), unbacked_double({4, two_31 - 1}, {0, 1, 2, 3}), double_row({0.5})}); },
         "2147483647"},
        {"2^31 - 1 in the table's third dimension",
         [](inputs& in) { fill(in, {edges(), unbacked_double({4, 1, two_31 - 1}, {0, 1, 2, 3}), double_row({0.5})}); },
         "2147483647"},
        {"4-by-3-by-715827882 table",
         [](inputs& in) { fill(in, {edges(), unbacked_double({4, 3, 715827882}, {0, 1, 2, 3}), double_row({0.5})}); },
         "2147483646"},
    };
    // The results would take about 16 GiB, and the inputs hold no more than their first few
    // elements. The limit makes the host stop the call at the creation of the result, before any
    // value is computed.
    subhost::set_result_limit(std::size_t{1} << 20);
    for (const below_case& c : cases) {
        SCOPED_TRACE(c.name);
        inputs in;
        c.make(in);
        const blend::test::result r = call(in);
        // This identifier is the host's, not one of the gateway's, which shows that the gateway's
        // own checks let the extents through.
        expect_error(r, "MATLAB:nomem");
        // The space in front and the word behind keep the number from matching as part of a longer
        // one.
        EXPECT_NE(r.r.error_message.find(std::string(" ") + c.count + " elements"), std::string::npos)
            << r.r.error_message;
    }
}

// Neither a refusal nor the monotonicity error leaves anything behind that a
// later call could see.
TEST_F(ColblendGateway, RecoversAfterErrors)
{
    {
        // Stopped at the size check, after the gateway has been given a table with three
        // dimensions.
        inputs in;
        in.add(edges()).add(unbacked_double({4, 1, two_31}, {0, 1, 2, 3})).add(queries());
        expect_error(call(in), "MATLAB:colblend:tooLarge");
    }
    {
        // Passes every check on shapes with a 2-by-3 set of columns and fails on the edges, so the
        // call ends later than the one before it.
        inputs in;
        in.add(double_column({0, 1, 0.5, 2}))
            .add(double_array({4, 2, 3}, line_table(6)))
            .add(double_column({0.5, 1.25, 2.75}))
            .add(code(1));
        expect_error(call(in), "MATLAB:colblend:monotonicity");
    }
    // The table now has two dimensions. Anything kept from the two failed calls, such as a third
    // extent, would change the dimensions or the number of values.
    for (std::int32_t method : {1, 0}) {
        inputs in;
        in.add(edges()).add(table()).add(queries()).add(code(method));
        expect_output(call(in), {2, 3}, line_result(2, 3));
    }
}

}  // namespace
