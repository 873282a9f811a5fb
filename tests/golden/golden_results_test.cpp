// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The committed golden table, reproduced bit for bit by this build: both
// kernels, every uniform-grid path this processor runs, both methods, and
// both gateways through the substitute host. Every query of a fixture is run
// at every position of a call (lead-in, each lane of a group, after the
// groups, alone, in a search batch and after it) and with the queries,
// results, edges and values placed on and off their boundaries; each value
// must equal its row, whatever its place.

#include "colblend/blend_columns.hpp"
#include "float_check.hpp"
#include "golden_table.hpp"
#include "host_fixture.hpp"
#include "placed_doubles.hpp"
#include "shared/kernels/kernel_sets.hpp"
#include "vecblend/blend_vector.hpp"

#include <gtest/gtest.h>

#include <optional>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using blend::test::golden_fixture;
using blend::test::placed_doubles;

struct golden_table {
    std::vector<golden_fixture> fixtures;
    std::string error;
};

const golden_table& golden()
{
    static const golden_table table = [] {
        golden_table t;
        t.fixtures = blend::test::read_golden_table(t.error);
        return t;
    }();
    return table;
}

// A call's queries: the rows of a fixture, cycled from a starting row, so that
// each query lands at every position of the schedule as the start moves.
struct query_run {
    std::vector<double> xi;
    std::vector<std::size_t> rows;  // the fixture row of each query
};

std::vector<query_run> query_runs(const golden_fixture& f, const std::vector<std::size_t>& lengths,
                                  std::size_t starts)
{
    std::vector<query_run> runs;
    for (std::size_t length : lengths) {
        for (std::size_t start = 0; start < starts; ++start) {
            query_run r;
            for (std::size_t j = 0; j < length; ++j) {
                r.rows.push_back((start + j) % f.rows.size());
                r.xi.push_back(f.rows[r.rows.back()].q);
            }
            runs.push_back(r);
        }
    }
    return runs;
}

// Lengths around the group widths (2, 4 and 8) and the search batch (8), and
// one long enough for the batched searches' bracket table.
const std::vector<std::size_t> kernel_lengths{1, 2, 3, 5, 8, 9, 17, 520};

// Offsets past a 64-byte boundary: queries at every lead-in of the 2-, 4-
// and 8-lane groups and off the 8-byte grid; results on the boundary, 8 off and
// 4 off, with the edges and values 4 and 12 off along with the last.
struct placement {
    std::size_t xi, yi, x, y;
};

std::vector<placement> placements()
{
    std::vector<placement> p;
    for (std::size_t xi : {0, 8, 16, 24, 32, 40, 48, 56, 4}) {
        for (std::size_t yi : {0, 8}) p.push_back({xi, yi, 0, 0});
        p.push_back({xi, 4, 4, 12});
    }
    return p;
}

std::string placement_text(const placement& p)
{
    return "xi +" + std::to_string(p.xi) + ", yi +" + std::to_string(p.yi) + ", x +" +
           std::to_string(p.x) + ", y +" + std::to_string(p.y);
}

// The value tables of a fixture, column after column.
std::vector<double> table_of(const golden_fixture& f)
{
    std::vector<double> t;
    for (const std::vector<double>& c : f.columns) t.insert(t.end(), c.begin(), c.end());
    return t;
}

// Checks results(c * m + j), the value of query j in column `first + c`,
// against the fixture's rows for one method. Reports the first difference
// only: one wrong lane shows in every call, and one report names it.
bool matches_golden(const golden_fixture& f, const query_run& r, std::int32_t method,
                    std::size_t first, std::size_t columns,
                    const std::function<double(std::size_t)>& results, const std::string& where)
{
    const std::size_t m = r.xi.size();
    for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t j = 0; j < m; ++j) {
            const blend::test::golden_row& row = f.rows[r.rows[j]];
            const double expected = method == 1 ? row.uniform[first + c] : row.search[first + c];
            const double got = results(c * m + j);
            if (!blend::test::same_double(got, expected)) {
                ADD_FAILURE() << f.name << ", " << where << ", m = " << m << ", query " << j + 1
                              << " = " << blend::test::hex(row.q) << ", column " << first + c + 1
                              << ": got " << blend::test::hex(got) << ", expected "
                              << blend::test::hex(expected);
                return false;
            }
        }
    }
    return true;
}

// Calls `call` with every fixture, every run of its queries and every
// placement, the edges and queries placed; a fixture stops at its first
// failing call (one that returns false).
using placed_call = std::function<bool(const golden_fixture& f, const query_run& r,
                                       const placement& p, const placed_doubles& x,
                                       const placed_doubles& xi)>;

void for_each_placed_run(const placed_call& call)
{
    for (const golden_fixture& f : golden().fixtures) {
        bool ok = true;
        for (const query_run& r : query_runs(f, kernel_lengths, 4)) {
            for (const placement& p : placements()) {
                const placed_doubles x(f.x, p.x);
                const placed_doubles xi(r.xi, p.xi);
                ok = call(f, r, p, x, xi);
                if (!ok) break;
            }
            if (!ok) break;
        }
    }
}

using vector_kernel = std::function<void(std::int32_t n, const double* x, std::int32_t m,
                                         const double* y, const double* xi, double* yi)>;

// A kernel of blend_vector's form, column by column, in every placement.
void check_vector_kernel(std::int32_t method, const vector_kernel& kernel)
{
    for_each_placed_run([&](const golden_fixture& f, const query_run& r, const placement& p,
                            const placed_doubles& x, const placed_doubles& xi) {
        const auto n = static_cast<std::int32_t>(f.x.size());
        const auto m = static_cast<std::int32_t>(r.xi.size());
        const std::string where = placement_text(p);
        bool ok = true;
        for (std::size_t c = 0; c < f.columns.size() && ok; ++c) {
            const placed_doubles y(f.columns[c], p.y);
            placed_doubles yi(r.xi.size(), p.yi);
            kernel(n, x.data(), m, y.data(), xi.data(), yi.data());
            ok = matches_golden(f, r, method, c, 1, [&](std::size_t i) { return yi.get(i); }, where);
            EXPECT_TRUE(yi.untouched_outside(r.xi.size())) << f.name << ", " << where;
        }
        return ok;
    });
}

TEST(GoldenTable, ReadsWhole)
{
    const golden_table& t = golden();
    ASSERT_EQ(t.error, "");
    ASSERT_FALSE(t.fixtures.empty());
    for (const golden_fixture& f : t.fixtures) {
        EXPECT_GE(f.x.size(), 2u) << f.name;
        EXPECT_FALSE(f.columns.empty()) << f.name;
        EXPECT_FALSE(f.rows.empty()) << f.name;
    }
}

// ---------------------------------------------------------------------------
// Kernels

// Every build of the kernels that this processor runs (those it lacks are
// skipped by name), through both kernels' entries.
class GoldenKernelPath : public ::testing::TestWithParam<blend::kernel_set> {
protected:
    void SetUp() override
    {
        if (!GetParam().supported()) GTEST_SKIP() << GetParam().name << " not supported here";
        forced_.emplace(GetParam());
        ASSERT_TRUE(forced_->forced());
    }
    void TearDown() override { forced_.reset(); }

private:
    std::optional<blend::forced_kernel_set> forced_;
};

// blend_vector, column by column; method codes 2 and -1 search as 0 does.
TEST_P(GoldenKernelPath, VectorKernelBothMethods)
{
    for (std::int32_t code : {0, 1, 2, -1}) {
        check_vector_kernel(code == 1 ? 1 : 0, [code](std::int32_t n, const double* x,
                                                      std::int32_t m, const double* y,
                                                      const double* xi, double* yi) {
            blend::blend_vector(n, x, m, y, xi, yi, code);
        });
    }
}

// blend_columns on the whole value table at once: pairs of columns and the
// trailing one, with the columns folded from the second dimension and from
// the third.
TEST_P(GoldenKernelPath, ColumnKernelBothMethodsBothFoldings)
{
    for_each_placed_run([](const golden_fixture& f, const query_run& r, const placement& p,
                           const placed_doubles& x, const placed_doubles& xi) {
        const auto n = static_cast<std::int32_t>(f.x.size());
        const auto m = static_cast<std::int32_t>(r.xi.size());
        const auto columns = static_cast<std::int32_t>(f.columns.size());
        const placed_doubles y(table_of(f), p.y);
        bool ok = true;
        for (std::int32_t method : {0, 1}) {
            for (const bool second : {true, false}) {
                placed_doubles yi(r.xi.size() * f.columns.size(), p.yi);
                const std::int32_t d2 = second ? columns : 1;
                const std::int32_t d3 = second ? 1 : columns;
                blend::blend_columns(n, x.data(), m, d2, d3, y.data(), xi.data(), yi.data(), method);
                const std::string where = placement_text(p) + ", d2 = " + std::to_string(d2) +
                                          ", d3 = " + std::to_string(d3) + ", method " +
                                          std::to_string(method);
                ok = ok && matches_golden(f, r, method, 0, f.columns.size(),
                                          [&](std::size_t i) { return yi.get(i); }, where);
                EXPECT_TRUE(yi.untouched_outside(r.xi.size() * f.columns.size()))
                    << f.name << ", " << where;
            }
        }
        return ok;
    });
}

INSTANTIATE_TEST_SUITE_P(Paths, GoldenKernelPath, ::testing::ValuesIn(blend::kernel_sets()),
                         [](const ::testing::TestParamInfo<blend::kernel_set>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// Gateways, through the loader, with the host's arrays at 0, 8 and 4 bytes
// past a 16-byte boundary.

const std::vector<std::size_t> gateway_lengths{1, 3, 8, 17, 520};
constexpr std::size_t array_offsets[] = {0, 8, 4};

class GoldenGateway : public ::testing::Test {
protected:
    static blend::test::result call(const subhost::module& mod, const blend::test::inputs& in)
    {
        return blend::test::result(mod.call(in.list()));
    }
};

TEST_F(GoldenGateway, Vecblend)
{
    const subhost::module mod(blend::test::module_path("vecblend"));
    for (const golden_fixture& f : golden().fixtures) {
        bool ok = true;
        for (const query_run& r : query_runs(f, gateway_lengths, 2)) {
            for (std::size_t offset : array_offsets) {
                for (std::size_t c = 0; c < f.columns.size(); ++c) {
                    for (std::int32_t method : {0, 1}) {
                        blend::test::inputs in;
                        in.add(subhost::double_row(f.x, offset))
                            .add(subhost::double_column(f.columns[c], offset))
                            .add(subhost::double_row(r.xi, offset));
                        if (method == 1) in.add(subhost::text_array("equi"));
                        const blend::test::result out = call(mod, in);
                        const std::string where = "vecblend, arrays +" + std::to_string(offset) +
                                                  ", method " + std::to_string(method);
                        ASSERT_FALSE(out.r.raised) << f.name << ", " << where << ": "
                                                   << out.r.error_id << " " << out.r.error_message;
                        const std::vector<double> v = subhost::values_of(out.r.output);
                        ASSERT_EQ(v.size(), r.xi.size()) << f.name << ", " << where;
                        ok = ok && matches_golden(f, r, method, c, 1,
                                                  [&](std::size_t i) { return v[i]; }, where);
                    }
                }
            }
            if (!ok) break;
        }
    }
}

TEST_F(GoldenGateway, Colblend)
{
    const subhost::module mod(blend::test::module_path("colblend"));
    for (const golden_fixture& f : golden().fixtures) {
        const auto n = static_cast<mx_size>(f.x.size());
        const auto columns = static_cast<mx_size>(f.columns.size());
        const std::vector<double> table = table_of(f);
        bool ok = true;
        for (const query_run& r : query_runs(f, gateway_lengths, 2)) {
            for (std::size_t offset : array_offsets) {
                for (std::int32_t method : {0, 1}) {
                    blend::test::inputs in;
                    in.add(subhost::double_row(f.x, offset))
                        .add(subhost::double_array({n, 1, columns}, table, offset))
                        .add(subhost::double_column(r.xi, offset))
                        .add(subhost::int32_scalar(method));
                    const blend::test::result out = call(mod, in);
                    const std::string where = "colblend, arrays +" + std::to_string(offset) +
                                              ", method " + std::to_string(method);
                    ASSERT_FALSE(out.r.raised) << f.name << ", " << where << ": " << out.r.error_id
                                               << " " << out.r.error_message;
                    const std::vector<double> v = subhost::values_of(out.r.output);
                    ASSERT_EQ(v.size(), r.xi.size() * f.columns.size()) << f.name << ", " << where;
                    ok = ok && matches_golden(f, r, method, 0, f.columns.size(),
                                              [&](std::size_t i) { return v[i]; }, where);
                }
            }
            if (!ok) break;
        }
    }
}

}  // namespace

namespace blend {
void PrintTo(const kernel_set& p, std::ostream* os) { *os << p.name; }
}  // namespace blend
