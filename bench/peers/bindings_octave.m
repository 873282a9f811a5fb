% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Times the native binding (the .oct files of OCT_DIR) against the MEX
% binding (the .mex files of MEX_DIR) in one Octave run, m = 1e6 queries
% unless said otherwise, calls of the two alternating: the .mex files are
% copied under the names colblend_mex and vecblend_mex so that both are
% callable side by side. Prints one table row per case, ns per query
% (median of the alternating batches) and the native binding's speed-up.
% OLD_DIR, when given, holds colblend_old and vecblend_old .mex files (a
% MEX binding built as it was before, zero-filling its result), timed in
% the same alternation.
function bindings_octave (oct_dir, mex_dir, old_dir = "")
  if (! isempty (old_dir))
    addpath (old_dir);
  endif
  with_mex_copies (oct_dir, mex_dir, @() run_cases (! isempty (old_dir)));
endfunction

function run_cases (with_old)
  rand ("state", 1);
  m = 1e6;
  n = 1000;
  equal = (0:n - 1)' * 0.5;
  unequal = cumsum (0.5 + rand (n, 1));
  v = rand (n, 1);
  table = rand (n, 8);
  q_equal = equal(end) * rand (m, 1);
  q_unequal = unequal(1) + (unequal(end) - unequal(1)) * rand (m, 1);
  small_x = cumsum (0.5 + rand (16, 1));
  small_q = small_x(1) + (small_x(end) - small_x(1)) * rand (10, 1);
  small_y = rand (16, 1);
  printf ("| call | m | native ns/query | MEX ns/query | native over MEX |");
  if (with_old)
    printf (" zero-filling MEX ns/query | native over it |");
  endif
  printf ("\n|---|---:|---:|---:|---:|%s\n", repmat ("---:|", 1, 2 * with_old));
  row ("vecblend \"equi\", n = 1000", m, with_old, "vecblend", equal, v, q_equal, "equi");
  row ("vecblend search, n = 1000", m, with_old, "vecblend", unequal, v, q_unequal);
  native = row ("colblend search, n = 1000, 8 columns", m, with_old, "colblend", unequal, table, q_unequal);
  row ("small call, colblend, n = 16, 1 column", 10, with_old, "colblend", small_x, small_y, small_q);
  row ("small call, vecblend, n = 16", 10, with_old, "vecblend", small_x, small_y, small_q);
  reference = batch_median (@() interp1 (unequal, table, q_unequal, "linear", "extrap"), 5, m);
  printf ("| interp1 (linear, extrap), n = 1000, 8 columns | %d | %.2f | | native %.1fx faster |\n", ...
          m, reference, reference / native);
endfunction

% Alternating batches of the calls of each binding; the median of each,
% ns per query. Plain calls by name: a function handle around each call
% would cost as much as a small call.
function native = row (name, m, with_old, fcn, varargin)
  per_batch = max (1, round (2e4 / m));
  rounds = 15;
  names = {fcn, [fcn "_mex"], [fcn "_old"]}(1:2 + with_old);
  t = zeros (rounds, numel (names));
  for b = 1:numel (names)
    batch (names{b}, 1, varargin{:});
  endfor
  for r = 1:rounds
    for b = 1:numel (names)
      t(r, b) = batch (names{b}, per_batch, varargin{:});
    endfor
  endfor
  ns = median (t, 1) * 1e9 / (per_batch * m);
  native = ns(1);
  printf ("| %s | %d | %.2f | %.2f | %.2fx |", name, m, ns(1), ns(2), ns(2) / ns(1));
  if (with_old)
    printf (" %.2f | %.2fx |", ns(3), ns(3) / ns(1));
  endif
  printf ("\n");
endfunction

function seconds = batch (fcn, count, varargin)
  switch (fcn)
    case "colblend"
      start = tic (); for k = 1:count, r = colblend (varargin{:}); endfor; seconds = toc (start);
    case "colblend_mex"
      start = tic (); for k = 1:count, r = colblend_mex (varargin{:}); endfor; seconds = toc (start);
    case "colblend_old"
      start = tic (); for k = 1:count, r = colblend_old (varargin{:}); endfor; seconds = toc (start);
    case "vecblend"
      start = tic (); for k = 1:count, r = vecblend (varargin{:}); endfor; seconds = toc (start);
    case "vecblend_mex"
      start = tic (); for k = 1:count, r = vecblend_mex (varargin{:}); endfor; seconds = toc (start);
    case "vecblend_old"
      start = tic (); for k = 1:count, r = vecblend_old (varargin{:}); endfor; seconds = toc (start);
  endswitch
endfunction

function ns = batch_median (call, rounds, m)
  t = zeros (rounds, 1);
  for r = 1:rounds
    t(r) = timed (call, 1);
  endfor
  ns = median (t) * 1e9 / m;
endfunction

function seconds = timed (call, count)
  start = tic ();
  for k = 1:count
    r = call ();
  endfor
  seconds = toc (start);
endfunction
