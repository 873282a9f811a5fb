% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% array_combine: the results of the jobs of array_job, gathered from their
% files; refuses unless every job's file is there and whole.
%
%   reduced = array_combine (folder, jobs)
%   [reduced, whole, block_rows] = array_combine (folder, jobs)
%
% reduced{k} is job k's reduction (3-by-8: the sum, the least and the
% largest value of each column of its block); whole is the jobs' whole
% results one under another, in the order of the queries (only where every
% job ran with "Whole"); block_rows(k) is job k's number of queries.
%
% Errors, each naming the job and its file, so that that job alone can be
% run again: array_combine:missing (no file: the job did not finish),
% array_combine:damaged (the file cannot be read, or is not a whole result
% of job k of this array), array_combine:mixed (the jobs ran with different
% methods), array_combine:noWhole (whole asked for, but a job ran without
% "Whole").
function [reduced, whole, block_rows] = array_combine (folder, jobs)
  if (nargin != 2 || ! ischar (folder) || ! isscalar (jobs) || jobs != fix (jobs) || jobs < 1)
    print_usage ();
  endif
  reduced = cell (jobs, 1);
  blocks = cell (jobs, 1);
  block_rows = zeros (jobs, 1);
  method = [];
  for k = 1:jobs
    file = fullfile (folder, sprintf ("job-%d-of-%d.mat", k, jobs));
    again = sprintf ("run job %d again", k);
    if (! exist (file, "file"))
      error ("array_combine:missing", "job %d of %d left no result: no file %s (%s)", k, jobs, file, again);
    endif
    try
      r = load (file);
    catch e
      error ("array_combine:damaged", "job %d of %d: %s cannot be read (%s): %s", k, jobs, file, e.message, again);
    end_try_catch
    problem = "";
    if (! all (isfield (r, {"job", "jobs", "rows", "method", "reduced"})))
      problem = "fields are missing";
    elseif (! isequal (r.job, k) || ! isequal (r.jobs, jobs))
      problem = sprintf ("it holds job %s of %s", num2str (r.job), num2str (r.jobs));
    elseif (! isa (r.reduced, "double") || rows (r.reduced) != 3
            || (isfield (r, "whole") && ! isequal (size (r.whole), [r.rows, columns(r.reduced)])))
      problem = "its results have the wrong size";
    endif
    if (! isempty (problem))
      error ("array_combine:damaged", "job %d of %d: %s is not a result of that job: %s (%s)", ...
             k, jobs, file, problem, again);
    endif
    if (isempty (method))
      method = r.method;
    elseif (r.method != method)
      error ("array_combine:mixed", "job %d of %d ran with method %d, job 1 with method %d (%s)", ...
             k, jobs, r.method, method, again);
    endif
    reduced{k} = r.reduced;
    block_rows(k) = r.rows;
    if (nargout > 1)
      if (! isfield (r, "whole"))
        error ("array_combine:noWhole", "job %d of %d ran without \"Whole\": %s holds no whole result", k, jobs, file);
      endif
      blocks{k} = r.whole;
    endif
  endfor
  whole = vertcat (blocks{:});
endfunction
