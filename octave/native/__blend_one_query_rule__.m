% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% R = __blend_one_query_rule__ (X, Y, Q, UNIFORM)
%   Internal to the self-tests of colblend and vecblend.
%
%   The one-query rule, vectorised: the search (the largest j with x(j) < q
%   on rising edges, x(j) >= q on falling ones, q on x(1) or x(n) exactly at
%   position 1 or n) or the uniform grid (one division from x(1) and
%   x(2) - x(1)), the clamp to 1..n-1, then the weight and the blend, each
%   operation rounded once. Strictly monotonic edges without NaN; Y has a
%   row per edge.
function r = __blend_one_query_rule__ (x, y, q, uniform)
  x = x(:);
  q = q(:);
  n = numel (x);
  if (uniform)
    p = fix ((q - x(1)) / (x(2) - x(1))) + 1;
  else
    p = lookup (x, q);
    if (x(1) < x(n))
      on = p >= 1 & x(max (p, 1)) == q;
      p(on) -= 1;
    endif
    p(q == x(1)) = 1;
    p(q == x(n)) = n;
  endif
  p(isnan (p)) = 1;
  k = max (1, min (p, n - 1));
  w = 1 - (q - x(k)) ./ (x(k + 1) - x(k));
  r = y(k, :) .* w + y(k + 1, :) .* (1 - w);
endfunction
