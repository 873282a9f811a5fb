// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// vecblend as an oct-file: the module's gateway over the native binding.
// The doc string is generated from help/vecblend.m; the %! blocks below are
// the function's self-tests and demo (`test vecblend`, `demo vecblend`),
// which pkg install extracts into vecblend.cc-tst.

#include "host_native.hpp"

#include "vecblend_help.h"

// Octave's export macro may be empty, and the module is built with hidden
// visibility: the installer that DEFUN_DLD defines is made visible here,
// and the version script keeps it the only symbol the oct-file exports.
#pragma GCC visibility push(default)
DEFUN_DLD (vecblend, args, nargout, VECBLEND_HELP)
{
    return host_native::call_gateway("vecblend", args, nargout);
}
#pragma GCC visibility pop

/*
## The worked example: on unequal edges the uniform grid puts 2 into the
## segment from 3 to 7, the search into the one from 1 to 3.
%!shared x, y
%! x = [0 1 3 7];
%! y = [10 20 45 30];
%!assert (vecblend (x, y, 2, "equi"), 48.75)
%!assert (vecblend (x, y, 2), 32.5)
%!assert (vecblend (x, y, 2, "EQUI"), 32.5)
%!assert (vecblend (x, y', 2, "equi  "), vecblend (x, y, 2, "equi"))

## Falling edges give the same line.
%!assert (vecblend (fliplr (x), fliplr (y), [0.5 2 5]), vecblend (x, y, [0.5 2 5]))

## Extrapolation along the first and the last segment, and NaN.
%!assert (vecblend ([0 1], [0 2], [-1 3 NaN]), [-2 6 NaN])

## The result has the shape of the queries, 3-D included; equally spaced
## edges give the same bits by both methods.
%!test
%! q = reshape (linspace (-1, 8, 24), 2, 3, 4);
%! e = 0:7;
%! v = sin (e);
%! r = vecblend (e, v, q, "equi");
%! assert (size (r), [2 3 4]);
%! assert (r, vecblend (e, v, q));
%! assert (r, reshape (interp1 (e, v, q(:), "linear", "extrap"), 2, 3, 4), 8 * eps);
%!assert (vecblend (x, y, zeros (0, 3)), zeros (0, 3))

## Refusals, each before a result exists.
%!error id=MATLAB:vecblend:nargin vecblend (x, y)
%!error id=MATLAB:vecblend:nargout [a, b] = vecblend (x, y, 2)
%!error id=MATLAB:vecblend:inputType vecblend (x, int32 (y), 2)
%!error id=MATLAB:vecblend:inputType vecblend (x, y, "ab")
%!error id=MATLAB:vecblend:edgeShape vecblend (1, 5, 2)
%!error id=MATLAB:vecblend:valueCount vecblend (x, y(1:3), 2)
%!error id=MATLAB:vecblend:valueShape vecblend (x, [y; y], 2)
%!error id=MATLAB:vecblend:methodType vecblend (x, y, 2, 1)
%!error id=MATLAB:vecblend:unsupportedMethod vecblend (x, y, 2, "spline", "extrap")
%!error id=MATLAB:vecblend:unsupportedMethod vecblend (x, y, 2, " *pchip")
%!error id=MATLAB:vecblend:tooLarge vecblend (x, y, zeros (2^31, 0))
%!error id=MATLAB:colblend:monotonicity vecblend ([1 1 2], y, 2)
%!error id=MATLAB:colblend:monotonicity vecblend ([0 1 0.5], y, 2, "equi")

## The reference (the one-query rule, the bit check, the data) is in the
## internal functions octave/native/__blend_*__.m, installed with the modules.
## Large calls: the search on every edge vector, 'equi' on the equally
## spaced ones, queries as a column and as a matrix.
%!test
%! [edges, q] = __blend_large_call_data__ ();
%! n = numel (edges{1, 1});
%! vals = sin ((1:n)' / 50);
%! for e = 1:rows (edges)
%!   [ex, uniform] = edges{e, :};
%!   methods = {{}};
%!   if (uniform)
%!     methods{end + 1} = {"equi"};
%!   endif
%!   for m = 1:numel (methods)
%!     want = __blend_one_query_rule__ (ex, vals, q, ! isempty (methods{m}));
%!     __blend_assert_same_bits__ (vecblend (ex, vals, q, methods{m}{:}), want);
%!     __blend_assert_same_bits__ (vecblend (ex', vals', reshape (q, 100, []), methods{m}{:}), reshape (want, 100, []));
%!   endfor
%! endfor

## Where vecblend differs from interp1 (..., "linear", "extrap"), as the
## help says (see colblend for the reasons).
%!assert (vecblend ([0 1 1 2], [0 1 5 6], 1), interp1 ([0 1 1 2], [0 1 5 6], 1, "left"))
%!assert (vecblend (0:5, [1 2 NaN 4 5 6], [1 3]), [2 NaN])
%!error id=MATLAB:colblend:monotonicity vecblend ([3 1 2 0], [6 2 4 0], 1.5)
%!assert (vecblend (0:3, [0 1 5 6], [Inf -Inf]), [NaN NaN])
%!assert (vecblend ([0 1 2 2], [0 1 2 3], [1.5 2 2.5], "equi"), [1.5 NaN NaN])

## interp1's other methods are refused rather than given linearly.
%!error id=MATLAB:vecblend:unsupportedMethod vecblend (x, y, 2, "spline")
%!error id=MATLAB:vecblend:unsupportedMethod vecblend (x, y, 2, "*Nearest")
%!assert (vecblend (x, y, 2, "linear"), 32.5)

## A noisy series on a grid four times finer, extended half a unit beyond
## both ends, and compared with interp1. The samples are exactly equally
## spaced, so 'equi' (the fast path) gives the same as the search.
%!demo
%! t = 0:0.5:10;
%! noisy = sin (t) + 0.2 * cos (7 * t);
%! fine = -0.5:0.125:10.5;
%! yi = vecblend (t, noisy, fine, "equi");
%! disp ("   time     value");
%! disp ([fine(1:12:end)', yi(1:12:end)']);
%! printf ("largest difference from interp1: %g, from the search: %g\n", ...
%!         max (abs (yi - interp1 (t, noisy, fine, "linear", "extrap"))), ...
%!         max (abs (yi - vecblend (t, noisy, fine))));
%! ## Nothing to plot on where Octave has no graphics toolkit.
%! if (! isempty (available_graphics_toolkits ()))
%!   warning ("off", "Octave:gnuplot-graphics", "local");
%!   h = plot (fine, yi, "-", t, noisy, "o");
%!   set (h(2), "color", get (h(1), "color"));
%!   legend (h, "vecblend, uniform grid", "samples");
%!   title ("vecblend: a series on a finer grid, extrapolated at both ends");
%! endif

## The uniform grid on edges that are not equally spaced: it assumes the
## spacing x(2) - x(1), so the query 2 lands in the segment from 3 to 7.
%!demo
%! x = [0 1 3 7];
%! y = [10 20 45 30];
%! printf ("search %g, equi %g, interp1 %g\n", vecblend (x, y, 2), ...
%!         vecblend (x, y, 2, "equi"), interp1 (x, y, 2));
*/
