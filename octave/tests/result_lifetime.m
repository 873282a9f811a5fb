% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Results outlive the module that made them: arrays from colblend and
% vecblend keep their values after `clear colblend`, `clear vecblend` and
% `clear all` have unloaded the modules, and are freed after that. Under
% valgrind, freeing them must not touch the unloaded modules' code or data.
% The results live in the root object's application data, which
% `clear all` leaves alone. Run in two steps, with `clear all` between them
% at the top level:
%   result_lifetime ("keep", FOLDER, EXTENSION)   calls FOLDER's modules,
%       keeps their results, unloads the modules and checks the results
%   result_lifetime ("check")   checks the kept results again, frees them
%       and returns the number of failures of both steps
function failures = result_lifetime (step, folder, extension)
  if (strcmp (step, "keep"))
    failures = run_suite ("result_lifetime_calls", folder, extension, {"colblend", "vecblend"});
    setappdata (0, "result_lifetime", result_lifetime_calls (true));
    clear colblend vecblend
    failures += check_kept ("after clear colblend vecblend");
    % More results, made by the modules loaded anew.
    setappdata (0, "result_lifetime", [getappdata(0, "result_lifetime"), result_lifetime_calls(true)]);
    setappdata (0, "result_lifetime_failures", failures);
  else
    failures = getappdata (0, "result_lifetime_failures") + check_kept ("after clear all");
    % The last references go: Octave frees the arrays now.
    rmappdata (0, "result_lifetime");
    rmappdata (0, "result_lifetime_failures");
    printf ("results outlive the modules: %d failure(s)\n", failures);
  endif
endfunction

function f = check_kept (when)
  f = 0;
  kept = getappdata (0, "result_lifetime");
  for i = 1:2:numel (kept)
    f += expect_equal (sprintf ("result %d %s", (i + 1) / 2, when), kept{i}, kept{i+1});
  endfor
endfunction
