% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% The worked examples of both functions' help, through the modules first on
% the path: colblend with both methods, vecblend with and without "equi".
% Prints a line for each difference; returns the number of them.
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
  if (! isequal ([vecblend([0 1 3 7], [10 20 45 30], 2, "equi"), vecblend([0 1 3 7], [10 20 45 30], 2)], ...
                 [48.75 32.5]))
    printf ("FAIL vecblend worked example\n");
    failures += 1;
  endif
endfunction
