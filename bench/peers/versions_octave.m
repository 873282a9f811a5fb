% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% The speed of one Octave version: the native binding (the .oct files of
% OCT_DIR), the MEX binding (the .mex files of MEX_DIR, copied under the names
% colblend_mex and vecblend_mex) and interp1 (..., "linear", "extrap"), every
% call of either binding right after one of interp1; m = 1e6 random queries
% inside n = 1000 unequal edges, search method, 1 column (vecblend) and 8 columns (colblend).
% Prints one table row per case: ns per query (median of the rounds) and
% interp1's time over the native binding's, which compares versions whose
% machines or moments differ.
function versions_octave (oct_dir, mex_dir, rounds = 12)
  with_mex_copies (oct_dir, mex_dir, @() run_cases (rounds));
endfunction

function run_cases (rounds)
  rand ("state", 1);
  m = 1e6;
  n = 1000;
  x = cumsum (0.5 + rand (n, 1));
  v = rand (n, 1);
  table = rand (n, 8);
  q = x(1) + (x(end) - x(1)) * rand (m, 1);
  printf ("| Octave %s | native ns/query | MEX ns/query | interp1 ns/query | interp1 over native |\n", ...
          OCTAVE_VERSION);
  printf ("|---|---:|---:|---:|---:|\n");
  row ("1 column (vecblend)", m, rounds, @() vecblend (x, v, q), @() vecblend_mex (x, v, q), ...
       @() interp1 (x, v, q, "linear", "extrap"));
  row ("8 columns (colblend)", m, rounds, @() colblend (x, table, q), @() colblend_mex (x, table, q), ...
       @() interp1 (x, table, q, "linear", "extrap"));
endfunction

% A handle's own cost is a few hundred nanoseconds a call, nothing against
% a call of 1e6 queries. Every call of ours comes right after a call of
% interp1 (PEER), both timed, with the last result freed before each: each
% binding finds the memory as interp1's temporaries leave it, never as the
% other binding does, and the two bindings take turns going first.
function row (name, m, rounds, native, mex, peer)
  ours = {native, mex};
  t = zeros (rounds, 3);
  peer_times = zeros (rounds, 2);
  r = native (); r = mex (); r = peer ();  % warm-up: loads the modules, touches the memory
  for k = 1:rounds
    for c = circshift (1:2, k)
      r = [];
      start = tic ();
      r = peer ();
      peer_times(k, c) = toc (start);
      r = [];
      start = tic ();
      r = ours{c} ();
      t(k, c) = toc (start);
    endfor
  endfor
  t(:, 3) = median (peer_times, 2);
  ns = median (t, 1) * 1e9 / m;
  printf ("| %s | %.2f | %.2f | %.1f | %.1fx |\n", name, ns(1), ns(2), ns(3), ns(3) / ns(1));
endfunction
