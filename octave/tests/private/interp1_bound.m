% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% The distance within which two correctly rounded evaluations of the line
% through a segment agree: a few units in the last place of the values'
% magnitude, growing with how far a query lies beyond the edges.
function tol = interp1_bound (x, y, xi)
  h = min (abs (diff (x(:))));
  beyond = max (0, max (min (x(:)) - xi, xi - max (x(:)))) / h;
  scale = max (abs (y(:))) * (1 + beyond);
  tol = 8 * eps (scale);
endfunction
