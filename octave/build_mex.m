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
%     mex -R2018a CXXFLAGS='$CXXFLAGS -std=c++17 -ffp-contract=off -fno-fast-math -fvisibility=hidden' ...
%         -outdir build/matlab -output colblend ...
%         octave/host_binding.cpp colblend/gateway.cpp colblend/blend_columns.cpp ...
%         shared/edges.cpp shared/message.cpp
%     mex -R2018a CXXFLAGS='$CXXFLAGS -std=c++17 -ffp-contract=off -fno-fast-math -fvisibility=hidden' ...
%         -outdir build/matlab -output vecblend ...
%         octave/host_binding.cpp vecblend/*.cpp shared/edges.cpp shared/message.cpp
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
  common = {fullfile(root, 'octave', 'host_binding.cpp'), ...
            fullfile(root, 'shared', 'edges.cpp'), fullfile(root, 'shared', 'message.cpp')};
  for name = {'colblend', 'vecblend'}
    module = name{1};
    folder = fullfile (root, module);
    if ~exist (fullfile (folder, 'gateway.cpp'), 'file')
      continue;
    end
    sources = dir (fullfile (folder, '*.cpp'));
    sources = cellfun (@(f) fullfile (folder, f), {sources.name}, 'UniformOutput', false);
    mex ('-R2018a', flags, '-outdir', outdir, '-output', module, common{:}, sources{:});
    copyfile (fullfile (root, 'octave', 'help', [module '.m']), outdir);
  end
end
