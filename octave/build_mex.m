% BUILD_MEX  Builds colblend and vecblend for MATLAB with MATLAB's own mex.
%
%   build_mex            builds into the project's folder build/matlab
%   build_mex (OUTDIR)   builds into OUTDIR
%
%   Each module is compiled from the same sources as for Octave: the C MEX
%   binding (octave/host_binding.cpp), the module's gateway and kernel, and
%   the shared routines. The help text octave/help/<name>.m is copied beside
%   each MEX file, where MATLAB's help finds it (the MEX file runs, since it
%   takes precedence over a .m file of the same name in the same folder).
%
%   The commands, from the project's root folder, on Linux or macOS (GCC or
%   Clang), are:
%
%     mex -R2018a -c CXXFLAGS='$CXXFLAGS -std=c++17 -ffp-contract=off -fno-fast-math -fvisibility=hidden -mavx2' ...
%         -outdir build/matlab shared/kernels_avx2.cpp
%     mex -R2018a CXXFLAGS='$CXXFLAGS -std=c++17 -ffp-contract=off -fno-fast-math -fvisibility=hidden' ...
%         -outdir build/matlab -output colblend ...
%         octave/host_binding.cpp colblend/gateway.cpp colblend/blend_columns.cpp ...
%         shared/edges.cpp shared/message.cpp shared/kernel_paths.cpp shared/kernels_sse2.cpp ...
%         build/matlab/kernels_avx2.o
%     mex -R2018a CXXFLAGS='$CXXFLAGS -std=c++17 -ffp-contract=off -fno-fast-math -fvisibility=hidden' ...
%         -outdir build/matlab -output vecblend ...
%         octave/host_binding.cpp vecblend/gateway.cpp vecblend/blend_vector.cpp ...
%         shared/edges.cpp shared/message.cpp shared/kernel_paths.cpp shared/kernels_sse2.cpp ...
%         build/matlab/kernels_avx2.o
%
%   The AVX2 path alone gets -mavx2 (/arch:AVX2 with MSVC), and never fma; it
%   runs only where the processor has AVX2.
%
%   -R2018a gives 64-bit dimension lists, which the binding requires (it
%   refuses to compile otherwise). -ffp-contract=off keeps every result bit
%   for bit: no fused multiply-add. With MSVC on Windows use
%   COMPFLAGS='$COMPFLAGS /std:c++17 /fp:precise' instead of CXXFLAGS; from
%   Visual Studio 2022 on, /fp:precise no longer contracts.
%
%   UNTESTED: MATLAB cannot be run where this project is built; the recipe
%   follows MATLAB's documented mex options and has been checked only with
%   GNU Octave's mkoctfile.
function build_mex (outdir)
  root = fileparts (fileparts (mfilename ('fullpath')));
  if nargin < 1
    outdir = fullfile (root, 'build', 'matlab');
  end
  if ~exist (outdir, 'dir')
    mkdir (outdir);
  end
  flags = 'CXXFLAGS=$CXXFLAGS -std=c++17 -ffp-contract=off -fno-fast-math -fvisibility=hidden';
  if ispc
    flags = 'COMPFLAGS=$COMPFLAGS /std:c++17 /fp:precise';
  end
  shared = cpp_files (fullfile (root, 'shared'));
  % A wider kernel path (*_avx2.cpp) is compiled on its own with -mavx2
  % (never fma), and linked in as an object.
  wide = ~cellfun (@isempty, regexp (shared, '_avx2\.cpp$'));
  objects = {};
  for f = shared(wide)
    wide_flags = [flags ' -mavx2'];
    if ispc
      wide_flags = [flags ' /arch:AVX2'];
    end
    mex ('-R2018a', '-c', wide_flags, '-outdir', outdir, f{1});
    [~, base] = fileparts (f{1});
    objects{end+1} = fullfile (outdir, [base objext()]);
  end
  common = [{fullfile(root, 'octave', 'host_binding.cpp')}, shared(~wide), objects];
  for name = {'colblend', 'vecblend'}
    module = name{1};
    folder = fullfile (root, module);
    if ~exist (fullfile (folder, 'gateway.cpp'), 'file')
      continue;
    end
    sources = cpp_files (folder);
    mex ('-R2018a', flags, '-outdir', outdir, '-output', module, common{:}, sources{:});
    copyfile (fullfile (root, 'octave', 'help', [module '.m']), outdir);
  end
end

function files = cpp_files (folder)
  files = dir (fullfile (folder, '*.cpp'));
  files = cellfun (@(f) fullfile (folder, f), {files.name}, 'UniformOutput', false);
end

function e = objext ()
  if ispc
    e = '.obj';
  else
    e = '.o';
  end
end
