% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Times Octave's interp1(..., "linear", "extrap") and, when they are built,
% our modules called from Octave through both bindings (the .oct files of
% oct_dir, the .mex files of mex_dir, copied under the names colblend_mex
% and vecblend_mex so that both are callable in one run), on the data files
% that peers.py wrote. One line per case and system goes to the results file:
%   case_name system ns_per_query
function peers_octave(data_dir, oct_dir, mex_dir, results_file)
  have_oct = ! isempty(oct_dir) && exist(fullfile(oct_dir, "colblend.oct"), "file");
  have_mex = ! isempty(mex_dir) && exist(fullfile(mex_dir, ["colblend." mexext()]), "file");
  if (have_oct)
    addpath(oct_dir);
  endif
  have_oct_vec = have_oct && exist(fullfile(oct_dir, "vecblend.oct"), "file");
  have_vec = have_mex && exist(fullfile(mex_dir, ["vecblend." mexext()]), "file");
  if (have_mex)
    scratch = tempname();
    mkdir(scratch);
    copyfile(fullfile(mex_dir, ["colblend." mexext()]), fullfile(scratch, ["colblend_mex." mexext()]));
    if (have_vec)
      copyfile(fullfile(mex_dir, ["vecblend." mexext()]), fullfile(scratch, ["vecblend_mex." mexext()]));
    endif
    addpath(scratch);
  endif
  cases = strsplit(strtrim(fileread(fullfile(data_dir, "cases.txt"))), "\n");
  out = fopen(results_file, "w");
  for c = 1:numel(cases)
    f = strsplit(strtrim(cases{c}), " ");
    name = f{1};
    n = str2double(f{2});
    cols = str2double(f{3});
    x = read_doubles(fullfile(data_dir, [name ".x.bin"]));
    y = reshape(read_doubles(fullfile(data_dir, [name ".y.bin"])), n, cols);
    xi = read_doubles(fullfile(data_dir, [name ".xi.bin"]));
    m = numel(xi);
    fprintf(out, "%s octave_interp1 %.4f\n", name,
            ns_per_query(@run_interp1, {x, y, xi}, m));
    if (have_oct)
      fprintf(out, "%s octave_native_colblend %.4f\n", name,
              ns_per_query(@run_colblend, {x, y, xi, int32(0)}, m));
    endif
    if (have_mex)
      fprintf(out, "%s octave_colblend %.4f\n", name,
              ns_per_query(@run_colblend_mex, {x, y, xi, int32(0)}, m));
    endif
    if (have_oct_vec && cols == 1)
      fprintf(out, "%s octave_native_vecblend %.4f\n", name,
              ns_per_query(@run_vecblend, {x, y, xi}, m));
    endif
    if (have_vec && cols == 1)
      fprintf(out, "%s octave_vecblend %.4f\n", name,
              ns_per_query(@run_vecblend_mex, {x, y, xi}, m));
    endif
    fflush(out);
  endfor
  fclose(out);
  if (have_mex)
    rmpath(scratch);
    confirm_recursive_rmdir(false, "local");
    rmdir(scratch, "s");
  endif
endfunction

% Each runner makes `reps` plain calls in a loop: a function handle around
% every call would cost Octave a few microseconds, as much as a small call.
function seconds = run_interp1(reps, x, y, xi)
  t = tic();
  for k = 1:reps
    r = interp1(x, y, xi, "linear", "extrap");
  endfor
  seconds = toc(t);
endfunction

function seconds = run_colblend(reps, x, y, xi, method)
  t = tic();
  for k = 1:reps
    r = colblend(x, y, xi, method);
  endfor
  seconds = toc(t);
endfunction

function seconds = run_vecblend(reps, x, y, xi)
  t = tic();
  for k = 1:reps
    r = vecblend(x, y, xi);
  endfor
  seconds = toc(t);
endfunction

function seconds = run_colblend_mex(reps, x, y, xi, method)
  t = tic();
  for k = 1:reps
    r = colblend_mex(x, y, xi, method);
  endfor
  seconds = toc(t);
endfunction

function seconds = run_vecblend_mex(reps, x, y, xi)
  t = tic();
  for k = 1:reps
    r = vecblend_mex(x, y, xi);
  endfor
  seconds = toc(t);
endfunction

% Median over at least 5 batches of calls, each batch long enough (2 ms) for
% the clock, with 0.3 s of calls in all.
function ns = ns_per_query(runner, args, m)
  runner(1, args{:});
  once = max(runner(1, args{:}), 1e-7);
  per_batch = max(1, ceil(2e-3 / once));
  batches = max(5, min(200, ceil(0.3 / (once * per_batch))));
  times = zeros(batches, 1);
  for b = 1:batches
    times(b) = runner(per_batch, args{:}) / per_batch;
  endfor
  ns = median(times) * 1e9 / m;
endfunction
