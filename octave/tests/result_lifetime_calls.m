% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Calls of both modules whose exact results are known: y = 3x + 1 on the
% integer grid 0:1000, queries halfway between edges and beyond both ends,
% large (8 MB, huge pages) and small. With KEEP, returns the results and
% their expected values in turn; without, the number of wrong results.
function out = result_lifetime_calls (keep = false)
  x = 0:1000;
  y = 3 * x' + 1;
  q = mod ((0:999999) * 7919, 1003) - 1.5;   % -1.5 to 1000.5, exact in halves
  want = 3 * q + 1;
  results = {colblend(x, [y, 2 * y], q, int32 (0)), [want', 2 * want'], ...
              vecblend(x, y, q), want, ...
              vecblend(x, y, q(1:5), "equi"), want(1:5), ...
              colblend(x, y, q(1:3)'), want(1:3)'};
  if (keep)
    out = results;
  else
    out = 0;
    for i = 1:2:numel (results)
      out += expect_equal (sprintf ("call %d", (i + 1) / 2), results{i}, results{i+1});
    endfor
  endif
endfunction
