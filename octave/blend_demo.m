% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% The modules inside Octave: the worked examples, then one line comparing
% colblend with interp1 on a 1e6-query, 8-column table, and, given the
% folder of the MEX binding's modules, one line timing the native binding
% against it. Needs the folder with colblend.oct (and vecblend.oct, when
% built) on the path.
function blend_demo (mex_dir = "")
  x = [0 1 2 3];
  y = 10 * [1 2 3] + ((1:4)').^2;
  xi = [-0.5 1.25 3.5];
  printf ("== GNU Octave %s, modules from %s ==\n", version (), fileparts (which ("colblend")));
  printf ("colblend, worked example: x = 0:3, y(i,c) = 10c + i^2, xi = (-0.5, 1.25, 3.5)\n");
  for code = int32 ([1 0])
    r = colblend (x, y, xi, code);
    printf ("  method %d, columns of the 3-by-3 result:%s\n", code, ...
            sprintf ("  (%g, %g, %g)", r));
  endfor

  if (exist ("vecblend") == 3)
    x = [0 1 3 7];
    y = [10 20 45 30];
    printf ("vecblend, unequally spaced edges: x = (0, 1, 3, 7), y = (10, 20, 45, 30), xi = 2\n");
    printf ("  \"equi\": %g   search: %g\n", vecblend (x, y, 2, "equi"), vecblend (x, y, 2));
  endif

  % The table of the substitute-host demo: 1000 edges 0.5 apart, 8 columns,
  % 1e6 queries from -10 to 510 (extrapolated at both ends).
  n = 1000;
  columns = 8;
  m = 1e6;
  x = 0.5 * (0:n - 1)';
  y = reshape (sin (0.001 * (0:n * columns - 1)), n, columns);
  rand ("state", 42);
  q = -10 + 520 * rand (m, 1);
  grid = best_time (@() colblend (x, y, q, int32 (1)));
  search = best_time (@() colblend (x, y, q));
  reference = best_time (@() interp1 (x, y, q, "linear", "extrap"));
  worst = max (max (abs (colblend (x, y, q) - interp1 (x, y, q, "linear", "extrap"))));
  printf (["colblend against interp1, 1e6 queries x 8 columns, ns per query: colblend %.2f (uniform grid), " ...
           "%.2f (search), interp1 (linear, extrap) %.1f: colblend %.1fx / %.1fx faster; " ...
           "largest difference %.3g\n"], ...
          1e9 * grid / m, 1e9 * search / m, 1e9 * reference / m, reference / grid, reference / search, worst);

  % The same search call through the native binding (the .oct on the path)
  % and through the MEX binding, alternating.
  if (! isempty (mex_dir) && exist (fullfile (mex_dir, ["colblend." mexext()]), "file"))
    [~, ~, ext] = fileparts (which ("colblend"));
    native = Inf;
    mex = Inf;
    for k = 1:3
      native = min (native, best_time (@() colblend (x, y, q)));
      addpath (mex_dir);
      mex = min (mex, best_time (@() colblend (x, y, q)));
      rmpath (mex_dir);
    endfor
    printf (["colblend through the native binding (%s) against the MEX binding (.%s), the same search call: " ...
             "%.2f against %.2f ns per query, %.1fx faster\n"], ext, mexext (), 1e9 * native / m, 1e9 * mex / m, ...
            mex / native);
  endif
endfunction

% The shortest of five runs.
function t = best_time (fcn)
  t = Inf;
  for k = 1:5
    start = tic ();
    r = fcn ();
    t = min (t, toc (start));
  endfor
endfunction
