% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% cluster_blocks: blocks of work on the parallel package's servers, one
% server per node: connects, loads linblend on every node, runs a block
% function there for every block and brings each block's result back.
%
%   results = cluster_blocks (hosts, block, blocks)
%   [results, nodes, loaded] = cluster_blocks (hosts, block, blocks, name, value, ...)
%
% hosts: a cell of host names, each running octave-pserver (started with
% --no-auth, as a user other than root; docs/cluster.md), or connections that
% pconnect made (these stay open unless the call fails). block: a function handle that a node calls
% as block (k, blocks) for k = 1..blocks; it should make or read its own
% input and reduce its own result, so that little travels. Each free node
% takes the next block. results{k} is what block k returned, nodes{k} the
% host name of the node that ran it, loaded(i) the host name (.host) and the
% folder of the package (.dir) on the i-th node.
%
% Options:
%   "Package"  the package that every node loads before its first block
%              (default "linblend"; "" for none).
%   "Timeout"  seconds to wait for any answer (default 600). A node that
%              stops answering fails the call after this time; one whose
%              server dies fails it at once.
%
% Errors, each naming the node: cluster_blocks:connect (pconnect failed),
% cluster_blocks:load (the package did not load there, with the node's
% message), cluster_blocks:block (the block function failed there, with the
% node's message), cluster_blocks:lost (the node's connection broke: its
% server died, or the network), cluster_blocks:timeout. On any error the
% connections are closed, so the servers' processes for this call end.
%
% The connections have no authentication and no encryption (Debian's
% octave-parallel is built without TLS): use them on an isolated network.
function [results, nodes, loaded] = cluster_blocks (hosts, block, blocks, varargin)
  if (nargin < 3 || ! (iscellstr (hosts) || isa (hosts, "pconnections"))
      || ! is_function_handle (block) || ! isscalar (blocks) || blocks != fix (blocks) || blocks < 1)
    print_usage ();
  endif
  parser = inputParser ();
  parser.FunctionName = "cluster_blocks";
  parser.addParameter ("Package", "linblend", @ischar);
  parser.addParameter ("Timeout", 600, @(t) isscalar (t) && t > 0);
  parser.parse (varargin{:});
  package = parser.Results.Package;
  timeout = parser.Results.Timeout;
  if (isempty (ver ("parallel")))
    error ("cluster_blocks:noParallel", ...
           "pconnect comes with octave-parallel: apt-get install octave-parallel (Debian), then run this again");
  endif
  pkg load parallel

  opened = ! isa (hosts, "pconnections");
  if (opened)
    try
      c = pconnect (hosts, struct ("use_tls", false));
    catch e
      error ("cluster_blocks:connect", "pconnect to %s: %s", strjoin (hosts, ", "), e.message);
    end_try_catch
  else
    c = hosts;
  endif
  info = network_get_info (c);
  servers = find (! [info.local_machine]);
  names = {info(servers).peername};

  % What a node runs: f inside cellfun, whose ErrorHandler turns an error
  % there into its message, so that the message comes back instead of
  % breaking the connection. Every answer also says which host made it.
  % These handles are sent to the nodes, so they use no subfunction.
  guard = @(f, args) cellfun (@(varargin) {true, gethostname(), f(varargin{:})}, args{:}, ...
                              "ErrorHandler", @(e, varargin) {false, gethostname(), e.message}, ...
                              "UniformOutput", false){1};
  % Loading a package prints nothing and returns nothing: evalc gives the
  % value that cellfun needs; then the folders of the loaded packages of
  % that name (none if the load did not take).
  loaded_dirs = @(list) cellfun (@(p) p.dir, list(cellfun (@(p) p.loaded, list)), "UniformOutput", false);
  load_package = @(name) {evalc(sprintf("pkg load %s", name)), loaded_dirs(pkg("list", name))}{2};

  results = cell (blocks, 1);
  nodes = cell (blocks, 1);
  loaded = struct ("host", names, "dir", "");
  succeeded = false;
  unwind_protect
    if (! isempty (package))
      for i = 1:numel (servers)
        send (c, servers(i), names{i}, "loading the package", guard, load_package, {{package}});
      endfor
      for i = 1:numel (servers)
        [ok, host, value] = answer (c, servers(i), names{i}, timeout, "loading the package");
        if (! ok || isempty (value))
          if (ok)
            value = sprintf ("no package %s is loaded there after pkg load", package);
          endif
          error ("cluster_blocks:load", "node %s: pkg load %s failed: %s", node_name (names{i}, host), package, value);
        endif
        loaded(i).host = host;
        loaded(i).dir = value{1};
      endfor
    endif

    busy = zeros (1, numel (servers));    % the block each node runs, 0: none
    next = 1;
    while (next <= blocks || any (busy))
      for i = find (busy == 0)
        if (next > blocks)
          break;
        endif
        send (c, servers(i), names{i}, sprintf ("block %d", next), guard, block, {{next}, {blocks}});
        busy(i) = next;
        next += 1;
      endfor
      running = find (busy);
      ready = wait_any (c, servers(running), names(running), busy(running), timeout);
      for i = running(ready)
        k = busy(i);
        [ok, host, value] = answer (c, servers(i), names{i}, timeout, sprintf ("block %d", k));
        if (! ok)
          error ("cluster_blocks:block", "block %d of %d on node %s: %s", k, blocks, node_name (names{i}, host), value);
        endif
        results{k} = value;
        nodes{k} = host;
        busy(i) = 0;
      endfor
    endwhile
    succeeded = true;
  unwind_protect_cleanup
    % After an error a connection may be broken or still busy: closing them
    % all ends the servers' processes for this call.
    if (opened || ! succeeded)
      try
        sclose (c);
      catch
      end_try_catch
    endif
  end_unwind_protect
endfunction

% Hands a node a function and its arguments (rfeval's); what names the
% work in the message if that fails.
function send (c, server, name, what, varargin)
  try
    rfeval (varargin{:}, 1, [], c(server));
  catch e
    error ("cluster_blocks:lost", "node %s (%s): the connection broke: %s", name, what, e.message);
  end_try_catch
endfunction

% Waits until one of the connections c(index) has an answer, at most timeout
% seconds; gives the positions in index of those that have one.
function ready = wait_any (c, index, names, blocks, timeout)
  running = cellfun (@(n, k) sprintf ("%s (block %d)", n, k), names, num2cell (blocks), "UniformOutput", false);
  try
    ready = select_sockets (c(index), timeout);
  catch e
    % The package closes every connection then, and names the one that
    % broke by its place among those watched.
    broken = str2double (regexp (e.message, "with index (\\d+)", "tokens", "once"));
    if (! (isscalar (broken) && broken >= 1 && broken <= numel (index)))
      broken = 1:numel (index);
    endif
    error ("cluster_blocks:lost", "node %s: the connection broke: %s", strjoin (running(broken), ", "), e.message);
  end_try_catch
  if (isempty (ready))
    error ("cluster_blocks:timeout", "no answer within %g s from %s", timeout, strjoin (running, ", "));
  endif
endfunction

% The answer of one node, which select_sockets found ready or which comes
% within timeout seconds.
function [ok, host, value] = answer (c, server, name, timeout, what)
  try
    ready = ! isempty (select_sockets (c(server), timeout));
    if (ready)
      reply = precv (c(server)){1};
    endif
  catch e
    error ("cluster_blocks:lost", "node %s (%s): the connection broke: %s", name, what, e.message);
  end_try_catch
  if (! ready)
    error ("cluster_blocks:timeout", "no answer within %g s from %s (%s)", timeout, name, what);
  endif
  % A block function that returns nothing gives no third element.
  [ok, host] = reply{1:2};
  value = [];
  if (numel (reply) > 2)
    value = reply{3};
  endif
endfunction

% The name a node was reached by, and the host name it gave where that differs.
function s = node_name (name, host)
  s = name;
  if (! strcmp (name, host))
    s = sprintf ("%s (%s)", name, host);
  endif
endfunction
