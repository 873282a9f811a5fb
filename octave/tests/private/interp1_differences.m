% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Where the help texts say the modules differ from
% interp1 (..., "linear", "extrap"), checked by calling both: infinite
% queries, a step (a repeated interior edge), a repeated last edge and the
% uniform grid on unequally spaced edges. blend (x, y, q, uniform) calls the
% module with the values y at the edges x, returning a result of q's size.
% Returns the number of failures.
function f = interp1_differences (module, blend)
  f = 0;
  extrap = @(x, y, q) interp1 (x, y, q, "linear", "extrap");
  both = {"search", false; "uniform grid", true};

  % Inf and -Inf: NaN unless the end segment's values have opposite signs;
  % interp1 gives an infinity wherever the end segment is not flat.
  % name, y at x = 0:3, the module at [Inf -Inf], interp1 at [Inf -Inf]
  infinite = {
    "rising end segments",          [0 1 5 6],   [NaN NaN],   [Inf -Inf]
    "end values of opposite signs", [-1 1 5 -6], [-Inf -Inf], [-Inf -Inf]
    "falling end segments",         [2 1 -1 -3], [NaN NaN],   [-Inf Inf]
    "flat end segments",            [1 1 5 5],   [NaN NaN],   [NaN NaN]
  };
  for i = 1:rows (infinite)
    [what, y, want, theirs] = infinite(i, :){:};
    for m = 1:rows (both)
      f += expect_equal (sprintf ("%s, Inf queries, %s, %s", module, what, both{m, 1}), ...
                         blend (0:3, y, [Inf -Inf], both{m, 2}), want);
    endfor
    f += expect_equal (sprintf ("interp1, Inf queries, %s", what), extrap (0:3, y, [Inf -Inf]), theirs);
  endfor
  f += expect_equal ([module ", NaN query"], blend (0:3, [0 1 5 6], NaN, false), NaN);

  % A step at 1: below it the segment before, above it the segment after,
  % on it the value before the step (interp1: the value after it). The
  % uniform grid assumes 0:3 and lands 1 <= q < 2 in the zero-width segment.
  x = [0 1 1 2];
  y = [0 1 5 6];
  q = [0.5, 1 - 2^-20, 1, 1 + 2^-20, 1.5, 2, 3];
  f += expect_equal ([module ", step, search"], blend (x, y, q, false), ...
                     [0.5, 1 - 2^-20, 1, 5 + 2^-20, 5.5, 6, 7]);
  f += expect_equal ([module ", step, uniform grid"], blend (x, y, q, true), ...
                     [0.5, 1 - 2^-20, NaN, NaN, NaN, 6, 7]);
  f += expect_equal ("interp1, step", extrap (x, y, [1 1.5]), [5 5.5]);

  % A repeated last edge: NaN at and beyond it with both methods; interp1
  % extends the segment before it.
  x = [0 1 2 2];
  y = [0 1 2 3];
  for m = 1:rows (both)
    f += expect_equal (sprintf ("%s, repeated last edge, %s", module, both{m, 1}), ...
                       blend (x, y, [1.5 2 2.5], both{m, 2}), [1.5 NaN NaN]);
  endfor
  f += expect_equal ("interp1, repeated last edge", extrap (x, y, [1.5 2 2.5]), [1.5 2 2.5]);

  % The uniform grid on unequal spacing takes its segment from x(1) and
  % x(2) - x(1): 2 lands in the segment from 3 to 7.
  x = [0 1 3 7];
  y = [10 20 45 30];
  f += expect_equal ([module ", unequal spacing, uniform grid"], blend (x, y, 2, true), 48.75);
  f += expect_equal ([module ", unequal spacing, search"], blend (x, y, 2, false), 32.5);
  f += expect_equal ("interp1, unequal spacing", extrap (x, y, 2), 32.5);
endfunction
