// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// vecblend through the substitute host's loader: the method text, result
// shapes, the monotonicity error and the refusals.

#include "host_fixture.hpp"
#include "exact_doubles.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using blend::test::inputs;
using blend::test::result;
using subhost::array;

// Drives the vecblend module from outside, as the host would: a test builds an input list, calls
// the module through the loader, and compares either the returned array or the raised error. The
// module is loaded once for the suite and shared through mod, so whatever it keeps between calls
// is carried from test to test. Accepted calls go through call and mostly end in expect_all; error
// tests use mod->call directly and end in expect_refused. The host's fill byte and result limit
// are global settings that some tests change, so they are put back after each test.
class VecblendGateway : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Loading here rather than in each test lets a
    // later call meet the state an earlier one left behind.
    static void SetUpTestSuite() { mod = new subhost::module(blend::test::module_path("vecblend")); }
    static void TearDownTestSuite()
    {
        delete mod;
        mod = nullptr;
    }
    // GoogleTest also runs this after a fatal assertion has ended the test body early, so a
    // changed fill byte or a 1 MB result limit can't reach the next test. SIZE_MAX amounts to no
    // limit.
    void TearDown() override
    {
        subhost::set_fill_byte(0);
        subhost::set_result_limit(SIZE_MAX);
    }

    // One output is requested unless the test says otherwise. The error tests bypass this wrapper
    // because expect_refused takes the plain call_result.
    static result call(const inputs& in, int nlhs = 1) { return result(mod->call(in.list(), nlhs)); }

    inline static subhost::module* mod = nullptr;
};

// The unequally spaced example: the query 2 gives 48.75 on the uniform grid
// (segment 3 from x(1) = 0 and h = 1) and 32.5 by search (segment 2).
const std::vector<double> unequal_x{0, 1, 3, 7};
// Chosen so that the two methods disagree at 2. Any change to these four values or to the edges
// changes both constants below.
const std::vector<double> unequal_y{10, 20, 45, 30};
// Segment 3 runs from (3, 45) to (7, 30), a slope of -3.75, and is extended back to 2: 45 + (2 -
// 3) * -3.75 = 48.75.
constexpr double uniform_value = 48.75;
// Segment 2 runs from (1, 20) to (3, 45), a slope of 12.5: 20 + (2 - 1) * 12.5 = 32.5. Both
// results are exact in binary, which is why expect_all may compare with EXPECT_EQ.
constexpr double search_value = 32.5;

// Five queries of 2: pairs and a trailing query on the uniform grid.
void add_unequal_example(inputs& in)
{
    // Adds inputs 1 to 3 in the order the gateway expects, so a test can append the method text as
    // input 4 straight afterwards.
    in.add(subhost::double_row(unequal_x))
        .add(subhost::double_column(unequal_y))
        .add(subhost::double_column({2, 2, 2, 2, 2}));
}

// Checks that the call succeeded and that each result element equals expected exactly. The tests
// use it to tell which method ran: 48.75 means the uniform grid, 32.5 the search.
void expect_all(const result& r, double expected, const std::string& name)
{
    // A failure here leaves this helper before the output is read, but not the calling test, whose
    // loop goes on with its next case.
    ASSERT_FALSE(r.r.raised) << name << ": " << r.r.error_id << " " << r.r.error_message;
    for (double v : subhost::values_of(r.r.output)) {
        EXPECT_EQ(v, expected) << name << ": " << std::hexfloat << v;
    }
}

// ---------------------------------------------------------------------------
// The method text

struct method_text_case {
    const char* name;
    // A std::string, not a C string, because the length is part of the case: the row with a NUL
    // after "equi" must reach the module as five characters.
    std::string text;
    double expected;
};

// Together the rows pin one rule: the text must be lower-case "equi" followed by nothing but
// blanks, whatever its length. Twenty blanks after it still select the uniform grid, while one x
// at character 11 or 30 gives the search.
const method_text_case method_texts[] = {
    // "equi", blank-padded to the ten-character field
    {"equi", "equi", uniform_value},
    {"equi and 2 blanks", "equi  ", uniform_value},
    {"equi filling the field", "equi      ", uniform_value},
    {"equi and 20 blanks", "equi" + std::string(20, ' '), uniform_value},
    // anything else
    {"capitals", "EQUI", search_value},
    {"leading blank", " equi", search_value},
    {"another word", "linear", search_value},
    {"prefix", "equ", search_value},
    {"longer word", "equivalent", search_value},
    {"empty", "", search_value},
    {"NUL after equi", std::string("equi\0", 5), search_value},
    {"tab after equi", "equi\t", search_value},
    // texts that are no other interpolation's name stay the search
    {"star linear", "*linear", search_value},
    {"capital linear", "LINEAR", search_value},
    {"longer than spline", "splines", search_value},
    {"spline, blanks, x at 11", "spline    x", search_value},
    // the field holds "equi      " but the text goes on
    {"character at 11", "equi      x", search_value},
    {"character at 30", "equi" + std::string(25, ' ') + "x", search_value},
};

// Each row runs the same three numeric inputs, so the fourth input alone decides between the two
// expected values.
TEST_F(VecblendGateway, MethodTextSelectsUniformGridOnlyForEqui)
{
    for (const method_text_case& c : method_texts) {
        inputs in;
        add_unequal_example(in);
        in.add(subhost::text_array(c.text));
        expect_all(call(in), c.expected, c.name);
    }
}

// The order of the two calls is the point: the first selects the uniform grid in the shared
// module, and the second must not inherit that choice.
TEST_F(VecblendGateway, ThreeInputsUseSearchAfterACallWithEqui)
{
    inputs with_text;
    add_unequal_example(with_text);
    with_text.add(subhost::text_array("equi"));
    expect_all(call(with_text), uniform_value, "with equi");

    inputs three;
    add_unequal_example(three);
    expect_all(call(three), search_value, "three inputs");
}

// With five inputs the fourth doesn't select a method, so even "equi" gives 32.5. The exception is
// the name of another interpolation, which FiveInputsRefuseAnotherInterpolationsName covers.
TEST_F(VecblendGateway, FiveInputsUseSearchAndReadNeitherExtra)
{
    inputs equi_fourth;
    add_unequal_example(equi_fourth);
    equi_fourth.add(subhost::text_array("equi")).add(subhost::text_array("equi"));
    expect_all(call(equi_fourth), search_value, "equi fourth");

    // Not a text, but never looked at with five inputs.
    inputs code_fourth;
    // The same int32 scalar as the fourth of four inputs is refused with methodType; a fifth input
    // turns the call into a plain search.
    add_unequal_example(code_fourth);
    code_fourth.add(subhost::int32_scalar(1)).add(subhost::int32_scalar(1));
    expect_all(call(code_fourth), search_value, "int32 fourth");
}

// ---------------------------------------------------------------------------
// Result shapes: the query array's dimension list, every element written

struct shape_case {
    const char* name;
    std::vector<mx_size> dims;
};

// The shapes with a zero extent hold no elements, so for them the test compares the dimension list
// and the guards and has no values to check.
const shape_case query_shapes[] = {
    // vectors
    {"9-by-1", {9, 1}},
    {"1-by-4", {1, 4}},
    {"1-by-1", {1, 1}},
    // empty
    {"0-by-0", {0, 0}},
    {"0-by-5", {0, 5}},
    {"5-by-0", {5, 0}},
    {"2-by-0-by-3", {2, 0, 3}},
    // any other shape, element by element
    {"3-by-4", {3, 4}},
    {"2-by-3-by-2", {2, 3, 2}},
    {"1-by-1-by-5", {1, 1, 5}},
    {"2-by-2-by-2-by-2", {2, 2, 2, 2}},
};

// Calls each shape with both methods and three placements, six calls per shape, and compares each
// element with the one-query rule.
TEST_F(VecblendGateway, ResultHasTheQueryArraysShapeAndEveryValue)
{
    const std::vector<double> x{-1, -0.5, 0, 0.5, 1, 1.5};
    const std::vector<double> y{4, -2, 7, 1, 8, -3};
    subhost::set_fill_byte(0xFF);  // an element never written reads as NaN
    for (const shape_case& c : query_shapes) {
        // The product starts at 1, so 2-by-3-by-2 gives 12 queries and a single zero extent gives
        // 0.
        std::size_t count = 1;
        for (mx_size d : c.dims) count *= static_cast<std::size_t>(d);
        std::vector<double> queries(count);
        // The first three queries, -1.7, -1.41 and -1.12, lie before the first edge. The last
        // edge, 1.5, is passed by the 16-element shape alone, whose element 13 is 1.78 and element
        // 16 is 2.65.
        for (std::size_t j = 0; j < count; ++j) queries[j] = -1.7 + 0.29 * static_cast<double>(j);
        // The empty string stands for leaving input 4 out, as the test on *method below shows.
        // Passing a text of length zero is a separate case in method_texts.
        for (const char* method : {"", "equi"}) {
            // Edges, values and queries share the offset, so one call doesn't mix placements.
            for (std::size_t offset : {0, 8, 4}) {
                inputs in;
                in.add(subhost::double_row(x, offset)).add(subhost::double_row(y, offset));
                in.add(subhost::double_array(c.dims, queries, offset));
                if (*method != '\0') in.add(subhost::text_array(method));
                const result r = call(in);
                const std::string name = std::string(c.name) + " " + method + " +" +
                                         std::to_string(offset);
                ASSERT_FALSE(r.r.raised) << name << ": " << r.r.error_id;
                // The whole dimension list is compared, so a 1-by-1-by-5 query may not come back
                // as 1-by-5.
                EXPECT_EQ(subhost::dims_of(r.r.output), c.dims) << name;
                EXPECT_TRUE(subhost::guards_intact(r.r.output)) << name;
                const std::vector<double> v = subhost::values_of(r.r.output);
                // Must be fatal: the loop below indexes v up to count.
                ASSERT_EQ(v.size(), count) << name;
                for (std::size_t j = 0; j < count; ++j) {
                    // The last argument is the method code of blend_vector: 1 for the uniform
                    // grid, 0 for the search.
                    const double expected = blend::test::one_query(x, y, queries[j], *method ? 1 : 0);
                    EXPECT_TRUE(blend::test::same_double(v[j], expected))
                        << name << ", element " << j + 1 << ": " << std::hexfloat << v[j];
                }
            }
        }
    }
}

// A row, a column, or either in more dimensions, and longer than the edge
// vector: only its first n values count. (A matrix is refused.)
TEST_F(VecblendGateway, ValueVectorOfAnyOrientation)
{
    // The first four values repeat unequal_y, so the expected results stay the same. The 99 and
    // -99 behind them belong to no edge.
    const std::vector<double> extra{10, 20, 45, 30, 99, -99};
    // Functions instead of finished arrays, because each entry is used twice, once per method, and
    // each input list gets an array of its own. The last two capture extra by reference, which is
    // fine as long as the list stays inside this test.
    std::vector<std::function<array*()>> value_arrays{
        [] { return subhost::double_row(unequal_y); },
        [] { return subhost::double_column(unequal_y); },
        [] { return subhost::double_array({1, 1, 4}, unequal_y); },
        [] { return subhost::double_array({4, 1, 1}, unequal_y); },
        [&] { return subhost::double_row(extra); },
        [&] { return subhost::double_array({6, 1}, extra); },
    };
    for (const char* method : {"", "equi"}) {
        for (std::size_t i = 0; i < value_arrays.size(); ++i) {
            inputs in;
            in.add(subhost::double_column(unequal_x)).add(value_arrays[i]());
            in.add(subhost::double_row({2, 2, 2}));
            if (*method != '\0') in.add(subhost::text_array(method));
            expect_all(call(in), *method ? uniform_value : search_value,
                       "value array " + std::to_string(i + 1) + " " + method);
        }
    }
}

// The edges and values end at a page that cannot be read: no locator, window
// or uniform step of the module's path reads x(n+1) or y(n+1).
TEST_F(VecblendGateway, EdgesEndingAtAnUnreadablePage)
{
    // The edges serve as the values too, so each segment lies on the line y = x and the expected
    // result is the query itself, whichever method or segment is used.
    for (const blend::test::page_end_case& c : blend::test::page_end_cases()) {
        const mx_size n = static_cast<mx_size>(c.x.size());
        // Declared outside the method loop so that the memory outlives the input lists, which
        // borrow it rather than hold a copy.
        const blend::test::doubles_at_page_end x(c.x), y(c.x);
        for (const char* method : {"", "equi"}) {
            inputs in;
            in.add(blend::test::borrowed_doubles({1, n}, x.data()))
                .add(blend::test::borrowed_doubles({1, n}, y.data()))
                .add(subhost::double_row(std::vector<double>(c.queries, c.value)));
            if (*method) in.add(subhost::text_array(method));
            expect_all(call(in), c.value, std::string("vecblend") + c.name + " " + method);
        }
    }
}

// The values are ten times the edges, so 2.5 gives 25, and the queries outside both ends continue
// the line: -1 gives -10 and 4 gives 40. Both methods must cope with a negative spacing.
TEST_F(VecblendGateway, FallingEdgesAreAccepted)
{
    for (const char* method : {"", "equi"}) {
        inputs in;
        in.add(subhost::double_row({3, 2, 1, 0})).add(subhost::double_row({30, 20, 10, 0}));
        in.add(subhost::double_row({2.5, -1, 4}));
        if (*method != '\0') in.add(subhost::text_array(method));
        const result r = call(in);
        ASSERT_FALSE(r.r.raised) << method;
        EXPECT_EQ(subhost::values_of(r.r.output), (std::vector<double>{25, -10, 40})) << method;
    }
}

// MATLAB calls a function with nlhs 0 when its result isn't assigned, and still shows the first
// output as ans. The result must therefore be created and filled as for one output.
TEST_F(VecblendGateway, OutputIsFilledWithNoOutputsRequested)
{
    inputs in;
    add_unequal_example(in);
    const result r = call(in, 0);
    ASSERT_NE(r.r.output, nullptr);
    expect_all(r, search_value, "nlhs 0");
}

// ---------------------------------------------------------------------------
// Errors: nothing is created

void expect_refused(const subhost::call_result& r, std::size_t arrays_before, const char* id,
                    const std::string& name)
{
    // None of these checks is fatal, so one bad refusal reports its identifier, message, output
    // and leftover arrays together.
    EXPECT_TRUE(r.raised) << name;
    EXPECT_EQ(r.error_id, id) << name << ": " << r.error_message;
    EXPECT_FALSE(r.error_message.empty()) << name;
    EXPECT_EQ(r.output, nullptr) << name;
    // Callers take arrays_before after building their inputs and just before the call. Taken
    // earlier, it would miss the inputs and the comparison would fail.
    EXPECT_EQ(subhost::live_arrays(), arrays_before) << name << ": an array was left behind";
}

// The first list repeats its first edge, the second rises and then falls. Both must be turned away
// with either method, so the uniform grid doesn't skip the check although it doesn't search.
TEST_F(VecblendGateway, NonMonotonicEdgesRaiseTheColblendIdentifier)
{
    const std::vector<std::vector<double>> bad_edges{{1, 1, 2}, {0, 1, 0.5}};
    for (const auto& edges : bad_edges) {
        for (const char* method : {"", "equi"}) {
            inputs in;
            // Three values for three edges, so that the order of the edges is the one thing left
            // to refuse.
            in.add(subhost::double_row(edges)).add(subhost::double_row({1, 2, 3}));
            in.add(subhost::double_row({0.5, 1.5}));
            if (*method != '\0') in.add(subhost::text_array(method));
            const std::size_t before = subhost::live_arrays();
            // Asks for no output, so the check may not depend on a result being requested.
            const subhost::call_result r = mod->call(in.list(), 0);
            const std::string name = "edges (" + std::to_string(edges[0]) + ", ...) " + method;
            expect_refused(r, before, "MATLAB:colblend:monotonicity", name);
            EXPECT_EQ(r.error_message, "Edge vector must be monotonically non-decreasing") << name;
        }
    }
}

// Makes an array that states its dimensions with no element memory behind them; 2^31 doubles would
// take 16 GiB. Use it only for calls that must end before an element is read, such as the size
// refusals.
array* unbacked(const std::vector<mx_size>& dims)
{
    subhost::array_options options;
    options.backed = 0;
    return subhost::create_array(dims, options);
}

// Sets the class and dimensions and leaves the elements alone, which is enough for inputs refused
// by their class.
array* of_class(subhost::array_class cls, const std::vector<mx_size>& dims)
{
    subhost::array_options options;
    options.cls = cls;
    return subhost::create_array(dims, options);
}

// The fixed 1-by-4 shape fits the four edges used beside it, so a row refuses the complex or
// sparse flag and not a shape or a count.
array* flagged(bool complex, bool sparse)
{
    subhost::array_options options;
    options.complex = complex;
    options.sparse = sparse;
    return subhost::create_array({1, 4}, options);
}

// One refused call: build fills an empty input list, id must match in full, and mentions need only
// occur somewhere in the message.
struct refusal_case {
    const char* name;
    std::function<void(inputs&)> build;
    const char* id;
    const char* mentions = "";  // in the message
    int outputs = 1;            // requested
};

// Valid inputs for the rows that refuse on something else.
void add_valid(inputs& in)
{
    // Four edges, four values and one query: a call that succeeds with one output, so requesting
    // two is its sole error.
    in.add(subhost::double_row({0, 1, 2, 3})).add(subhost::double_row({0, 1, 2, 3}));
    in.add(subhost::double_row({0.5}));
}

// 2147483648, one more than a signed 32-bit count can hold. The shift is done in mx_size because 1
// << 31 in a 32-bit int would not give this value.
constexpr mx_size two_31 = mx_size{1} << 31;

// Rows with two errors fix the order of the checks: the input count comes before the output count,
// the output count before classes and edge order, and the value shape before the value count.
// Reordering checks in the gateway changes the identifiers these rows expect.
const refusal_case refusals[] = {
    // number of inputs
    {"no inputs", [](inputs&) {}, "MATLAB:vecblend:nargin"},
    {"two inputs", [](inputs& in) { in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})); },
     "MATLAB:vecblend:nargin",
     "At least 3 inputs are needed: edge vector, value vector and query array."},
    {"two inputs, two outputs",
     [](inputs& in) { in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})); },
     "MATLAB:vecblend:nargin", "3 inputs", 2},
    // number of outputs, before anything about the inputs
    {"two outputs", add_valid, "MATLAB:vecblend:nargout",
     "At most 1 output can be requested: the result array.", 2},
    {"two outputs, with equi",
     [](inputs& in) {
         add_valid(in);
         in.add(subhost::text_array("equi"));
     },
     "MATLAB:vecblend:nargout", "At most 1 output", 2},
    {"three outputs, int32 edges",
     [](inputs& in) {
         // With one output the int32 edges give inputType, as a later row shows; the three outputs
         // must be reported first.
         in.add(subhost::int32_scalar(1)).add(subhost::double_row({0, 1})).add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:nargout", "At most 1 output", 3},
    {"two outputs, edges rise then fall",
     [](inputs& in) {
         // These edges would raise the monotonicity error if one output were requested.
         in.add(subhost::double_row({0, 1, 0.5})).add(subhost::double_row({0, 1, 2})).add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:nargout", "At most 1 output", 2},
    // classes
    {"int32 edges",
     [](inputs& in) {
         in.add(subhost::int32_scalar(1)).add(subhost::double_row({0, 1})).add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:inputType"},
    {"complex values",
     [](inputs& in) { in.add(subhost::double_row({0, 1, 2, 3})).add(flagged(true, false)).add(subhost::double_row({0.5})); },
     "MATLAB:vecblend:inputType",
     "Input 2 (value vector) must be a real, full double array: it is a complex double array; real(Y) "
     "converts it if its imaginary part is zero."},
    {"sparse queries",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1, 2, 3})).add(subhost::double_row({0, 1, 2, 3})).add(flagged(false, true));
     },
     "MATLAB:vecblend:inputType"},
    {"text queries",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})).add(subhost::text_array("ab"));
     },
     "MATLAB:vecblend:inputType"},
    {"single values",
     [](inputs& in) {
         // The 1-by-2 shape suits the two edges, which leaves the class as the reason for refusal.
         in.add(subhost::double_row({0, 1})).add(of_class(subhost::array_class::single_real, {1, 2}));
         in.add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:inputType",
     "Input 2 (value vector) must be a real, full double array: it is a single array; double(Y) converts it."},
    // edge vector shape
    {"one edge",
     [](inputs& in) { in.add(subhost::double_row({0})).add(subhost::double_row({0})).add(subhost::double_row({0.5})); },
     "MATLAB:vecblend:edgeShape",
     "Input 1 (edge vector) must be a row or column vector of at least 2 values: it is 1-by-1."},
    {"empty edges",
     [](inputs& in) { in.add(subhost::double_array({0, 0}, {})).add(subhost::double_row({0})).add(subhost::double_row({0.5})); },
     "MATLAB:vecblend:edgeShape", "values: it is 0-by-0."},
    {"edge matrix",
     [](inputs& in) {
         // Four elements in a 2-by-2 array: enough edges by count, but two dimensions above 1, so
         // it is no vector.
         in.add(subhost::double_array({2, 2}, {0, 1, 2, 3})).add(subhost::double_row({0, 1, 2, 3}));
         in.add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:edgeShape", "values: it is 2-by-2."},
    {"edges 1-by-2-by-2",
     [](inputs& in) {
         // A leading 1 doesn't make a row vector when two later dimensions are above 1.
         in.add(subhost::double_array({1, 2, 2}, {0, 1, 2, 3})).add(subhost::double_row({0, 1, 2, 3}));
         in.add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:edgeShape", "values: it is 1-by-2-by-2."},
    // values in a matrix: read in storage order they would belong to no column
    {"2-by-2 values for 4 edges",
     [](inputs& in) {
         // Holds exactly one value per edge, so the count check would accept it and the shape
         // alone is refused.
         in.add(subhost::double_row({0, 1, 2, 3})).add(subhost::double_array({2, 2}, {0, 1, 2, 3}));
         in.add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:valueShape",
     "Input 2 (value vector) must have at most one dimension above 1: it is 2-by-2; for a table of "
     "values use colblend."},
    {"4-by-3 table for 4 edges",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1, 2, 3})).add(subhost::double_array({4, 3}, std::vector<double>(12, 1.0)));
         in.add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:valueShape", "it is 4-by-3; for a table of values use colblend."},
    {"4-by-1-by-2 values",
     [](inputs& in) {
         // The first column would fit the four edges, yet the array is refused instead of quietly
         // using that column.
         in.add(subhost::double_row({0, 1, 2, 3})).add(subhost::double_array({4, 1, 2}, std::vector<double>(8, 1.0)));
         in.add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:valueShape", "it is 4-by-1-by-2; for"},
    {"1-by-2-by-2 values",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1, 2, 3})).add(subhost::double_array({1, 2, 2}, {0, 1, 2, 3}));
         in.add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:valueShape", "use colblend"},
    {"2-by-2 values for 5 edges: the shape comes first",
     [](inputs& in) {
         // Four values for five edges break the count rule as well; expecting valueShape proves
         // which check runs first.
         in.add(subhost::double_row({0, 1, 2, 3, 4})).add(subhost::double_array({2, 2}, {0, 1, 2, 3}));
         in.add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:valueShape", "use colblend"},
    // value count
    {"3 values for 4 edges",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1, 2, 3})).add(subhost::double_row({0, 1, 2})).add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:valueCount",
     "Input 2 (value vector) must hold at least one value per edge: it holds 3 values for 4 edges."},
    {"no values",
     [](inputs& in) {
         // A 0-by-0 array has no dimension above 1, so it passes the shape rule and is refused by
         // the count.
         in.add(subhost::double_row({0, 1})).add(subhost::double_array({0, 0}, {})).add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:valueCount", "it holds 0 values for 2 edges."},
    {"1 value for 3 edges",
     [](inputs& in) {
         // Also pins the singular: "1 value", against "3 values" and "0 values" in the rows above.
         in.add(subhost::double_row({0, 1, 2})).add(subhost::double_row({5})).add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:valueCount", "it holds 1 value for 3 edges."},
    // method
    {"int32 method",
     [](inputs& in) {
         // 1 is the uniform grid's code in blend_vector, but the gateway takes the method as text
         // and doesn't pass a number through.
         in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})).add(subhost::double_row({0.5}));
         in.add(subhost::int32_scalar(1));
     },
     "MATLAB:vecblend:methodType",
     "Input 4 (method) must be a text: it is an int32 scalar; use 'equi' for the uniform grid, or leave it out."},
    {"double method",
     [](inputs& in) {
         in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})).add(subhost::double_row({0.5}));
         in.add(subhost::double_row({1}));
     },
     "MATLAB:vecblend:methodType", "use 'equi' for the uniform grid"},
    // 32-bit counts
    {"edges 1-by-2^31",
     [](inputs& in) { in.add(unbacked({1, two_31})).add(unbacked({two_31, 1})).add(subhost::double_row({0.5})); },
     "MATLAB:vecblend:tooLarge"},
    // Past 2^31 edges the value count saturates too: as many values as
    // edges is a size refusal, never a count refusal.
    {"edges and values 2^31 + 1",
     [](inputs& in) {
         in.add(unbacked({1, two_31 + 1})).add(unbacked({two_31 + 1, 1})).add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:tooLarge", "Input 1 (edge vector) has a dimension of 2^31 or more."},
    {"edges 2^32 + 2, values 2^40",
     [](inputs& in) {
         // Cut to 32 bits, 2^32 + 2 edges would look like 2 and 2^40 values like 0. The message
         // must name the edges, so the size is judged before any such narrowing and before the
         // counts are compared.
         in.add(unbacked({(two_31 << 1) + 2, 1})).add(unbacked({1, mx_size{1} << 40})).add(subhost::double_row({0.5}));
     },
     "MATLAB:vecblend:tooLarge", "Input 1 (edge vector) has a dimension of 2^31 or more."},
    {"values 2^31-by-1",
     [](inputs& in) { in.add(subhost::double_row({0, 1})).add(unbacked({two_31, 1})).add(subhost::double_row({0.5})); },
     "MATLAB:vecblend:tooLarge", "Input 2 (value vector) has a dimension of 2^31 or more."},
    {"queries 2^31-by-1",
     [](inputs& in) { in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})).add(unbacked({two_31, 1})); },
     "MATLAB:vecblend:tooLarge", "Input 3 (query array) has a dimension of 2^31 or more."},
    {"queries 1-by-2^32 + 1",
     [](inputs& in) {
         // Cut to 32 bits, this extent would be 1 and the call would look like a single query.
         in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})).add(unbacked({1, (two_31 << 1) + 1}));
     },
     "MATLAB:vecblend:tooLarge"},
    // every dimension fits, the element count does not
    {"queries 65536-by-32768",
     [](inputs& in) { in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})).add(unbacked({65536, 32768})); },
     "MATLAB:vecblend:tooLarge"},
    {"queries 2-by-2^30-by-3",
     [](inputs& in) {
         // 2 * 2^30 already reaches 2^31 before the factor 3 is applied, although each extent is
         // below the limit.
         in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})).add(unbacked({2, two_31 / 2, 3}));
     },
     "MATLAB:vecblend:tooLarge"},
    // exactly 2^31 elements, and one or two past, from factors that do not
    // divide 2^31
    {"queries 2-by-2^30",
     [](inputs& in) { in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})).add(unbacked({2, two_31 / 2})); },
     "MATLAB:vecblend:tooLarge", "Input 3 (query array) has 2^31 or more elements."},
    {"queries 3-by-715827883",
     [](inputs& in) { in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})).add(unbacked({3, 715827883})); },
     "MATLAB:vecblend:tooLarge", "Input 3 (query array) has 2^31 or more elements."},
    {"queries 46341-by-46341",
     [](inputs& in) { in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})).add(unbacked({46341, 46341})); },
     "MATLAB:vecblend:tooLarge", "Input 3 (query array) has 2^31 or more elements."},
};

// Each row is run with its own number of requested outputs. The array count is taken once the
// inputs exist, so any array the module leaves behind shows up.
TEST_F(VecblendGateway, RefusalsComeBeforeAnythingIsCreated)
{
    for (const refusal_case& c : refusals) {
        inputs in;
        c.build(in);
        const std::size_t before = subhost::live_arrays();
        const subhost::call_result r = mod->call(in.list(), c.outputs);
        expect_refused(r, before, c.id, c.name);
        // Rows without a mentions text hold an empty string, which find locates at position 0, so
        // for them this check passes and the identifier does the work.
        EXPECT_NE(r.error_message.find(c.mentions), std::string::npos) << c.name << ": " << r.error_message;
        // The host puts the function's name in front of the message.
        EXPECT_EQ(r.error_message.find("vecblend"), std::string::npos) << c.name << ": " << r.error_message;
    }
}

// Input 4 of four that is no text: the refusal says what it is.
TEST_F(VecblendGateway, MethodRefusalsNameTheClass)
{
    struct method_case {
        // Includes its own article, because the phrase is spliced unchanged into the expected
        // message: "a double scalar", but "of class unknown".
        const char* what;  // the message's account of input 4
        std::function<array*()> make;
    };
    // The rows cover how the phrase is built: 1-by-1 is a scalar, an array without elements is
    // empty whatever its shape, and sparse is named before complex.
    const method_case cases[] = {
        {"an int32 scalar", [] { return subhost::int32_scalar(1); }},
        {"a double scalar", [] { return subhost::double_row({1}); }},
        {"a double array", [] { return subhost::double_row({1, 2}); }},
        {"an empty double array", [] { return subhost::double_array({0, 0}, {}); }},
        {"a single scalar", [] { return of_class(subhost::array_class::single_real, {1, 1}); }},
        {"an empty int32 array", [] { return of_class(subhost::array_class::int32_integer, {1, 0}); }},
        {"a sparse complex double array", [] { return flagged(true, true); }},
        {"of class unknown", [] { return of_class(subhost::array_class::unknown, {1, 1}); }},
    };
    for (const method_case& c : cases) {
        SCOPED_TRACE(c.what);
        inputs in;
        add_unequal_example(in);
        // This must be the fourth of exactly four inputs; with a fifth, a non-text here would be
        // ignored.
        in.add(c.make());
        const std::size_t before = subhost::live_arrays();
        const subhost::call_result r = mod->call(in.list(), 1);
        expect_refused(r, before, "MATLAB:vecblend:methodType", c.what);
        EXPECT_EQ(r.error_message, std::string("Input 4 (method) must be a text: it is ") + c.what +
                                       "; use 'equi' for the uniform grid, or leave it out.");
    }
}

// interp1's names of the other interpolations, in any case, with interp1's
// leading '*', with trailing blanks, and after any blanks and stars: refused
// with the text as given and interp1's spelling of the name, so that no
// linear result passes for a spline.
struct other_name_case {
    std::string text;
    // Keeps the letters' case as given, drops the blanks on both sides, and reduces the leading
    // stars to one: " * *next" becomes "*next".
    const char* interp1_name;  // what the message suggests for interp1
};

// The long rows sit near the 64-character limit on the part up to the end of the name: 60 stars
// and "next" make exactly 64, and 58 blanks and "cubic" make 63. The 30 blanks after "cubic" don't
// count towards it.
const other_name_case other_names[] = {
    // interp1's own spellings
    {"spline", "spline"},
    {"nearest", "nearest"},
    {"previous", "previous"},
    {"next", "next"},
    {"pchip", "pchip"},
    {"cubic", "cubic"},
    {"makima", "makima"},
    {"v5cubic", "v5cubic"},
    {"Spline", "Spline"},
    {"V5CUBIC", "V5CUBIC"},
    {"*nearest", "*nearest"},
    {"PCHIP   ", "PCHIP"},
    // blanks and stars before the name
    {" spline", "spline"},
    {"* spline", "*spline"},
    {"**spline", "*spline"},
    {"  *pchip  ", "*pchip"},
    {" * *next", "*next"},
    // longer than the ten-character field
    {"   *  *  spline", "*spline"},
    {std::string(40, ' ') + "nearest", "nearest"},
    {std::string(60, '*') + "next", "*next"},
    {std::string(58, ' ') + "cubic" + std::string(30, ' '), "cubic"},
};

// Compares the whole message, which quotes the text twice in different forms: as the caller gave
// it, and as the name to use with interp1.
void expect_other_name_refused(const subhost::call_result& r, std::size_t before, const std::string& text,
                               const std::string& interp1_name)
{
    expect_refused(r, before, "MATLAB:vecblend:unsupportedMethod", text);
    std::string given = text;
    // The quoted text loses its trailing blanks but keeps what comes before the name, so "  *pchip
    // " is quoted as "  *pchip" while the suggestion is "*pchip".
    given.erase(given.find_last_not_of(' ') + 1);
    EXPECT_EQ(r.error_message,
              "Input 4 names the interpolation '" + given +
                  "', which vecblend does not do: it interpolates linearly and extrapolates "
                  "linearly. Leave input 4 out (or give 'equi' for exactly equally spaced "
                  "edges), or call interp1 (X, Y, XI, '" + interp1_name + "').");
}

TEST_F(VecblendGateway, OtherInterpolationNamesAreRefused)
{
    for (const other_name_case& c : other_names) {
        SCOPED_TRACE(c.text);
        inputs in;
        add_unequal_example(in);
        in.add(subhost::text_array(c.text));
        const std::size_t before = subhost::live_arrays();
        expect_other_name_refused(mod->call(in.list(), 1), before, c.text, c.interp1_name);
    }
    // Before the edges are checked.
    inputs falling_back;
    // These edges would raise the monotonicity error on their own, so unsupportedMethod shows that
    // the name is judged first.
    falling_back.add(subhost::double_row({0, 1, 0.5})).add(subhost::double_row({0, 1, 2}));
    falling_back.add(subhost::double_row({0.5})).add(subhost::text_array("spline"));
    const std::size_t before = subhost::live_arrays();
    expect_refused(mod->call(falling_back.list(), 1), before, "MATLAB:vecblend:unsupportedMethod",
                   "spline and rising-then-falling edges");
}

// Texts that only look like a name stay the search: a name is read in at
// most 64 characters, and nothing but blanks and stars may come before it.
TEST_F(VecblendGateway, TextsNearAnotherInterpolationsNameAreTheSearch)
{
    // The first row is one character beyond the 64 that are read, the counterpart of the 60 stars
    // and "next" that are refused. The NUL row needs its explicit length of 7, since a C string
    // would end at once.
    const std::string texts[] = {
        std::string(61, ' ') + "next",  // 65 characters
        std::string(65, '*') + "spline",
        "*",
        "** ",
        "-spline",
        "*linear",
        "spline*",
        "spl ine",
        "\tspline",
        std::string("\0spline", 7),
        "cubic spline",
        "v5 cubic",
    };
    for (const std::string& text : texts) {
        inputs in;
        add_unequal_example(in);
        in.add(subhost::text_array(text));
        expect_all(call(in), search_value, "'" + text + "'");
    }
}

// interp1's five-input form, (..., 'spline', 'extrap'): a fifth input does
// not let another interpolation's name pass. Any other fourth input of five
// is the search, as before.
TEST_F(VecblendGateway, FiveInputsRefuseAnotherInterpolationsName)
{
    struct five_case {
        const char* method;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        array* (*fifth)();
    };
    // The fifth input varies between text, double and int32 to show that its class has no
    // influence on the refusal.
    const five_case refused[] = {
        {"spline", [] { return subhost::text_array("extrap"); }},
        {"nearest", [] { return subhost::text_array("extrap"); }},
        {"pchip", [] { return subhost::double_row({0}); }},
        {" *cubic", [] { return subhost::int32_scalar(1); }},
    };
    for (const five_case& c : refused) {
        SCOPED_TRACE(c.method);
        inputs in;
        add_unequal_example(in);
        in.add(subhost::text_array(c.method)).add(c.fifth());
        const std::size_t before = subhost::live_arrays();
        std::string name = c.method;
        // Works out the suggested name from the text: " *cubic" is stripped to "cubic" and gets
        // one star back because the text held one. This suffices for these rows, none of which
        // ends in blanks.
        name.erase(0, name.find_first_not_of(" *"));
        expect_other_name_refused(mod->call(in.list(), 1), before, c.method,
                                  (std::string(c.method).find('*') != std::string::npos ? "*" : "") + name);
    }
    // Here the empty string really is passed as a text, unlike the loops above where it means no
    // input 4.
    for (const char* method : {"equi", "linear", "*linear", ""}) {
        inputs in;
        add_unequal_example(in);
        in.add(subhost::text_array(method)).add(subhost::text_array("extrap"));
        expect_all(call(in), search_value, std::string("'") + method + "', 'extrap'");
    }
}

// Extents far beyond any vector with no element at all: an empty result of
// that shape, since only dimensions of 2^31 and element counts are limited.
TEST_F(VecblendGateway, LargeExtentsWithoutElementsGiveAnEmptyResult)
{
    inputs in;
    in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1}));
    // The zero comes last on purpose: the first two extents alone multiply to about 1.4 * 10^14,
    // so a check that refused on a partial product would turn this empty array away.
    in.add(subhost::double_array({65536, two_31 - 1, 0}, {}));
    const result r = call(in);
    ASSERT_FALSE(r.r.raised) << r.r.error_id;
    EXPECT_EQ(subhost::dims_of(r.r.output), (std::vector<mx_size>{65536, two_31 - 1, 0}));
}

// Query arrays just below 2^31 elements pass every check: the host, allowed
// results of 1 MB at most, stops the call when the gateway creates the
// result, which must have exactly that many elements. The products of these
// factors come near 2^31 without dividing it.
TEST_F(VecblendGateway, QueryCountsJustBelowTheLimitAreAccepted)
{
    struct below_case {
        std::vector<mx_size> dims;
        // The exact product of dims as it must appear in the host's message, for example 46340 *
        // 46341 = 2147441940.
        const char* count;
    };
    // Increasing one factor by 1 crosses the limit in several rows: 3 * 715827883 and 46341 *
    // 46341 are among the refusals above. These pairs hold the check to the exact boundary.
    const below_case cases[] = {
        {{3, 715827882}, "2147483646"},
        {{5, 429496729}, "2147483645"},
        {{46340, 46341}, "2147441940"},
        {{two_31 - 1, 1}, "2147483647"},
        {{1, 1, 3, 715827882}, "2147483646"},
        {{7, 306783378}, "2147483646"},
    };
    // 1 MiB is room for 131072 doubles, while each case asks for more than two billion. Creating
    // the result therefore fails at once, before the queries, which have no memory behind them,
    // could be read.
    subhost::set_result_limit(std::size_t{1} << 20);
    for (const below_case& c : cases) {
        inputs in;
        in.add(subhost::double_row({0, 1})).add(subhost::double_row({0, 1})).add(unbacked(c.dims));
        const std::size_t before = subhost::live_arrays();
        const subhost::call_result r = mod->call(in.list(), 1);
        const std::string name = blend::test::dims_text(c.dims);
        // The host's out-of-memory error is the sign of success here: it shows that the module got
        // past its own size checks, which would have given tooLarge.
        expect_refused(r, before, "MATLAB:nomem", name);
        // The leading blank makes the number match from its first digit, so a longer number with
        // the same ending doesn't pass.
        EXPECT_NE(r.error_message.find(std::string(" ") + c.count + " elements"), std::string::npos)
            << name << ": " << r.error_message;
    }
}

// A value vector may be longer than the edges need, up to 2^31 - 1 values;
// only the first n are read.
TEST_F(VecblendGateway, ValueVectorsJustBelowTheLimitAreAccepted)
{
    for (const std::vector<mx_size>& dims :
         {std::vector<mx_size>{two_31 - 1, 1}, {1, two_31 - 1}, {1, 1, two_31 - 1}}) {
        subhost::array_options options;
        // Gives memory to the first two elements only, one for each edge, so the array can claim
        // 2^31 - 1 values without taking 16 GiB.
        options.backed = 2;
        array* values = subhost::create_array(dims, options);
        const double held[] = {10, 20};
        // Copies 16 bytes, exactly the two elements that have memory; a longer list here needs a
        // larger backed.
        std::memcpy(subhost::data_of(values), held, sizeof held);
        inputs in;
        in.add(subhost::double_row({0, 1})).add(values).add(subhost::double_row({0.25, 3}));
        const result r = call(in);
        ASSERT_FALSE(r.r.raised) << blend::test::dims_text(dims) << ": " << r.r.error_message;
        // The line through (0, 10) and (1, 20) gives 12.5 at 0.25 and, extended past the last
        // edge, 40 at 3.
        EXPECT_EQ(subhost::values_of(r.r.output), (std::vector<double>{12.5, 40}));
    }
}

}  // namespace
