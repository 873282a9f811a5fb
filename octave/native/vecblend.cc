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
%!assert (vecblend (x, y', 2, "equi  "), 48.75)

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
%!error id=MATLAB:vecblend:tooLarge vecblend (x, y, zeros (2^31, 0))
%!error id=MATLAB:colblend:monotonicity vecblend ([1 1 2], y, 2)
%!error id=MATLAB:colblend:monotonicity vecblend ([0 1 0.5], y, 2, "equi")

## A noisy series resampled onto a grid four times finer.
%!demo
%! t = 0:0.5:10;
%! noisy = sin (t) + 0.2 * randn (size (t));
%! fine = 0:0.125:10;
%! ## Nothing to plot on where Octave has no graphics toolkit.
%! if (! isempty (available_graphics_toolkits ()))
%!   warning ("off", "Octave:gnuplot-graphics", "local");
%!   plot (t, noisy, "o", fine, vecblend (t, noisy, fine, "equi"), "-");
%!   legend ("noisy samples", "vecblend, uniform grid");
%!   title ("vecblend: a noisy series on a finer grid");
%! endif
*/
