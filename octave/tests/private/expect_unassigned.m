% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Counts 1 failure, and prints it, unless calling FCN with two outputs fails
% before it assigns the first one.
function failed = expect_unassigned (name, fcn)
  failed = 0;
  a = "untouched";
  try
    [a, b] = fcn ();
  catch
  end_try_catch
  if (! strcmp (a, "untouched"))
    printf ("FAIL %s: the first output was assigned\n", name);
    failed = 1;
  endif
endfunction
