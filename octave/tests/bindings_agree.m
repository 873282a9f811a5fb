% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% The two bindings give the same bits: the same random calls of colblend and
% vecblend, every method and shape, run once with the .oct files of
% NATIVE_DIR on the path and once with the .mex files of MEX_DIR, compared
% bit for bit (NaN's bits included). Returns the number of failures.
function failures = bindings_agree (native_dir, mex_dir)
  calls = random_calls ();
  native = results_from (native_dir, "oct", calls);
  mex = results_from (mex_dir, "mex", calls);
  failures = 0;
  for i = 1:numel (calls)
    a = native{i};
    b = mex{i};
    if (ischar (a) || ischar (b))
      same = isequal (a, b);
    else
      same = isequal (size (a), size (b)) && isequal (class (a), class (b)) ...
             && isequal (typecast (a(:), "uint64"), typecast (b(:), "uint64"));
    endif
    if (! same)
      printf ("FAIL call %d (%s): native [%s], MEX [%s] differ\n", i, calls{i}.name, ...
              num2str (size (a)), num2str (size (b)));
      failures += 1;
    endif
  endfor
  printf ("bindings agree: %d calls, %d failure(s)\n", numel (calls), failures);
endfunction

% Each call's result with one folder's modules on the path; a refusal gives
% its identifier as the result.
function results = results_from (folder, extension, calls)
  addpath (folder);
  unwind_protect
    for name = {"colblend", "vecblend"}
      where = which (name{1});
      if (isempty (regexp (where, ['\.' extension '$'], "once")))
        error ("bindings_agree: %s is '%s', expected a .%s", name{1}, where, extension);
      endif
    endfor
    results = cell (size (calls));
    for i = 1:numel (calls)
      try
        results{i} = feval (calls{i}.fcn, calls{i}.args{:});
      catch err
        results{i} = err.identifier;
      end_try_catch
    endfor
  unwind_protect_cleanup
    rmpath (folder);
  end_unwind_protect
endfunction

function calls = random_calls ()
  rand ("state", 7);
  randn ("state", 7);
  calls = {};
  for trial = 1:60
    n = 2 + floor (200 * rand () ^ 2);
    switch (mod (trial, 4))
      case 0
        x = cumsum (0.01 + rand (1, n));            % rising, unequal
      case 1
        x = -fliplr (cumsum (0.01 + rand (1, n)));  % rising, from below zero
      case 2
        x = 5 - 0.25 * (0:n - 1);                   % falling, equal
      case 3
        x = linspace (-1, 3, n)';                   % rising, nearly equal
    endswitch
    span = max (x) - min (x);
    m = floor (300 * rand ());
    q = min (x) - 0.5 * span + 2 * span * rand (m, 1);
    q(rand (m, 1) < 0.05) = NaN;
    if (m > 0 && rand () < 0.3)
      q(1) = Inf;
    endif
    % query shapes: column, row, empty
    if (rand () < 0.5)
      q = q';
    endif
    if (trial == 13)
      q = [];
    endif
    % table shapes: n-by-1, n-by-c, n-by-c-by-p, n-by-0
    dims = {[n 1], [n 1 + floor(5 * rand())], [n 2 3], [n 0]}{1 + mod (trial, 4)};
    y = 100 * randn (dims);
    for code = {int32(0), int32(1), int32(-3)}
      calls{end + 1} = struct ("name", sprintf ("colblend n=%d m=%d table [%s] method %d", n, m, ...
                                                num2str (dims), code{1}), ...
                               "fcn", "colblend", "args", {{x, y, q, code{1}}});
    endfor
    calls{end + 1} = struct ("name", "colblend, 3 inputs", "fcn", "colblend", "args", {{x, y, q}});
    v = y(:, 1:min (1, columns (y)));
    if (isempty (v))
      v = randn (n, 1);
    endif
    % vecblend: both methods, N-D queries, a longer value vector
    qq = q;
    if (numel (q) >= 12 && rand () < 0.5)
      qq = reshape (q(1:12), 2, 3, 2);
    endif
    for method = {{}, {"equi"}, {"equi   "}, {"EQUI"}}
      calls{end + 1} = struct ("name", sprintf ("vecblend n=%d m=%d %s", n, m, strjoin (method{1}, "")), ...
                               "fcn", "vecblend", "args", {[{x, v, qq}, method{1}]});
    endfor
    calls{end + 1} = struct ("name", "vecblend, longer values", "fcn", "vecblend", ...
                             "args", {{x, [v; 1; 2], q, "equi"}});
  endfor
  % refusals give the same identifiers
  calls{end + 1} = struct ("name", "monotonicity", "fcn", "colblend", "args", {{[0 1 0.5], ones(3, 1), 1}});
  calls{end + 1} = struct ("name", "methodType", "fcn", "vecblend", "args", {{[0 1], [1 2], 1, 1}});
endfunction
