#pragma once
// Locating several queries at once: a batch of bisections run side by side,
// so that their loads overlap instead of each query waiting on its own chain
// of dependent loads. Every step of every lane is a compare and a conditional
// move; no branch depends on the data.
//
// Contract: for every query, and every edge vector that has passed
// edges_monotonic (n >= 2), the position is exactly the one find_interval
// gives: before x(1) -> 0, beyond x(n) -> n, interior edges as find_interval
// resolves them, NaN -> 0 when x(1) < x(n) and n otherwise.
//
// Two probe orders give that position:
//
// - Halving (the fast one): every lane keeps a base and all lanes share one
//   remaining length, which shrinks by the same half for all of them. Its
//   probes differ from find_interval's, but on an edge vector free of NaN the
//   comparison x(j) < q is monotone in j (a vector that passed the check and
//   holds no NaN is sorted in the direction that x(1) < x(n) names, or is
//   constant), so any bisection lands on the same boundary.
//
// - Bisection: the very probes of find_interval, lane by lane. With NaN in the
//   edges the comparison is no longer monotone, and the outcome depends on
//   which edges are read; only the same probes give the same position. Each
//   step takes a lane's width hi - lo to floor(width / 2) or ceil(width / 2),
//   so after s steps every width lies between floor((n+1) / 2^s) and
//   ceil((n+1) / 2^s). For s below floor(log2(n + 1)) every lane is still
//   searching; after that many steps each width is 1 or 2, and one last step,
//   taken only by the lanes at 2, finishes the search.
//
// Knowing that the edges hold no NaN costs one pass over them, so the halving
// order is used only when the call has enough queries to pay for that pass.

#include "locate.hpp"

#include <cstdint>
#include <cstring>

namespace interp {

// True when no edge is NaN: the pass that licenses the halving order.
inline bool edges_free_of_nan(const double* x, std::int32_t n)
{
    // An OR of unordered flags over the whole vector vectorises; stopping at
    // the first NaN would not, and NaN edges are rare.
    bool unordered = false;
    for (std::int32_t i = 0; i < n; ++i) unordered |= x[i] != x[i];
    return !unordered;
}

class batch_search {
public:
    // How many queries are located together: enough loads in flight to cover
    // an L2 miss, few enough that every lane's base stays in a register.
    static constexpr int width = 8;

    // The edge pass is made when there are at least n / scan_ratio queries
    // (a pass reads n edges; halving saves a few cycles on each query).
    static constexpr std::int64_t scan_ratio = 16;

    // queries: how many queries the caller will locate with this object; it
    // decides only whether the edges are checked for NaN, never a position.
    batch_search(const double* x, std::int32_t n, std::int64_t queries)
        : x_(x),
          n_(n),
          first_(x[0]),
          last_(x[n - 1]),
          rising_(x[0] < x[n - 1]),
          halving_(queries * scan_ratio >= n && edges_free_of_nan(x, n)),
          steps_(0)
    {
        for (std::uint64_t span = std::uint64_t(n) + 1; span > 1; span >>= 1) ++steps_;
    }

    // Positions of q[0..B-1] into pos[0..B-1], each equal to find_interval's.
    // q need only be 4-byte aligned.
    template <int B>
    void locate(const double* q, std::int32_t* pos) const
    {
        if (halving_) {
            if (rising_) {
                halve<B, true>(q, pos);
            } else {
                halve<B, false>(q, pos);
            }
        } else {
            if (rising_) {
                bisect<B, true>(q, pos);
            } else {
                bisect<B, false>(q, pos);
            }
        }
    }

    // One query alone, for the ends of a query vector.
    std::int32_t locate_one(double q) const { return find_interval(x_, n_, q); }

    // Which probe order the batches use (for tests).
    bool halving() const { return halving_; }

private:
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

    template <int B, bool Rising>
    void halve(const double* q, std::int32_t* pos) const
    {
        // base[j] points at the edge of the lane's position p (x(p) is
        // base[-1]); the next probe is x(p + half) = base[half - 1].
        const double* base[B];
        double qv[B];
        std::memcpy(qv, q, sizeof qv);
        for (int j = 0; j < B; ++j) base[j] = x_;
        for (std::uint32_t len = std::uint32_t(n_) + 1; len > 1;) {
            const std::uint32_t half = len / 2;
#pragma GCC unroll 16
            for (int j = 0; j < B; ++j) {
                const double* up = base[j] + half;
                base[j] = moves_up<Rising>(up[-1], qv[j]) ? up : base[j];
            }
            len -= half;
        }
#pragma GCC unroll 16
        for (int j = 0; j < B; ++j) pos[j] = finish(std::uint64_t(base[j] - x_), qv[j]);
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
        for (int s = 0; s < steps_; ++s) {
#pragma GCC unroll 16
            for (int j = 0; j < B; ++j) {
                const std::uint64_t mid = (lo[j] + hi[j]) >> 1;
                const bool up = moves_up<Rising>(x_[mid - 1], qv[j]);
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
            const std::uint64_t step = open & std::uint64_t(moves_up<Rising>(x_[probe], qv[j]));
            pos[j] = finish(lo[j] + step, qv[j]);
        }
    }

    const double* x_;
    std::int32_t n_;
    double first_;
    double last_;
    bool rising_;
    bool halving_;
    int steps_;  // floor(log2(n + 1)): the bisection steps that every lane takes
};

}  // namespace interp
