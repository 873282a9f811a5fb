% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Random rising and falling edges, and equally spaced ones (the only kind
% on which the uniform-grid method must agree with interp1).
function cases = edge_cases ()
  rising = cumsum (0.05 + rand (1, 40));
  cases = struct ("name", {}, "x", {}, "equal", {});
  cases(end + 1) = struct ("name", "rising", "x", rising - 7, "equal", false);
  cases(end + 1) = struct ("name", "falling", "x", fliplr (rising) * 3, "equal", false);
  cases(end + 1) = struct ("name", "two", "x", [-1.5 2.25], "equal", true);
  cases(end + 1) = struct ("name", "equally spaced, exact", "x", -3 + 0.25 * (0:63), "equal", true);
  cases(end + 1) = struct ("name", "equally spaced, linspace", "x", linspace (-1, 2, 31), "equal", true);
  cases(end + 1) = struct ("name", "equally spaced, falling", "x", 5 - 0.1 * (0:199)', "equal", true);
endfunction
