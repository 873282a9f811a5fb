% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Runs SUITE (e.g. "colblend_e2e") with FOLDER's modules first on the path,
% after checking that each module the suite names resolves to FOLDER's file
% with the given EXTENSION ("oct" or "mex"), so that a suite never passes on
% the other binding's modules. Returns the suite's failures (1 when the
% check fails).
function failures = run_suite (suite, folder, extension, modules)
  addpath (folder);
  failures = 0;
  for name = modules
    where = which (name{1});
    if (! strcmp (where, fullfile (folder, [name{1} "." extension])))
      printf ("FAIL %s: %s is '%s', expected the .%s in %s\n", suite, name{1}, where, extension, folder);
      failures = 1;
    endif
  endfor
  if (failures == 0)
    failures = feval (suite);
  endif
endfunction
