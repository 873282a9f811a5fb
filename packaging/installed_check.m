% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% The worked examples of both functions' help (worked_examples.m, copied
% beside this script), run from the installed Debian package (its oct-files
% under /usr/lib), on whatever processor runs this: exits non-zero on any
% difference.
pkg load linblend
failures = 0;
for name = {"colblend", "vecblend"}
  where = which (name{1});
  if (isempty (regexp (where, '^/usr/lib/.*\.oct$', "once")))
    printf ("FAIL which %s: '%s', expected an oct-file under /usr/lib\n", name{1}, where);
    failures += 1;
  endif
endfor
failures += worked_examples ();
if (failures == 0)
  printf ("the worked examples give the documented results\n");
endif
exit (failures > 0);
