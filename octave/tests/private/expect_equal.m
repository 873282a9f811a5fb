% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Counts 1 failure, and prints it, unless GOT has WANT's size and the same
% values (NaN matching NaN).
function failed = expect_equal (name, got, want)
  failed = 0;
  if (! isequal (size (got), size (want)))
    printf ("FAIL %s: size [%s], expected [%s]\n", name, num2str (size (got)), num2str (size (want)));
    failed = 1;
  elseif (! isequaln (got, want))
    i = find (! (got(:) == want(:) | (isnan (got(:)) & isnan (want(:)))), 1);
    printf ("FAIL %s: element %d is %.17g (%s), expected %.17g (%s)\n", name, i, ...
            got(i), num2hex (got(i)), want(i), num2hex (want(i)));
    failed = 1;
  endif
endfunction
