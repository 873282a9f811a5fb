// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The longest edge vector the 32-bit counts allow, n = 2^31 - 1, through the
// edge check, the NaN pass of the batch search and both gateways. Loop
// counters that step past n - 1 before they are compared overflow here and
// read past x(n).
//
// The 16 GiB of edges are an anonymous mapping that is never written but for
// its first page (and, in some tests, its last): every other page reads as
// the kernel's shared zero page and costs no memory. x(n) ends flush against
// a page that allows no access, so any read past x(n) faults. With x(1) = -1
// and every other edge 0 the vector rises, and every check runs to its end.
//
// Needs a 64-bit address space with room for the mapping and POSIX mmap;
// elsewhere the tests say why and are skipped.

#include "float_check.hpp"
#include "host_fixture.hpp"
#include "shared/rules/edges.hpp"
#include "shared/kernels/search_plan.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#include <unistd.h>
#define BLEND_HAVE_MMAP 1
#endif

namespace {

using blend::test::inputs;
using blend::test::nan;
using blend::test::result;

constexpr std::int32_t longest = 0x7fffffff;  // 2^31 - 1
constexpr std::size_t edge_bytes = std::size_t(longest) * sizeof(double);

// x(1..longest) over the mapping, ending at the guard page.
class zero_edges {
public:
    zero_edges()
    {
#if defined(BLEND_HAVE_MMAP)
        if (sizeof(void*) < 8) {
            why_not_ = "a 32-bit address space has no room for 16 GiB of edges";
            return;
        }
        page_ = std::size_t(sysconf(_SC_PAGESIZE));
        span_ = (edge_bytes + page_ - 1) / page_ * page_;
        void* base = mmap(nullptr, span_ + page_, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (base == MAP_FAILED) {
            why_not_ = std::string("no room for 16 GiB of edges in the address space: ") +
                       std::strerror(errno);
            return;
        }
        base_ = static_cast<unsigned char*>(base);
        if (mprotect(base_ + span_, page_, PROT_NONE) != 0) {
            why_not_ = std::string("no guard page: ") + std::strerror(errno);
            return;
        }
#if defined(MADV_HUGEPAGE)
        // Reads then map the huge zero page: a few thousand faults in place
        // of four million. Only a hint; the tests hold without it.
        madvise(base_, span_, MADV_HUGEPAGE);
#endif
        x_ = reinterpret_cast<double*>(base_ + span_ - edge_bytes);
        set(1, -1.0);
#else
        why_not_ = "needs POSIX mmap to map 16 GiB of edges without memory";
#endif
    }
    ~zero_edges()
    {
#if defined(BLEND_HAVE_MMAP)
        if (base_ != nullptr) munmap(base_, span_ + page_);
#endif
    }
    zero_edges(const zero_edges&) = delete;
    zero_edges& operator=(const zero_edges&) = delete;

    bool usable() const { return x_ != nullptr; }
    const std::string& why_not() const { return why_not_; }
    const double* x() const { return x_; }
    // x(i), counted from 1; writing one commits its page.
    void set(std::int64_t i, double v) { std::memcpy(x_ + (i - 1), &v, sizeof v); }

private:
    std::size_t page_ = 0;
    std::size_t span_ = 0;
    unsigned char* base_ = nullptr;
    double* x_ = nullptr;
    std::string why_not_;
};

class LongestEdgeVector : public ::testing::Test {
protected:
    static void SetUpTestSuite() { edges_ = new zero_edges; }
    static void TearDownTestSuite()
    {
        delete edges_;
        edges_ = nullptr;
    }
    void SetUp() override
    {
        if (!edges_->usable()) GTEST_SKIP() << edges_->why_not();
    }
    // Every test leaves x(n) at 0, where it found it.
    void TearDown() override
    {
        if (edges_->usable()) edges_->set(longest, 0.0);
    }

    // The mapping as a host array of 1-by-n or n-by-1, used in place.
    static subhost::array* borrowed(bool row)
    {
        subhost::array_options options;
        options.borrowed = edges_->x();
        return subhost::create_array({row ? 1 : longest, row ? longest : 1}, options);
    }

    static zero_edges* edges_;
};

zero_edges* LongestEdgeVector::edges_ = nullptr;

// What x(n) holds decides each answer, so each one shows that the pass
// reached the last edge and stopped there.
TEST_F(LongestEdgeVector, EdgeCheckReadsToTheLastEdge)
{
    EXPECT_TRUE(blend::edges_monotonic(edges_->x(), longest)) << "rising, repeats after the first pair";
    edges_->set(longest, -1.0);
    EXPECT_FALSE(blend::edges_monotonic(edges_->x(), longest)) << "the last difference is negative";
}

TEST_F(LongestEdgeVector, NaNPassReadsToTheLastEdge)
{
    EXPECT_TRUE(blend::edges_free_of_nan(edges_->x(), longest));
    edges_->set(longest, nan);
    EXPECT_FALSE(blend::edges_free_of_nan(edges_->x(), longest)) << "x(n) is NaN";
}

// The values are the edges themselves: -1 at edge 1, 0 everywhere after.
// Below 0 the line through (-1, -1) and (0, 0) gives q itself; at 3 both
// methods end in a segment of zero width (the search in segment n - 1, which
// reads x(n) and y(n)), which gives NaN.
const std::vector<double> queries{-1.5, -0.5, 3};
const std::vector<double> expected{-1.5, -0.5, nan};

void expect_values(const result& r, const std::string& name)
{
    ASSERT_FALSE(r.r.raised) << name << ": " << r.r.error_id << " " << r.r.error_message;
    const std::vector<double> got = subhost::values_of(r.r.output);
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_SAME_DOUBLE(got[i], expected[i]) << name << ", query " << i + 1;
}

TEST_F(LongestEdgeVector, Colblend)
{
    const subhost::module colblend(blend::test::module_path("colblend"));
    for (std::int32_t method : {0, 1}) {
        inputs in;
        in.add(borrowed(true)).add(borrowed(false)).add(subhost::double_column(queries));
        in.add(subhost::int32_scalar(method));
        const result r(colblend.call(in.list()));
        expect_values(r, "method " + std::to_string(method));
        EXPECT_EQ(subhost::dims_of(r.r.output), (std::vector<mx_size>{3, 1}));
    }
    edges_->set(longest, -1.0);
    inputs in;
    in.add(borrowed(true)).add(borrowed(false)).add(subhost::double_column(queries));
    const result r(colblend.call(in.list()));
    EXPECT_EQ(r.r.error_id, "MATLAB:colblend:monotonicity");
    EXPECT_EQ(r.r.arrays_created, 0u);
}

TEST_F(LongestEdgeVector, Vecblend)
{
    const subhost::module vecblend(blend::test::module_path("vecblend"));
    for (const char* method : {"", "equi"}) {
        inputs in;
        in.add(borrowed(false)).add(borrowed(true)).add(subhost::double_row(queries));
        if (*method != '\0') in.add(subhost::text_array(method));
        const result r(vecblend.call(in.list()));
        expect_values(r, std::string("method '") + method + "'");
        EXPECT_EQ(subhost::dims_of(r.r.output), (std::vector<mx_size>{1, 3}));
    }
    edges_->set(longest, -1.0);
    inputs in;
    in.add(borrowed(false)).add(borrowed(true)).add(subhost::double_row(queries));
    in.add(subhost::text_array("equi"));
    const result r(vecblend.call(in.list()));
    EXPECT_EQ(r.r.error_id, "MATLAB:colblend:monotonicity");
    EXPECT_EQ(r.r.arrays_created, 0u);
}

}  // namespace
