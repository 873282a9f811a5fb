% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% One build's share of a round of workloads.py: the .oct files of OCT_DIR
% timed on every workload that CASES_FILE lists, one line a workload:
%   name edge_file query_file n columns uniform
% (uniform 1 where the edges are equally spaced, so the uniform grid is
% timed too). One column calls vecblend, more call colblend and interp1.
% Values are rand (n, columns) from a fixed state: their bits do not move
% the time. Writes one line per workload and contender to RESULTS_FILE:
%   name contender seconds
% for our calls and the floor the median of CALLS calls (at most 3 of
% 0.1 s or more), after one call of each to warm up. Their calls
% alternate, the first of each turn rotating, each finding the last result
% freed, so that they share the machine's slow spells and meet the memory
% alike. interp1, a hundred times slower, is timed in one call after them
% (warmed up in the process's first).
function workloads_octave (data_dir, oct_dir, cases_file, results_file, calls)
  addpath (oct_dir);
  cases = strsplit (strtrim (fileread (cases_file)), "\n");
  out = fopen (results_file, "w");
  for k = 1:numel (cases)
    f = strsplit (strtrim (cases{k}), " ");
    [name, n, cols, uniform] = deal (f{1}, str2double (f{4}), str2double (f{5}), f{6} == "1");
    x = read_doubles (fullfile (data_dir, f{2}));
    xi = read_doubles (fullfile (data_dir, f{3}));
    rand ("state", n);
    y = rand (n, cols);
    [labels, calls_of] = contenders (x, y, xi, cols, uniform);
    t = time_alternating (calls_of, calls);
    if (cols > 1)
      labels{end + 1} = "interp1";
      t(end + 1) = time_interp1 (x, y, xi);
    endif
    for c = 1:numel (labels)
      fprintf (out, "%s %s %.9g\n", name, labels{c}, t(c));
    endfor
    fflush (out);
    clear x xi y calls_of;
  endfor
  fclose (out);
endfunction

% The floor is one pass over the queries that writes m values, xi + 1,
% whatever the columns.
function [labels, calls_of] = contenders (x, y, xi, cols, uniform)
  labels = {"search", "floor"};
  if (cols == 1)
    calls_of = {@() vecblend (x, y, xi), @() xi + 1};
    uniform_call = @() vecblend (x, y, xi, "equi");
  else
    calls_of = {@() colblend (x, y, xi, int32 (0)), @() xi + 1};
    uniform_call = @() colblend (x, y, xi, int32 (1));
  endif
  if (uniform)
    labels{end + 1} = "uniform";
    calls_of{end + 1} = uniform_call;
  endif
endfunction

function seconds = time_interp1 (x, y, xi)
  persistent warm = false;
  if (! warm)
    r = interp1 (x, y, xi, "linear", "extrap");
    warm = true;
  endif
  r = [];
  start = tic ();
  r = interp1 (x, y, xi, "linear", "extrap");
  seconds = toc (start);
endfunction

% A handle costs a few hundred nanoseconds a call, nothing against a call
% of 1e6 queries. Calls of a tenth of a second (1e7 edges) vary little and
% take the most time: three of them suffice.
function t = time_alternating (calls_of, calls)
  nc = numel (calls_of);
  slowest = 0;
  for c = 1:nc
    start = tic ();
    r = calls_of{c} ();
    slowest = max (slowest, toc (start));
  endfor
  if (slowest > 0.1)
    calls = min (calls, 3);
  endif
  times = zeros (calls, nc);
  for k = 1:calls
    for c = circshift (1:nc, k)
      r = [];
      start = tic ();
      r = calls_of{c} ();
      times(k, c) = toc (start);
    endfor
  endfor
  t = median (times, 1);
endfunction
