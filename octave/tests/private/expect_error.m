% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Counts 1 failure, and prints it, unless calling FCN raises the error ID with
% a message that starts with the module name (Octave's prefix for MEX
% errors), says more than that, and does not name the module a second time.
% With WANT, the message after the prefix must be exactly WANT.
function failed = expect_error (name, fcn, id, module, want)
  failed = 0;
  prefix = [module ": "];
  try
    fcn ();
    printf ("FAIL %s: no error, expected %s\n", name, id);
    failed = 1;
  catch err
    if (! strcmp (err.identifier, id))
      printf ("FAIL %s: identifier '%s' (%s), expected %s\n", name, err.identifier, err.message, id);
      failed = 1;
    elseif (! strncmp (err.message, prefix, numel (prefix))
            || numel (err.message) <= numel (prefix)
            || strncmp (err.message(numel (prefix) + 1:end), module, numel (module)))
      printf ("FAIL %s: message '%s'\n", name, err.message);
      failed = 1;
    elseif (nargin > 4 && ! strcmp (err.message, [prefix want]))
      printf ("FAIL %s: message '%s', expected '%s'\n", name, err.message, [prefix want]);
      failed = 1;
    endif
  end_try_catch
endfunction
