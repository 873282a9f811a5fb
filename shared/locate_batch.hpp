#pragma once
// Locating several queries at once: a batch of searches run side by side, so
// that their loads overlap instead of each query waiting on its own chain of
// dependent loads. Every step of every lane is a compare and a conditional
// move (or a packed compare and select); no branch depends on the data.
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
// - Halving: every lane keeps a count and all lanes share one remaining
//   length, which shrinks by the same half for all of them, so a group of
//   Lanes::width queries takes each step as packed operations (counts are
//   whole numbers below 2^31, exact as doubles). Its probes differ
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
//   The table is sized to about four buckets per edge, as far as the queries
//   pay for it: up to 4096 in the object itself (on the caller's stack), up
//   to 131072 in the module's bracket_table when no other call holds it.
//   Each bucket keeps its window start beside the window's first probe, so
//   that a group reads both with one load per lane; with four buckets per
//   edge that probe is often the only one.
//
// Knowing that the edges hold no NaN costs one pass over them, and the table
// one more, so the faster orders are used only when the call has enough
// queries to pay for them.

#include "bracket_table.hpp"
#include "element_access.hpp"
#include "lanes.hpp"
#include "locate.hpp"
#include "portability.hpp"

#include <cstdint>
#include <cstring>

namespace interp {

// True when no edge is NaN: the pass that licenses the halving orders.
template <class Lanes = baseline_lanes>
bool edges_free_of_nan(const double* x, std::int32_t n)
{
    // An OR of unordered flags over the whole vector, with no early exit:
    // NaN edges are rare, and the loop stays two compares per step.
    using L = Lanes;
    constexpr std::int32_t step = 2 * L::width;
    std::int32_t i = 0;
    typename L::mask any = L::none();
    for (; i <= n - step; i += step) {  // i + step would overflow for n near 2^31
        const typename L::vec a = L::load(x + i);
        const typename L::vec b = L::load(x + i + L::width);
        any = L::either(any, L::unordered(a, b));
    }
    bool unordered = L::any(any);
    for (; i < n; ++i) {
        const double e = read_element(x, i);
        unordered |= e != e;
    }
    return !unordered;
}

enum class probe_order { bisection, halving, bracketed };

// Lanes: the lane type (lanes.hpp) of the packed passes over edges and
// queries; it changes no position.
template <class Lanes>
class basic_batch_search {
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
    static constexpr std::int32_t min_buckets = 64;
    // A table of up to own_buckets lives in the object itself, on the
    // caller's stack; a finer one borrows the module's bracket_table.
    static constexpr std::int32_t own_buckets = 4096;
    static constexpr std::int32_t max_buckets = bracket_table::buckets;
    static constexpr std::int64_t buckets_per_edge = 4;

    // queries: how many queries the caller will locate with this object. It
    // decides only which probe order is used, never a position.
    basic_batch_search(const double* x, std::int32_t n, std::int64_t queries)
        : basic_batch_search(x, n,
                       queries * scan_ratio < n ? probe_order::bisection : probe_order::bracketed,
                       queries, false)
    {
    }

    // For tests: the order `wanted` if this edge vector allows it (brackets
    // even where they save nothing), else the next simpler one it allows.
    basic_batch_search(const double* x, std::int32_t n, probe_order wanted)
        : basic_batch_search(x, n, wanted, std::int64_t{1} << 31, true)
    {
    }

    // Positions of q[0..B-1] into pos[0..B-1], each equal to find_interval's.
    // q need only be 4-byte aligned.
    template <int B>
    BLEND_ALWAYS_INLINE void locate(const double* q, std::int32_t* pos) const
    {
        if (order_ == probe_order::bisection) {
            if (rising_) {
                bisect<B, true>(q, pos);
            } else {
                bisect<B, false>(q, pos);
            }
        } else if (rising_) {
            positions<true>(q, B, pos);
        } else {
            positions<false>(q, B, pos);
        }
    }

    // One query alone, for the ends of a query vector.
    std::int32_t locate_one(double q) const { return find_interval(x_, n_, q); }

    // The halving orders a group of Lanes::width queries at a time, every
    // step in lanes, for order() other than bisection: the schedules of
    // pair_schedule.hpp locate with group(q), the 0-based left edge of each
    // lane's segment, and segment(q), one query's segment, each
    // search_segment's.
    template <bool Rising>
    class group_locator;

    basic_batch_search(const basic_batch_search&) = delete;
    basic_batch_search& operator=(const basic_batch_search&) = delete;
    ~basic_batch_search()
    {
        if (lease_) return_bracket_table();
    }

    probe_order order() const { return order_; }
    bool rising() const { return rising_; }

private:
    basic_batch_search(const double* x, std::int32_t n, probe_order wanted,
                       std::int64_t queries, bool insist)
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
        if (wanted == probe_order::bisection || !sorted || !edges_free_of_nan<Lanes>(x, n)) return;
        order_ = probe_order::halving;
        window_ = std::uint32_t(n) + 1;
        if (wanted == probe_order::bracketed) build_brackets(queries, insist);
        // Halving over the whole vector takes the bisection's number of
        // steps, and packed steps cost more than the bisection's branch-free
        // scalar ones (measured: twice the time of a call of 10 queries on
        // 16 edges), so a call keeps halving only with a table.
        if (order_ == probe_order::halving && !insist) order_ = probe_order::bisection;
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
        // About buckets_per_edge buckets per edge, so that most windows take
        // a probe or two, as far as the queries pay for the table and the
        // fixed budget holds it.
        const std::int64_t affordable = queries / table_ratio;
        std::int32_t buckets = min_buckets;
        while (buckets < max_buckets && 2 * std::int64_t{buckets} <= affordable &&
               buckets < buckets_per_edge * n_)
            buckets *= 2;
        if (affordable < buckets || queries * 2 < n_) return;
        if (buckets > own_buckets) {
            lease_ = lease_bracket_table();
            if (lease_) {
                brackets_ = lease_->brackets;
            } else {
                buckets = own_buckets;
            }
        }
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
            const std::uint32_t w = std::uint32_t(brackets_[2 * b + 2] - brackets_[2 * b]);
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
        // Each bucket's window start s, moved down to the cap, as the index
        // s - 1 of the last edge it passes, and beside it the window's first
        // probe x(s + half), so that a group reads both with one load per
        // lane. (widest >= 1: the n edges lie in buckets.)
        const std::uint32_t half = window_ / 2;
        for (std::int32_t b = 0; b < buckets; ++b) {
            const std::uint32_t start = std::uint32_t(brackets_[2 * b]);
            const std::uint32_t s = start < cap_ ? start : cap_;
            brackets_[2 * b] = double(s) - 1;
            brackets_[2 * b + 1] = read_element(x_, s + half - 1);
        }
    }

    // The count of edges whose bucket is below b, for b = 0..buckets, into
    // brackets_[2b] (exact as a double: counts are below 2^31).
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
            brackets_[2 * b] = double(j);
        }
    }

    // Positions of q[0..count-1], a group at a time; the last group is
    // filled up with copies of q[0].
    template <bool Rising>
    void positions(const double* q, std::int32_t count, std::int32_t* pos) const;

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
            BLEND_UNROLL(16)
            for (int j = 0; j < B; ++j) {
                const std::uint64_t mid = (lo[j] + hi[j]) >> 1;
                const bool up = moves_up<Rising>(read_element(x_, mid - 1), qv[j]);
                lo[j] = up ? mid : lo[j];
                hi[j] = up ? hi[j] : mid;
            }
        }
        BLEND_UNROLL(16)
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
    bracket_table* lease_ = nullptr;
    // Per bucket b: [2b] the window start, [2b + 1] its first probe.
    double* brackets_ = own_brackets_;
    double own_brackets_[2 * (own_buckets + 1)];
};

template <class Lanes>
template <bool Rising>
class basic_batch_search<Lanes>::group_locator {
    using L = Lanes;
    using vec = typename L::vec;

public:
    explicit group_locator(const basic_batch_search& s)
        : search_(s),
          x_(s.x_),
          brackets_(s.brackets_),
          bracketed_(s.order_ == probe_order::bracketed),
          last_repeats_(read_element(s.x_, s.n_ - 2) == s.last_),
          window_(s.window_),
          first_(L::broadcast(s.first_)),
          last_(L::broadcast(s.last_)),
          scale_(L::broadcast(s.scale_)),
          top_(L::broadcast(s.top_)),
          zero_(L::broadcast(0.0)),
          one_(L::broadcast(1.0)),
          n_(L::broadcast(double(s.n_))),
          last_index_(L::broadcast(double(s.n_ - 1))),
          last_left_(L::broadcast(double(s.n_ - 2)))
    {
    }

    // find_interval's position of each lane, as a double (positions are
    // whole numbers below 2^31, exact in double arithmetic).
    BLEND_ALWAYS_INLINE vec position(vec q) const
    {
        vec p = L::add(passed(q), one_);
        // On sorted edges the count answers find_interval but for its two
        // equality tests on rising edges: q == x(1) gets 1, and q == x(n)
        // gets n even where x(n) repeats. (Falling edges never repeat, so
        // their counts are right at both ends; NaN keeps its count.)
        if (Rising) {
            p = L::select(L::less_equal(first_, q), L::max(p, one_), p);
            p = L::select(L::less_equal(last_, q), n_, p);
        }
        return p;
    }

    BLEND_ALWAYS_INLINE typename L::index group(vec q) const
    {
        // The clamp makes 0 and 1 the same segment, and n and n - 1: only
        // a repeated x(n) leaves a count that the clamp does not mend.
        vec c = passed(q);
        if (Rising && last_repeats_) c = L::select(L::less_equal(last_, q), last_index_, c);
        // clamp_segment on c + 1: at most n - 1, then at least 1; so the
        // left edge k - 1 = c at most n - 2, then at least 0.
        return L::truncate(L::max(L::min(c, last_left_), zero_));
    }

    std::int32_t segment(double q) const
    {
        return clamp_segment(search_.locate_one(q), search_.n_);
    }

private:
    // The count of edges on the near side of q (below it when rising, at
    // or above it when falling), less one: the 0-based index of the last
    // such edge, -1 for none.
    BLEND_ALWAYS_INLINE vec passed(vec q) const
    {
        vec c = L::sub(zero_, one_);
        std::uint32_t len = window_;
        if (bracketed_) {
            // The window [s, s + widest] holds the bracket of q, moved down
            // where it would reach past n; its first probe comes with it.
            vec edge;
            L::pairs(brackets_, bucket(q), c, edge);
            const std::uint32_t half = len / 2;
            const vec up = L::add(c, L::broadcast(double(half)));
            c = L::select(Rising ? L::less(edge, q) : L::not_less(edge, q), up, c);
            len -= half;
        }
        // Each step probes the edge half places on, x[c + half], and moves
        // past it when it lies on the near side too. The window is the same
        // for every lane, so are the steps.
        for (; len > 1;) {
            const std::uint32_t half = len / 2;
            const vec up = L::add(c, L::broadcast(double(half)));
            const vec edge = L::gather(x_, L::truncate(up));
            c = L::select(Rising ? L::less(edge, q) : L::not_less(edge, q), up, c);
            len -= half;
        }
        return c;
    }

    // bucket()'s operations in its order: max and min select as its
    // comparisons do, NaN included.
    BLEND_ALWAYS_INLINE typename L::index bucket(vec q) const
    {
        vec t = L::mul(L::sub(q, first_), scale_);
        t = Rising ? L::min(L::max(t, zero_), top_) : L::max(L::min(t, top_), zero_);
        return L::truncate(t);
    }

    const basic_batch_search& search_;
    const double* x_;
    const double* brackets_;
    bool bracketed_;
    bool last_repeats_;
    std::uint32_t window_;
    vec first_, last_, scale_, top_, zero_, one_, n_, last_index_, last_left_;
};

template <class Lanes>
template <bool Rising>
void basic_batch_search<Lanes>::positions(const double* q, std::int32_t count,
                                          std::int32_t* pos) const
{
    using L = Lanes;
    const group_locator<Rising> locator(*this);
    std::int32_t j = 0;
    for (; count - j >= L::width; j += L::width)
        L::store_index(pos + j, L::truncate(locator.position(L::load(q + j))));
    if (j == count) return;
    double rest[L::width];
    std::int32_t found[L::width];
    for (int l = 0; l < L::width; ++l) rest[l] = read_element(q, j + l < count ? j + l : 0);
    L::store_index(found, L::truncate(locator.position(L::load(rest))));
    for (int l = 0; j + l < count; ++l) pos[j + l] = found[l];
}

// The search of the baseline build.
using batch_search = basic_batch_search<baseline_lanes>;

}  // namespace interp
