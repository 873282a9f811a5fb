% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% After `pkg load`: both functions run from the package's .oct files (and
% the package holds no other module file), give the worked examples, print
% their help, pass their self-tests (test <name>, pkg test), run their
% demos (demo <name>), their end-to-end tests and the golden table, built
% this time by mkoctfile with the package's Makefile; citation and news
% come from the installed package, and pkg describe names no address.
% Returns the number of failures.
function failures = package_check (install_root, modules)
  failures = 0;
  for i = 1:numel (modules)
    where = which (modules{i});
    if (! strncmp (where, install_root, numel (install_root)) || isempty (regexp (where, '\.oct$', "once")))
      printf ("FAIL which %s: '%s', expected a .oct under %s\n", modules{i}, where, install_root);
      failures += 1;
    endif
    [passed, total] = test (modules{i}, "quiet");
    if (total == 0 || passed != total)
      printf ("FAIL test %s: %d of %d self-tests passed\n", modules{i}, passed, total);
      failures += 1;
    endif
    text = evalc (["help " modules{i}]);
    if (isempty (strfind (text, "Example")) || isempty (strfind (text, "MATLAB:colblend:monotonicity")))
      printf ("FAIL help %s:\n%s\n", modules{i}, text);
      failures += 1;
    endif
  endfor
  failures += worked_examples ();
  names = sprintf (" -o -name '%s.m'", modules{:});
  [~, others] = system (sprintf ("find '%s' -name '*.mex'%s", install_root, names));
  if (! isempty (strtrim (others)))
    printf ("FAIL the package installs other module files:\n%s\n", others);
    failures += 1;
  endif
  log = evalc ("pkg test linblend");
  failed = regexp (log, 'FAIL\s+(\d+)', "tokens", "once");
  passed = regexp (log, 'PASS\s+(\d+)', "tokens", "once");
  if (isempty (passed) || str2double (passed{1}) == 0 || (! isempty (failed) && str2double (failed{1}) != 0))
    printf ("FAIL pkg test linblend:\n%s\n", log);
    failures += 1;
  else
    printf ("pkg test linblend: %s passed\n", passed{1});
  endif
  % The licence and this version's changes are installed with the package.
  info = pkg ("list", "linblend");
  licence = fileread (fullfile (info{1}.dir, "packinfo", "COPYING"));
  if (isempty (strfind (licence, "BSD 3-Clause")) || isempty (strfind (licence, "The colblend and vecblend authors")))
    printf ("FAIL installed COPYING:\n%s\n", licence);
    failures += 1;
  endif
  changes = evalc ("news linblend");
  if (isempty (strfind (changes, ["linblend " info{1}.version])))
    printf ("FAIL news linblend:\n%s\n", changes);
    failures += 1;
  endif
  % The package has no address: what pkg describe gives as its repository
  % and bug tracker (Octave 11 fills in packages.octave.org where
  % DESCRIPTION has no Url: or Tracker:) is DESCRIPTION's word, no address.
  described = evalc ("pkg describe -verbose linblend");
  if (! isempty (strfind (described, "://")) || ! isempty (strfind (described, "octave.org")))
    printf ("FAIL pkg describe -verbose linblend gives an address:\n%s\n", described);
    failures += 1;
  endif
  % How to cite it, from the installed CITATION, for this version.
  cite = evalc ("citation linblend");
  if (isempty (strfind (cite, ["version " info{1}.version])) || isempty (strfind (cite, "@Manual{linblend")))
    printf ("FAIL citation linblend:\n%s\n", cite);
    failures += 1;
  endif
  % Each function's demos run from the installed self-test file (one at a
  % time: demo asks for a key between them), and the first prints values
  % and the largest difference from interp1.
  for i = 1:numel (modules)
    for k = 1:2
      shown = evalc (sprintf ("demo ('%s', %d)", modules{i}, k));
      if (isempty (strfind (shown, sprintf ("%s example %d:", modules{i}, k))) ...
          || ! isempty (strfind (shown, "failed"))
          || (k == 1 && isempty (strfind (shown, "largest difference from interp1"))))
        printf ("FAIL demo %s %d:\n%s\n", modules{i}, k, shown);
        failures += 1;
      endif
    endfor
  endfor
  for i = 1:numel (modules)
    failures += feval ([modules{i} "_e2e"]);
  endfor
  if (any (strcmp (modules, "vecblend")))
    failures += golden_e2e ();
  endif
  printf ("package in Octave: %d failure(s)\n", failures);
endfunction
