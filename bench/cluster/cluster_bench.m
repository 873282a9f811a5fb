% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% cluster_bench: what docs/cluster.md reports for the parallel package's
% servers, run by octave/tests/cluster_test.sh bench on its simulated nodes
% (node1..node3, which share this machine's processors).
%
%   cluster_bench (queries, rounds)
%
% For 1, 2 and 3 nodes, the blocks of `queries` queries x 8 columns
% (block_example, the search) with each node returning its whole block or
% its reduction; then the costs: connecting, the first call (which loads
% linblend), a call with nothing to do, and sending and fetching the same
% 8 bytes per query and column as the whole results (256 MB at 4e6
% queries). Each round times every way once, in an order that turns from
% round to round, after a warm-up round; the fastest of the rounds is
% printed. Every way's results are checked against one call here.
function cluster_bench (queries = 4e6, rounds = 9)
  pkg load linblend
  pkg load parallel
  [x, y, block_queries, reduce] = block_example ();
  hosts = {"node1", "node2", "node3"};
  one_call = colblend (x, y, block_queries (1, queries));
  bytes = 8 * numel (one_call);

  ways = {};
  for n = 1:3
    bounds = round (linspace (0, queries, n + 1));
    whole = @(k, m) colblend (x, y, block_queries (bounds(k) + 1, bounds(k + 1)));
    reduced = @(k, m) reduce (whole (k, m));
    expect_whole = arrayfun (@(k) one_call(bounds(k) + 1:bounds(k + 1), :), 1:n, "UniformOutput", false)';
    ways(end + 1, :) = {sprintf("%d node(s), each returning its whole block", n), n, whole, expect_whole};
    ways(end + 1, :) = {sprintf("%d node(s), each reducing its block", n), n, reduced, cellfun(reduce, expect_whole, "UniformOutput", false)};
  endfor
  c = pconnect (hosts, struct ("use_tls", false));
  unwind_protect
    cluster_blocks (c, @(k, m) [], 3);            % loads linblend everywhere
    best = Inf (rows (ways), 1);
    for r = 0:rounds
      for w = circshift (1:rows (ways), r)
        n = ways{w, 2};
        tic;
        got = cluster_blocks (c(1:n + 1), ways{w, 3}, n, "Package", "");
        t = toc;
        if (! isequal (got, ways{w, 4}))
          error ("cluster_bench: %s: not the results of one call", ways{w, 1});
        endif
        if (r > 0)
          best(w) = min (best(w), t);
        endif
      endfor
    endfor
    printf ("%d queries x 8 columns, the search, fastest of %d rounds after a warm-up:\n", queries, rounds);
    for w = 1:rows (ways)
      printf ("  %-48s %7.0f ms\n", ways{w, 1}, 1e3 * best(w));
    endfor

    % Sending: each node gets its share of the bytes and gives back their
    % number; fetching: each node makes its share and gives it back.
    share = round (linspace (0, bytes / 8, 4));
    data = arrayfun (@(k) zeros (share(k + 1) - share(k), 1), 1:3, "UniformOutput", false);
    send = @(k) rfeval (@numel, data{k}, 1, [], c(k + 1));
    fetch = @(k) rfeval (@(m) zeros (m, 1), share(k + 1) - share(k), 1, [], c(k + 1));
    transfer = {"sending", send; "fetching", fetch};
    cost = Inf (1, 3);
    for r = 0:rounds
      for t = 1:2
        tic;
        for k = 1:3
          transfer{t, 2} (k);
        endfor
        for k = 1:3
          precv (c(k + 1));
        endfor
        if (r > 0)
          cost(t) = min (cost(t), toc);
        endif
      endfor
      tic;
      cluster_blocks (c, @(k, m) [], 3, "Package", "");
      if (r > 0)
        cost(3) = min (cost(3), toc);
      endif
    endfor
  unwind_protect_cleanup
    sclose (c);
  end_unwind_protect

  % Connecting and the first call (which loads linblend) on fresh
  % connections.
  connect = Inf (1, 3);
  first = Inf (1, 3);
  for r = 1:rounds
    for n = 1:3
      tic;
      c = pconnect (hosts(1:n), struct ("use_tls", false));
      connect(n) = min (connect(n), toc);
      tic;
      cluster_blocks (c, @(k, m) [], n);
      first(n) = min (first(n), toc);
      sclose (c);
    endfor
  endfor
  printf ("costs, fastest of %d:\n", rounds);
  printf ("  pconnect to 1, 2, 3 nodes                        %s ms\n", sprintf ("%5.0f", 1e3 * connect));
  printf ("  first call (pkg load linblend) on 1, 2, 3 nodes  %s ms\n", sprintf ("%5.0f", 1e3 * first));
  printf ("  a call with nothing to do, 3 nodes               %5.1f ms\n", 1e3 * cost(3));
  printf ("  sending %.0f MB, a third to each node           %5.0f ms\n", bytes / 1e6, 1e3 * cost(1));
  printf ("  fetching %.0f MB, a third from each node        %5.0f ms\n", bytes / 1e6, 1e3 * cost(2));
endfunction
