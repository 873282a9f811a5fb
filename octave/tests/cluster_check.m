% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% cluster_check: the checks that cluster_test.sh runs on its simulated
% nodes, one call per check; each fails by error (octave-cli then exits
% non-zero) and prints one line when it passes.
%
%   cluster_check ("servers", queries)     three nodes, both methods, whole and reduced
%   cluster_check ("netcellfun", queries)  docs/cluster.md's netcellfun form
%   cluster_check ("no_package")           a node without linblend fails the call
%   cluster_check ("dies", marks)          a node killed while it runs a block
%   cluster_check ("freezes", marks)       a node that stops answering
%   cluster_check ("array", folder, jobs, queries, method)   array_job's files
%   cluster_check ("array_incomplete", folder, jobs)         a job's file is missing
%
% Needs linblend installed (pkg load linblend) and octave/ on the path.
function cluster_check (what, varargin)
  pkg load linblend
  [x, y, block_queries, reduce] = block_example ();
  switch (what)
    case "servers"
      check_servers (varargin{1}, x, y, block_queries, reduce);
    case "netcellfun"
      check_netcellfun (varargin{1}, x, y, block_queries, reduce);
    case "no_package"
      % node4 has the parallel package but not linblend.
      expect_refusal (@() cluster_blocks ({"node1", "node2", "node4"}, @(k, n) k, 3), ...
                      "cluster_blocks:load", "node node4: pkg load linblend failed: package linblend is not installed");
    case {"dies", "freezes"}
      % Block k of three runs on node k (each free node takes the next
      % block). The last node's block says that it started, in a file the
      % test watches, and waits; the test then kills that node's processes,
      % or stops them. The others finish at once.
      marks = varargin{1};
      block = @(k, n) system (sprintf ("[ %d -lt 3 ] || { touch %s/block-%d; sleep 60; }", k, marks, k));
      if (strcmp (what, "dies"))
        expect_refusal (@() cluster_blocks ({"node1", "node2", "node3"}, block, 3, "Timeout", 30), ...
                        "cluster_blocks:lost", "node node3 (block 3): the connection broke");
      else
        expect_refusal (@() cluster_blocks ({"node1", "node2", "node3"}, block, 3, "Timeout", 5), ...
                        "cluster_blocks:timeout", "no answer within 5 s from node3 (block 3)");
      endif
    case "array"
      [folder, jobs, queries, method] = varargin{:};
      [reduced, whole, rows] = array_combine (folder, jobs);
      one_call = colblend (x, y, block_queries (1, queries), int32 (method));
      same_bits (whole, one_call, "the jobs' whole results");
      last = cumsum (rows);
      first = last - rows + 1;
      for k = 1:jobs
        same_bits (reduced{k}, reduce (one_call(first(k):last(k), :)), sprintf ("job %d's reduction", k));
      endfor
      % Nothing else: no hidden file of a killed run is left either.
      names = setdiff ({dir(folder).name}, {".", ".."});
      if (! isequal (sort (names), arrayfun (@(k) sprintf ("job-%d-of-%d.mat", k, jobs), 1:jobs, "UniformOutput", false)))
        error ("cluster_check:files", "%s holds %s", folder, strjoin (names, ", "));
      endif
      printf ("array: %d jobs' files and nothing else, method %d: the same bits as one call, whole and reduced\n", jobs, method);
    case "array_incomplete"
      [folder, jobs] = varargin{:};
      expect_refusal (@() array_combine (folder, jobs), "array_combine:missing", ...
                      sprintf ("job 2 of %d left no result: no file %s (run job 2 again)", ...
                               jobs, fullfile (folder, sprintf ("job-2-of-%d.mat", jobs))));
      % A file cut short is refused as well.
      damaged = tempname ();
      copyfile (folder, damaged);
      unwind_protect
        one = fullfile (damaged, sprintf ("job-1-of-%d.mat", jobs));
        bytes = fileread (one);
        fid = fopen (one, "w");
        fwrite (fid, bytes(1:floor (end / 2)));
        fclose (fid);
        expect_refusal (@() array_combine (damaged, jobs), "array_combine:damaged", ...
                        sprintf ("job 1 of %d: %s cannot be read", jobs, one));
      unwind_protect_cleanup
        confirm_recursive_rmdir (false, "local");
        rmdir (damaged, "s");
      end_unwind_protect
    otherwise
      error ("cluster_check: no check %s", what);
  endswitch
endfunction

% Three blocks on node1, node2 and node3, each loading linblend from the
% installation the test made; every block the same bits as one call here.
function check_servers (queries, x, y, block_queries, reduce)
  hosts = {"node1", "node2", "node3"};
  here = pkg ("list", "linblend"){1}.dir;
  bounds = round (linspace (0, queries, 4));
  rows_of = @(k) bounds(k) + 1:bounds(k + 1);
  for method = int32 ([0 1])
    one_call = colblend (x, y, block_queries (1, queries), method);
    whole_block = @(k, n) colblend (x, y, block_queries (bounds(k) + 1, bounds(k + 1)), method);
    reduced_block = @(k, n) reduce (whole_block (k, n));
    for way = {"whole", whole_block, @(r) r; "reduced", reduced_block, reduce}'
      [results, nodes, loaded] = cluster_blocks (hosts, way{2}, 3);
      if (! isequal (sort (nodes'), hosts) || any (strcmp (nodes, gethostname ())))
        error ("cluster_check:nodes", "the blocks ran on %s, not once on each of %s", ...
               strjoin (nodes', ", "), strjoin (hosts, ", "));
      endif
      if (! isequal (sort ({loaded.host}), hosts) || ! all (strcmp ({loaded.dir}, here)))
        error ("cluster_check:loaded", "linblend loaded from %s on %s, not from %s on each node", ...
               strjoin ({loaded.dir}, ", "), strjoin ({loaded.host}, ", "), here);
      endif
      for k = 1:3
        same_bits (results{k}, way{3} (one_call(rows_of (k), :)), ...
                   sprintf ("method %d, %s, block %d from %s", method, way{1}, k, nodes{k}));
      endfor
    endfor
  endfor
  printf ("servers: node1, node2 and node3 each loaded linblend; both methods, whole and reduced, the same bits as one call\n");
endfunction

% The parallel package alone, as docs/cluster.md shows it: pconnect without
% TLS, one process per node, an ErrorHandler that brings each node's message
% back (first without linblend loaded there), reval of pkg load.
function check_netcellfun (queries, x, y, block_queries, reduce)
  pkg load parallel
  c = pconnect ({"node1", "node2", "node3"}, struct ("use_tls", false));
  unwind_protect
    network_set (c, "nlocaljobs", 1);
    bounds = round (linspace (0, queries, 4));
    block = @(k) reduce (colblend (x, y, block_queries (bounds(k) + 1, bounds(k + 1))));
    on_error = @(err, k) sprintf ("block %d: %s", k, err.message);
    got = netcellfun (c, block, {1; 2; 3}, "UniformOutput", false, "ErrorHandler", on_error);
    for k = 1:3
      want = sprintf ("block %d: 'colblend' undefined", k);
      if (! ischar (got{k}) || ! strncmp (got{k}, want, numel (want)))
        error ("cluster_check:handler", "block %d without pkg load: %s, not the node's message (%s...)", k, disp (got{k}), want);
      endif
    endfor
    reval ("pkg load linblend", c);
    got = netcellfun (c, block, {1; 2; 3}, "UniformOutput", false, "ErrorHandler", on_error);
    one_call = colblend (x, y, block_queries (1, queries));
    for k = 1:3
      same_bits (got{k}, reduce (one_call(bounds(k) + 1:bounds(k + 1), :)), sprintf ("netcellfun, block %d", k));
    endfor
  unwind_protect_cleanup
    sclose (c);
  end_unwind_protect
  printf ("netcellfun: the nodes' own message without pkg load (%s); after reval of pkg load the same bits as one call\n", ...
          "'colblend' undefined");
endfunction

function same_bits (got, want, what)
  if (! strcmp (class (got), class (want)) || ! isequal (size (got), size (want))
      || any (typecast (got(:), "uint64") != typecast (want(:), "uint64")))
    error ("cluster_check:differs", "%s: not the same bits as one call", what);
  endif
endfunction

% f must fail with this identifier and a message that begins with start.
function expect_refusal (f, id, start)
  tic;
  try
    f ();
  catch e
    if (! strcmp (e.identifier, id) || ! strncmp (e.message, start, numel (start)))
      error ("cluster_check:wrongError", "expected %s (%s...), got %s: %s", id, start, e.identifier, e.message);
    endif
    printf ("refused after %.1f s as expected: %s\n", toc, e.message);
    return;
  end_try_catch
  error ("cluster_check:noError", "expected %s (%s...), but the call succeeded", id, start);
endfunction
