% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% [EDGES, Q] = __blend_large_call_data__ ()
%   Internal to the self-tests of colblend and vecblend.
%
%   Edges and queries for the large calls: n edges, unequally spaced or
%   exactly equally spaced, rising or falling (EDGES: a row per edge
%   vector, with true where it is equally spaced); m queries at random,
%   inside and beyond the edges, in order and not, on every 7th edge
%   exactly, NaN and infinite. Past the sizes where the bracket table, the
%   pair table, the blocks and the NaN pass start. The state of rand is
%   left as it was.
function [edges, q] = __blend_large_call_data__ ()
  n = 5000;
  m = 60000;
  state = rand ("state");
  rand ("state", 23);
  unequal = cumsum (0.25 + rand (n, 1));
  equal = 3 + 0.5 * (0:n - 1)';
  edges = {unequal, false; flipud(unequal), false; equal, true; flipud(equal), true};
  span = equal(end) - equal(1);
  q = [equal(1) - 0.1 * span + 1.2 * span * rand(m / 2, 1);
       sort(equal(1) + span * rand (m / 2 - n, 1));
       unequal(1:7:end); equal(1:7:end); NaN; Inf; -Inf];
  q = [q; zeros(m - numel (q), 1) + equal(2)];
  rand ("state", state);
endfunction
