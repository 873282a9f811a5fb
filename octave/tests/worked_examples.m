% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% The worked examples of `make demo` and of both functions' help, through the
% modules first on the path: colblend with both methods, vecblend with and
% without "equi", each with the result and the size that the text gives,
% and interp1's beside it where the help shows that. Prints a line for
% each difference; returns the number of them.
function failures = worked_examples ()
  failures = 0;
  x = [0 1 2 3];
  y = 10 * [1 2 3] + ((1:4)').^2;
  want = [9.5 19.5 29.5; 15.25 25.25 35.25; 29.5 39.5 49.5];
  for method = int32 ([1 0])
    if (! isequal (colblend (x, y, [-0.5 1.25 3.5], method), want))
      printf ("FAIL colblend worked example, method %d\n", method);
      failures += 1;
    endif
  endfor
  extrap = @(x, y, q) interp1 (x, y, q, "linear", "extrap");
  y = [0 10; 1 20; 4 30; 9 40];
  v = [10 20 45 30];
  % what, the call's result, the help's value (its size included)
  examples = {
    "colblend, two columns",            colblend(x, y, [-1 1.5 4]),          [-1 0; 2.5 25; 14 50]
    "interp1, two columns",             extrap(x, y, [-1 1.5 4]),            [-1 0; 2.5 25; 14 50]
    "colblend, one column, a row XI",   colblend(x, y(:, 1), [0.5 2.5]),     [0.5; 6.5]
    "interp1, one column, a row XI",    interp1(x, y(:, 1), [0.5 2.5]),      [0.5 6.5]
    "vecblend, search",                 vecblend([0 1 3 7], v, [-1 2 8]),    [0 32.5 26.25]
    "interp1, unequal edges",           extrap([0 1 3 7], v, [-1 2 8]),      [0 32.5 26.25]
    "vecblend, equi on unequal edges",  vecblend([0 1 3 7], v, 2, "equi"),   48.75
    "vecblend, a column Y, a row XI",   vecblend([0 1 3 7], v', [0.5 2.5]), [15 38.75]
    "interp1, a column Y, a row XI",    interp1([0 1 3 7], v', [0.5 2.5]),   [15 38.75]
    "colblend, a column Y, a row XI",   colblend([0 1 3 7], v', [0.5 2.5]), [15; 38.75]
  };
  for i = 1:rows (examples)
    if (! isequal (examples{i, 2}, examples{i, 3}))
      printf ("FAIL worked example, %s: %s, the help says %s\n", examples{i, 1}, ...
              mat2str (examples{i, 2}), mat2str (examples{i, 3}));
      failures += 1;
    endif
  endfor
endfunction
