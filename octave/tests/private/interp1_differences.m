% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Where the help texts, the README and docs/accuracy.md say the modules
% differ from interp1 (..., "linear", "extrap"), checked by calling both:
% infinite queries, a step (a repeated interior edge, interp1's "left"
% value), a repeated last edge, NaN and Inf values, unsorted edges, far
% extrapolation, the uniform grid on unequally spaced edges and on measured
% time stamps, each with the figures those texts give; and what NaN edges
% do. blend (x, y, q, uniform) calls the module with the values y at the
% edges x, returning a result of q's size. Returns the number of failures.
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
  f += expect_equal ("interp1 left, step", interp1 (x, y, 1, "linear", "left"), 1);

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
  % x(2) - x(1): 2 lands in the segment from 3 to 7, the same bits as that
  % segment alone extended to 2.
  x = [0 1 3 7];
  y = [10 20 45 30];
  f += expect_equal ([module ", unequal spacing, uniform grid"], blend (x, y, 2, true), ...
                     blend (x(3:4), y(3:4), 2, false));
  f += expect_equal ([module ", unequal spacing, search"], blend (x, y, 2, false), 32.5);
  f += expect_equal ("interp1, unequal spacing", extrap (x, y, 2), 32.5);

  % A NaN value: NaN in the two segments beside it, in both. On the edges at
  % their far ends the search takes the segment below (rising edges), so the
  % query 3 gives NaN here and 4 from interp1, and the query 1 gives 2 here
  % and NaN from interp1.
  x = 0:5;
  y = [1 2 NaN 4 5 6];
  q = [0.5 1 1.5 2 2.5 3 3.5];
  f += expect_equal ([module ", NaN value, search"], blend (x, y, q, false), [1.5 2 NaN NaN NaN NaN 4.5]);
  f += expect_equal ("interp1, NaN value", extrap (x, y, q), [1.5 NaN NaN NaN NaN 4 4.5]);

  % NaN edges: refused in falling edges; in rising ones results anywhere
  % may be NaN or another segment's, not only those beside the NaN (the
  % example of the README and of docs/accuracy.md).
  f += expect_equal ([module ", NaN edge, search"], ...
                     blend ([0 NaN 2 3], [0 1 4 9], [0.5 1.5 2.5 2.9 3 3.5], false), ...
                     [NaN NaN NaN NaN 9 NaN]);
  f += expect_error ([module ", NaN edge, falling"], @() blend ([3 NaN 1 0], [0 1 4 9], 1, false), ...
                     "MATLAB:colblend:monotonicity", module);

  % Unsorted edges are refused; interp1 sorts them.
  f += expect_error ([module ", unsorted edges"], @() blend ([3 1 2 0], [6 2 4 0], 1.5, false), ...
                     "MATLAB:colblend:monotonicity", module);
  f += expect_equal ("interp1, unsorted edges", extrap ([3 1 2 0], [6 2 4 0], 1.5), 3);

  % Far extrapolation: y(k)*w + y(k+1)*(1 - w) cancels when |w| is large,
  % so the error grows to about |w|*eps*max(|y(k)|, |y(k+1)|), where
  % interp1 stays within the last bit. Here the exact line, y1 - d*k, is a
  % double operation rounded once.
  % docs/accuracy.md gives the errors 1000 and 5750 widths out for
  % y1 = 80 + 1/3: 341 and 5462 ulp.
  y1 = 80 + 1/3;
  d = 2^-7;
  k = [10 1000 5750 1e4];
  want = y1 - d * k;
  got = blend ([0 1], [y1, y1 + d], -k, false);
  ulps = abs (got - want) ./ eps (want);
  bound = (k + 1) .* eps (y1 + d);
  if (any (abs (got - want) > bound) || ! isequal (ulps(2:3), [341 5462]))
    printf ("FAIL %s, far extrapolation: %s ulp at %s widths\n", module, mat2str (ulps), mat2str (k));
    f += 1;
  endif
  theirs = abs (extrap ([0 1], [y1, y1 + d], -k) - want) ./ eps (want);
  if (any (theirs > 1))
    printf ("FAIL interp1, far extrapolation: %s ulp\n", mat2str (theirs));
    f += 1;
  endif

  % Measured time stamps: the spacing x(2) - x(1) is itself rounded, and
  % the uniform grid's position drifts by that error times the number of
  % segments. 10 s datenum stamps over a day drift by a few thousandths of
  % a width, POSIX seconds at 100 Hz over an hour by about a third, so
  % queries near an edge go into the neighbouring segment. The search
  % stays within the last bits of interp1.
  % docs/accuracy.md: the spacing is off by 3.9e-7 and 9.5e-7 of itself,
  % and the grid drifts by 0.0034 and 0.34 widths.
  t = datenum (2024, 3, 1) + (0:8639) * 10 / 86400;
  f += expect_drift ("datenum, 10 s, one day", t, 10 / 86400, 3.9e-7, 0.0034);
  f += expect_drift ("POSIX seconds, 100 Hz, one hour", 1.7e9 + (0:359999) / 100, 0.01, 9.5e-7, 0.34);
  % Values near 80 with a sample-to-sample jitter of 0.5, as measured data.
  y = 80 + 6 * sin ((0:8639) * (2 * pi / 360)) + 0.5 * (-1) .^ (0:8639);
  near = t(2:end-1) - 1e-3 * (t(2) - t(1));
  grid_error = max (abs (blend (t, y, near, true) - extrap (t, y, near)));
  search_error = max (abs (blend (t, y, near, false) - extrap (t, y, near)) ./ eps (80));
  % docs/accuracy.md: the grid is 0.002 from interp1 there.
  if (round (grid_error * 1e3) != 2 || search_error > 4)
    printf ("FAIL %s, datenum stamps: uniform grid %g from interp1, search %g ulp\n", ...
            module, grid_error, search_error);
    f += 1;
  endif
endfunction

% Counts 1 failure unless the spacing T(2) - T(1) of the edges T, meant to
% be SPACING, is off by ERROR of it and the uniform grid's position of the
% edges drifts by DRIFT segment widths, each to the two digits given.
function f = expect_drift (name, t, spacing, error, drift)
  got = [abs(t(2) - t(1) - spacing) / spacing, ...
         max(abs((t - t(1)) / (t(2) - t(1)) - (0:numel (t) - 1)))];
  f = ! strcmp (sprintf ("%.2g ", got), sprintf ("%.2g ", [error drift]));
  if (f)
    printf ("FAIL time stamps, %s: spacing off by %g, drift %g widths, expected %g and %g\n", ...
            name, got, error, drift);
  endif
endfunction
