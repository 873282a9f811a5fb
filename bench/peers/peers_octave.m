% Times Octave's interp1(..., "linear", "extrap") and, when their .mex files
% are on the path, our modules called from Octave, on the data files that
% peers.py wrote. One line per case and system goes to the results file:
%   case_name system ns_per_query
function peers_octave(data_dir, mex_dir, results_file)
  have_mex = false;
  if (! isempty(mex_dir) && exist(fullfile(mex_dir, ["colblend." mexext()]), "file"))
    addpath(mex_dir);
    have_mex = true;
  endif
  have_vec = have_mex && exist(fullfile(mex_dir, ["vecblend." mexext()]), "file");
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
            ns_per_query(@() interp1(x, y, xi, "linear", "extrap"), m));
    if (have_mex)
      fprintf(out, "%s octave_colblend %.4f\n", name,
              ns_per_query(@() colblend(x, y, xi, int32(0)), m));
    endif
    if (have_vec && cols == 1)
      fprintf(out, "%s octave_vecblend %.4f\n", name,
              ns_per_query(@() vecblend(x, y, xi), m));
    endif
    fflush(out);
  endfor
  fclose(out);
endfunction

function v = read_doubles(path)
  fid = fopen(path, "r");
  v = fread(fid, Inf, "double");
  fclose(fid);
endfunction

% Median over at least 5 batches of calls, each batch long enough (2 ms) for
% the clock, with 0.3 s of calls in all.
function ns = ns_per_query(call, m)
  call();
  t = tic(); call(); once = toc(t);
  per_batch = max(1, ceil(2e-3 / max(once, 1e-7)));
  batches = max(5, min(200, ceil(0.3 / max(once * per_batch, 1e-9))));
  times = zeros(batches, 1);
  for b = 1:batches
    t = tic();
    for k = 1:per_batch
      call();
    endfor
    times(b) = toc(t) / per_batch;
  endfor
  ns = median(times) * 1e9 / m;
endfunction
