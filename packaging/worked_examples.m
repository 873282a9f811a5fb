% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% The worked examples of both functions' help, run from the installed
% Debian package (its oct-files under /usr/lib), on whatever processor runs
% this: exits non-zero on any difference.
pkg load linblend
failures = 0;
for name = {"colblend", "vecblend"}
  where = which (name{1});
  if (isempty (regexp (where, '^/usr/lib/.*\.oct$', "once")))
    printf ("FAIL which %s: '%s', expected an oct-file under /usr/lib\n", name{1}, where);
    failures += 1;
  endif
endfor
x = [0 1 2 3];
y = 10 * [1 2 3] + ((1:4)').^2;
want = [9.5 19.5 29.5; 15.25 25.25 35.25; 29.5 39.5 49.5];
if (! isequal (colblend (x, y, [-0.5 1.25 3.5], int32 (1)), want))
  printf ("FAIL colblend worked example\n");
  failures += 1;
endif
if (! isequal ([vecblend([0 1 3 7], [10 20 45 30], 2, "equi"), vecblend([0 1 3 7], [10 20 45 30], 2)], ...
               [48.75 32.5]))
  printf ("FAIL vecblend worked example\n");
  failures += 1;
endif
if (failures == 0)
  printf ("the worked examples give the documented results\n");
endif
exit (failures > 0);
