% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% The package's pre_install.m, called as pkg install calls it, in this
% (64-bit) Octave: it passes; with a sizemax that gives 2^31 - 1 first on the
% path, as on a 32-bit Octave, it stops with linblend:octave32 and the
% message that a 64-bit Octave is needed. (make test-octave-32bit runs
% pkg install on a real 32-bit Octave.) Returns the number of failures.
function failures = pre_install_refusal (package_dir)
  failures = 0;
  addpath (package_dir);
  desc = struct ("name", "linblend");
  try
    pre_install (desc);
  catch err
    printf ("FAIL pre_install on this Octave: %s (%s)\n", err.message, err.identifier);
    failures += 1;
  end_try_catch

  stub = tempname ();
  mkdir (stub);
  fid = fopen (fullfile (stub, "sizemax.m"), "w");
  fputs (fid, "function s = sizemax ()\n  s = 2^31 - 1;\nendfunction\n");
  fclose (fid);
  warning ("off", "Octave:shadowed-function");
  addpath (stub);
  want = "linblend needs a 64-bit Octave: this Octave indexes arrays with 32-bit integers (sizemax () is 2147483647)";
  unwind_protect
    try
      pre_install (desc);
      printf ("FAIL pre_install with sizemax () = 2^31 - 1: no error\n");
      failures += 1;
    catch err
      if (! strcmp (err.identifier, "linblend:octave32") || ! strncmp (err.message, want, numel (want)))
        printf ("FAIL pre_install with sizemax () = 2^31 - 1: '%s' (%s), expected linblend:octave32, '%s...'\n", ...
                err.message, err.identifier, want);
        failures += 1;
      endif
    end_try_catch
  unwind_protect_cleanup
    rmpath (stub);
    confirm_recursive_rmdir (false, "local");
    rmdir (stub, "s");
  end_unwind_protect
  printf ("pre_install.m: %d failure(s)\n", failures);
endfunction
