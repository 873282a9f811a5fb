% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Counts 1 failure, and prints it, unless GOT has WANT's size and every value
% lies within TOL (one bound per element, or one for all) of WANT.
function failed = expect_close (name, got, want, tol)
  failed = 0;
  if (! isequal (size (got), size (want)))
    printf ("FAIL %s: size [%s], expected [%s]\n", name, num2str (size (got)), num2str (size (want)));
    failed = 1;
    return;
  endif
  off = abs (got(:) - want(:)) > tol(:) | isnan (got(:)) != isnan (want(:));
  if (any (off))
    i = find (off, 1);
    t = tol(min (i, numel (tol)));
    printf ("FAIL %s: element %d is %.17g (%s), expected %.17g (%s) within %g\n", name, i, ...
            got(i), num2hex (got(i)), want(i), num2hex (want(i)), t);
    failed = 1;
  endif
endfunction
