% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% block_example: the table, the queries and the reduction that the examples
% of work split into blocks share (parallel_blocks, cluster_blocks' test,
% array_job), so that every form computes the same numbers.
%
%   [x, y, block_queries, reduce] = block_example ()
%
% x, y: a table of 1000 edges 0.5 apart and 8 columns.
% block_queries (first, last): the queries first to last of a sequence that
% spreads from -10 to 510 in no order (both ends extrapolated); each query
% is the same wherever it is made, so a worker, a node or a job can make its
% own block instead of receiving it.
% reduce (r): the sum, the least and the largest value of each column of a
% block's result (3-by-8), 192 bytes in place of 8 bytes per query and column.
%
% The handles hold no reference to this file: they can be sent to another
% Octave process and run there.
function [x, y, block_queries, reduce] = block_example ()
  n = 1000;
  columns = 8;
  x = 0.5 * (0:n - 1)';
  y = reshape (sin (0.001 * (0:n * columns - 1)), n, columns);
  block_queries = @(first, last) -10 + 520 * mod ((first:last)' * 0.6180339887498949, 1);
  reduce = @(r) [sum(r, 1); min(r, [], 1); max(r, [], 1)];
endfunction
