// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// Kernel benchmarks, reported per query. Sizes: n edges in {16, 1000, 100000},
// m queries in {10, 1e6}, 1 or 8 value columns, queries in random or in sorted
// order, always inside the edges. The edges are equally spaced so that both
// methods locate the same segments. BM_floor is the loop that every kernel is
// held against: the same loads, two divisions and one store per query at the
// widest vector width, with no location. BM_store_columns only stores, as a
// call with many columns does.
//
//   build/bench/blend_benchmark --benchmark_filter=colblend
//
// BM_edges_monotonic is the check each gateway makes on every call, over a
// rising vector that passes, so every edge is read; reported per edge.
//
// Kernel arguments: method (0 search, 1 uniform grid), n, m, columns, sorted.
// BM_vecblend_equi/<path> runs the uniform-grid method of blend_vector with
// that path forced, for every path this processor supports.
//
// BM_workload_<edges> runs the kernels on the edges users have, as
// bench/peers/workloads.py does end to end: linspace, jittered (each edge
// moved by up to 15% of a spacing), irregular (gaps uniform in [0.01, 1.01)),
// steps (every tenth interior edge repeated) and falling (linspace from 1 down
// to 0); m = 1e6 queries uniform in [min - 10%, max + 10%] of the span,
// random or sorted; 1 column (blend_vector) or 8 (blend_columns). Arguments:
// method, n, columns, sorted; the uniform grid only on equally spaced edges.

#include "bench/floor.hpp"
#include "colblend/blend_columns.hpp"
#include "shared/rules/edges.hpp"
#include "vecblend/blend_vector.hpp"
#include "shared/kernels/kernel_sets.hpp"
#include "shared/lanes/lanes.hpp"
#include "tests/support/exact_doubles.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct problem {
    std::vector<double> x;   // n equally spaced edges
    std::vector<double> y;   // n * columns values
    std::vector<double> xi;  // m queries
    std::vector<double> yi;  // m * columns results
};

// Built once per shape, outside every timed loop.
problem& problem_for(std::int32_t n, std::int32_t m, std::int32_t columns, bool sorted)
{
    static std::map<std::tuple<int, int, int, bool>, std::unique_ptr<problem>> cache;
    auto& slot = cache[{n, m, columns, sorted}];
    if (!slot) {
        slot = std::make_unique<problem>();
        problem& p = *slot;
        std::mt19937_64 rng(std::uint64_t(n) * 1000003u + std::uint64_t(m));
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        std::uniform_real_distribution<double> inside(0.0, double(n - 1));
        p.x.resize(n);
        for (std::int32_t i = 0; i < n; ++i) p.x[i] = i;
        p.y.resize(std::size_t(n) * columns);
        for (double& v : p.y) v = value(rng);
        p.xi.resize(m);
        for (double& q : p.xi) q = inside(rng);
        if (sorted) std::sort(p.xi.begin(), p.xi.end());
        p.yi.assign(std::size_t(m) * columns, 0.0);
    }
    return *slot;
}

void per_query(benchmark::State& state, std::int32_t m)
{
    state.SetItemsProcessed(state.iterations() * std::int64_t(m));
}

void BM_colblend(benchmark::State& state)
{
    const auto method = std::int32_t(state.range(0));
    const auto n = std::int32_t(state.range(1));
    const auto m = std::int32_t(state.range(2));
    const auto columns = std::int32_t(state.range(3));
    problem& p = problem_for(n, m, columns, state.range(4) != 0);
    for (auto _ : state) {
        blend::blend_columns(n, p.x.data(), m, columns, 1, p.y.data(), p.xi.data(), p.yi.data(),
                              method);
        benchmark::DoNotOptimize(p.yi.data());
        benchmark::ClobberMemory();
    }
    per_query(state, m);
}

void BM_vecblend(benchmark::State& state, const blend::kernel_set* path)
{
    const auto method = std::int32_t(state.range(0));
    const auto n = std::int32_t(state.range(1));
    const auto m = std::int32_t(state.range(2));
    problem& p = problem_for(n, m, 1, state.range(4) != 0);
    const blend::forced_kernel_set forced(path ? *path : blend::selected_kernel_set());
    for (auto _ : state) {
        blend::blend_vector(n, p.x.data(), m, p.y.data(), p.xi.data(), p.yi.data(), method);
        benchmark::DoNotOptimize(p.yi.data());
        benchmark::ClobberMemory();
    }
    if (path) state.SetLabel(path->name);
    per_query(state, m);
}

// The search method one query at a time, as the plain rule states it: the
// measure of what the batched locator gains.
void BM_one_query_search(benchmark::State& state)
{
    const auto n = std::int32_t(state.range(1));
    const auto m = std::int32_t(state.range(2));
    problem& p = problem_for(n, m, 1, state.range(4) != 0);
    for (auto _ : state) {
        for (std::int32_t i = 0; i < m; ++i)
            p.yi[i] = blend::test::one_query(p.x.data(), n, p.y.data(), p.xi[i], 0);
        benchmark::DoNotOptimize(p.yi.data());
        benchmark::ClobberMemory();
    }
    per_query(state, m);
}

void BM_edges_monotonic(benchmark::State& state)
{
    const auto n = std::int32_t(state.range(0));
    problem& p = problem_for(n, 1, 1, false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.x.data());
        bool passes = blend::edges_monotonic(p.x.data(), n);
        benchmark::DoNotOptimize(passes);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(n));
}

void BM_floor(benchmark::State& state)
{
    const auto n = std::int32_t(state.range(1));
    const auto m = std::int32_t(state.range(2));
    problem& p = problem_for(n, m, 1, state.range(4) != 0);
    const char* width = "";
    const blendbench::floor_fn floor = blendbench::widest_floor(&width);
    for (auto _ : state) {
        floor(n, p.x.data(), m, p.y.data(), p.xi.data(), p.yi.data());
        benchmark::DoNotOptimize(p.yi.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(width);
    per_query(state, m);
}

// Only the stores of a many-column call: each query's value written to
// every column, a group of queries at a time across all columns, as the
// kernels write their results, with the baseline's packed stores. What no
// method can go far below.
void BM_store_columns(benchmark::State& state)
{
    const auto m = std::int32_t(state.range(0));
    const auto columns = std::int32_t(state.range(1));
    problem& p = problem_for(1000, m, columns, false);
    double* yi = p.yi.data();
    for (auto _ : state) {
        using L = blend::baseline_lanes;
        std::int32_t i = 0;
        for (; m - i >= 2 * L::width; i += 2 * L::width) {
            const L::vec a = L::load(p.xi.data() + i);
            const L::vec b = L::load(p.xi.data() + i + L::width);
            for (std::int32_t c = 0; c < columns; ++c) {
                L::store(yi + std::size_t(c) * m + i, a);
                L::store(yi + std::size_t(c) * m + i + L::width, b);
            }
        }
        for (; i < m; ++i)
            for (std::int32_t c = 0; c < columns; ++c) yi[std::size_t(c) * m + i] = p.xi[i];
        benchmark::DoNotOptimize(yi);
        benchmark::ClobberMemory();
    }
    per_query(state, m);
}

// The edges of a workload, kept per kind and n; the values per n and
// columns and the queries per kind, n and order, so that the largest sizes
// are held once.
enum class edge_kind { linspace, jittered, irregular, steps, falling };

struct edge_kind_name {
    edge_kind kind;
    const char* name;
};

constexpr edge_kind_name edge_kinds[] = {
    {edge_kind::linspace, "linspace"}, {edge_kind::jittered, "jittered"},
    {edge_kind::irregular, "irregular"}, {edge_kind::steps, "steps"},
    {edge_kind::falling, "falling"},
};

std::vector<double> make_edges(edge_kind kind, std::int32_t n, std::mt19937_64& rng)
{
    std::vector<double> x(n);
    const double h = 1.0 / (n - 1);
    switch (kind) {
    case edge_kind::linspace:
    case edge_kind::jittered:
        for (std::int32_t i = 0; i < n; ++i) x[i] = i * h;
        if (kind == edge_kind::jittered) {
            std::uniform_real_distribution<double> jitter(-0.15 * h, 0.15 * h);
            for (double& e : x) e += jitter(rng);
        }
        break;
    case edge_kind::falling:
        for (std::int32_t i = 0; i < n; ++i) x[i] = 1.0 - i * h;
        break;
    case edge_kind::irregular: {
        std::uniform_real_distribution<double> gap(0.01, 1.01);
        double at = 0.0;
        for (double& e : x) e = at += gap(rng);
        break;
    }
    case edge_kind::steps: {
        // edge 10j repeats edge 10j - 1
        const double last = (n - 1) - (n - 1) / 10;
        for (std::int32_t i = 0; i < n; ++i) x[i] = (i - i / 10) / last;
        break;
    }
    }
    return x;
}

template <class Key>
std::vector<double>& cached(std::map<Key, std::vector<double>>& cache, const Key& key,
                            const std::function<std::vector<double>()>& make)
{
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, make()).first;
    return found->second;
}

void BM_workload(benchmark::State& state, edge_kind kind)
{
    const auto method = std::int32_t(state.range(0));
    const auto n = std::int32_t(state.range(1));
    const auto columns = std::int32_t(state.range(2));
    const bool sorted = state.range(3) != 0;
    const std::int32_t m = 1000000;
    static std::map<std::pair<edge_kind, int>, std::vector<double>> edges;
    static std::map<std::pair<int, int>, std::vector<double>> values;
    static std::map<std::tuple<edge_kind, int, bool>, std::vector<double>> queries;
    const std::vector<double>& x = cached(edges, std::pair(kind, int(n)), [&] {
        std::mt19937_64 rng(std::uint64_t(n) * 31u + std::uint64_t(kind));
        return make_edges(kind, n, rng);
    });
    const std::vector<double>& y = cached(values, std::pair(int(n), int(columns)), [&] {
        std::mt19937_64 rng(std::uint64_t(n) * 7u + std::uint64_t(columns));
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        std::vector<double> v(std::size_t(n) * columns);
        for (double& e : v) e = value(rng);
        return v;
    });
    const std::vector<double>& xi = cached(queries, std::tuple(kind, int(n), sorted), [&] {
        const auto [lo, hi] = std::minmax(x.front(), x.back());
        std::mt19937_64 rng(std::uint64_t(n) * 13u + std::uint64_t(kind));
        std::uniform_real_distribution<double> inside(lo - 0.1 * (hi - lo), hi + 0.1 * (hi - lo));
        std::vector<double> q(m);
        for (double& e : q) e = inside(rng);
        if (sorted) std::sort(q.begin(), q.end());
        return q;
    });
    std::vector<double> yi(std::size_t(m) * columns);
    for (auto _ : state) {
        if (columns == 1)
            blend::blend_vector(n, x.data(), m, y.data(), xi.data(), yi.data(), method);
        else
            blend::blend_columns(n, x.data(), m, columns, 1, y.data(), xi.data(), yi.data(),
                                  method);
        benchmark::DoNotOptimize(yi.data());
        benchmark::ClobberMemory();
    }
    per_query(state, m);
}

void register_workloads()
{
    for (const edge_kind_name& k : edge_kinds) {
        const bool uniform = k.kind == edge_kind::linspace || k.kind == edge_kind::falling;
        auto* b = benchmark::RegisterBenchmark(("BM_workload_" + std::string(k.name)).c_str(),
                                               BM_workload, k.kind);
        b->ArgNames({"method", "n", "cols", "sorted"});
        for (std::int64_t method = 0; method <= (uniform ? 1 : 0); ++method)
            for (std::int64_t n : {1000, 100000, 10000000}) {
                b->Args({method, n, 1, 0});
                b->Args({method, n, 1, 1});
                if (n <= 100000) b->Args({method, n, 8, 0});
            }
    }
}

const std::vector<std::int64_t> edge_counts = {16, 1000, 100000};
const std::vector<std::int64_t> query_counts = {10, 1000000};

void kernel_sizes(benchmark::internal::Benchmark* b, std::vector<std::int64_t> columns)
{
    b->ArgNames({"method", "n", "m", "cols", "sorted"});
    for (std::int64_t method : {0, 1})
        for (std::int64_t n : edge_counts)
            for (std::int64_t m : query_counts)
                for (std::int64_t c : columns)
                    for (std::int64_t sorted : {0, 1}) b->Args({method, n, m, c, sorted});
}

void one_column_sizes(benchmark::internal::Benchmark* b, std::int64_t method)
{
    b->ArgNames({"method", "n", "m", "cols", "sorted"});
    for (std::int64_t n : edge_counts)
        for (std::int64_t m : query_counts)
            for (std::int64_t sorted : {0, 1}) b->Args({method, n, m, 1, sorted});
}

BENCHMARK(BM_colblend)->Apply([](auto* b) { kernel_sizes(b, {1, 8}); });
BENCHMARK(BM_one_query_search)->Apply([](auto* b) { one_column_sizes(b, 0); });
BENCHMARK(BM_floor)->Apply([](auto* b) { one_column_sizes(b, 1); });
BENCHMARK(BM_store_columns)->ArgNames({"m", "cols"})->Args({1000000, 8});
BENCHMARK(BM_edges_monotonic)->ArgName("n")->Arg(16)->Arg(1000)->Arg(100000);

void register_vecblend()
{
    benchmark::RegisterBenchmark("BM_vecblend_search", BM_vecblend, nullptr)
        ->Apply([](auto* b) { one_column_sizes(b, 0); });
    for (const blend::kernel_set& path : blend::kernel_sets()) {
        if (!path.supported()) continue;
        benchmark::RegisterBenchmark(("BM_vecblend_equi/" + std::string(path.name)).c_str(),
                                     BM_vecblend, &path)
            ->Apply([](auto* b) { one_column_sizes(b, 1); });
        benchmark::RegisterBenchmark(("BM_vecblend_search/" + std::string(path.name)).c_str(),
                                     BM_vecblend, &path)
            ->Apply([](auto* b) { one_column_sizes(b, 0); });
    }
}

// The console report, and at its end the ratios that the kernels' speed
// goals are stated in, each from the fastest (least disturbed) repetition of
// its two benchmarks. Run with interleaved repetitions (make bench) so that
// both sides of a ratio see the same disturbances.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const auto rate = r.counters.find("items_per_second");
            if (rate == r.counters.end() || rate->second.value <= 0) continue;
            const double ns = 1e9 / rate->second.value;
            auto [slot, fresh] = fastest_.emplace(r.benchmark_name(), ns);
            if (!fresh && ns < slot->second) slot->second = ns;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::string equi =
            "BM_vecblend_equi/" + std::string(blend::selected_kernel_set().name) + "/";
        const auto kernel = [](const char* prefix, int method, int n, int columns) {
            return std::string(prefix) + "method:" + std::to_string(method) +
                   "/n:" + std::to_string(n) + "/m:1000000/cols:" + std::to_string(columns) +
                   "/sorted:0";
        };
        struct goal {
            const char* what;
            std::string over, under;
            double target;
        };
        const goal goals[] = {
            {"colblend uniform 1 col / vecblend equi (n=1000)", kernel("BM_colblend/", 1, 1000, 1),
             kernel(equi.c_str(), 1, 1000, 1), 1.15},
            {"colblend uniform 8 cols / colblend search 8 cols (n=1000)",
             kernel("BM_colblend/", 1, 1000, 8), kernel("BM_colblend/", 0, 1000, 8), 0.7},
            {"vecblend search / vecblend equi (n=1000)", kernel("BM_vecblend_search/", 0, 1000, 1),
             kernel(equi.c_str(), 1, 1000, 1), 2.0},
            {"vecblend search / vecblend equi (n=100000)",
             kernel("BM_vecblend_search/", 0, 100000, 1), kernel(equi.c_str(), 1, 100000, 1), 3.0},
            {"colblend search 1 col / vecblend search (n=1000)", kernel("BM_colblend/", 0, 1000, 1),
             kernel("BM_vecblend_search/", 0, 1000, 1), 1.1},
        };
        // The 8-column ratio if blending 8 columns cost no more than one
        // column's call and the stores of seven more: how low it can go.
        const auto store_bound = [&] {
            const auto uniform = fastest_.find(kernel("BM_colblend/", 1, 1000, 1));
            const auto search = fastest_.find(kernel("BM_colblend/", 0, 1000, 1));
            const auto stores = fastest_.find("BM_store_columns/m:1000000/cols:8");
            if (uniform == fastest_.end() || search == fastest_.end() || stores == fastest_.end())
                return;
            const double more = stores->second * 7 / 8;
            const double ratio = (uniform->second + more) / (search->second + more);
            std::printf("  %-58s %5.2f  ((%.2f + %.2f) / (%.2f + %.2f) ns)\n",
                        "  the same, were 8 columns to cost only their stores", ratio,
                        uniform->second, more, search->second, more);
        };
        std::printf("\nratios, m = 1e6 random queries, fastest repetition of each (%s):\n",
                    blend::selected_kernel_set().name);
        for (const goal& g : goals) {
            const auto over = fastest_.find(g.over);
            const auto under = fastest_.find(g.under);
            if (over == fastest_.end() || under == fastest_.end()) {
                std::printf("  %-58s   not run\n", g.what);
                continue;
            }
            const double ratio = over->second / under->second;
            std::printf("  %-58s %5.2f  (%.2f / %.2f ns)  target <= %.2f %s\n", g.what, ratio,
                        over->second, under->second, g.target, ratio <= g.target ? "met" : "MISSED");
            if (&g == &goals[1]) store_bound();
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> fastest_;  // ns per query
};

}  // namespace

int main(int argc, char** argv)
{
    register_vecblend();
    register_workloads();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
