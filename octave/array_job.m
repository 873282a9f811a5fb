% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% array_job: one job of an array of jobs under a batch scheduler (a Slurm
% job array, or xargs -P on a workstation). Job `job` of `jobs` makes or
% reads its block of queries, interpolates the table of block_example with
% colblend, reduces the block's result and writes it to a file of its own;
% array_combine gathers the files.
%
%   array_job (job, jobs, folder)
%   array_job (job, jobs, folder, name, value, ...)
%   file = array_job (...)
%
% The result goes to <folder>/job-<job>-of-<jobs>.mat, written under a
% hidden name first and renamed when complete: a job killed on its way
% leaves no result file (only, perhaps, a hidden one, which its next run
% removes), and a file that exists is whole. Running a job again replaces
% its file with the same bits.
%
% Options:
%   "Queries"  the number of queries of all the jobs together (default 4e6),
%              split into jobs blocks as evenly as whole numbers allow.
%   "Input"    a file name pattern with one %d, the job's number: the job
%              reads its queries from that file (variable "queries", a
%              column) in place of making them. "Queries" is then unused.
%   "Method"   colblend's method: 0 the search (default), 1 the uniform grid.
%   "Whole"    true: the file holds the block's whole result as well (8
%              bytes per query and column), for checking; default false.
%
% Each file holds job, jobs, rows (the block's number of queries), method,
% reduced (the 3-by-8 sum, least and largest value per column) and, with
% "Whole", whole.
%
% Needs colblend: pkg load linblend first, or addpath of the build's octave/
% folder. octave/array_job.sbatch runs it as the tasks of a Slurm job array,
% octave/array_jobs.sh with xargs -P.
function file = array_job (job, jobs, folder, varargin)
  if (nargin < 3 || ! isscalar (jobs) || jobs != fix (jobs) || jobs < 1
      || ! isscalar (job) || job != fix (job) || job < 1 || job > jobs || ! ischar (folder))
    print_usage ();
  endif
  parser = inputParser ();
  parser.FunctionName = "array_job";
  parser.addParameter ("Queries", 4e6, @(n) isscalar (n) && n >= jobs && n == fix (n));
  parser.addParameter ("Input", "", @ischar);
  parser.addParameter ("Method", 0, @(m) isscalar (m) && any (m == [0 1]));
  parser.addParameter ("Whole", false, @(w) isscalar (w) && (islogical (w) || isnumeric (w)));
  parser.parse (varargin{:});
  opt = parser.Results;
  if (exist ("colblend") != 3)
    error ("array_job:noColblend", ...
           "colblend is not on the path: pkg load linblend, or addpath the build's octave/ folder");
  endif

  name = sprintf ("job-%d-of-%d.mat", job, jobs);
  file = fullfile (folder, name);
  % What a killed run of this job left behind.
  stale = glob (fullfile (folder, ["." name ".*"]));
  if (! isempty (stale))
    delete (stale{:});
  endif

  [x, y, block_queries, reduce] = block_example ();
  if (isempty (opt.Input))
    bounds = round (linspace (0, opt.Queries, jobs + 1));
    queries = block_queries (bounds(job) + 1, bounds(job + 1));
  else
    input = sprintf (opt.Input, job);
    try
      queries = load (input, "queries").queries;
    catch e
      error ("array_job:input", "job %d of %d: cannot read its queries from %s: %s", job, jobs, input, e.message);
    end_try_catch
  endif
  r = colblend (x, y, queries, int32 (opt.Method));

  result = struct ("job", job, "jobs", jobs, "rows", rows (queries), "method", opt.Method, ...
                   "reduced", reduce (r));
  if (opt.Whole)
    result.whole = r;
  endif
  % The hidden name is unique to this process, so that two runs of one job
  % never write the same file; rename within one folder replaces the result
  % at once.
  partial = fullfile (folder, sprintf (".%s.%s.%d", name, gethostname (), getpid ()));
  save ("-binary", partial, "-struct", "result");
  [status, message] = rename (partial, file);
  if (status != 0)
    delete (partial);
    error ("array_job:write", "job %d of %d: cannot rename %s to %s: %s", job, jobs, partial, file, message);
  endif
endfunction
