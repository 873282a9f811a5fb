// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// colblend as an oct-file: the module's gateway over the native binding.
// The doc string is generated from help/colblend.m; the %! blocks below are
// the function's self-tests and demo (`test colblend`, `demo colblend`),
// which pkg install extracts into colblend.cc-tst.

#include "host_native.hpp"

#include "colblend_help.h"

// Octave's export macro may be empty, and the module is built with hidden
// visibility: the installer that DEFUN_DLD defines is made visible here,
// and the version script keeps it the only symbol the oct-file exports.
#pragma GCC visibility push(default)
DEFUN_DLD (colblend, args, nargout, COLBLEND_HELP)
{
    return host_native::call_gateway("colblend", args, nargout);
}
#pragma GCC visibility pop

/*
## The worked example: every column at once, extrapolated at both ends, the
## same by the uniform grid and by the search.
%!shared x, y, xi, want
%! x = [0 1 2 3];
%! y = 10 * [1 2 3] + ((1:4)').^2;
%! xi = [-0.5 1.25 3.5];
%! want = [9.5 19.5 29.5; 15.25 25.25 35.25; 29.5 39.5 49.5];
%!assert (colblend (x, y, xi, int32 (1)), want)
%!assert (colblend (x, y, xi, int32 (0)), want)
%!assert (colblend (x, y, xi), want)
%!assert (colblend (x', y, xi'), want)

## Falling edges give the same lines.
%!assert (colblend (fliplr (x), flipud (y), xi), want)
%!assert (colblend (fliplr (x), flipud (y), xi, int32 (1)), want)

## A 3-D table: the result keeps its pages.
%!test
%! r = colblend (x, cat (3, y, 2 * y), xi);
%! assert (size (r), [3 3 2]);
%! assert (r, cat (3, want, 2 * want));

## Extrapolation along the first and the last segment.
%!assert (colblend ([0 1], [0; 2], [-1; 3]), [-2; 6])

## The uniform grid assumes the spacing x(2) - x(1), and puts 3 into the
## segment from 5 to 6; the search into the one from 1 to 5.
%!assert (colblend ([0 1 5 6], [0 10 30 60; 0 1 3 6]', 3, int32 (1)), [-30 -3])
%!assert (colblend ([0 1 5 6], [0 10 30 60; 0 1 3 6]', 3), [20 2])

## NaN queries give NaN in every column; empty queries give no rows.
%!assert (colblend (x, y, [NaN 1]), [NaN NaN NaN; y(2, :)])
%!assert (colblend (x, y, []), zeros (0, 3))

## Refusals, each before a result exists.
%!error id=MATLAB:colblend:nargin colblend (x, y)
%!error id=MATLAB:colblend:nargout [a, b] = colblend (x, y, xi)
%!error id=MATLAB:colblend:inputType colblend (single (x), y, xi)
%!error id=MATLAB:colblend:inputType colblend (x, y, xi + 1i)
%!error id=MATLAB:colblend:edgeShape colblend ([0 1; 2 3], y, xi)
%!error id=MATLAB:colblend:tableShape colblend (x, y(1:3, :), xi)
%!error id=MATLAB:colblend:queryShape colblend (x, y, ones (2))
%!error id=MATLAB:colblend:methodType colblend (x, y, xi, 1)
%!error <belong to vecblend> colblend (x, y, xi, "equi")
%!error <it is a double scalar; int32\(METHOD\) converts it> colblend (x, y, xi, 1)
%!error id=MATLAB:colblend:tooLarge colblend (x, y, zeros (2^31, 0))
%!error id=MATLAB:colblend:monotonicity colblend ([0 1 0.5 2], y, xi)
%!error id=MATLAB:colblend:monotonicity colblend ([1 1 2 3], y, xi, int32 (1))

## A result larger than the address space: Octave's out-of-memory error,
## and the module answers afterwards. (AddressSanitizer ends the process on
## such a request instead of failing it, so a sanitized build skips it.)
%!test
%! if (isempty (strfind (getenv ("LD_PRELOAD"), "asan")))
%!   try
%!     colblend ([0 1], zeros (2, 2^22), zeros (2^22, 1));
%!     error ("test:noError", "no error");
%!   catch err
%!     assert (err.identifier, "Octave:bad-alloc");
%!   end_try_catch
%! endif
%! assert (colblend ([0 1], [1; 2], 0.5), 1.5);

## The reference (the one-query rule, the bit check, the data) is in the
## internal functions octave/native/__blend_*__.m, installed with the modules.
## Large calls, every method on the edges it is right for, one column and
## many, 2-D and 3-D tables.
%!test
%! [edges, q] = __blend_large_call_data__ ();
%! n = numel (edges{1, 1});
%! tables = {sin((1:n)' / 50), cos((1:n)' / 70) * (1:8), reshape(sqrt (1:n * 8), n, 2, 4)};
%! for e = 1:rows (edges)
%!   [ex, uniform] = edges{e, :};
%!   codes = {int32(0)};
%!   if (uniform)
%!     codes{end + 1} = int32 (1);
%!   endif
%!   for t = 1:numel (tables)
%!     vals = tables{t};
%!     for c = 1:numel (codes)
%!       want = __blend_one_query_rule__ (ex, reshape (vals, n, []), q, codes{c} == 1);
%!       want = reshape (want, [numel(q), size(vals)(2:end)]);
%!       __blend_assert_same_bits__ (colblend (ex, vals, q, codes{c}), want);
%!       __blend_assert_same_bits__ (colblend (ex', vals, q', codes{c}), want);
%!     endfor
%!   endfor
%! endfor

## Where colblend differs from interp1 (..., "linear", "extrap"), as the
## help says: a step gives the value before it (interp1's "left"), a NaN
## value takes out the segments beside it with the edge above it,
## unsorted edges are refused, infinite queries give NaN on segments that
## do not change sign, a repeated last edge gives NaN at and beyond it, and
## far extrapolation loses digits to cancellation.
%!assert (colblend ([0 1 1 2], [0 1 5 6]', 1), interp1 ([0 1 1 2], [0 1 5 6]', 1, "left"))
%!assert (colblend (0:5, [1 2 NaN 4 5 6]', [1 3]), [2; NaN])
%!assert (interp1 (0:5, [1 2 NaN 4 5 6]', [1 3]), [NaN 4])
%!error id=MATLAB:colblend:monotonicity colblend ([3 1 2 0], [6 2 4 0]', 1.5)
%!assert (colblend (0:3, [0 1 5 6]', [Inf -Inf]), [NaN; NaN])
%!assert (colblend ([0 1 2 2], [0 1 2 3]', [1.5 2 2.5]), [1.5; NaN; NaN])
%!test
%! y1 = 80 + 1/3;
%! exact = y1 - 2^-7 * 5750;
%! err = abs (colblend ([0 1], [y1; y1 + 2^-7], -5750) - exact);
%! assert (err > 100 * eps (exact) && err < 5751 * eps (y1));

## Three channels sampled at the same uneven times, resampled at once onto a
## regular grid that reaches beyond the samples at both ends (linear
## extrapolation), and compared with interp1. The edges are unequally
## spaced, so the method is left out: the search is right for any edges.
%!demo
%! t = [0 0.4 1.1 1.5 2.2 2.6 3.3 3.9 4.4 5];
%! channels = [sin(t); cos(t); 0.5 * sin(2 * t)]';   # one row per time
%! fine = -0.5:0.25:5.5;                               # beyond both ends
%! resampled = colblend (t, channels, fine);          # 25-by-3
%! disp ("   time      sin       cos    sin(2t)/2");
%! disp ([fine(1:4:end)', resampled(1:4:end, :)]);
%! theirs = interp1 (t, channels, fine, "linear", "extrap");
%! printf ("largest difference from interp1: %g\n", max (abs (resampled(:) - theirs(:))));
%! ## Nothing to plot on where Octave has no graphics toolkit.
%! if (! isempty (available_graphics_toolkits ()))
%!   warning ("off", "Octave:gnuplot-graphics", "local");
%!   h = plot (fine, resampled, "-", t, channels, "o");
%!   for c = 1:3                                   # a channel's line and markers alike
%!     set (h(3 + c), "color", get (h(c), "color"));
%!   endfor
%!   legend (h(1:3), "sin", "cos", "sin 2t / 2");
%!   title ("colblend: three channels resampled, extrapolated at both ends");
%! endif

## A step: the time stamp 2 twice, with the values before and after a jump.
## A query on it gives the value before the jump, as interp1 (..., "left").
%!demo
%! t = [0 1 2 2 3 4];
%! level = [0 1 2 7 8 9]';
%! q = [1.5 2 2.5 5];
%! ours = colblend (t, level, q);
%! theirs = interp1 (t, level, q(:), "linear", "extrap");
%! printf ("query %4g: colblend %g, interp1 %g\n", [q; ours'; theirs']);
*/
