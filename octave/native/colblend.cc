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

## The uniform grid assumes the spacing x(2) - x(1); the search does not.
%!assert (colblend ([0 1 3 7], [10 20 45 30]', 2, int32 (1)), 48.75)
%!assert (colblend ([0 1 3 7], [10 20 45 30]', 2), 32.5)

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

## Three channels sampled at the same uneven times, resampled at once onto a
## regular grid. The edges are unequally spaced, so the method is left out:
## the search is right for any edges.
%!demo
%! t = cumsum ([0, 0.3 + 0.4 * rand(1, 20)]);
%! channels = [sin(t); cos(t); 0.5 * sin(2 * t)]';    # one row per time
%! fine = linspace (t(1), t(end), 200);
%! resampled = colblend (t, channels, fine);         # 200-by-3
%! ## Nothing to plot on where Octave has no graphics toolkit.
%! if (! isempty (available_graphics_toolkits ()))
%!   warning ("off", "Octave:gnuplot-graphics", "local");
%!   plot (t, channels, "o", fine, resampled, "-");
%!   legend ("sin", "cos", "sin 2t / 2");
%!   title ("colblend: three channels resampled onto a regular grid");
%! endif
*/
