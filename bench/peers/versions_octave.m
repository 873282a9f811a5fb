% The speed of one Octave version: the native binding (the .oct files of
% OCT_DIR), the MEX binding (the .mex files of MEX_DIR, copied under the names
% colblend_mex and vecblend_mex) and interp1 (..., "linear", "extrap"), each
% round calling the three in turn, m = 1e6 random queries inside n = 1000
% unequal edges, search method, 1 column (vecblend) and 8 columns (colblend).
% Prints one table row per case: ns per query (median of the rounds) and
% interp1's time over the native binding's, which compares versions whose
% machines or moments differ.
function versions_octave (oct_dir, mex_dir, rounds = 12)
  scratch = tempname ();
  mkdir (scratch);
  unwind_protect
    for name = {"colblend", "vecblend"}
      copyfile (fullfile (mex_dir, [name{1} "." mexext()]), fullfile (scratch, [name{1} "_mex." mexext()]));
    endfor
    addpath (oct_dir, scratch);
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
  unwind_protect_cleanup
    rmpath (scratch);
    confirm_recursive_rmdir (false, "local");
    rmdir (scratch, "s");
  end_unwind_protect
endfunction

% A handle's own cost is a few hundred nanoseconds a call, nothing against
% a call of 1e6 queries. The last result is freed before each call, and the
% order of the contenders turns from round to round: interp1 leaves the
% memory in another state than our calls (its temporaries), and whoever ran
% after it every time would pay for that alone.
function row (name, m, rounds, varargin)
  t = zeros (rounds, numel (varargin));
  for c = 1:numel (varargin)
    r = varargin{c} ();  % warm-up: loads the module, touches the memory
  endfor
  for k = 1:rounds
    for c = circshift (1:numel (varargin), k)
      r = [];
      start = tic ();
      r = varargin{c} ();
      t(k, c) = toc (start);
    endfor
  endfor
  ns = median (t, 1) * 1e9 / m;
  printf ("| %s | %.2f | %.2f | %.1f | %.1fx |\n", name, ns(1), ns(2), ns(3), ns(3) / ns(1));
endfunction
