% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Refused and valid calls of each module, ROUNDS times over, for make
% check-leaks, which runs this under valgrind: an error leaves the gateway
% through Octave's error exit, and nothing the module did before it may stay
% allocated. Returns the number of calls that did not end as they should.
function failures = leak_calls (rounds)
  failures = 0;
  x = [0 1 3 7];
  y = [10 20 45 30];
  % module, call, expected identifier ("" for a valid call)
  calls = {
    "colblend", @() colblend (x, y'),                        "MATLAB:colblend:nargin"
    "colblend", @() colblend (x, int32 (y'), 2),             "MATLAB:colblend:inputType"
    "colblend", @() colblend (1, 5, 2),                      "MATLAB:colblend:edgeShape"
    "colblend", @() colblend (x, ones (3, 2), 2),            "MATLAB:colblend:tableShape"
    "colblend", @() colblend (x, y', ones (2)),              "MATLAB:colblend:queryShape"
    "colblend", @() colblend (x, y', 2, 1),                  "MATLAB:colblend:methodType"
    "colblend", @() colblend (x, y', 2, "equi"),             "MATLAB:colblend:methodType"
    "colblend", @() call_with_outputs (2, @() colblend (x, y', 2)), "MATLAB:colblend:nargout"
    "colblend", @() colblend ([0 1 0.5 2], y', 2, int32 (1)), "MATLAB:colblend:monotonicity"
    "colblend", @() colblend (x, [y' y'], [2 0.5], int32 (1)), ""
    "colblend", @() colblend (x, y', 2),                      ""
    "vecblend", @() vecblend (x, y),                         "MATLAB:vecblend:nargin"
    "vecblend", @() vecblend (x, y, "ab"),                   "MATLAB:vecblend:inputType"
    "vecblend", @() vecblend ([0 1; 2 3], y, 2),             "MATLAB:vecblend:edgeShape"
    "vecblend", @() vecblend (x, y(1:3), 2),                 "MATLAB:vecblend:valueCount"
    "vecblend", @() vecblend (x, [y; y], 2),                 "MATLAB:vecblend:valueShape"
    "vecblend", @() call_with_outputs (2, @() vecblend (x, y, 2)), "MATLAB:vecblend:nargout"
    "vecblend", @() vecblend (x, y, 2, 1),                   "MATLAB:vecblend:methodType"
    "vecblend", @() vecblend ([1 1 2], y, 2, "equi"),        "MATLAB:colblend:monotonicity"
    "vecblend", @() vecblend (x, y, [2 0.5 -1], "equi"),     ""
    "vecblend", @() vecblend (x, y, ones (3, 4)),            ""
  };
  for i = 1:rows (calls)
    if (exist (calls{i, 1}) != 3)
      continue;
    endif
    for r = 1:rounds
      try
        calls{i, 2} ();
        raised = "";
      catch err
        raised = err.identifier;
      end_try_catch
      if (! strcmp (raised, calls{i, 3}))
        printf ("FAIL %s call %d: '%s', expected '%s'\n", calls{i, 1}, i, raised, calls{i, 3});
        failures += 1;
        break;
      endif
    endfor
  endfor
  printf ("leak_calls: %d round(s), %d failure(s)\n", rounds, failures);
endfunction
