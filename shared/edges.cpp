#include "edges.hpp"

#include "element_access.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace interp {

namespace {

int sign_of(double d) { return d < 0 ? -1 : 1; }

// Differences x[i] - x[i-1] for i in [from, n), 0-based, one at a time.
bool differences_keep(const double* x, std::int32_t from, std::int32_t n, int direction)
{
    for (std::int32_t i = from; i < n; ++i) {
        if (sign_of(read_element(x, i) - read_element(x, i - 1)) != direction) return false;
    }
    return true;
}

#if defined(__SSE2__)
// All ones in a lane whose difference has the wrong sign. Rising: d < 0.
// Falling: not d < 0, which is d >= 0 or NaN, as the scalar sign gives +1 for
// both; cmpnlt is exactly that negation.
template <bool Rising>
__m128d wrong_sign(__m128d d)
{
    const __m128d zero = _mm_setzero_pd();
    return Rising ? _mm_cmplt_pd(d, zero) : _mm_cmpnlt_pd(d, zero);
}

// The difference pair (x[i] - x[i-1], x[i+1] - x[i]), read with two unaligned
// loads of x[i-1..i+1]: each lane is the scalar subtraction itself.
__m128d difference_pair(const double* x, std::int32_t i)
{
    return _mm_sub_pd(_mm_loadu_pd(x + i), _mm_loadu_pd(x + i - 1));
}

// Differences x[i] - x[i-1] for i in [2, n), two per packed operation. A
// failure is looked for once per block: a branch per pair would cost more
// than the subtraction it guards. Past the first failure the rest of its
// block is still read, all of it inside x[0..n-1], which changes nothing but
// the time; the answer is the scalar loop's. The loop bounds compare i with
// n less the step, never i plus the step with n: n - block cannot overflow
// for n >= 2, where i + block would for n within a block of 2^31.
template <bool Rising>
bool differences_keep_direction(const double* x, std::int32_t n)
{
    constexpr std::int32_t block = 64;
    std::int32_t i = 2;
    for (; i <= n - block; i += block) {
        __m128d wrong0 = _mm_setzero_pd();
        __m128d wrong1 = _mm_setzero_pd();
        for (std::int32_t j = i; j < i + block; j += 4) {
            wrong0 = _mm_or_pd(wrong0, wrong_sign<Rising>(difference_pair(x, j)));
            wrong1 = _mm_or_pd(wrong1, wrong_sign<Rising>(difference_pair(x, j + 2)));
        }
        if (_mm_movemask_pd(_mm_or_pd(wrong0, wrong1)) != 0) return false;
    }
    __m128d wrong = _mm_setzero_pd();
    for (; i <= n - 2; i += 2) wrong = _mm_or_pd(wrong, wrong_sign<Rising>(difference_pair(x, i)));
    if (_mm_movemask_pd(wrong) != 0) return false;
    return differences_keep(x, i, n, Rising ? 1 : -1);
}
#endif

}  // namespace

bool edges_monotonic(const double* x, std::int32_t n)
{
    const double first = read_element(x, 1) - read_element(x, 0);
    if (first == 0) return false;
    const int direction = sign_of(first);
#if defined(__SSE2__)
    return direction > 0 ? differences_keep_direction<true>(x, n)
                         : differences_keep_direction<false>(x, n);
#else
    return differences_keep(x, 2, n, direction);
#endif
}

}  // namespace interp
