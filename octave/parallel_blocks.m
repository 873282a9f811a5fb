% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% parallel_blocks: colblend on local worker processes, each worker
% interpolating and reducing its own block of queries, so that only a few
% numbers per block come back; checked bit for bit against one call of
% colblend in this process.
%
%   parallel_blocks ()                          % 4 workers, 4e6 queries, 8 columns
%   parallel_blocks (workers, queries)          % the check alone
%   parallel_blocks (workers, queries, rounds)  % and the time of four ways to do it
%
% With rounds > 0, after one warm-up round, each round times once each, in
% an order that turns from round to round: one call of colblend here and the
% blocks' reductions of its result; parcellfun with each worker returning
% its whole block; parcellfun with each worker reducing its block; a serial
% loop over the same blocks; and, for scale, the one call alone, not
% reduced, and parcellfun with nothing to do. It prints the fastest time of
% each.
%
% Needs Debian's octave-parallel (apt-get install octave-parallel; this
% function loads it), and colblend on the path: pkg load linblend, or addpath
% of the build's octave/ folder. parcellfun's workers are Octave processes of
% their own, and every job hands them this process's path and folder, so
% they find colblend where this process does.
%
% On more than one machine: cluster_blocks (the parallel package's servers,
% one per node) and array_job with array_combine (a batch scheduler's array
% jobs); docs/cluster.md tells how.
function parallel_blocks (workers = 4, queries = 4e6, rounds = 0)
  % A worker that cannot find colblend fails with no more than "execution
  % error", so both needs are checked here first.
  if (exist ("colblend") != 3)
    error ("parallel_blocks:noColblend", ...
           "colblend is not on the path: pkg load linblend, or addpath the build's octave/ folder");
  endif
  if (isempty (ver ("parallel")))
    error ("parallel_blocks:noParallel", ...
           "parcellfun comes with octave-parallel: apt-get install octave-parallel (Debian), then run this again");
  endif
  pkg load parallel

  % The table and the queries of block_example: one block of queries per
  % worker, given by its first and last index. The worker makes its queries
  % itself (as it would read its own file), so that no large input travels
  % either, and reduces its block's result (reduce: 3-by-8 per block). The
  % table goes to the workers inside the function handles; a worker runs
  % what the handles hold, and cannot see this file's subfunctions.
  [x, y, block_queries, reduce] = block_example ();
  bounds = round (linspace (0, queries, workers + 1));
  first = num2cell (bounds(1:end - 1) + 1);
  last = num2cell (bounds(2:end));
  printf ("colblend on %d workers, %d queries in %d blocks, %d columns\n", workers, queries, workers, columns (y));
  options = {"UniformOutput", false, "VerboseLevel", 0};

  for method = {int32(0), int32(1)}        % the search, the uniform grid
    interpolate = @(a, b) colblend (x, y, block_queries (a, b), method{1});
    interpolate_and_reduce = @(a, b) reduce (colblend (x, y, block_queries (a, b), method{1}));
    reduced = parcellfun (workers, interpolate_and_reduce, first, last, options{:});
    whole = parcellfun (workers, interpolate, first, last, options{:});

    % The same in this process: one call over every query.
    one_call = colblend (x, y, block_queries (1, queries), method{1});
    for k = 1:workers
      in_block = first{k}:last{k};
      check (whole{k}, one_call(in_block, :), sprintf ("method %d, block %d, values", method{1}, k));
      check (reduced{k}, reduce (one_call(in_block, :)), sprintf ("method %d, block %d, reduced", method{1}, k));
    endfor
    printf ("  method %d: every block the same bits as one call, whole and reduced\n", method{1});
  endfor

  if (rounds > 0)
    % Every way gives the blocks' reductions, with the search.
    ways = {"one call here, the blocks reduced here", ...
            @() reduce_rows (colblend (x, y, block_queries (1, queries)), first, last, reduce);
            "parcellfun, each worker returning its whole block", ...
            @() cellfun (reduce, parcellfun (workers, @(a, b) colblend (x, y, block_queries (a, b)), ...
                                             first, last, options{:}), options{1:2});
            "parcellfun, each worker reducing its block", ...
            @() parcellfun (workers, @(a, b) reduce (colblend (x, y, block_queries (a, b))), ...
                            first, last, options{:});
            "serial loop over the same blocks, each reduced", ...
            @() cellfun (@(a, b) reduce (colblend (x, y, block_queries (a, b))), first, last, options{1:2});
            "(the one call alone, not reduced)", ...
            @() colblend (x, y, block_queries (1, queries));
            "(parcellfun, each worker doing nothing)", ...
            @() parcellfun (workers, @(a, b) 0, first, last, options{3:4})};
    expected = reduce_rows (colblend (x, y, block_queries (1, queries)), first, last, reduce);
    best = Inf (rows (ways), 1);
    for r = 0:rounds                      % round 0 warms up and is not counted
      for w = circshift (1:rows (ways), r)
        tic;
        got = ways{w, 2} ();
        t = toc;
        if (w <= 4)                       % the last two give no reductions
          check (got, expected, ways{w, 1});
        endif
        if (r > 0)
          best(w) = min (best(w), t);
        endif
      endfor
    endfor
    printf ("the search, fastest of %d rounds after a warm-up, each way giving the blocks' reductions:\n", rounds);
    for w = 1:rows (ways)
      printf ("  %-52s %7.0f ms\n", ways{w, 1}, 1e3 * best(w));
    endfor
  endif
endfunction

function s = reduce_rows (r, first, last, reduce)
  s = cellfun (@(a, b) reduce (r(a:b, :)), first, last, "UniformOutput", false);
endfunction

% Fails unless got and want have the same class, size and bits (NaN and the
% sign of zero included), whether arrays or cells of arrays.
function check (got, want, what)
  if (iscell (want))
    if (! iscell (got) || ! isequal (size (got), size (want)))
      error ("parallel_blocks:differs", "%s: %s instead of a %s cell", what, class (got), mat2str (size (want)));
    endif
    for k = 1:numel (want)
      check (got{k}, want{k}, sprintf ("%s, block %d", what, k));
    endfor
  elseif (! strcmp (class (got), class (want)) || ! isequal (size (got), size (want))
          || any (typecast (got(:), "uint64") != typecast (want(:), "uint64")))
    error ("parallel_blocks:differs", "%s: not the same bits as one call in this process", what);
  endif
endfunction
