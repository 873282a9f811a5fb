#pragma once
// Locating several queries at once: a batch of searches run side by side, so
// that their loads overlap instead of each query waiting on its own chain of
// dependent loads. Every step of every lane is a compare and a conditional
// move; no branch depends on the data.
//
// Contract: for every query, and every edge vector that has passed
// edges_monotonic (n >= 2), the position is exactly the one find_interval
// gives: before x(1) -> 0, beyond x(n) -> n, interior edges as find_interval
// resolves them, NaN -> 0 when x(1) < x(n) and n otherwise.
//
// Three probe orders give that position:
//
// - Bisection: the very probes of find_interval, lane by lane. With NaN in the
//   edges the comparison x(j) < q is not monotone in j, and the outcome
//   depends on which edges are read; only the same probes give the same
//   position. Each step takes a lane's width hi - lo to floor(width / 2) or
//   ceil(width / 2), so after s steps every width lies between
//   floor((n+1) / 2^s) and ceil((n+1) / 2^s). For s below floor(log2(n + 1))
//   every lane is still searching; after that many steps each width is 1 or
//   2, and one last step, taken only by the lanes at 2, finishes the search.
//
// - Halving: every lane keeps a base and all lanes share one remaining
//   length, which shrinks by the same half for all of them. Its probes differ
//   from find_interval's, but on an edge vector free of NaN the comparison is
//   monotone in j (a vector that passed the check and holds no NaN is sorted
//   in the direction that x(1) < x(n) names, or is one infinity repeated,
//   which is left to the bisection), so any search lands on the same
//   boundary: the count of edges below q when rising, of edges at or above q
//   when falling.
//
// - Bracketed: halving that starts from a bracket instead of the whole
//   vector. The span from x(1) to x(n) is cut into `buckets` equal buckets;
//   the bucket of a value v is bucket(v) = trunc(clamp((v - x(1)) * scale)),
//   every step of which is monotone in v (rounded subtraction and product
//   are, and the clamp and truncation are). So an edge in an earlier bucket
//   than q lies on the near side of q, one in a later bucket on the far
//   side, and the boundary of q lies between start[b] and start[b + 1], the
//   counts of edges whose bucket is below b and at most b. A table of those
//   counts, built in one pass per call, leaves a search over the widest
//   bracket instead of over n + 1 places. The clamp sends NaN to the end
//   where find_interval puts it (bucket 0 rising, the last bucket falling).
//
// Knowing that the edges hold no NaN costs one pass over them, and the table
// one more, so the faster orders are used only when the call has enough
// queries to pay for them.

#include "element_access.hpp"
#include "locate.hpp"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace interp {

// True when no edge is NaN: the pass that licenses the halving orders.
inline bool edges_free_of_nan(const double* x, std::int32_t n)
{
    // An OR of unordered flags over the whole vector, with no early exit:
    // NaN edges are rare, and the loop stays two compares per step.
    std::int32_t i = 0;
    bool unordered = false;
#if defined(__SSE2__)
    __m128d any = _mm_setzero_pd();
    for (; i <= n - 4; i += 4) {  // i + 4 would overflow for n near 2^31
        const __m128d a = _mm_loadu_pd(x + i);
        const __m128d b = _mm_loadu_pd(x + i + 2);
        any = _mm_or_pd(any, _mm_cmpunord_pd(a, b));
    }
    unordered = _mm_movemask_pd(any) != 0;
#endif
    for (; i < n; ++i) {
        const double e = read_element(x, i);
        unordered |= e != e;
    }
    return !unordered;
}

enum class probe_order { bisection, halving, bracketed };

class batch_search {
public:
    // How many queries are located together: enough loads in flight to cover
    // an L2 miss, few enough that every lane's base stays in a register.
    static constexpr int width = 8;

    // The NaN pass is made when there are at least n / scan_ratio queries
    // (it reads n edges; halving saves a few cycles on each query), the table
    // when there are at least table_ratio queries per bucket and n / 2 in
    // all (it places every edge in its bucket, a few times a probe's cost).
    static constexpr std::int64_t scan_ratio = 16;
    static constexpr std::int64_t table_ratio = 4;
    static constexpr std::int32_t max_buckets = 4096;

    // queries: how many queries the caller will locate with this object. It
    // decides only which probe order is used, never a position.
    batch_search(const double* x, std::int32_t n, std::int64_t queries)
        : batch_search(x, n,
                       queries * scan_ratio < n ? probe_order::bisection : probe_order::bracketed,
                       queries, false)
    {
    }

    // For tests: the order `wanted` if this edge vector allows it (brackets
    // even where they save nothing), else the next simpler one it allows.
    batch_search(const double* x, std::int32_t n, probe_order wanted)
        : batch_search(x, n, wanted, std::int64_t{1} << 31, true)
    {
    }

    // Positions of q[0..B-1] into pos[0..B-1], each equal to find_interval's.
    // q need only be 4-byte aligned.
    template <int B>
    void locate(const double* q, std::int32_t* pos) const
    {
        if (order_ == probe_order::bisection) {
            if (rising_) {
                bisect<B, true>(q, pos);
            } else {
                bisect<B, false>(q, pos);
            }
        } else {
            if (rising_) {
                halve<B, true>(q, pos);
            } else {
                halve<B, false>(q, pos);
            }
        }
    }

    // One query alone, for the ends of a query vector.
    std::int32_t locate_one(double q) const { return find_interval(x_, n_, q); }

    probe_order order() const { return order_; }

private:
    batch_search(const double* x, std::int32_t n, probe_order wanted, std::int64_t queries,
                 bool insist)
        : x_(x),
          n_(n),
          first_(read_element(x, 0)),
          last_(read_element(x, n - 1)),
          rising_(first_ < last_)
    {
        for (std::uint64_t span = std::uint64_t(n) + 1; span > 1; span >>= 1) ++bisection_steps_;
        // A vector of one repeated infinity passes the check and is neither
        // rising nor strictly falling; it keeps find_interval's probes.
        const bool sorted = rising_ || first_ > last_;
        if (wanted == probe_order::bisection || !sorted || !edges_free_of_nan(x, n)) return;
        order_ = probe_order::halving;
        window_ = std::uint32_t(n) + 1;
        if (wanted == probe_order::bracketed) build_brackets(queries, insist);
    }

    // With the direction fixed at compile time each probe is one ordered
    // comparison feeding the moves. find_interval moves hi down when rising
    // and (x(mid) < q) differ, so the lane moves up when they agree.
    template <bool Rising>
    static bool moves_up(double edge, double q)
    {
        const bool below = edge < q;
        return Rising ? below : !below;
    }

    // Equality with x(1) gives 1, else with x(n) gives n, as in find_interval;
    // as masks, since a branch here would be taken at random.
    std::int32_t finish(std::uint64_t p, double q) const
    {
        const std::uint64_t at_last = 0 - std::uint64_t(q == last_);
        const std::uint64_t at_first = 0 - std::uint64_t(q == first_);
        p = (p & ~at_last) | (std::uint64_t(n_) & at_last);
        p = (p & ~at_first) | (1 & at_first);
        return std::int32_t(p);
    }

    // The bucket of v, 0..buckets-1. Rising clamps below first, so that NaN
    // goes to bucket 0; falling clamps above first, so that NaN goes last.
    template <bool Rising>
    std::int32_t bucket(double v) const
    {
        double t = (v - first_) * scale_;
        if (Rising) {
            t = t > 0.0 ? t : 0.0;
            t = t < top_ ? t : top_;
        } else {
            t = t < top_ ? t : top_;
            t = t > 0.0 ? t : 0.0;
        }
        return std::int32_t(t);
    }

    // The table of bracket starts, when the call has the queries to pay for
    // it and the brackets come out narrow enough to save steps.
    void build_brackets(std::int64_t queries, bool insist)
    {
        std::int32_t buckets = 64;
        while (buckets < max_buckets && buckets < n_) buckets *= 2;
        if (queries < std::int64_t{buckets} * table_ratio || queries * 2 < n_) return;
        const double span = last_ - first_;
        scale_ = double(buckets) / span;
        top_ = double(buckets - 1);
        // Ends that are infinite, or a span that overflows or is 0 (a
        // constant vector of infinities), leave no usable scale.
        if (!(span - span == 0.0) || !(scale_ - scale_ == 0.0) || scale_ == 0.0) return;
        if (rising_) {
            fill_starts<true>(buckets);
        } else {
            fill_starts<false>(buckets);
        }
        std::uint32_t widest = 0;
        for (std::int32_t b = 0; b < buckets; ++b) {
            const std::uint32_t w = start_[b + 1] - start_[b];
            widest = w > widest ? w : widest;
        }
        // Halving over the whole vector takes about bisection_steps_ steps;
        // a bracket search takes the steps of its window, plus the bucket.
        int steps = 0;
        for (std::uint32_t span_left = widest + 1; span_left > 1; span_left = (span_left + 1) / 2) {
            ++steps;
        }
        if (steps + 2 >= bisection_steps_ && !insist) return;
        order_ = probe_order::bracketed;
        window_ = widest + 1;
        cap_ = std::uint32_t(n_) - widest;
    }

    // start_[b] = the number of edges whose bucket is below b, b = 0..buckets.
    // Buckets never decrease along the edges, so one walk fills the table.
    template <bool Rising>
    void fill_starts(std::int32_t buckets)
    {
        std::int32_t j = 0;
        std::int32_t bj = bucket<Rising>(first_);
        for (std::int32_t b = 0; b <= buckets; ++b) {
            while (j < n_ && bj < b) {
                ++j;
                bj = j < n_ ? bucket<Rising>(read_element(x_, j)) : buckets;
            }
            start_[b] = std::uint32_t(j);
        }
    }

    template <int B, bool Rising>
    void halve(const double* q, std::int32_t* pos) const
    {
        // base[j] points at the edge of the lane's position p (x(p) is
        // base[-1]); the next probe is x(p + half) = base[half - 1].
        const double* base[B];
        double qv[B];
        std::memcpy(qv, q, sizeof qv);
        if (order_ == probe_order::bracketed) {
            // The window [s, s + widest] holds the bracket of q, moved down
            // where it would reach past n.
            int j = 0;
#if defined(__SSE2__)
            // Two buckets per packed operation, with bucket()'s operations
            // in its order: maxpd and minpd select as its comparisons do,
            // NaN included.
            const __m128d first = _mm_set1_pd(first_);
            const __m128d scale = _mm_set1_pd(scale_);
            const __m128d zero = _mm_setzero_pd();
            const __m128d top = _mm_set1_pd(top_);
#pragma GCC unroll 8
            for (; j + 2 <= B; j += 2) {
                __m128d t = _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(qv + j), first), scale);
                t = Rising ? _mm_min_pd(_mm_max_pd(t, zero), top)
                           : _mm_max_pd(_mm_min_pd(t, top), zero);
                const __m128i b = _mm_cvttpd_epi32(t);
                const std::uint32_t s0 = start_[_mm_cvtsi128_si32(b)];
                const std::uint32_t s1 = start_[_mm_cvtsi128_si32(_mm_shuffle_epi32(b, 1))];
                base[j] = x_ + (s0 < cap_ ? s0 : cap_);
                base[j + 1] = x_ + (s1 < cap_ ? s1 : cap_);
            }
#endif
            for (; j < B; ++j) {
                const std::uint32_t s = start_[bucket<Rising>(qv[j])];
                base[j] = x_ + (s < cap_ ? s : cap_);
            }
        } else {
            for (int j = 0; j < B; ++j) base[j] = x_;
        }
        for (std::uint32_t len = window_; len > 1;) {
            const std::uint32_t half = len / 2;
#pragma GCC unroll 16
            for (int j = 0; j < B; ++j) {
                const double* up = base[j] + half;
                base[j] = moves_up<Rising>(read_element(up, -1), qv[j]) ? up : base[j];
            }
            len -= half;
        }
        // On sorted edges the count already answers the two equality tests
        // of find_interval but where it differs: rising, q == x(1) counts no
        // edge below it yet gets 1, and q == x(n) gets n even when x(n)
        // repeats. Falling edges are strictly decreasing, so q == x(1)
        // counts 1 and q == x(n) counts n by themselves. NaN compares false
        // and keeps its count, 0 rising and n falling.
#pragma GCC unroll 16
        for (int j = 0; j < B; ++j) {
            std::uint64_t p = std::uint64_t(base[j] - x_);
            if (Rising) {
                const std::uint64_t from_first = qv[j] >= first_;
                p = p > from_first ? p : from_first;
                p = qv[j] >= last_ ? std::uint64_t(n_) : p;
            }
            pos[j] = std::int32_t(p);
        }
    }

    // The bounds are kept in 64 bits only so that x[mid - 1] folds into one
    // addressing mode; hi <= n + 1 <= 2^31.
    template <int B, bool Rising>
    void bisect(const double* q, std::int32_t* pos) const
    {
        std::uint64_t lo[B];
        std::uint64_t hi[B];
        double qv[B];
        std::memcpy(qv, q, sizeof qv);
        for (int j = 0; j < B; ++j) {
            lo[j] = 0;
            hi[j] = std::uint64_t(n_) + 1;
        }
        for (int s = 0; s < bisection_steps_; ++s) {
#pragma GCC unroll 16
            for (int j = 0; j < B; ++j) {
                const std::uint64_t mid = (lo[j] + hi[j]) >> 1;
                const bool up = moves_up<Rising>(read_element(x_, mid - 1), qv[j]);
                lo[j] = up ? mid : lo[j];
                hi[j] = up ? hi[j] : mid;
            }
        }
#pragma GCC unroll 16
        for (int j = 0; j < B; ++j) {
            // Lanes at width 2 probe mid = lo + 1, that is x[lo]; lanes at
            // width 1 are done and probe x[0] harmlessly.
            const std::uint64_t open = std::uint64_t(hi[j] - lo[j] == 2);
            const std::uint64_t probe = lo[j] & (0 - open);
            const std::uint64_t step =
                open & std::uint64_t(moves_up<Rising>(read_element(x_, probe), qv[j]));
            pos[j] = finish(lo[j] + step, qv[j]);
        }
    }

    const double* x_;
    std::int32_t n_;
    double first_;
    double last_;
    bool rising_;
    probe_order order_ = probe_order::bisection;
    int bisection_steps_ = 0;  // floor(log2(n + 1)): the steps that every lane takes
    std::uint32_t window_ = 0;  // places a halving search covers: n + 1, or widest bracket + 1
    std::uint32_t cap_ = 0;     // highest window start, n - widest bracket
    double scale_ = 0;          // buckets / (x(n) - x(1))
    double top_ = 0;            // the last bucket, buckets - 1
    std::uint32_t start_[max_buckets + 1];
};

}  // namespace interp
